#include "access/PasswordStore.h"

#include "base/ProgramFolder.h"
#include "storage/SafeFile.h"
#include "storage/TextRules.h"

#include <QDir>
#include <QFile>

namespace PasswordStore {

namespace {
const QByteArray kSection = QByteArrayLiteral("Accesso");
const QByteArray kKey = QByteArrayLiteral("Valore");
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Names compare with only A..Z folded, as the settings-file routines of
// Windows do for the ASCII names used here.
bool SameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

QByteArrayView TrimBlanks(QByteArrayView text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// Where the value lies in the file's bytes, found the way Windows finds it:
// the first section named Accesso, in it the first key named Valore.
struct Layout {
    qsizetype bodyStart = 0;      // after a byte-order mark
    QByteArray eol;               // the file's first line ending, or empty
    bool sectionFound = false;
    qsizetype sectionEnd = -1;    // just after the section's last non-blank line
    bool sectionEndHasEol = true; // whether that line has its line ending
    QByteArray sectionEol;        // line ending of the section's header
    bool keyFound = false;
    qsizetype valueStart = -1, valueEnd = -1; // the value, blanks around excluded
};

Layout Scan(const QByteArray &data)
{
    Layout layout;
    if (data.startsWith(kBom))
        layout.bodyStart = kBom.size();
    enum { Before, Inside, After } state = Before;
    qsizetype pos = layout.bodyStart;
    while (pos < data.size()) {
        qsizetype lineEnd = data.indexOf('\n', pos);
        const bool hasNewline = lineEnd >= 0;
        if (!hasNewline)
            lineEnd = data.size();
        qsizetype contentEnd = lineEnd;
        if (contentEnd > pos && data[contentEnd - 1] == '\r')
            --contentEnd;
        const qsizetype next = hasNewline ? lineEnd + 1 : lineEnd;
        // Only "\n" or "\r\n" ends a line: a lone "\r" at the very end of the
        // file is no line break for the readers, so it must not become the
        // ending of the lines this writer adds.
        const QByteArray eol = hasNewline ? data.mid(contentEnd, next - contentEnd) : QByteArray();
        if (layout.eol.isEmpty())
            layout.eol = eol;

        const QByteArrayView content(data.constData() + pos, contentEnd - pos);
        const QByteArrayView trimmed = TrimBlanks(content);
        if (trimmed.startsWith('[')) {
            qsizetype close = trimmed.indexOf(']');
            if (close < 0)
                close = trimmed.size();
            const QByteArrayView name = TrimBlanks(trimmed.sliced(1, close - 1));
            if (state == Inside) {
                state = After;
            } else if (state == Before && SameName(name, kSection)) {
                state = Inside;
                layout.sectionFound = true;
                layout.sectionEnd = next;
                layout.sectionEndHasEol = hasNewline;
                layout.sectionEol = eol;
            }
        } else if (state == Inside && !trimmed.isEmpty()) {
            layout.sectionEnd = next;
            layout.sectionEndHasEol = hasNewline;
            const bool comment = trimmed.startsWith(';') || trimmed.startsWith('#');
            const qsizetype eq = content.indexOf('=');
            if (!comment && eq >= 0 && !layout.keyFound && SameName(TrimBlanks(content.first(eq)), kKey)) {
                layout.keyFound = true;
                qsizetype from = pos + eq + 1, to = contentEnd;
                while (from < to && IsBlank(data[from]))
                    ++from;
                while (to > from && IsBlank(data[to - 1]))
                    --to;
                layout.valueStart = from;
                layout.valueEnd = to;
            }
        }
        pos = next;
    }
    return layout;
}

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// The store's bytes; false when there is no file (nothing is created).
bool Load(const QString &path, QByteArray &data)
{
    data.clear();
    // Looked at before opening: opening a FIFO for reading would wait for a
    // writer forever, and a device could be read without end.
    switch (SafeFile::KindOf(path)) {
    case SafeFile::Kind::Missing:
        return false;
    case SafeFile::Kind::Regular:
        break;
    case SafeFile::Kind::Directory:
    case SafeFile::Kind::Other:
        throw StoreError(QStringLiteral("Il file delle password %1 non è un file normale "
                                        "(è una cartella, una pipe o un dispositivo).").arg(Native(path)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Impossibile leggere il file delle password %1: %2")
                             .arg(Native(path), file.errorString()));
    const auto tooLarge = [&] {
        return StoreError(QStringLiteral("Il file delle password %1 è troppo grande (più di %2 byte): "
                                         "non è un file delle password valido.").arg(Native(path)).arg(MaxSize));
    };
    if (file.size() > MaxSize)
        throw tooLarge();
    // Read one byte more than allowed, in case the file grew after the check.
    data = file.read(MaxSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("Impossibile leggere il file delle password %1: %2")
                             .arg(Native(path), file.errorString()));
    if (data.size() > MaxSize)
        throw tooLarge();
    return true;
}
} // namespace

QString Path() { return ProgramFolder() + QStringLiteral("unins000.dll"); }

QString Read() { return Read(Path()); }

QString Read(const QString &path)
{
    QByteArray data;
    if (!Load(path, data))
        return QString();
    const Layout layout = Scan(data);
    if (!layout.keyFound)
        return QString();
    return QString::fromUtf8(data.mid(layout.valueStart, layout.valueEnd - layout.valueStart));
}

void Write(const QString &value) { Write(Path(), value); }

void Write(const QString &path, const QString &value)
{
    QByteArray data;
    Load(path, data);
    const Layout layout = Scan(data);
    const QByteArray bytes = value.toUtf8();
    const QByteArray eol = layout.eol.isEmpty() ? QByteArrayLiteral("\r\n") : layout.eol;

    // Only the value's bytes change; a missing key or section is added with
    // the file's own line ending.
    if (layout.keyFound) {
        data.replace(layout.valueStart, layout.valueEnd - layout.valueStart, bytes);
    } else if (layout.sectionFound) {
        const QByteArray lineEnd = layout.sectionEol.isEmpty() ? eol : layout.sectionEol;
        QByteArray line;
        if (!layout.sectionEndHasEol)
            line += lineEnd;
        line += kKey + '=' + bytes + lineEnd;
        data.insert(layout.sectionEnd, line);
    } else {
        if (data.size() > layout.bodyStart && !data.endsWith('\n'))
            data += eol;
        data += '[' + kSection + ']' + eol + kKey + '=' + bytes + eol;
    }

    QString error;
    if (!SafeFile::Write(path, data, &error))
        throw StoreError(error);
}

QString StoredForm(const QString &typed) { return TextRules::Trim(TextRules::UpperAZ(typed)); }

} // namespace PasswordStore
