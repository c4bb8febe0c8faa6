/*
 * Shows one help topic; its text is set before the modal call blocks.
 */
#include "app/ui/ShowHelp.h"

#include "app/ui/Modal.h"
#include "app/ui/TfrmGuida.h"

void ShowHelpTopic(QWidget *owner, HelpTopic topic)
{
    auto *window = new TfrmGuida(owner);
    window->SetTopic(HelpTopics::Title(topic), HelpTopics::Text(topic));
    Modal::Exec(window);
    delete window;
}
