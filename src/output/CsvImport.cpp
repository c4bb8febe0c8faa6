#include "output/CsvImport.h"

#include "output/ExportTables.h"
#include "storage/Cp1252.h"
#include "storage/RecordFields.h"
#include "storage/Replacements.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <csv.h>
#include <exception>
#include <functional>

namespace CsvImport {

namespace {

QString Key(const QString &name) { return TextRules::Trim(name).toCaseFolded(); }

// Header name -> field; -1 for the windows' sequence column, ignored.
const QHash<QString, int> &ColumnNames()
{
    static const QHash<QString, int> names = [] {
        QHash<QString, int> n;
        for (const ExportTables::Table *table : {&ExportTables::Registro(), &ExportTables::Anagrafica()}) {
            for (qsizetype i = 1; i < table->columns.size(); ++i) {
                const ExportTables::GridColumn &c = table->columns[i];
                // A column that joins fields (town and province) fills the
                // first: exported again, it gives the same text.
                n.insert(Key(c.header), int(c.fields.first()));
                n.insert(Key(c.exportLabel), int(c.fields.first()));
            }
            n.insert(Key(table->columns[0].header), -1);
        }
        for (int i = 0; i < TScheda::EditableCount; ++i)
            n.insert(Key(QString::fromLatin1(TScheda::Info(i).name)), i);
        return n;
    }();
    return names;
}

// Headers of a column that joins the town and its province ("Napoli NA"), as
// the owners export writes it. The registry's town column has the same
// header but the province in a column of its own: a file is taken to hold
// the joined form only when it has no province column.
const QSet<QString> &TownWithProvinceNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> n;
        for (const ExportTables::Table *table : {&ExportTables::Registro(), &ExportTables::Anagrafica()})
            for (const ExportTables::GridColumn &c : table->columns)
                if (c.fields == QList<TScheda::Field>{TScheda::Citta, TScheda::Prov}) {
                    n.insert(Key(c.header));
                    n.insert(Key(c.exportLabel));
                }
        return n;
    }();
    return names;
}

// Italian province codes, with the former Sardinian ones still found in old
// lists and EE for a town abroad.
bool IsProvinceCode(const QString &code)
{
    static const QSet<QString> codes = [] {
        const char *const list[] = {
            "AG", "AL", "AN", "AO", "AP", "AQ", "AR", "AT", "AV", "BA", "BG", "BI", "BL", "BN", "BO", "BR", "BS",
            "BT", "BZ", "CA", "CB", "CE", "CH", "CI", "CL", "CN", "CO", "CR", "CS", "CT", "CZ", "EE", "EN", "FC",
            "FE", "FG", "FI", "FM", "FR", "GE", "GO", "GR", "IM", "IS", "KR", "LC", "LE", "LI", "LO", "LT", "LU",
            "MB", "MC", "ME", "MI", "MN", "MO", "MS", "MT", "NA", "NO", "NU", "OG", "OR", "OT", "PA", "PC", "PD",
            "PE", "PG", "PI", "PN", "PO", "PR", "PT", "PU", "PV", "PZ", "RA", "RC", "RE", "RG", "RI", "RM", "RN",
            "RO", "SA", "SI", "SO", "SP", "SR", "SS", "SU", "SV", "TA", "TE", "TN", "TO", "TP", "TR", "TS", "TV",
            "UD", "VA", "VB", "VC", "VE", "VI", "VR", "VS", "VT", "VV"};
        QSet<QString> c;
        for (const char *code : list)
            c.insert(QString::fromLatin1(code));
        return c;
    }();
    return codes.contains(code);
}

// "Napoli NA" -> "Napoli" and "NA"; a text whose last word is no province
// code (or that is one word only) is the town alone.
void SplitTown(const QString &cell, QString &town, QString &province)
{
    town = TextRules::Trim(cell);
    province.clear();
    const qsizetype blank = town.lastIndexOf(QLatin1Char(' '));
    if (blank <= 0 || town.size() - blank - 1 != 2)
        return;
    const QString code = TextRules::UpperAZ(town.mid(blank + 1));
    if (!IsProvinceCode(code))
        return;
    province = code;
    town = TextRules::Trim(town.left(blank));
}

// The file as text: UTF-16 when it starts with its byte-order mark (Excel's
// "Testo Unicode", Notepad's "Unicode"), UTF-8 (a byte-order mark dropped)
// when it is valid UTF-8, otherwise Windows-1252.
QString DecodeFile(const QByteArray &bytes, bool &utf8)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        utf8 = true; // Unicode: every letter arrives as it is
        return decoder.decode(bytes.mid(2));
    }
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    utf8 = !decoder.hasError();
    return utf8 ? text : Cp1252::Decode(body.constData(), int(body.size()));
}

// The delimiter the header uses: a tab when the first line, outside quotes,
// has more tabs than semicolons and commas; else ";" unless it
// has more commas than semicolons.
char DetectDelimiter(const QString &text)
{
    int semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
    }
    // Excel's "Testo Unicode" separates its columns with tabs.
    if (tabs > semicolons && tabs > commas)
        return '\t';
    return commas > semicolons ? ',' : ';';
}

// The parser's state between its callbacks. Each row goes to the sink as soon
// as it is read and is then dropped: a large file is never held as rows.
struct Collector {
    std::function<bool(const QStringList &cells, int line)> sink; // false: stop reading
    bool stopped = false;
    std::exception_ptr exception; // thrown by the sink, passed on once the parser is left
    QStringList current;
    int currentLine = 1;  // the line being fed to the parser
    int rowStart = 0;     // line where the row being read started
    int lastRowEnd = 0;
};

// Line ends as the file has them: "\r\n", "\n", or a "\r" alone (which the
// reader also takes as the end of a row).
int LineEnds(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            ++n;
        else if (text[i] == QLatin1Char('\r') && (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n')))
            ++n;
    }
    return n;
}

void OnField(void *data, size_t size, void *user)
{
    auto *c = static_cast<Collector *>(user);
    if (c->stopped)
        return;
    const QString text = data ? QString::fromUtf8(static_cast<const char *>(data), qsizetype(size)) : QString();
    if (c->current.isEmpty())
        c->rowStart = c->currentLine - LineEnds(text);
    c->current.append(text);
}

void OnRow(int, void *user)
{
    auto *c = static_cast<Collector *>(user);
    const int line = c->current.isEmpty() ? c->currentLine : c->rowStart;
    c->lastRowEnd = c->currentLine;
    if (!c->stopped) {
        // Nothing may be thrown through the parser, which is C.
        try {
            if (!c->sink(c->current, line))
                c->stopped = true;
        } catch (...) {
            c->exception = std::current_exception();
            c->stopped = true;
        }
    }
    c->current.clear();
}

bool IsBlank(const QStringList &row)
{
    for (const QString &cell : row)
        if (!TextRules::Trim(cell).isEmpty())
            return false;
    return true;
}

QString Line(int line) { return QStringLiteral("Riga %1: ").arg(line); }

// The header row: the field of each column (-1 for the windows' sequence
// column) into 'fields', the fields filled into head.columns.
// townColumn gets the column that joins the town and the province, or -1.
bool ReadHeader(const QStringList &header, int line, Result &head, QList<int> &fields, int &townColumn,
                QString &error)
{
    QSet<int> seen;
    townColumn = -1;
    for (const QString &name : header) {
        const auto it = ColumnNames().constFind(Key(name));
        if (it == ColumnNames().constEnd()) {
            error = Line(line) + QStringLiteral("colonna sconosciuta \"%1\".").arg(TextRules::Trim(name));
            return false;
        }
        if (it.value() >= 0 && seen.contains(it.value())) {
            error = Line(line)
                    + QStringLiteral("colonna ripetuta \"%1\" (campo %2).")
                          .arg(TextRules::Trim(name), QString::fromLatin1(TScheda::Info(it.value()).name));
            return false;
        }
        seen.insert(it.value());
        fields.append(it.value());
        if (it.value() >= 0)
            head.columns.append(TScheda::Field(it.value()));
        if (TownWithProvinceNames().contains(Key(name)))
            townColumn = int(fields.size() - 1);
    }
    if (townColumn >= 0 && seen.contains(TScheda::Prov))
        townColumn = -1; // the province has a column of its own
    if (townColumn >= 0)
        head.columns.insert(head.columns.indexOf(TScheda::Citta) + 1, TScheda::Prov);
    return true;
}

// One data row as it will be stored, with its notes.
bool BuildRow(const QStringList &cells, int line, const QList<int> &fields, int townColumn, Row &row, QString &error)
{
    if (cells.size() != fields.size()) {
        error = Line(line) + QStringLiteral("%1 campi invece dei %2 dell'intestazione.").arg(cells.size()).arg(fields.size());
        return false;
    }
    row.line = line;
    row.scheda.Set(TScheda::Visibile, QStringLiteral("OK"));
    for (qsizetype c = 0; c < cells.size(); ++c) {
        if (fields[c] < 0)
            continue;
        const auto field = TScheda::Field(fields[c]);
        // Stored as the editor stores a typed value: codes in capitals,
        // blanks out of the tax code, the VAT number and the IBAN.
        QString value = RecordFields::AsTyped(field, cells[c]);
        if (c == townColumn) {
            QString province;
            SplitTown(value, value, province);
            row.scheda.Set(TScheda::Prov, province);
        }
        row.scheda.Set(field, value);
        if (Replacements::Replacement r; Replacements::Find(value, row.scheda, field, r))
            row.replaced << Line(line) + QStringLiteral("%1: ").arg(RecordFields::UserName(field))
                                + Replacements::Describe(r) + QLatin1Char('.');
        const int capacity = TScheda::Info(field).capacity;
        if (TextRules::Trim(value).toUcs4().size() > capacity)
            row.cuts << Line(line)
                            + QStringLiteral("il testo del campo \"%1\" è stato tagliato a %2 caratteri.")
                                  .arg(RecordFields::UserName(field))
                                  .arg(capacity);
    }
    if (row.scheda.Get(TScheda::Condomino).isEmpty()) {
        error = Line(line) + QStringLiteral("manca il cognome e nome del condomino.");
        return false;
    }
    row.problems = ArchiveCheck::CheckRecord(row.scheda, 0);
    return true;
}

} // namespace

namespace {

// Reads the file's rows one by one: the header into 'head', then each data
// row, checked and built, handed to onRow and dropped. False with error at
// the first fault; onRow has then seen the rows before it. An exception
// from onRow ends the reading and is passed on.
bool Scan(const QByteArray &bytes, Result &head, const std::function<void(Row &)> &onRow, QString &error)
{
    head = Result();
    QByteArray utf8;
    {
        const QString text = DecodeFile(bytes, head.utf8);
        head.delimiter = DetectDelimiter(text);
        utf8 = text.toUtf8();
    } // the decoded text goes before the rows are read

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
        error = QStringLiteral("Memoria insufficiente per leggere il file.");
        return false;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(head.delimiter));

    bool haveHeader = false;
    int dataRows = 0;
    QList<int> fields;
    int townColumn = -1;
    QString rowError;
    Collector collector;
    collector.sink = [&](const QStringList &cells, int line) {
        if (!haveHeader) {
            haveHeader = true;
            return ReadHeader(cells, line, head, fields, townColumn, rowError);
        }
        if (IsBlank(cells))
            return true; // an empty line, or one with only delimiters
        Row row;
        if (!BuildRow(cells, line, fields, townColumn, row, rowError))
            return false;
        ++dataRows;
        onRow(row);
        return true;
    };

    qsizetype from = 0;
    bool parsed = true;
    // Fed line by line, so that every row and every fault is named by the
    // line of the file where it lies.
    // A line ends at "\n" ("\r\n" included) or at a "\r" alone.
    const auto lineEnd = [&utf8](qsizetype at) {
        for (; at < utf8.size(); ++at) {
            if (utf8[at] == '\n')
                return at + 1;
            if (utf8[at] == '\r' && (at + 1 == utf8.size() || utf8[at + 1] != '\n'))
                return at + 1;
        }
        return utf8.size();
    };
    while (from < utf8.size() && !collector.stopped) {
        const qsizetype end = lineEnd(from);
        const size_t length = size_t(end - from);
        if (csv_parse(&parser, utf8.constData() + from, length, OnField, OnRow, &collector) != length) {
            parsed = false;
            break;
        }
        from = end;
        if (from < utf8.size() || utf8.endsWith('\n') || utf8.endsWith('\r'))
            ++collector.currentLine;
    }
    if (parsed && !collector.stopped && csv_fini(&parser, OnField, OnRow, &collector) != 0)
        parsed = false;
    const int parseError = csv_error(&parser);
    csv_free(&parser);
    if (collector.exception)
        std::rethrow_exception(collector.exception);
    if (!rowError.isEmpty()) {
        error = rowError;
        return false;
    }
    if (!parsed) {
        const int line = parseError == CSV_EPARSE && from >= utf8.size() ? collector.lastRowEnd + 1 : collector.currentLine;
        error = Line(line) + (parseError == CSV_ENOMEM || parseError == CSV_ETOOBIG
                                  ? QStringLiteral("memoria insufficiente.")
                                  : QStringLiteral("riga non valida (virgolette non chiuse o testo dopo le virgolette)."));
        return false;
    }
    if (!haveHeader) {
        error = QStringLiteral("Il file è vuoto: manca la riga d'intestazione.");
        return false;
    }
    if (dataRows == 0) {
        error = QStringLiteral("Il file non contiene righe di dati dopo l'intestazione.");
        return false;
    }
    return true;
}

// The whole content of a CSV file that may be imported: a regular file of
// at most MaxFileSize bytes.
bool ReadBytes(const QString &path, QByteArray &bytes, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("Il file %1 non esiste.").arg(path);
        return false;
    }
    if (!info.isFile()) {
        error = QStringLiteral("%1 non è un file normale.").arg(path);
        return false;
    }
    if (info.size() > MaxFileSize) {
        error = QStringLiteral("Il file %1 è troppo grande per un elenco di condomini.").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Impossibile leggere %1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) {
        error = QStringLiteral("Il file %1 è troppo grande per un elenco di condomini.").arg(path);
        return false;
    }
    return true;
}

} // namespace

bool Parse(const QByteArray &bytes, Result &result, QString &error)
{
    QList<Row> rows;
    const bool ok = Scan(bytes, result, [&rows](Row &row) { rows.append(std::move(row)); }, error);
    result.rows = std::move(rows);
    return ok;
}

bool ReadFile(const QString &path, Result &result, QString &error)
{
    QByteArray bytes;
    if (!ReadBytes(path, bytes, error))
        return false;
    return Parse(bytes, result, error);
}

int Append(const QString &archivePath, const Result &result, QString *avvisoStorico)
{
    QList<TScheda> schede;
    schede.reserve(result.rows.size());
    for (const Row &row : result.rows)
        schede.append(row.scheda);
    TArchivio archivio;
    archivio.Apri(archivePath);
    archivio.SetOrigin(RecordJournal::Origin::Imported);
    const int first = archivio.AggiungiTutte(schede);
    if (avvisoStorico)
        *avvisoStorico = archivio.AvvisoStorico();
    archivio.Chiudi();
    return first;
}

bool ImportFile(const QString &csvPath, const QString &archivePath, Imported &imported, QString &error)
{
    imported = Imported();
    QByteArray bytes;
    if (!ReadBytes(csvPath, bytes, error))
        return false;
    // First pass: every row checked, only the count and the notes kept.
    Result head;
    qint64 count = 0;
    const bool ok = Scan(bytes, head, [&](Row &row) {
        ++count;
        imported.notes << row.replaced << row.cuts;
    }, error);
    if (!ok)
        return false;
    // Second pass: the same rows, appended one by one as one batch.
    TArchivio archivio;
    archivio.Apri(archivePath);
    archivio.SetOrigin(RecordJournal::Origin::Imported);
    TArchivio::Lotto lotto(archivio, count);
    QString again;
    if (!Scan(bytes, head, [&lotto](Row &row) { lotto.Aggiungi(row.scheda); }, again))
        throw ArchiveError(again); // cannot be: the same bytes were read once already
    imported.first = lotto.Concludi();
    imported.avvisoStorico = archivio.AvvisoStorico();
    archivio.Chiudi();
    imported.rows = int(count);
    return true;
}

} // namespace CsvImport
