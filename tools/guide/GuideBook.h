#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What the user guide says: its sections, each made of parts, a part being a
// short paragraph, the numbered steps that go with it and, where a window is
// involved, the picture of that window (named by the key under which
// GuideShots takes it) with its caption.
namespace GuideBook {

struct Part {
    QString text;       // a short paragraph; may be empty
    QStringList steps;  // numbered from 1 in each part
    QString shot;       // key of the window's picture; empty for none
    QString caption;    // the picture's caption
    QString title;      // a subtitle, for a part after the first; may be empty
};

struct Section {
    QString title;
    QList<Part> parts;
};

// The guide's title and subtitle, on its first page.
QString Title();
QString Subtitle();

// The sections, in the order of the guide.
QList<Section> Sections();

// Every picture key the sections name, in order of appearance.
QStringList ShotKeys(const QList<Section> &sections);

} // namespace GuideBook
