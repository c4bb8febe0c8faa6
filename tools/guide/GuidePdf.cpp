#include "GuidePdf.h"

#include "storage/SafeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace GuidePdf {

namespace {

constexpr int kDpi = 300;
constexpr qreal kMargin = 18;        // mm, on every side
constexpr qreal kFooter = 8;         // mm below the body for the page number
constexpr qreal kMmPerPoint = 0.165; // a 1016-point window takes the body's width
constexpr qreal kGap = 5;            // mm between a picture and the steps beside it
constexpr qreal kSpace = 4;          // mm after each block
// A picture at most this share of the body's width goes beside its steps.
constexpr qreal kBesideShare = 0.56;

const QString kHeadingColour = QStringLiteral("#DC143C"); // the help window's titles
const QString kTitleColour = QStringLiteral("#1F3A5F");

qreal Px(qreal mm) { return mm * kDpi / 25.4; }
qreal Mm(qreal px) { return px * 25.4 / kDpi; }

// One piece of the flow: its height, how to draw it at a point (device
// pixels), the pictures it holds (relative to its top-left, in mm), and
// whether it must stay on the page of the block after it.
struct Block {
    qreal height = 0; // px
    std::function<void(QPainter &, QPointF)> draw;
    QList<Placed> pictures;
    bool keepWithNext = false;
};

class Typesetter
{
public:
    explicit Typesetter(QPdfWriter &writer)
        : m_writer(writer)
    {
        m_font = QFont(QStringLiteral("Verdana"));
        m_font.setStyleHint(QFont::SansSerif);
        m_font.setPointSizeF(10);
    }

    std::shared_ptr<QTextDocument> Document(const QString &html, qreal widthPx) const
    {
        auto doc = std::make_shared<QTextDocument>();
        doc->documentLayout()->setPaintDevice(&m_writer);
        doc->setDefaultFont(m_font);
        doc->setDocumentMargin(0);
        doc->setTextWidth(widthPx);
        doc->setHtml(html);
        return doc;
    }

private:
    QPdfWriter &m_writer;
    QFont m_font;
};

QString Paragraph(const QString &text) { return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()); }

QString Steps(const QStringList &steps)
{
    QString html = QStringLiteral("<ol style='margin-top:0; margin-bottom:0; -qt-list-indent:1'>");
    for (const QString &step : steps)
        html += QStringLiteral("<li style='margin-bottom:3px'>%1</li>").arg(step.toHtmlEscaped());
    return html + QStringLiteral("</ol>");
}

QString Caption(const QString &text)
{
    return QStringLiteral("<p align='center' style='color:#555; font-size:8.5pt'><i>%1</i></p>")
        .arg(text.toHtmlEscaped());
}

Block TextBlock(const std::shared_ptr<QTextDocument> &doc)
{
    Block b;
    b.height = doc->size().height() + Px(kSpace);
    b.draw = [doc](QPainter &p, QPointF at) {
        p.save();
        p.translate(at);
        doc->drawContents(&p);
        p.restore();
    };
    return b;
}

// A picture with its caption under it, 'width' mm wide, its top-left at
// 'offset' (px) within the block that draws it.
struct Figure {
    QImage image;
    QSizeF size; // mm
    std::shared_ptr<QTextDocument> caption;
    qreal Height() const { return Px(size.height()) + Px(1.5) + caption->size().height(); }
    void Draw(QPainter &p, QPointF at) const
    {
        const QRectF target(at, QSizeF(Px(size.width()), Px(size.height())));
        p.drawImage(target, image);
        p.save();
        p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), Px(0.25)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(target);
        p.translate(at + QPointF(0, target.height() + Px(1.5)));
        caption->drawContents(&p);
        p.restore();
    }
};

class Flow
{
public:
    Flow(QPdfWriter &writer, QPainter &painter, Result &result)
        : m_writer(writer)
        , m_painter(painter)
        , m_result(result)
    {
        StartPage();
    }

    void Place(const QList<Block> &blocks)
    {
        for (int i = 0; i < blocks.size(); ++i) {
            // A block kept with the next needs the room of both.
            qreal needed = blocks[i].height;
            for (int j = i; j + 1 < blocks.size() && blocks[j].keepWithNext; ++j)
                needed += blocks[j + 1].height;
            if (m_y + needed > Px(Body().bottom()) && m_y > Px(Body().top()))
                NewPage();
            const Block &b = blocks[i];
            const QPointF at(Px(Body().left()), m_y);
            b.draw(m_painter, at);
            for (Placed placed : b.pictures) {
                placed.page = m_result.pages;
                placed.rect.translate(Body().left(), Mm(m_y));
                m_result.pictures.append(placed);
            }
            m_y += b.height;
        }
    }

    void Finish() { Footer(); }

private:
    void StartPage()
    {
        ++m_result.pages;
        m_y = Px(Body().top());
    }

    void NewPage()
    {
        Footer();
        m_writer.newPage();
        StartPage();
    }

    void Footer()
    {
        m_painter.save();
        QFont font(QStringLiteral("Verdana"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(8);
        m_painter.setFont(font);
        m_painter.setPen(QColor(0x77, 0x77, 0x77));
        const QRectF line(Px(Body().left()), Px(Body().bottom() + 2), Px(Body().width()), Px(kFooter - 2));
        m_painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                           QStringLiteral("Vellora 3.0 - %1 - pagina %2")
                               .arg(GuideBook::Subtitle())
                               .arg(m_result.pages));
        m_painter.restore();
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    Result &m_result;
    qreal m_y = 0;
};

} // namespace

QSizeF PageSize() { return QPageSize(QPageSize::A4).size(QPageSize::Millimeter); }

QRectF Body()
{
    const QSizeF page = PageSize();
    return QRectF(kMargin, kMargin, page.width() - 2 * kMargin, page.height() - 2 * kMargin - kFooter);
}

bool Write(const QString &path, const QList<GuideBook::Section> &sections, const QMap<QString, QImage> &pictures,
           qreal ratio, Result &result, QString &error)
{
    result = Result();
    for (const QString &key : GuideBook::ShotKeys(sections)) {
        if (!pictures.contains(key) || pictures.value(key).isNull()) {
            error = QStringLiteral("Manca l'immagine della finestra \"%1\".").arg(key);
            return false;
        }
    }

    // The document is made in memory and then put in place of the file at
    // once: a guide that fails half-way never replaces a whole one.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    QPdfWriter writer(&document);
    writer.setTitle(GuideBook::Title() + QStringLiteral(" - ") + GuideBook::Subtitle());
    writer.setCreator(QStringLiteral("Vellora 3.0"));
    writer.setResolution(kDpi);
    // The page's own margins are left at zero: the flow places everything
    // from the sheet's top-left corner.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = QStringLiteral("La guida non può essere composta.");
        return false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pictures of windows are large areas of few colours and sharp text:
    // compressed without loss they keep every pixel and take half the room
    // of the JPEG the PDF writer would make of them.
    painter.setRenderHint(QPainter::LosslessImageRendering);

    Typesetter type(writer);
    const qreal bodyWidth = Body().width();
    QList<Block> blocks;

    Block title = TextBlock(type.Document(
        QStringLiteral("<h1 style='color:%1'>%2</h1><p style='color:#555; font-size:12pt'>%3</p>")
            .arg(kTitleColour, GuideBook::Title().toHtmlEscaped(), GuideBook::Subtitle().toHtmlEscaped()),
        Px(bodyWidth)));
    title.height += Px(kSpace);
    blocks << title;

    for (const GuideBook::Section &section : sections) {
        Block heading = TextBlock(type.Document(
            QStringLiteral("<h2 style='color:%1'>%2</h2>").arg(kHeadingColour, section.title.toHtmlEscaped()),
            Px(bodyWidth)));
        heading.keepWithNext = true;
        blocks << heading;
        for (const GuideBook::Part &part : section.parts) {
            if (!part.title.isEmpty()) {
                Block subtitle = TextBlock(type.Document(
                    QStringLiteral("<h3 style='color:%1'>%2</h3>").arg(kTitleColour, part.title.toHtmlEscaped()),
                    Px(bodyWidth)));
                subtitle.keepWithNext = true;
                blocks << subtitle;
            }
            if (part.shot.isEmpty()) {
                QString html = part.text.isEmpty() ? QString() : Paragraph(part.text);
                if (!part.steps.isEmpty())
                    html += Steps(part.steps);
                blocks << TextBlock(type.Document(html, Px(bodyWidth)));
                continue;
            }
            Figure figure;
            figure.image = pictures.value(part.shot).convertToFormat(QImage::Format_RGB32);
            // The window's size in points, at the guide's scale, shrunk to
            // the body's width and to two thirds of its height.
            QSizeF size = QSizeF(figure.image.size()) / ratio * kMmPerPoint;
            size = size.boundedTo(QSizeF(bodyWidth, Body().height() * 2 / 3));
            figure.size = (QSizeF(figure.image.size()) / ratio * kMmPerPoint).scaled(size, Qt::KeepAspectRatio);

            const bool beside = figure.size.width() <= bodyWidth * kBesideShare && !part.steps.isEmpty();
            if (beside) {
                const qreal left = bodyWidth - figure.size.width() - kGap;
                figure.caption = type.Document(Caption(part.caption), Px(figure.size.width()));
                QString html = part.text.isEmpty() ? QString() : Paragraph(part.text);
                html += Steps(part.steps);
                const auto text = type.Document(html, Px(left));
                Block b;
                b.height = qMax(text->size().height(), figure.Height()) + Px(kSpace);
                const qreal pictureX = left + kGap;
                b.draw = [text, figure, pictureX](QPainter &p, QPointF at) {
                    p.save();
                    p.translate(at);
                    text->drawContents(&p);
                    p.restore();
                    figure.Draw(p, at + QPointF(Px(pictureX), 0));
                };
                b.pictures << Placed{part.shot, 0, QRectF(QPointF(pictureX, 0), figure.size)};
                blocks << b;
                continue;
            }
            // A large window: the paragraph, the picture centred, the steps.
            if (!part.text.isEmpty()) {
                Block text = TextBlock(type.Document(Paragraph(part.text), Px(bodyWidth)));
                text.keepWithNext = true;
                blocks << text;
            }
            figure.caption = type.Document(Caption(part.caption), Px(figure.size.width()));
            const qreal x = (bodyWidth - figure.size.width()) / 2;
            Block picture;
            picture.height = figure.Height() + Px(kSpace);
            picture.draw = [figure, x](QPainter &p, QPointF at) { figure.Draw(p, at + QPointF(Px(x), 0)); };
            picture.pictures << Placed{part.shot, 0, QRectF(QPointF(x, 0), figure.size)};
            picture.keepWithNext = !part.steps.isEmpty();
            blocks << picture;
            if (!part.steps.isEmpty())
                blocks << TextBlock(type.Document(Steps(part.steps), Px(bodyWidth)));
        }
    }

    Flow flow(writer, painter, result);
    flow.Place(blocks);
    flow.Finish();
    if (!painter.end()) {
        error = QStringLiteral("La guida non può essere composta.");
        return false;
    }
    SafeFile::Writer file(path);
    if (!file.open() || !file.write(document.data()) || !file.commit()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace GuidePdf
