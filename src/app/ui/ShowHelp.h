#pragma once
#include "app/HelpTopics.h"

class QWidget;

// Creates a help window owned by 'owner', fills it with the topic, shows it
// modally and destroys it.
void ShowHelpTopic(QWidget *owner, HelpTopic topic);
