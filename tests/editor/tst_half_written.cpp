// The record editor when rewriting a record fails part-way and the record's
// old bytes cannot be put back either: besides the access message, the user
// is told which record may be left half written.
#include "common/TestSupport.h"
#include "editor/ui/TfrmProprietari.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
const QString kAccess = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

char g_archive[4096];  // the archive's canonical path
int g_readOnlyFd = -1; // a descriptor of it that takes no writes

// Run when a write crosses the file-size limit (async-signal-safe calls
// only): every other descriptor of the archive is replaced by the read-only
// one, so that putting the record back fails as well.
void TakeWritesAway(int)
{
    char link[64];
    char target[sizeof g_archive];
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd == g_readOnlyFd)
            continue;
        // "/proc/self/fd/N", built by hand
        char number[12];
        int n = 0;
        for (int v = fd; v > 0; v /= 10)
            number[n++] = char('0' + v % 10);
        std::strcpy(link, "/proc/self/fd/");
        char *end = link + std::strlen(link);
        while (n > 0)
            *end++ = number[--n];
        *end = '\0';
        const ssize_t size = ::readlink(link, target, sizeof target - 1);
        if (size <= 0)
            continue;
        target[size] = '\0';
        if (std::strcmp(target, g_archive) == 0)
            ::dup2(g_readOnlyFd, fd);
    }
}
} // namespace

class TestHalfWritten : public QObject
{
    Q_OBJECT
private slots:
    void halfWrittenRecordIsNamed_data();
    void halfWrittenRecordIsNamed();
};

void TestHalfWritten::halfWrittenRecordIsNamed_data()
{
    QTest::addColumn<bool>("elimina"); // the bin, or Salva
    QTest::newRow("Salva over the record") << false;
    QTest::newRow("Elimina") << true;
}

void TestHalfWritten::halfWrittenRecordIsNamed()
{
    QFETCH(bool, elimina);
    TestEnvironment env;
    TfrmProprietari ed;
    frmProprietari = &ed;
    ed.lblFile = env.path(QStringLiteral("Condominio.vlr"));
    WriteArchive(ed.lblFile, {MakeScheda({{"Condomino", "Primo"}}), MakeScheda({{"Condomino", "Vecchio"}}),
                              MakeScheda({{"Condomino", "Terzo"}})});
    TScheda second = MakeScheda({{"Condomino", "Vecchio"}});
    ed.CaricaScheda(second, 2);
    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Nuovo"));
    MessageBox::TakeShown();

    const QByteArray canonical = QFile::encodeName(QFileInfo(ed.lblFile).canonicalFilePath());
    QVERIFY(size_t(canonical.size()) < sizeof g_archive);
    std::strcpy(g_archive, canonical.constData());
    g_readOnlyFd = ::open(canonical.constData(), O_RDONLY);
    QVERIFY(g_readOnlyFd >= 0);
    struct rlimit old = {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, TakeWritesAway);
    struct rlimit limit = old;
    limit.rlim_cur = 8192; // record 2 starts at 4877: 3315 of its bytes fit
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (elimina)
        ed.cmdEliminaClick();
    else
        ed.cmdSalvaClick();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ::close(g_readOnlyFd);

    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    QVERIFY(!shown.isEmpty());
    const MessageBox::Shown &last = shown.last();
    QCOMPARE(last.kind, MessageBox::Plain);
    QCOMPARE(last.text, kAccess
                            + QString::fromUtf8("\n\r\n\rLa scheda numero 2 potrebbe essere rimasta scritta solo in "
                                                "parte: riapritela dall'elenco e controllatela prima di salvarla di "
                                                "nuovo."));
    QCOMPARE(ed.lblPosizione, QStringLiteral("2")); // a failed save leaves the state as it was
    frmProprietari = nullptr;
}

QTEST_MAIN(TestHalfWritten)
#include "tst_half_written.moc"
