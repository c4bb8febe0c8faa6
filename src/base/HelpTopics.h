#pragma once
#include <QString>
#include <QStringList>

// The help topics of the windows with a help button.
enum class HelpTopic {
    Avvio,                  // start window
    CreaArchivio,           // new archive window
    ProprietariImmobili,    // records chooser and record editor
    EsportazioneAnagrafica, // owners and properties export
    EsportazioneRegistro,   // registry chooser and registry export
};

namespace HelpTopics {
QString Title(HelpTopic topic);
QStringList Paragraphs(HelpTopic topic);
// The paragraphs joined with one blank line (CR LF CR LF) between them.
QString Text(HelpTopic topic);
// Every topic, in the order of the guide.
QList<HelpTopic> All();
}
