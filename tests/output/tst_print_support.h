#pragma once
// Reading printed PDFs back for the print tests: the words of each page with
// their boxes (pdftotext -bbox), in points from the top-left of the paper.
#include "common/TestSupport.h"

#include <QDate>
#include <QList>
#include <algorithm>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QXmlStreamReader>

struct PdfWord {
    int page = 0; // 0-based
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfText {
    bool ok = false;
    QList<QSizeF> pageSizes; // points
    QList<PdfWord> words;

    int pageCount() const { return int(pageSizes.size()); }
    QList<PdfWord> onPage(int page) const
    {
        QList<PdfWord> out;
        for (const PdfWord &w : words)
            if (w.page == page)
                out << w;
        return out;
    }
    // Words whose vertical middle lies between top and bottom (points).
    QList<PdfWord> inBand(int page, double top, double bottom) const
    {
        QList<PdfWord> out;
        for (const PdfWord &w : onPage(page)) {
            const double mid = (w.yMin + w.yMax) / 2;
            if (mid >= top && mid <= bottom)
                out << w;
        }
        return out;
    }
    QList<PdfWord> named(const QString &text) const
    {
        QList<PdfWord> out;
        for (const PdfWord &w : words)
            if (w.text == text)
                out << w;
        return out;
    }
};

// The footer of a page printed a moment ago: "Stampa eseguita in data " with
// today's date, or yesterday's when the print was stamped before midnight
// and read back after it. The dates come in that order.
inline QStringList PrintedFooters()
{
    const QDate today = QDate::currentDate();
    QStringList footers;
    for (const QDate &d : {today, today.addDays(-1)})
        footers << QStringLiteral("Stampa eseguita in data ") + d.toString(QStringLiteral("dd/MM/yyyy"));
    return footers;
}

// Whether 'text' begins with one of PrintedFooters() followed by 'rest'.
inline bool StartsWithPrintedFooter(const QString &text, const QString &rest = QString())
{
    for (const QString &footer : PrintedFooters())
        if (text.startsWith(footer + rest))
            return true;
    return false;
}

inline double MmToPt(double mm) { return mm * 72.0 / 25.4; }

inline QString Joined(const QList<PdfWord> &words)
{
    QStringList texts;
    for (const PdfWord &w : words)
        texts << w.text;
    return texts.join(QLatin1Char(' '));
}

inline PdfText ReadPdf(const QString &path)
{
    PdfText result;
    QByteArray text;
    if (!PdfToText(path, {QStringLiteral("-bbox")}, &text))
        return result;
    QXmlStreamReader xml(text);
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            ++page;
            result.pageSizes << QSizeF(a.value("width").toDouble(), a.value("height").toDouble());
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord w;
            w.page = page;
            w.xMin = a.value("xMin").toDouble();
            w.yMin = a.value("yMin").toDouble();
            w.xMax = a.value("xMax").toDouble();
            w.yMax = a.value("yMax").toDouble();
            w.text = xml.readElementText();
            result.words << w;
        }
    }
    result.ok = !xml.hasError();
    // pdftotext groups words into columns where it sees wide gaps; reading
    // order here is page, then line from the top, then left to right.
    std::stable_sort(result.words.begin(), result.words.end(), [](const PdfWord &a, const PdfWord &b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (qRound(a.yMin) != qRound(b.yMin))
            return qRound(a.yMin) < qRound(b.yMin);
        return a.xMin < b.xMin;
    });
    return result;
}
