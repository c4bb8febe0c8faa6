#pragma once
#include <QImage>
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

// The pictures of the user guide: the program's own windows, made offscreen
// in a temporary program folder that holds a small invented sample (three
// condominiums, a few owners, one deleted record, a history, a CSV list to
// import), filled as a user would have them, and grabbed.
namespace GuideShots {

// The device pixel ratio of the pictures: sharp when printed at the width of
// an A4 page.
inline constexpr qreal Ratio = 2.0;

// Before the application object is made: the offscreen platform with one
// large screen at Ratio, described in 'configFile' (written here, and read
// when the application starts), so that no window is shrunk to fit.
void UsePictureScreen(const QString &configFile);

// The sample condominium whose windows are shown.
QString SampleCondominium();

// Called for each picture while its window is still on screen, as filled;
// 'area' is the part of the window the picture shows (the whole window, or
// the panel of one that fills the screen), in the window's points.
using Watcher = std::function<void(const QString &key, QWidget *window, const QRect &area, const QImage &picture)>;

// Makes the windows, takes every picture, then destroys the windows and
// removes the temporary folder. Keys are those GuideBook names. Empty, with
// the reason in 'error', when the sample could not be written.
QMap<QString, QImage> Take(QString &error, const Watcher &watch = {});

} // namespace GuideShots
