#pragma once
#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

// A printed report as plain data: pages of positioned objects, measured in
// millimetres from the top-left corner of the area inside the page margins.
// The layouts are computed by pure functions (RecordFormReport, ListReport)
// so that tests can check every object; one painter routine
// (ReportPainter::Render) puts them on paper or into a PDF.
struct ReportFont {
    QString family;    // the face asked for ("Arial", "Courier New", "Verdana")
    qreal pointSize = 0;
    bool bold = false;
    bool monospaced = false; // style hint, so a missing face falls back to a fixed-pitch one

    bool operator==(const ReportFont &) const = default;
};

struct ReportItem {
    enum Kind {
        Box,  // a rectangle: fill and/or outline
        Text, // one line of text, never wrapped, cut at the rectangle's right edge
        Line, // a straight line from rect.topLeft() to rect.bottomRight()
    };
    Kind kind = Text;
    QString name;      // the object's name in the report ("txtCondomino", "txtCalce", …); may be empty
    QRectF rect;       // millimetres, inside the margins
    QString text;      // Text only, printed literally
    ReportFont font;   // Text only
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor fill;       // Box and Text (the memo's background): invalid means none
    QColor outline;    // Box and Line: invalid means none
    QColor textColor = Qt::black;
};

struct ReportDocument {
    QString name;           // the report's name ("Scheda Condomino", "Riepilogo dati")
    QPageLayout pageLayout; // paper, orientation, margins (millimetres)
    QList<QList<ReportItem>> pages;

    // The size of the area inside the margins, in millimetres.
    QSizeF ContentSize() const;
};
