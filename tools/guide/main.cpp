// Writes the user guide, Guida.pdf, from the same help texts the help window
// shows, so the two never disagree. Run at build time:
//   vellora-make-guide OUTPUT.pdf
#include "base/HelpTopics.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {
QString Html()
{
    QString html = QStringLiteral("<h1 style='color:#1F3A5F'>Vellora 3.0</h1>"
                                  "<p style='color:#555'>Guida all'utilizzo del software</p>");
    // The overview already holds every paragraph of the working areas but the
    // owners export: the guide is the overview followed by that topic.
    const QList<HelpTopic> guide = {HelpTopic::Avvio, HelpTopic::EsportazioneAnagrafica};
    for (HelpTopic topic : guide) {
        html += QStringLiteral("<h2 style='color:#DC143C'>%1</h2>").arg(HelpTopics::Title(topic).toHtmlEscaped());
        for (const QString &p : HelpTopics::Paragraphs(topic))
            html += QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped());
    }
    return html;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        fprintf(stderr, "Uso: vellora-make-guide FILE.pdf\n");
        return 2;
    }
    QPdfWriter writer(args[1]);
    writer.setTitle(QStringLiteral("Vellora 3.0 - Guida all'utilizzo del software"));
    writer.setCreator(QStringLiteral("Vellora 3.0"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    QTextDocument doc;
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(11);
    doc.setDefaultFont(font);
    doc.setHtml(Html());
    doc.print(&writer);
    return 0;
}
