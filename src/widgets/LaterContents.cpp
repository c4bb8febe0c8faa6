#include "widgets/LaterContents.h"

namespace {
// Windows are made on the user-interface thread only.
int g_holders = 0;
} // namespace

ContentsWhenShown::ContentsWhenShown() { ++g_holders; }

ContentsWhenShown::~ContentsWhenShown() { --g_holders; }

bool ContentsWhenShown::MakeNow() { return g_holders == 0; }

