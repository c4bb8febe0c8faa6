// Writes the user guide, Guida.pdf, with the pictures of the program's own
// windows beside the steps that use them. Run at build time:
//   vellora-make-guide OUTPUT.pdf
#include "GuideBook.h"
#include "GuidePdf.h"
#include "GuideShots.h"

#include "app/ui/VelloraApplication.h"

#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Uso: vellora-make-guide FILE.pdf\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir screen;
    GuideShots::UsePictureScreen(screen.filePath(QStringLiteral("schermo.json")));
    VelloraApplication app(argc, argv);
    QString error;
    const QMap<QString, QImage> pictures = GuideShots::Take(error);
    GuidePdf::Result result;
    if (pictures.isEmpty() ||
        !GuidePdf::Write(out, GuideBook::Sections(), pictures, GuideShots::Ratio, result, error)) {
        std::fprintf(stderr, "vellora-make-guide: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
