/*
 * Holds the whole text of the user guide as data, with no layout of its own. Sections builds the
 * list afresh at each call; GuidePdf::Write turns each section into a heading and its parts into
 * paragraphs, numbered steps and pictures. The link between text and pictures is the key in
 * Part::shot: ShotKeys collects the keys, and Write refuses to make the guide if one of them has
 * no image. The strings are plain text, since Write escapes them for HTML, so a tag typed here
 * would be printed as it stands.
 */
#include "GuideBook.h"

#include "base/AppSettings.h"
#include "base/HelpTopics.h"

namespace GuideBook {

QString Title() { return QStringLiteral("Vellora 3.0"); }

// Besides the first page, this goes into the PDF's title and the footer of every page. The footer
// fills it in first and the page number with a second arg call, so a marker such as %1 in this
// text would receive the page number in place of the footer's own marker.
QString Subtitle() { return QStringLiteral("Guida all'utilizzo del software"); }

// The parts are filled by position: text, steps, shot, caption, title. Fields left off at the end
// stay empty, which is why most first parts stop at the caption and only later ones add a title. A
// new field in the middle of Part would shift the values in all these lists. The order of the
// appends is the order of the printed guide, and some texts lean on sections that come before
// them.
QList<Section> Sections()
{
    QList<Section> s;

    // The overview's opening, its word on sharing the program in a network
    // and on copying its folder: the same text the help window shows.
    const QStringList overview = HelpTopics::Paragraphs(HelpTopic::Avvio);
    // The paragraphs are picked by position, so adding or removing one in the help topic before
    // index 17 or 19 changes which text appears here. value() gives an empty string for an index
    // past the end: a shortened topic leaves an empty paragraph in the guide rather than stopping
    // the program. The three parts have text alone, with no steps and no picture.
    s.append({HelpTopics::Title(HelpTopic::Avvio),
              {{overview.value(0)}, {overview.value(17)}, {overview.value(19)}}});

    // The initial password is read from AppSettings, so the printed step follows a change made
    // there. The steps carry no numbers of their own: Write puts them in an ordered list, which
    // prints these three as 1 to 3 and starts again from 1 in the next part.
    s.append({QStringLiteral("Accesso al programma"),
              {{QStringLiteral("All'avvio Vellora chiede la password. Finché non viene digitata quella giusta, "
                               "nessun'altra finestra è raggiungibile."),
                {QStringLiteral("Digitare la password nel riquadro; per il primo accesso digitare la password %1.")
                     .arg(AppSettings::InitialPassword()),
                 QStringLiteral("Premere OK oppure il tasto Invio."),
                 QStringLiteral("Le lettere senza accento si possono digitare indifferentemente maiuscole o "
                                "minuscole.")},
                QStringLiteral("login"),
                QStringLiteral("La finestra di accesso, con la password digitata.")}}});

    // The labels named here come back in the sections that explain each window: Nuovo condominio
    // in the next one, Proprietari e immobili in the one after, Registro condominiale under the
    // exports. They are literal strings in each place, so a renamed button has to be changed in
    // all of them.
    s.append({QStringLiteral("La schermata iniziale"),
              {{QStringLiteral("Dalla schermata iniziale si raggiungono tutti gli ambienti di lavoro."),
                {QStringLiteral("Nuovo condominio crea l'archivio di un nuovo condominio."),
                 QStringLiteral("Proprietari e immobili apre l'archivio di un condominio per inserire e "
                                "consultare le schede."),
                 QStringLiteral("Registro condominiale esporta il registro di anagrafe condominiale in Excel."),
                 QStringLiteral("In basso a sinistra, accanto al simbolo del copyright, le voci Strumenti "
                                "archivio e Copia di sicurezza aprono le finestre omonime."),
                 QStringLiteral("In alto, la i mostra le informazioni sul programma e il punto interrogativo "
                                "la guida in linea; l'icona in basso a destra chiude il programma.")},
                QStringLiteral("avvio"),
                QStringLiteral("La schermata iniziale.")}}});

    // Where the picture lands is decided by Write from the window's width, not here. The body is
    // 174 mm wide and a picture goes beside its steps up to 56% of that, 97.44 mm; at 0.165 mm per
    // point this means a window of about 590 points. A wider one is centred between the paragraph
    // and the steps.
    s.append({QStringLiteral("Creare l'archivio di un condominio"),
              {{QStringLiteral("Ogni condominio ha il suo archivio, un file .vlr nella cartella del programma. "
                               "Conviene dargli un nome che lo identifichi con certezza, ad esempio la via, il "
                               "numero civico e la città."),
                {QStringLiteral("Nella schermata iniziale premere Nuovo condominio."),
                 QStringLiteral("Digitare il nome completo del condominio."),
                 QStringLiteral("Premere Applica e chiudi: l'archivio viene creato, vuoto, e si torna alla "
                                "schermata iniziale.")},
                QStringLiteral("crea"),
                QStringLiteral("La creazione dell'archivio di un nuovo condominio.")}}});

    // The last entry is a warning about deleting, not a step that follows from opening the
    // archive, yet it is numbered 3 like the rest because a part has a single list. Text that must
    // not carry a number belongs in the part's paragraph.
    s.append({QStringLiteral("Aprire un archivio"),
              {{QStringLiteral("Il pulsante Proprietari e immobili mostra l'elenco dei condomini creati, in "
                               "ordine alfabetico."),
                {QStringLiteral("Fare clic sul nome del condominio."),
                 QStringLiteral("Premere Apri archivio: si apre la scheda del proprietario, vuota, pronta per "
                                "l'inserimento."),
                 QStringLiteral("L'icona del cestino elimina l'archivio selezionato. Va usata con la massima "
                                "attenzione: un archivio eliminato non può più essere recuperato, se non da una "
                                "copia di sicurezza.")},
                QStringLiteral("apri-archivio"),
                QStringLiteral("La scelta del condominio.")}}});

    // Three parts under one heading: the first has no title because the section's heading stands
    // right above it, the other two get a subtitle. With a wide picture, the heading, paragraph,
    // picture and steps are each kept with the block after them, so together they must fit the
    // body's height of 253 mm to stay on one page. Long steps added to such a part can push the
    // whole group to a new page or split it.
    s.append({QStringLiteral("La scheda del proprietario"),
              {{QStringLiteral("La finestra Proprietari e immobili mostra una scheda alla volta: i dati "
                               "anagrafici e i recapiti del proprietario, i dati catastali dell'unità "
                               "immobiliare, le quote, le coordinate bancarie e le note. Il cognome e nome del "
                               "condomino è l'unico dato obbligatorio."),
                {QStringLiteral("Premere Nuovo per cominciare una scheda vuota."),
                 QStringLiteral("Compilare i campi. Il tasto Tab oppure Invio passa al campo successivo; il "
                                "campo in cui si scrive è colorato di giallo, e in basso una riga ricorda a che "
                                "cosa serve il pulsante sotto il mouse."),
                 QStringLiteral("Premere Salva: la scheda viene inserita in archivio. Dopo una modifica, Salva "
                                "aggiorna la scheda già archiviata."),
                 QStringLiteral("Per inserire una scheda simile, ad esempio un altro proprietario dello stesso "
                                "stabile, premere Duplica, modificare i dati diversi e premere Salva: la scheda "
                                "di partenza resta invariata.")},
                QStringLiteral("editor"),
                QStringLiteral("Una scheda archiviata, aperta nella finestra Proprietari e immobili.")},
               {QStringLiteral("A ogni scheda si possono allegare fino a tre file di qualsiasi tipo, ad esempio "
                               "la copia della carta d'identità, ciascuno con una descrizione. I file vengono "
                               "copiati nella cartella Documenti_Allegati del programma."),
                {QStringLiteral("Con la scheda aperta premere Allega."),
                 QStringLiteral("Premere Sfoglia... accanto a una riga libera e scegliere il file."),
                 QStringLiteral("Scrivere la descrizione e premere Applica e chiudi, poi Salva nella scheda."),
                 QStringLiteral("Apri mostra l'allegato con il programma del computer adatto a quel tipo di "
                                "file; la piccola icona accanto lo toglie dalla scheda.")},
                QStringLiteral("allegati"),
                QStringLiteral("Gli allegati della scheda."),
                QStringLiteral("Allegati")},
               {QStringLiteral("Il pulsante Stampa stampa la scheda come appare nella finestra, comprese le "
                               "modifiche non ancora salvate."),
                {QStringLiteral("Premere Stampa nella scheda."),
                 QStringLiteral("Premere Stampa nella finestra che si apre e scegliere la stampante; per un file "
                                "PDF scegliere la stampa su file.")},
                QStringLiteral("stampa"),
                QStringLiteral("La stampa della scheda."),
                QStringLiteral("Stampa della scheda")}}});

    // The third part continues the search begun in the second, so it has neither text nor title:
    // Write leaves out the empty paragraph and prints no subtitle, but its steps start again from
    // 1. A key stands for one image, so the search before and after it runs needs two keys, trova
    // and trova-risultati.
    s.append({QStringLiteral("Elenco delle schede e ricerca"),
              {{QStringLiteral("Il pulsante Apri elenca tutte le schede del condominio, una per riga, in ordine "
                               "alfabetico."),
                {QStringLiteral("Premere Apri nella scheda."),
                 QStringLiteral("Per trovare una riga, scrivere una parola nel riquadro in alto e premere "
                                "Trova."),
                 QStringLiteral("Fare doppio clic su una riga per aprire la scheda."),
                 QStringLiteral("Stampa stampa l'elenco.")},
                QStringLiteral("elenco"),
                QStringLiteral("L'elenco delle schede del condominio.")},
               {QStringLiteral("Il pulsante Trova cerca le schede per uno o più campi insieme, ad esempio tutte "
                               "le unità di una via o tutte quelle con la stessa destinazione d'uso."),
                {QStringLiteral("Premere Trova nella scheda."),
                 QStringLiteral("Scrivere il testo da cercare in uno o più campi: vengono trovate le schede "
                                "che contengono tutti i testi scritti, senza distinguere tra maiuscole e "
                                "minuscole."),
                 QStringLiteral("Premere Cerca.")},
                QStringLiteral("trova"),
                QStringLiteral("La ricerca, con i campi della ricerca."),
                QStringLiteral("Ricerca")},
               {QString(),
                {QStringLiteral("Le schede trovate sono elencate come nell'elenco delle schede; sotto l'elenco "
                                "compare quante sono."),
                 QStringLiteral("Fare doppio clic su una riga per aprire la scheda.")},
                QStringLiteral("trova-risultati"),
                QStringLiteral("Le schede trovate.")}}});

    // The empty braces in the second and third parts hold the place of the steps, so that the key
    // and caption after them land in the right fields. A part without steps never gets its picture
    // at the side, however narrow the window: Write centres it under the paragraph, and nothing
    // ties it to the block that follows.
    s.append({QStringLiteral("Controllo di codice fiscale, partita IVA e IBAN"),
              {{QStringLiteral("Accanto ai campi Codice fiscale, Partita IVA e IBAN della scheda un piccolo "
                               "pulsante apre il controllo del dato scritto nel campo. Il controllo non modifica "
                               "la scheda."),
                {QStringLiteral("Premere il pulsante accanto al campo."),
                 QStringLiteral("Premere Controlla: un messaggio dice se il codice è corretto, oppure che cosa "
                                "non va (la lunghezza o il carattere di controllo)."),
                 QStringLiteral("Premere Chiudi per tornare alla scheda.")},
                QStringLiteral("codfisc"),
                QStringLiteral("Il controllo del codice fiscale.")},
               {QStringLiteral("Per una partita IVA corretta viene indicato anche l'ufficio provinciale che "
                               "l'ha rilasciata. Un codice fiscale di sole cifre è quello di una società: il "
                               "pulsante accanto al codice fiscale lo controlla allora come partita IVA."),
                {},
                QStringLiteral("partitaiva"),
                QStringLiteral("Il controllo della partita IVA."),
                QStringLiteral("Partita IVA")},
               {QStringLiteral("L'IBAN si può scrivere anche con gli spazi, a gruppi di quattro caratteri."),
                {},
                QStringLiteral("iban"),
                QStringLiteral("Il controllo dell'IBAN."),
                QStringLiteral("IBAN")}}});

    // One list covers two tasks in two windows: steps 1 and 2 delete from the record's window,
    // steps 3 and 4 restore from Strumenti archivio. The picture belongs to the second half, so
    // its key and caption must stay with the restore steps if the list is ever divided into two
    // parts.
    s.append({QStringLiteral("Eliminare e ripristinare una scheda"),
              {{QStringLiteral("Una scheda eliminata sparisce dagli elenchi, dalle ricerche e dalle "
                               "esportazioni, ma resta nell'archivio: finché serve la si può ripristinare."),
                {QStringLiteral("Aprire la scheda da eliminare."),
                 QStringLiteral("Premere l'icona del cestino in basso a destra nella scheda e rispondere Sì "
                                "alla domanda."),
                 QStringLiteral("Per ripristinarla, aprire Strumenti archivio dalla schermata iniziale, "
                                "scegliere il condominio e premere Schede eliminate."),
                 QStringLiteral("Selezionare la scheda nell'elenco e premere Ripristina.")},
                QStringLiteral("strumenti-eliminate"),
                QStringLiteral("Le schede eliminate di un condominio, pronte per il ripristino.")}}});

    // The entries describe buttons rather than one procedure, but they are still numbered. Importa
    // da CSV has to come before Importa, because the second adds to the archive the rows that the
    // first has put in the table. Schede eliminate and Storico are only named here; their own
    // sections give the details.
    s.append({QStringLiteral("Strumenti archivio"),
              {{QStringLiteral("La finestra Strumenti archivio raccoglie le operazioni sull'intero archivio di "
                               "un condominio, da scegliere in alto prima di ogni operazione. Il risultato di ogni operazione compare nella "
                               "tabella della finestra."),
                {QStringLiteral("Verifica controlla i codici fiscali, le partite IVA e gli IBAN di tutte le "
                                "schede ed elenca quelli errati; un doppio clic apre la scheda, Stampa stampa "
                                "l'elenco."),
                 QStringLiteral("Importa da CSV legge un elenco di condomini salvato in formato CSV, ad esempio "
                                "da Excel, e lo mostra nella tabella con gli eventuali problemi di ogni riga."),
                 QStringLiteral("Importa, in basso, aggiunge all'archivio le righe mostrate, dopo una domanda di "
                                "conferma: tutte oppure nessuna."),
                 QStringLiteral("Schede eliminate e Ripristina riportano in archivio le schede eliminate."),
                 QStringLiteral("Esporta .xlsx scrive il registro condominiale oppure la tabella dei "
                                "proprietari e degli immobili in una cartella di lavoro di Excel; il registro "
                                "può avere anche il foglio delle variazioni di un periodo."),
                 QStringLiteral("Storico apre lo storico delle modifiche del condominio; Copia di sicurezza "
                                "apre le copie di sicurezza.")},
                QStringLiteral("strumenti-importa"),
                QStringLiteral("Un elenco CSV letto da Importa da CSV, prima dell'importazione.")}}});

    // The heading comes from the help topic, so the guide and the help window share it, while the
    // text below is written here and does not follow changes to the topic. The second part says
    // that the register is exported in the same way, so it relies on the part before it and must
    // stay after it.
    s.append({HelpTopics::Title(HelpTopic::EsportazioneAnagrafica),
              {{QStringLiteral("Il pulsante Esporta della scheda mostra in una griglia i dati di tutti i "
                               "proprietari e gli immobili del condominio e li esporta in un foglio di lavoro "
                               "di Excel."),
                {QStringLiteral("Premere Esporta nella scheda: la griglia si riempie con le schede."),
                 QStringLiteral("Le celle si possono correggere prima dell'esportazione; l'archivio non "
                                "cambia."),
                 QStringLiteral("Premere Esporta per un file .xls, oppure Esporta .xlsx per una cartella di "
                                "lavoro di Excel, e rispondere sì per aprire subito il file, che poi si salva "
                                "con il nome che si preferisce.")},
                QStringLiteral("esporta-anagrafica"),
                QStringLiteral("L'esportazione dei proprietari e degli immobili.")},
               {QStringLiteral("Il registro di anagrafe condominiale si esporta allo stesso modo, dalla "
                               "schermata iniziale."),
                {QStringLiteral("Nella schermata iniziale premere Registro condominiale."),
                 QStringLiteral("Fare clic sul condominio e premere Apri archivio."),
                 QStringLiteral("Premere Esporta nella finestra del registro.")},
                QStringLiteral("esporta-registro"),
                QStringLiteral("Il registro di anagrafe condominiale pronto per l'esportazione."),
                QStringLiteral("Registro condominiale")}}});

    // The entries go from a copy made by hand to the automatic one and then to restoring, which is
    // packed into a single entry. The folder name Ripristino-precedente and the button labels are
    // typed here as literals, so a change in the program's own names does not reach the guide by
    // itself.
    s.append({QStringLiteral("Copie di sicurezza"),
              {{QStringLiteral("La finestra Copia di sicurezza e ripristino, aperta dalla schermata iniziale o "
                               "da Strumenti archivio, copia in un file zip tutti gli archivi, la password e i "
                               "documenti allegati, e controlla la copia appena fatta."),
                {QStringLiteral("Premere Sfoglia... e scegliere la cartella della copia, ad esempio una "
                                "chiavetta USB."),
                 QStringLiteral("Scegliere se copiare tutti i dati oppure un solo condominio, ad esempio per "
                                "consegnarlo a un nuovo amministratore, e premere Esegui la copia."),
                 QStringLiteral("Per la copia automatica, spuntare la casella, scegliere la cartella e quante "
                                "copie conservare, poi premere Salva impostazione: alla chiusura del programma "
                                "viene fatta una copia al giorno."),
                 QStringLiteral("Per ripristinare, premere Scegli la copia...: la finestra mostra che cosa "
                                "contiene la copia. Spuntare i condomini da ripristinare, oppure Ripristina "
                                "tutto, e premere Ripristina. I file sostituiti vengono conservati in una "
                                "cartella Ripristino-precedente.")},
                QStringLiteral("copia"),
                QStringLiteral("Copia di sicurezza e ripristino.")}}});

    // The first part is about one record and the second about a whole condominium, each with its
    // own window and key. The second opens from Strumenti archivio, which the guide has explained
    // by this point. Its two entries are separate uses of the window, a list of changes and a
    // search for an owner, so neither depends on the other.
    s.append({QStringLiteral("Storico delle modifiche"),
              {{QStringLiteral("Vellora annota ogni scheda inserita, modificata, eliminata, ripristinata o "
                               "importata, con la data, la postazione e il valore di ogni campo prima e dopo la "
                               "modifica."),
                {QStringLiteral("Con una scheda aperta, premere l'icona in alto a destra, sulla barra con il "
                                "nome del condominio."),
                 QStringLiteral("La finestra elenca le modifiche della scheda, dalla più recente; Stampa le "
                                "stampa.")},
                QStringLiteral("storico-scheda"),
                QStringLiteral("Lo storico di una scheda.")},
               {QStringLiteral("Lo storico dell'intero condominio si apre con Storico nella finestra Strumenti "
                               "archivio."),
                {QStringLiteral("Scegliere il periodo ed eventualmente un testo da cercare, poi premere "
                                "Mostra."),
                 QStringLiteral("Proprietario alla data indica chi era il proprietario di un immobile in un "
                                "certo giorno: scrivere l'indirizzo, oppure foglio, particella e subalterno, "
                                "scegliere la data e premere Cerca.")},
                QStringLiteral("storico-archivio"),
                QStringLiteral("Lo storico del condominio in un periodo."),
                QStringLiteral("Storico del condominio")}}});

    // The remark on capitals does not clash with the section on access: there the text is about
    // typing the password to get in, where unaccented letters may be in either case, and here
    // about the confirmation, which must repeat the new password exactly. Both sentences need
    // checking if either rule changes.
    s.append({QStringLiteral("Cambiare la password"),
              {{QStringLiteral("La password si può cambiare tutte le volte che si vuole, dalla finestra di "
                               "accesso."),
                {QStringLiteral("Nella finestra di accesso premere Cambia password."),
                 QStringLiteral("Digitare la vecchia password, la nuova password e la sua conferma."),
                 QStringLiteral("Premere OK. La conferma deve essere identica alla nuova password, anche nelle "
                                "lettere maiuscole e minuscole.")},
                QStringLiteral("cambia-password"),
                QStringLiteral("Il cambio della password.")}}});

    return s;
}

// Write calls this before it starts the PDF and stops at the first key that is missing from its
// map or has a null image, so the order of the result decides which missing picture is reported. A
// key used by two parts would appear twice; Write would then check it twice and draw the same
// image in both places.
QStringList ShotKeys(const QList<Section> &sections)
{
    QStringList keys;
    // Parts without a picture are skipped, and this matters: the first section has three of them,
    // and an empty key in the list would make Write look for an image under an empty name and
    // refuse the guide. With the present text, 24 parts in 14 sections give 21 keys, from login to
    // cambia-password.
    for (const Section &section : sections)
        for (const Part &part : section.parts)
            if (!part.shot.isEmpty())
                keys << part.shot;
    return keys;
}

} // namespace GuideBook
