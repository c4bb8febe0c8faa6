/*
 * Gives the help window its title and body text for a chosen topic.
 */
#include "app/HelpTopics.h"

namespace HelpTopics {

QString Title(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Avvio: return QStringLiteral("Uno sguardo a Vellora 3.0");
    case HelpTopic::CreaArchivio: return QStringLiteral("Creazione archivi condominiali");
    case HelpTopic::ProprietariImmobili: return QStringLiteral("App Proprietari e Immobili");
    case HelpTopic::EsportazioneAnagrafica:
        return QStringLiteral("Esportazione archivio proprietari e immobili in Excel");
    case HelpTopic::EsportazioneRegistro: return QStringLiteral("App Esportazione Registro");
    }
    // Reached by a value with no case above, which gets an empty title.
    return QString();
}

QStringList Paragraphs(HelpTopic)
{
    // The paragraphs of the guide are not written yet.
    return {};
}

// A blank line separates the paragraphs; an empty list gives an empty string.
QString Text(HelpTopic topic) { return Paragraphs(topic).join(QStringLiteral("\r\n\r\n")); }

} // namespace HelpTopics
