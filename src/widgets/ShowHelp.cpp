#include "widgets/ShowHelp.h"

#include <utility>

namespace {
HelpShower &shower()
{
    static HelpShower instance;
    return instance;
}
} // namespace

void SetHelpShower(HelpShower s) { shower() = std::move(s); }

void ShowHelpTopic(QWidget *owner, HelpTopic topic)
{
    // Without a help window wired (a window tried on its own) there is no
    // help to show.
    if (shower())
        shower()(owner, HelpTopics::Title(topic), HelpTopics::Text(topic));
}
