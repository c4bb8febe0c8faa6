// The yardstick of the start-up benchmark: a Qt Widgets program that shows
// one empty window and ends once it has been painted. With --label the
// window shows one short text: what the first text of any window costs (the
// font configuration read, the font list made, one face loaded), for
// comparison only.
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
