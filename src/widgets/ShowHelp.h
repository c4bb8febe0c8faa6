#pragma once
#include "base/HelpTopics.h"

#include <functional>

class QWidget;

// Shows the help of a topic for the window 'owner', modally, and returns when
// the user closes it. The help window itself belongs to the program on top:
// it hands the kit its way of showing one at start-up (SetHelpShower), so the
// windows of every subsystem can ask for help without knowing that window.
void ShowHelpTopic(QWidget *owner, HelpTopic topic);

using HelpShower = std::function<void(QWidget *owner, const QString &title, const QString &text)>;
void SetHelpShower(HelpShower shower);
