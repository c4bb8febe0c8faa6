#include "app/ui/WindowRegistry.h"

#include "access/ui/TfrmCambiaPassword.h"
#include "access/ui/TfrmPassword.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/TfrmGuida.h"
#include "app/ui/TfrmInfo.h"
#include "app/ui/TfrmSplash.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "archives/ui/TfrmCreaArchivio.h"
#include "checks/ui/TfrmCodFisc.h"
#include "checks/ui/TfrmIban.h"
#include "checks/ui/TfrmPartitaIva.h"
#include "editor/ui/TfrmAllegaCartella.h"
#include "editor/CampiEditor.h"
#include "editor/ui/TfrmProprietari.h"
#include "history/ui/HistoryTable.h"
#include "lookup/ui/TfrmApriCondomino.h"
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "output/ui/TfrmExpAnagrafica.h"
#include "output/ui/TfrmExpRegistro.h"
#include "output/ui/TfrmStampaAnagrafica.h"
#include "widgets/LaterContents.h"
#include "widgets/LaterTextLayout.h"
#include "widgets/WindowFlow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace WindowRegistry {

namespace {
QStringList g_order;
QList<QWidget **> g_created;

template<typename T>
void create(T *&instance)
{
    instance = new T(nullptr);
    g_order.append(QString::fromLatin1(instance->metaObject()->className()));
    g_created.append(reinterpret_cast<QWidget **>(&instance));
}
} // namespace

void CreateAll()
{
    g_order.clear();
    g_created.clear();
    // The history windows name the fields as the editor does.
    HistoryTable::SetFieldCaptions(&CampiEditor::CaptionOfName);
    create(frmPassword);
    // The login window is shown at once; the others, shown later or never,
    // lay out their boxes' text in their own fonts when first shown.
    TextLayoutWhenShown later;
    // The start-up instances of the per-use windows are never shown (each
    // use makes its own), and the record editor waits for an archive: those
    // that take part make their contents only when they are shown or reached.
    ContentsWhenShown perUse;
    create(frmAvvio);
    create(frmCambiaPassword);
    create(frmCodFisc);
    create(frmGuida);
    create(frmIban);
    create(frmInfo);
    create(frmPartitaIva);
    create(frmSplash);
    create(frmCreaArchivio);
    create(frmApriArchivio);
    create(frmProprietari);
    create(frmAllegaCartella);
    create(frmApriCondomino);
    create(frmTrovaCondomini);
    create(frmStampaAnagrafica);
    create(frmExpAnagrafica);
    create(frmApriRegistro);
    create(frmExpRegistro);

    // The windows that work with the record editor know it only as a
    // RecordEditor.
    frmApriArchivio->SetEditor(frmProprietari);
    frmApriCondomino->SetEditor(frmProprietari);
    frmTrovaCondomini->SetEditor(frmProprietari);

    // Every widget made asks to be polished (its style applied) as soon as
    // the event loop runs, before the first window is painted. Toolkit
    // widgets are polished before they are first shown anyway: the windows
    // shown later, or never, are polished then.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
}

void DestroyAll()
{
    for (auto it = g_created.rbegin(); it != g_created.rend(); ++it) {
        delete **it;
        **it = nullptr;
    }
    g_created.clear();
}

void ShowFirst()
{
    // The login window is the main window: nothing else is reachable until
    // the application password has been typed.
    frmPassword->show();
}

QStringList CreationOrder() { return g_order; }

} // namespace WindowRegistry
