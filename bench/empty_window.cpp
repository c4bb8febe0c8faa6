// The yardstick of the start-up benchmark: a Qt Widgets program that shows
// one window and ends once it has been painted. With --label (the yardstick)
// the window shows one short text, as any window of the program does: the
// first text costs the font configuration read, the font list made and one
// face loaded. Without it the window is empty, for comparison.
#include "FirstShow.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    ReportMark("main");
    QApplication app(argc, argv);
    FirstShowWatch::Install();
    ReportMark("application");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(400, 300);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QStringLiteral("Password"), &window))->move(20, 20);
    window.show();
    return app.exec();
}
