/*
 * Rethrows the exception being handled to sort it by type, and shows its text in an error box
 * without a parent.
 */
#include "widgets/Guard.h"

#include "base/MessageError.h"
#include "widgets/MessageBox.h"

void ReportCurrentException()
{
    try {
        // Outside a catch block this bare throw would end the program through std::terminate.
        throw;
    } catch (const MessageError &e) {
        MessageBox::ShowError(nullptr, e.message());
    } catch (const std::exception &e) {
        MessageBox::ShowError(nullptr, QString::fromUtf8(e.what()));
    } catch (...) {
        MessageBox::ShowError(nullptr, QStringLiteral("Si è verificato un errore imprevisto."));
    }
}
