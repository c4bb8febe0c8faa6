// Fonts carried in the program folder's lib/fonts/: which files are handed to
// Qt, and that a folder without them loads nothing.
#include "base/ProgramFolder.h"
#include "base/BundledFonts.h"

#include <QtTest>

class TestBundledFonts : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SetProgramFolderForTesting({}); }
    void noFontsFolderLoadsNothing();
    void loadsFontFilesAndSkipsTheRest();
};

void TestBundledFonts::noFontsFolderLoadsNothing()
{
    QTemporaryDir program;
    QVERIFY(program.isValid());
    SetProgramFolderForTesting(program.path());
    QCOMPARE(BundledFonts::Folder(), program.path() + "/lib/fonts/");
    QCOMPARE(BundledFonts::Load(), 0);
}

void TestBundledFonts::loadsFontFilesAndSkipsTheRest()
{
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    if (!QFile::exists(font))
        QSKIP("fonts-dejavu-core is not installed");
    QTemporaryDir program;
    QVERIFY(program.isValid());
    QVERIFY(QDir(program.path()).mkpath("lib/fonts"));
    const QString fonts = program.path() + "/lib/fonts/";
    QVERIFY(QFile::copy(font, fonts + "DejaVuSansMono.ttf"));
    // A licence text, and a file that only claims to be a font.
    for (const QString &name : {QStringLiteral("LICENSE-DejaVu.txt"), QStringLiteral("Rotto.ttf")}) {
        QFile f(fonts + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("non sono un font\n");
    }
    // A font outside lib/fonts/ is not the bundle's.
    QVERIFY(QFile::copy(font, program.path() + "/lib/Altro.ttf"));

    SetProgramFolderForTesting(program.path());
    QCOMPARE(BundledFonts::Load(), 1);
}

QTEST_MAIN(TestBundledFonts)
#include "tst_bundledfonts.moc"
