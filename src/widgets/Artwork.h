#pragma once
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's pictures, drawn by code so that they scale and need no files.
namespace Artwork {

enum class Symbol {
    Building,   // a condominium block
    Owners,     // a house with people
    Registry,   // a ledger
    Info,       // "i" in a circle
    Help,       // "?" in a circle
    Copyright,  // the copyright sign
    Exit,       // the power symbol
    Padlock,
    Paperclip,
    Eraser,
    Bin,
    Document,   // a page with a folded corner
    Envelope,
    Globe,
    Mail,
    Check,      // a tick
};

// The pixel size of the largest font of the pictures, up to 'pixels' high,
// in which 'text' fits 'width' (6, the smallest, when none does).
int FittingPixels(const QString &text, int pixels, int width, bool bold);

// A transparent picture of the given size in the window's units, made at
// the screen's scale so that it stays sharp at 125 % and 150 %. Every
// picture the windows draw starts from one.
QPixmap Blank(QSize size);

// A banner's colours, unless told otherwise: a dark blue title over grey lines.
inline const QColor BannerTitleColor(0x1F, 0x3A, 0x5F);
inline const QColor BannerLineColor(0x33, 0x33, 0x33);

// A banner: a bold title and up to three lines of explanation under it.
// On a dark background give light colours to both.
QPixmap Banner(QSize size, const QString &title, const QStringList &lines = {},
               QColor titleColor = BannerTitleColor, QColor lineColor = BannerLineColor);

// The same banner with its title and lines in the given fonts where they
// fit: a window that uses those fonts for its boxes and labels then loads
// none for its banner. A text that does not fit is drawn as above.
QPixmap Banner(QSize size, const QString &title, const QStringList &lines, const QFont &titleFont,
               const QFont &lineFont);

// A dialog's heading, 668 x 80: a 64-point icon at the left and a banner
// (title and up to three lines) beside it.
QPixmap IconBanner(Symbol symbol, const QString &title, const QStringList &lines);

// A strip with one line of centred text on a blue gradient.
QPixmap Strip(QSize size, const QString &text);

// A picture button with its caption drawn in it. The font is the largest
// that fits every text of row (the caption alone when row is empty):
// buttons side by side pass all their captions and share one font size.
QPixmap CaptionButton(QSize size, const QString &caption, QColor base = QColor(0x2F, 0x5F, 0x8F),
                      const QStringList &row = {});

// A square-ish icon.
QPixmap Icon(QSize size, Symbol symbol, QColor color = QColor(0x2F, 0x5F, 0x8F));

// A tile of the start window: a rounded card with a large symbol.
QPixmap Tile(QSize size, Symbol symbol, const QString &caption);

} // namespace Artwork
