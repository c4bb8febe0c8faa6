// The yardstick of the start-up benchmark: a Qt Widgets program that shows
// one empty window and ends once it has been painted.
#include "FirstShow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    ReportMark("main");
    QApplication app(argc, argv);
    FirstShowWatch::Install();
    ReportMark("application");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
