/*
 * Builds the Italian guide text of each help topic from one numbered set of paragraphs. Paragraphs
 * picks the part that belongs to a topic, as a run of A taken through Range or as the three
 * entries of E, and Text joins that part into one string. The start window's topic takes the whole
 * of A while other topics reuse pieces of it, so one edit in A can show in several windows. The
 * texts are put together anew on each call and no state is kept.
 */
#include "base/HelpTopics.h"

#include "base/AppSettings.h"

namespace HelpTopics {

namespace {
// The paragraphs of the guide, by their place in the table of contents:
// A1..A21 the overview, E1..E3 the owners and properties export.
QString A(int n)
{
    // The numbers are positions that Paragraphs and E refer to. Inserting a paragraph in the
    // middle shifts the later ones, so the bounds in Paragraphs and the A(16) in E must move with
    // it.
    switch (n) {
    // Shown only in the full guide, because the ranges of the other topics start at 2 or later.
    case 1:
        return QStringLiteral(
            "Vellora 3.0 è il software pensato per gli amministratori di condominio che devono archiviare i dati "
            "anagrafici e catastali di ogni proprietario e di ogni unità immobiliare, così da formare e tenere "
            "aggiornato il registro di anagrafe condominiale previsto dall'articolo 1130 del codice civile.");
    // First paragraph of the new archive topic (2 to 5). It quotes a button label and the .vlr
    // extension as plain text, so a change to either in the program has to be repeated here by
    // hand.
    case 2:
        return QStringLiteral(
            "Il pulsante Nuovo condominio della schermata iniziale apre la finestra in cui l'amministratore crea "
            "gli archivi dei condomini amministrati, uno per ogni condominio e senza limiti di numero: basta "
            "digitare il nome completo del condominio e confermare con il pulsante in basso. Ogni nuovo archivio "
            "è un file di dati con estensione .vlr che viene salvato nella cartella del programma.");
    case 3:
        return QStringLiteral(
            "Ogni archivio può contenere un numero illimitato di schede, una per ogni proprietario e unità "
            "immobiliare. È consigliabile dare al condominio un nome descrittivo e privo di ambiguità, composto "
            "da parole chiave che lo identifichino con certezza (ad esempio la via, il numero civico e la città).");
    case 4:
        return QStringLiteral(
            "Dopo aver digitato il nome, confermare con il pulsante Applica e chiudi. Tornati alla schermata "
            "iniziale, il pulsante Proprietari e immobili mostra l'elenco dei condomini creati: fare clic sul "
            "nome del condominio e premere il pulsante Apri archivio.");
    // Last paragraph of the new archive topic; a further one for that window goes after this and
    // raises the upper bound 5 in Paragraphs.
    case 5:
        return QStringLiteral(
            "L'icona del cestino elimina il condominio selezionato nell'elenco. Va usata con la massima "
            "attenzione, perché un archivio eliminato non può più essere recuperato.");
    // Paragraphs 6 to 12 form the topic shared by the records chooser and the record editor, so
    // their wording has to suit both windows.
    case 6:
        return QStringLiteral(
            "La finestra Proprietari e immobili è l'ambiente in cui le schede vengono inserite e archiviate: "
            "premere Nuovo, compilare i campi e premere Salva. Il cognome e nome del condomino è l'unico dato "
            "obbligatorio. Per aggiornare una scheda già archiviata, visualizzarla con Apri oppure con Trova, "
            "modificare i campi desiderati e premere Salva.");
    case 7:
        return QStringLiteral(
            "Il pulsante Duplica serve a inserire più schede con dati molto simili, ad esempio i proprietari che "
            "abitano nello stesso condominio: visualizzare una scheda già salvata, premere Duplica, inserire i "
            "nuovi dati e premere Salva. La scheda di partenza resta invariata.");
    case 8:
        return QStringLiteral(
            "Ogni scheda raccoglie i dati anagrafici e i recapiti del proprietario, il documento di identità, la "
            "rata condominiale, la quota millesimale, i dati catastali dell'unità immobiliare, le coordinate "
            "bancarie, i certificati di conformità degli impianti, i comproprietari, le persone che abitano "
            "nell'immobile e qualsiasi altra annotazione. La scheda visualizzata può essere stampata con Stampa.");
    case 9:
        return QStringLiteral(
            "Appositi pulsanti controllano il codice fiscale del proprietario, l'IBAN e la partita IVA; per una "
            "partita IVA corretta viene indicato anche l'ufficio provinciale che l'ha rilasciata. Accanto al campo "
            "E-mail un pulsante avvia il programma di posta del computer con il destinatario già compilato.");
    case 10:
        return QStringLiteral(
            "Il pulsante Trova cerca tra i proprietari e gli immobili del condominio e apre una scheda con un "
            "doppio clic. È possibile combinare più filtri, ad esempio per elencare tutte le unità con la stessa "
            "destinazione d'uso, tutte quelle di uno stesso proprietario o quelle che contengono una certa parola "
            "nelle note.");
    // The limit of three attachments is part of the sentence and is not read from any constant.
    case 11:
        return QStringLiteral(
            "Il pulsante Allega permette di allegare a ogni scheda fino a tre file di qualsiasi tipo, ad esempio la "
            "copia della carta d'identità, ciascuno con una descrizione; ogni allegato può essere aperto in "
            "qualsiasi momento con il pulsante Apri.");
    case 12:
        // Closes the run 6 to 12. The owners export window does not use this paragraph; it has its
        // own longer version in E(1).
        return QStringLiteral(
            "Il pulsante Esporta esporta l'intero archivio del condominio selezionato in un foglio di lavoro di "
            "Excel.");
    // Paragraphs 13 to 17 form the registry topic, shared by the registry chooser and the registry
    // export window.
    case 13:
        return QStringLiteral(
            "La finestra di esportazione del registro crea il registro di anagrafe condominiale del condominio "
            "selezionato e lo esporta in Excel; il foglio di lavoro può essere aperto e stampato con qualsiasi "
            "programma in grado di gestire i file XLS.");
    case 14:
        return QStringLiteral(
            "Per legge l'amministratore deve raccogliere nel registro i dati di ogni unità immobiliare, e i "
            "condomini devono comunicargli ogni variazione entro 60 giorni. L'amministratore può raccogliere i "
            "dati catastali (sezione urbana, foglio, particella, subalterno e comune) e i dati che identificano e "
            "permettono di contattare ogni proprietario, usufruttuario, conduttore o comodatario; i condomini non "
            "sono però tenuti a consegnare l'atto di acquisto né informazioni sulla sicurezza delle proprie unità.");
    case 15:
        return QStringLiteral(
            "Per creare un registro premere il pulsante Registro condominiale della schermata iniziale, "
            "selezionare il condominio nell'elenco e premere il pulsante Apri archivio.");
    // Used in three topics: the full guide, the registry export and, through E(2), the owners
    // export. Its wording therefore names neither export, and a sentence about the registry alone
    // would be out of place here.
    case 16:
        return QStringLiteral(
            "Nella finestra con la griglia dei dati fare clic sul pulsante Esporta: viene creato subito un file XLS "
            "con le schede, che può essere aperto immediatamente rispondendo sì alla domanda che segue.");
    // Speaks of the registry file, which is why the owners export has a separate closing sentence
    // in E(3) and does not reuse this one as it does paragraph 16.
    case 17:
        return QStringLiteral("Salvare quindi il file del registro sul disco con il nome che si preferisce.");
    // From here to 21 the paragraphs belong to the full guide alone.
    case 18:
        return QStringLiteral(
            "Il programma può essere usato anche in una rete locale, per condividere gli archivi tra più postazioni "
            "di lavoro: è sufficiente installarlo in una cartella condivisa e avviarlo da ogni postazione.");
    // The one paragraph with a placeholder: arg puts the initial password in place of %1, so the
    // guide follows the value set when the program is built. A literal percent sign followed by a
    // digit must not be added to this text, since arg would treat it as a place marker too.
    case 19:
        return QStringLiteral(
                   "L'accesso al programma è protetto da una password, che l'utente può cambiare tutte le volte che "
                   "vuole. Per il primo accesso digitare la password %1 nella finestra di autenticazione e premere "
                   "OK. Per cambiarla, premere Cambia password nella stessa finestra, digitare la vecchia password, "
                   "la nuova password e la sua conferma, quindi premere OK. La conferma deve essere identica alla "
                   "nuova password, anche nelle lettere maiuscole e minuscole. Nella finestra di autenticazione e "
                   "come vecchia password, invece, le lettere senza accento si possono digitare indifferentemente "
                   "maiuscole o minuscole.")
            .arg(AppSettings::InitialPassword());
    // The backup advice depends on the archives being kept in the program folder, as ProgramFolder
    // describes; it would have to change if they moved elsewhere.
    case 20:
        return QStringLiteral(
            "Il programma può funzionare anche da una chiavetta USB: basta copiare sulla chiavetta la cartella del "
            "programma e avviare l'applicazione da lì. Copiare la cartella è anche il modo più rapido per fare una "
            "copia di sicurezza di tutti gli archivi.");
    // The product name with its version appears here, in paragraph 1 and in the title of Avvio,
    // and the three have to be changed together.
    case 21:
        return QStringLiteral(
            "Vellora 3.0 è lo strumento ideale per l'amministratore che deve compilare, stampare e archiviare in "
            "poco tempo i dati dei proprietari e degli immobili necessari al registro di anagrafe condominiale, e "
            "non richiede praticamente alcun tempo di apprendimento.");
    }
    // A number outside 1 to 21 gives an empty text. Range would still add it to the list, and Text
    // would then show it as an extra gap.
    return QString();
}

QString E(int n)
{
    switch (n) {
    case 1:
        return QStringLiteral(
            "Il pulsante Esporta esporta i dati dei proprietari e degli immobili in un foglio di lavoro di Excel, "
            "che può essere aperto con qualsiasi programma in grado di gestire i file XLS.");
    case 2:
        // Taken from A so that the two export windows give the same instructions.
        return A(16);
    case 3:
        return QStringLiteral("Salvare quindi il file sul disco con il nome che si preferisce.");
    }
    return QString();
}

// Both ends are included: Range(2, 5) gives four paragraphs. When from is greater than to, the
// list is empty.
QStringList Range(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << A(n);
    return out;
}
} // namespace

QString Title(HelpTopic topic)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // topic that was added to the enum but not here.
    switch (topic) {
    case HelpTopic::Avvio: return QStringLiteral("Uno sguardo a Vellora 3.0");
    case HelpTopic::CreaArchivio: return QStringLiteral("Creazione archivi condominiali");
    case HelpTopic::ProprietariImmobili: return QStringLiteral("App Proprietari e Immobili");
    case HelpTopic::EsportazioneAnagrafica:
        return QStringLiteral("Esportazione archivio proprietari e immobili in Excel");
    case HelpTopic::EsportazioneRegistro: return QStringLiteral("App Esportazione Registro");
    }
    return QString();
}

QStringList Paragraphs(HelpTopic topic)
{
    switch (topic) {
    // The upper bound has to equal the last case of A; a paragraph added as 22 stays out of the
    // guide until this is raised.
    case HelpTopic::Avvio: return Range(1, 21);
    case HelpTopic::CreaArchivio: return Range(2, 5);
    case HelpTopic::ProprietariImmobili: return Range(6, 12);
    case HelpTopic::EsportazioneAnagrafica: return {E(1), E(2), E(3)};
    case HelpTopic::EsportazioneRegistro: return Range(13, 17);
    }
    return {};
}

// The separator goes between paragraphs only, so the four of CreaArchivio get three separators and
// the text does not end in a blank line.
QString Text(HelpTopic topic) { return Paragraphs(topic).join(QStringLiteral("\r\n\r\n")); }

QList<HelpTopic> All()
{
    // Written out by hand, so a new enumerator has to be added here as well as in Title and
    // Paragraphs; no compiler warning covers a missing entry in this list.
    return {HelpTopic::Avvio, HelpTopic::CreaArchivio, HelpTopic::ProprietariImmobili,
            HelpTopic::EsportazioneAnagrafica, HelpTopic::EsportazioneRegistro};
}

} // namespace HelpTopics
