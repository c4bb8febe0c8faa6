// vellora-cli import: owner lists saved by spreadsheet programs as CSV.
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "storage/Cp1252.h"
#include "storage/TArchivio.h"

#include <QStringEncoder>
#include <QtTest>

#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {
QJsonArray Dump(const QString &archive) { return QJsonDocument::fromJson(RunCli({"dump", archive}).out).array(); }

QString Field(const QJsonArray &records, int i, const char *name)
{
    return records[i].toObject()[QString::fromLatin1(name)].toString();
}

QString WriteFile(const TestEnvironment &env, const QString &name, const QByteArray &bytes)
{
    const QString path = env.path(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}


// What a spreadsheet program writes when it saves a table as CSV with
// semicolons in Windows-1252: fields quoted when they need it.
QByteArray AsCsv(const QList<QStringList> &grid)
{
    QString text;
    for (const QStringList &row : grid) {
        QStringList cells;
        for (QString cell : row) {
            if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n')))
                cell = QLatin1Char('"') + cell.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            cells << cell;
        }
        text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return Cp1252::Encode(text);
}
} // namespace

class TestCliImport : public QObject
{
    Q_OBJECT
private slots:
    void importsRows_data();
    void importsRows();
    void cutTextIsWarned();
    void storedAsTheEditorStores_data();
    void storedAsTheEditorStores();
    void refusedFileLeavesArchiveUntouched_data();
    void refusedFileLeavesArchiveUntouched();
    void exportedTableComesBack();
    void writeFailingPartWayStoresNone_data();
    void writeFailingPartWayStoresNone();
};

void TestCliImport::importsRows_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("field names, semicolons") << QByteArray("Condomino;CodFisc;Citta\nRossi Mario;RSSMRA80A01H501U;Roma\n"
                                                           "Bianchi Anna;XX;Milano\n");
    QTest::newRow("export labels, commas, any case")
        << QByteArray("  COGNOME E NOME ,codice fiscale,Città di residenza\r\nRossi Mario,RSSMRA80A01H501U,Roma\r\n"
                      "Bianchi Anna,XX,Milano\r\n");
    QTest::newRow("byte-order mark, blank lines")
        << QByteArray("\xEF\xBB\xBF" "Condomino;CodFisc;Citta\n\nRossi Mario;RSSMRA80A01H501U;Roma\n;;\n"
                      "Bianchi Anna;XX;Milano");
    QTest::newRow("windows' sequence column ignored")
        << QByteArray("N.;Condomino;Codice fiscale;Citta\n1;Rossi Mario;RSSMRA80A01H501U;Roma\n2;Bianchi Anna;XX;Milano\n");
    // Excel's "Testo Unicode": UTF-16 with its byte-order mark, tabs between
    // the columns.
    const QString unicode = QStringLiteral("Condomino\tCodFisc\tCitta\r\nRossi Mario\tRSSMRA80A01H501U\tRoma\r\n"
                                           "Bianchi Anna\tXX\tMilano\r\n");
    const auto utf16 = [&unicode](QStringEncoder::Encoding encoding, const char *mark) {
        QStringEncoder encoder(encoding);
        return QByteArray(mark) + QByteArray(encoder.encode(unicode));
    };
    QTest::newRow("UTF-16 little-endian, tabs") << utf16(QStringEncoder::Utf16LE, "\xFF\xFE");
    QTest::newRow("UTF-16 big-endian, tabs") << utf16(QStringEncoder::Utf16BE, "\xFE\xFF");
    QTest::newRow("UTF-16 little-endian, semicolons")
        << [] {
               QStringEncoder encoder(QStringEncoder::Utf16LE);
               return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(QStringLiteral(
                          "Condomino;CodFisc;Citta\nRossi Mario;RSSMRA80A01H501U;Roma\nBianchi Anna;XX;Milano\n")));
           }();
}

void TestCliImport::importsRows()
{
    QFETCH(QByteArray, csv);
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    WriteArchive(archive, {MakeScheda({{"Condomino", "Esistente"}})});
    const CliRun r = RunCli({"import", archive, WriteFile(env, "in.csv", csv)});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(r.out, QByteArray("Schede importate: 2\n"));
    const QJsonArray records = Dump(archive);
    QCOMPARE(records.size(), 3);
    QCOMPARE(Field(records, 1, "Condomino"), QStringLiteral("Rossi Mario"));
    QCOMPARE(Field(records, 1, "Citta"), QStringLiteral("Roma"));
    QCOMPARE(Field(records, 2, "CodFisc"), QStringLiteral("XX")); // wrong, imported all the same
    QCOMPARE(Field(records, 2, "Visibile"), QStringLiteral("OK"));
}

void TestCliImport::cutTextIsWarned()
{
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    // Quoted fields holding the delimiter, doubled quotes and a line break;
    // Windows-1252 with "à" and "€"; a postcode too long for its field.
    const QByteArray csv = Cp1252::Encode(QString::fromUtf8("Condomino;Note;Cap;Citta\n"
                                                            "\"Rossi; Mario\";\"prima riga\nseconda \"\"citata\"\"\";001002;Città\n"
                                                            "Verdi;€ 10;00100;Forlì\n"));
    const CliRun r = RunCli({"import", archive, WriteFile(env, "in.csv", csv)});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("Schede importate: 2\n"));
    QCOMPARE(QString::fromUtf8(r.err), QString::fromUtf8("Riga 2: il testo del campo \"CAP\" è stato tagliato a 5 caratteri.\n"));
    const QJsonArray records = Dump(archive);
    QCOMPARE(Field(records, 0, "Condomino"), QStringLiteral("Rossi; Mario"));
    QCOMPARE(Field(records, 0, "Note"), QStringLiteral("prima riga\nseconda \"citata\""));
    QCOMPARE(Field(records, 0, "Cap"), QStringLiteral("00100"));
    QCOMPARE(Field(records, 0, "Citta"), QString::fromUtf8("Città"));
    QCOMPARE(Field(records, 1, "Note"), QString::fromUtf8("€ 10"));
    QCOMPARE(Field(records, 1, "Citta"), QString::fromUtf8("Forlì"));
}

// Imported values take the rules typed ones take in the record editor, so
// that a record reads, searches and checks the same whichever way it came in.
void TestCliImport::storedAsTheEditorStores_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QVariantMap>("expected"); // field -> stored text

    QTest::newRow("codes in capitals, provinces trimmed")
        << QByteArray("Condomino;CodFisc;Prov;ProvNasc;Iban\nRossi;dnglnc75l12d704z; fc ;rm;it60x0542811101000000123456\n")
        << QVariantMap{{"CodFisc", "DNGLNC75L12D704Z"}, {"Prov", "FC"}, {"ProvNasc", "RM"},
                       {"Iban", "IT60X0542811101000000123456"}, {"Condomino", "Rossi"}};
    // Written in groups, as on a bank statement: 33 characters, which the
    // 27 of the field would have cut.
    QTest::newRow("grouping blanks out of the codes")
        << QByteArray("Condomino;Iban;PartitaIva;CodFisc\nRossi;IT60 X054 2811 1010 0000 0123 456;007 431 10157;"
                      "RSS MRA 80A01 H501U\n")
        << QVariantMap{{"Iban", "IT60X0542811101000000123456"}, {"PartitaIva", "00743110157"},
                       {"CodFisc", "RSSMRA80A01H501U"}};
    QTest::newRow("other fields as written")
        << QByteArray("Condomino;Email;Note\nrossi mario; Mario@Example.it ;  nota in minuscolo \n")
        << QVariantMap{{"Condomino", "rossi mario"}, {"Email", "Mario@Example.it"}, {"Note", "nota in minuscolo"}};
    // The owners table joins the town and its province in one column.
    QTest::newRow("town and province in one column")
        << QByteArray("Condomino;Città di residenza\nRossi;Napoli NA\n")
        << QVariantMap{{"Citta", "Napoli"}, {"Prov", "NA"}};
    QTest::newRow("town and province, small letters, blanks")
        << QByteArray("Condomino;Città di residenza\nRossi;  Reggio nell'Emilia  re \n")
        << QVariantMap{{"Citta", "Reggio nell'Emilia"}, {"Prov", "RE"}};
    QTest::newRow("last word no province code")
        << QByteArray("Condomino;Città di residenza\nRossi;Roma XY\n")
        << QVariantMap{{"Citta", "Roma XY"}, {"Prov", ""}};
    QTest::newRow("a town of one short word")
        << QByteArray("Condomino;Città di residenza\nRossi;Lu\n") << QVariantMap{{"Citta", "Lu"}, {"Prov", ""}};
    QTest::newRow("province column of its own")
        << QByteArray("Condomino;Città di residenza;Provincia\nRossi;Napoli NA;SA\n")
        << QVariantMap{{"Citta", "Napoli NA"}, {"Prov", "SA"}};
    QTest::newRow("field name of the town")
        << QByteArray("Condomino;Citta\nRossi;Napoli NA\n") << QVariantMap{{"Citta", "Napoli NA"}, {"Prov", ""}};
}

void TestCliImport::storedAsTheEditorStores()
{
    QFETCH(QByteArray, csv);
    QFETCH(QVariantMap, expected);
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    WriteArchive(archive, {});
    const CliRun r = RunCli({"import", archive, WriteFile(env, "in.csv", csv)});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.err.isEmpty(), r.err.constData()); // nothing cut
    const QJsonArray records = Dump(archive);
    QCOMPARE(records.size(), 1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(Field(records, 0, qPrintable(it.key())), it.value().toString());
}

void TestCliImport::refusedFileLeavesArchiveUntouched_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown column") << QByteArray("Condomino;Cognome\nA;B\n") << "Riga 1: colonna sconosciuta \"Cognome\"";
    QTest::newRow("repeated column") << QByteArray("Condomino;Note;note\nA;B;C\n") << "Riga 1: colonna ripetuta";
    QTest::newRow("label and field name of one field")
        << QByteArray("Codice fiscale;CodFisc;Condomino\nA;B;C\n") << "Riga 1: colonna ripetuta";
    QTest::newRow("too many fields") << QByteArray("Condomino;Note\nA;B\nC;D;E\n") << "Riga 3: 3 campi";
    QTest::newRow("too few fields") << QByteArray("Condomino;Note\nA;B\nC\n") << "Riga 3: 1 campi";
    QTest::newRow("text after a quote") << QByteArray("Condomino;Note\nA;B\n\"C\"x;D\n") << "Riga 3: riga non valida";
    QTest::newRow("quote never closed") << QByteArray("Condomino;Note\nA;B\nC;\"aperta\nD;E\n") << "Riga 3: riga non valida";
    QTest::newRow("line after a multi-line field")
        << QByteArray("Condomino;Note\nA;\"uno\ndue\"\nB;C;D\n") << "Riga 4: 3 campi";
    QTest::newRow("no owner") << QByteArray("Condomino;Note\nA;B\n  ;nota\n") << "Riga 3: manca";
    // Bare "\r" line ends (old Mac files) count as lines, alone or mixed.
    QTest::newRow("bare CR line ends") << QByteArray("Condomino;Note\rA;B\rC;D;E\r") << "Riga 3: 3 campi";
    QTest::newRow("mixed line ends") << QByteArray("Condomino;Note\r\nA;B\rC\n") << "Riga 3: 1 campi";
    QTest::newRow("bare CR inside quotes")
        << QByteArray("Condomino;Note\rA;\"uno\rdue\"\rB;C;D\r") << "Riga 4: 3 campi";
    QTest::newRow("no data rows") << QByteArray("Condomino;Note\n;\n") << "non contiene righe";
    QTest::newRow("empty file") << QByteArray() << "vuoto";
}

void TestCliImport::refusedFileLeavesArchiveUntouched()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    WriteArchive(archive, {MakeScheda({{"Condomino", "Esistente"}})}, QByteArray(3, 'f'));
    const QByteArray before = ReadAll(archive);
    const CliRun r = RunCli({"import", archive, WriteFile(env, "in.csv", csv)});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(ReadAll(archive), before);
    // Nor is a missing archive created.
    QCOMPARE(RunCli({"import", env.path("Nuovo.vlr"), env.path("in.csv")}).exitCode, 2);
    QVERIFY(!QFileInfo::exists(env.path("Nuovo.vlr")));
}

// The owners-and-properties table exported, saved by a spreadsheet program as
// CSV, imported into an empty archive: exported again, the same cells.
void TestCliImport::exportedTableComesBack()
{
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    WriteArchive(archive, {
        MakeScheda({{"Condomino", "Rossi Mario"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Citta", QString::fromUtf8("Città")},
                    {"Prov", "RM"}, {"Cap", "00100"}, {"Note", "nota; con \"virgolette\""}, {"Rata", QString::fromUtf8("€ 120,50")},
                    {"Persone", "tre"}, {"PartitaIva", "00743110157"}}),
        MakeScheda({{"Condomino", "Bianchi Anna"}, {"Citta", "Milano"}, {"Quota", "12,5"}, {"Energetica", "A4"}}),
    });
    const QString xls = env.path("Proprietari.xls");
    QCOMPARE(RunCli({"export", "proprietari", archive, xls}).exitCode, 0);
    const QList<QStringList> exported = XlsCells(ReadAll(xls));
    const QString csv = WriteFile(env, "salvato.csv", AsCsv(exported));

    const QString copy = env.path("Vuoto.vlr");
    WriteArchive(copy, {});
    const CliRun r = RunCli({"import", copy, csv});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QString again = env.path("Di nuovo.xls");
    QCOMPARE(RunCli({"export", "proprietari", copy, again}).exitCode, 0);
    QCOMPARE(XlsCells(ReadAll(again)), exported);
    // The joined "Città RM" went back into the town and its province (the
    // export lists the owners in order: Bianchi first).
    const QJsonArray records = Dump(copy);
    QCOMPARE(Field(records, 0, "Citta"), QStringLiteral("Milano"));
    QCOMPARE(Field(records, 0, "Prov"), QString());
    QCOMPARE(Field(records, 1, "Citta"), QString::fromUtf8("Città"));
    QCOMPARE(Field(records, 1, "Prov"), QStringLiteral("RM"));
}

void TestCliImport::writeFailingPartWayStoresNone_data()
{
    QTest::addColumn<bool>("fullDisk"); // else a limit on the size of files
#ifndef _WIN32
    // Windows has no limit on a file's size: the full disk is its case.
    QTest::newRow("file-size limit") << false;
#endif
    QTest::newRow("full disk") << true;
}

// The disk takes the first rows of an import and refuses the rest: the
// command fails, the archive is as it was (no row stored, so a retry cannot
// store any twice), and a retry with room stores every row once.
void TestCliImport::writeFailingPartWayStoresNone()
{
    QFETCH(bool, fullDisk);
    TestEnvironment env;
    const QString csv = WriteFile(env, "in.csv",
                                  "Condomino;Citta\nUno;Roma\nDue;Milano\nTre;Napoli\nQuattro;Torino\nCinque;Bari\n");
    QString archive = env.path("A.vlr");
    std::unique_ptr<FullDisk> disk;
    if (fullDisk) {
        const QString folder = env.path("disco");
        QVERIFY(QDir().mkdir(folder));
        disk = std::make_unique<FullDisk>(folder);
        QVERIFY2(disk->mounted(), qPrintable(disk->error()));
        archive = folder + "/A.vlr";
        WriteArchive(archive, {MakeScheda({{"Condomino", "Esistente"}})});
        // Room for about two records once the disk is full.
        const QString room = folder + "/spazio";
        QFile spacer(room);
        QVERIFY(spacer.open(QIODevice::WriteOnly) && spacer.write(QByteArray(3 * 4096, 'x')) == 3 * 4096);
        spacer.close();
        QVERIFY(disk->fill());
        QVERIFY(QFile::remove(room));
    } else {
        WriteArchive(archive, {MakeScheda({{"Condomino", "Esistente"}})});
    }
    const QByteArray before = ReadAll(archive);

    QProcess p;
#ifndef _WIN32
    // The limit makes a write past it fail as a full disk does; the signal it
    // would raise is ignored here and stays ignored in the child.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!fullDisk)
        p.setChildProcessModifier([] {
            struct rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(TScheda::Size) * 3 + 100; // two rows and a piece of the third
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
#endif
    p.start(QStringLiteral(VELLORA_CLI_PATH), {"import", archive, csv});
    QVERIFY(p.waitForFinished(60000));
#ifndef _WIN32
    std::signal(SIGXFSZ, oldHandler);
#endif
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(p.readAllStandardOutput(), QByteArray()); // no count of rows stored
    QVERIFY(!p.readAllStandardError().isEmpty());
    QCOMPARE(ReadAll(archive), before);

    if (fullDisk)
        return;
    const CliRun again = RunCli({"import", archive, csv});
    QVERIFY2(again.exitCode == 0, again.err.constData());
    QCOMPARE(again.out, QByteArray("Schede importate: 5\n"));
    const QJsonArray records = Dump(archive);
    QCOMPARE(records.size(), 6);
    QCOMPARE(Field(records, 1, "Condomino"), QStringLiteral("Uno"));
    QCOMPARE(Field(records, 5, "Condomino"), QStringLiteral("Cinque"));
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cli_import.moc"
