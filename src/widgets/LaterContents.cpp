#include "widgets/LaterContents.h"

namespace {
// Windows are made on the user-interface thread only.
int g_holders = 0;
} // namespace

ContentsWhenShown::ContentsWhenShown() { ++g_holders; }

ContentsWhenShown::~ContentsWhenShown() { --g_holders; }

bool ContentsWhenShown::MakeNow() { return g_holders == 0; }

void LaterContentsDialog::setVisible(bool visible)
{
    if (visible)
        makeContentsOnce();
    QDialog::setVisible(visible);
}

void LaterContentsDialog::MakeContentsNowOrWhenShown()
{
    if (ContentsWhenShown::MakeNow())
        makeContentsOnce();
}

void LaterContentsDialog::makeContentsOnce()
{
    if (m_contentsMade)
        return;
    m_contentsMade = true;
    MakeContents();
}
