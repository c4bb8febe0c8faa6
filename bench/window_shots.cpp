// Shows every window of the program once, as the start-up makes them, and
// saves what each looks like (QWidget::grab) as OUTDIR/<window>.png; with a
// second folder it compares two such sets pixel for pixel. For checking that
// work moved out of the start-up leaves every window looking the same:
//   bench-window-shots shoot OUTDIR [--text]
//   bench-window-shots compare BEFORE AFTER
// With --text every empty box gets a sample text before its window is first
// shown (and again once shown, where the window empties its boxes), so that
// the pictures show the boxes' own fonts too.
// Message boxes and dialogs run in their testing modes, in a fresh program
// folder, so no window waits for an answer.
#include "app/ui/TfrmGuida.h"
#include "app/ui/VelloraApplication.h"
#include "app/ui/WindowRegistry.h"
#include "base/ProgramFolder.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PrintDialog.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

namespace {

void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void fillBoxes(QWidget *window);

void shoot(QWidget *w, const QString &file, bool withText = false)
{
    w->show();
    settle();
    if (withText) { // boxes a window empties when it is shown
        fillBoxes(w);
        settle();
    }
    w->grab().toImage().save(file);
    w->hide();
    settle();
}

// A text in every empty, writable line edit and every empty text box of the
// window (the help text is read-only), put there while the window is not on
// screen.
void fillBoxes(QWidget *window)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        if (box->text().isEmpty() && !box->isReadOnly())
            box->setText(QStringLiteral("Prova àèìòù € 0123 WMQ"));
    for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>())
        if (box->toPlainText().isEmpty())
            box->setPlainText(QStringLiteral("Prova àèìòù € 0123 WMQ\nSeconda riga, più lunga della prima, che va a "
                                             "capo dove il riquadro finisce.\n\nUltima riga."));
}

int shootAll(const QString &out, bool withText)
{
    QDir().mkpath(out);
    QTemporaryDir folder;
    SetProgramFolderForTesting(folder.path());
    MessageBox::SetTestingMode(true);
    FileDialog::SetTestingMode(true);
    PrintDialog::SetTestingMode(true);
    Modal::SetHookForTesting([](QDialog *) { return 0; });
    WindowRegistry::CreateAll();
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QStringLiteral("frm")))
            windows.append(w);
    std::sort(windows.begin(), windows.end(),
              [](QWidget *a, QWidget *b) { return a->objectName() < b->objectName(); });
    if (withText)
        for (QWidget *w : windows)
            fillBoxes(w);
    for (QWidget *w : windows)
        shoot(w, out + QLatin1Char('/') + w->objectName() + QStringLiteral(".png"), withText);
    // The help window as the help buttons show it, with a topic of its own.
    TfrmGuida help;
    help.SetTopic(QStringLiteral("Controllo del codice fiscale"), QStringLiteral("Testo della guida."));
    shoot(&help, out + QStringLiteral("/frmGuida-topic.png"));
    WindowRegistry::DestroyAll();
    std::printf("%lld windows\n", static_cast<long long>(windows.size() + 1));
    return 0;
}

int compare(const QString &before, const QString &after)
{
    int differing = 0;
    const QStringList files = QDir(before).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QImage a(before + QLatin1Char('/') + name);
        const QImage b(after + QLatin1Char('/') + name);
        if (b.isNull() || a.size() != b.size()) {
            std::printf("%s: size %dx%d against %dx%d\n", qPrintable(name), a.width(), a.height(), b.width(),
                        b.height());
            ++differing;
            continue;
        }
        const QImage ca = a.convertToFormat(QImage::Format_ARGB32);
        const QImage cb = b.convertToFormat(QImage::Format_ARGB32);
        long long wrong = 0;
        for (int y = 0; y < ca.height(); ++y)
            for (int x = 0; x < ca.width(); ++x)
                wrong += ca.pixel(x, y) != cb.pixel(x, y);
        std::printf("%s: %dx%d, %lld pixels differ\n", qPrintable(name), a.width(), a.height(), wrong);
        differing += wrong != 0;
    }
    std::printf("%lld pictures, %d differ\n", static_cast<long long>(files.size()), differing);
    return differing == 0 && !files.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    VelloraApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 3 || (args.size() == 4 && args[3] == QLatin1String("--text"))) &&
        args[1] == QLatin1String("shoot"))
        return shootAll(args[2], args.size() == 4);
    if (args.size() == 4 && args[1] == QLatin1String("compare"))
        return compare(args[2], args[3]);
    std::fprintf(stderr, "usage: bench-window-shots shoot OUTDIR [--text] | compare BEFORE AFTER\n");
    return 2;
}
