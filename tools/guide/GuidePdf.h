#pragma once
#include "GuideBook.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

// Lays the guide out on A4 pages and writes it as a PDF: the sections'
// paragraphs and numbered steps, each window's picture beside its steps (a
// small window) or above them (a large one), with its caption under it. A
// picture, a paragraph or a list of steps is never split between pages, and
// a section's title never ends a page.
namespace GuidePdf {

struct Placed {
    QString shot;
    int page = 0;  // 1-based
    QRectF rect;   // on the page, in millimetres from its top-left corner
};

struct Result {
    int pages = 0;
    QList<Placed> pictures;
};

// The page (A4) and the area the text and pictures use, in millimetres.
QSizeF PageSize();
QRectF Body();

// Writes the guide; a section's picture that is missing from 'pictures' is
// an error. 'ratio' is the pictures' device pixel ratio: a picture is shown
// at its window's size in points, shrunk to the page when larger.
bool Write(const QString &path, const QList<GuideBook::Section> &sections, const QMap<QString, QImage> &pictures,
           qreal ratio, Result &result, QString &error);

} // namespace GuidePdf
