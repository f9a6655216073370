#include "PdfCheck.h"

#include <QByteArrayView>
#include <QHash>
#include <cstring>

namespace {

// How far from the end of the file the last "startxref" may stand.
constexpr qsizetype TailBytes = 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

void skipSpace(QByteArrayView text, qsizetype &at)
{
    while (at < text.size() && isSpace(text.at(at)))
        ++at;
}

// The unsigned decimal number at `at` after white space, with `at` moved past it; -1 when there is none.
qint64 number(QByteArrayView text, qsizetype &at)
{
    skipSpace(text, at);
    qint64 value = -1;
    for (int digits = 0; at < text.size() && text.at(at) >= '0' && text.at(at) <= '9'; ++at, ++digits) {
        if (digits == 15)
            return -1;
        value = (value < 0 ? 0 : value * 10) + (text.at(at) - '0');
    }
    return value;
}

// Whether `word` follows at `at` after white space; `at` moves past it when it does.
bool keyword(QByteArrayView text, qsizetype &at, const char *word)
{
    skipSpace(text, at);
    if (!text.sliced(at).startsWith(QByteArrayView(word)))
        return false;
    at += qsizetype(std::strlen(word));
    return true;
}

// The integer after a dictionary key ("/Count 3", "/Root 12 0 R"); -1 when the key is not there.
qint64 valueOf(QByteArrayView dictionary, const char *key)
{
    const QByteArrayView name(key);
    for (qsizetype from = dictionary.indexOf(name); from >= 0; from = dictionary.indexOf(name, from + 1)) {
        qsizetype at = from + name.size();
        if (at < dictionary.size() && isSpace(dictionary.at(at)))
            return number(dictionary, at);
    }
    return -1;
}

// Where the body of object `object` starts when "N G obj" stands at `offset`; -1 when it does not.
qsizetype objectStart(QByteArrayView pdf, qint64 offset, qint64 object)
{
    qsizetype at = qsizetype(offset);
    // The object's number starts right at its offset.
    if (offset < 0 || offset >= pdf.size() || pdf.at(at) < '0' || pdf.at(at) > '9' || number(pdf, at) != object ||
        number(pdf, at) < 0 || !keyword(pdf, at, "obj"))
        return -1;
    return at;
}

// The body of object `object` (up to its "endobj") at `offset`; null when it is not there.
QByteArrayView objectBody(QByteArrayView pdf, qint64 offset, qint64 object)
{
    const qsizetype at = objectStart(pdf, offset, object);
    if (at < 0)
        return {};
    const qsizetype end = pdf.indexOf(QByteArrayView("endobj"), at);
    return end < 0 ? QByteArrayView() : pdf.sliced(at, end - at);
}

struct CrossReference {
    QHash<qint64, qint64> offsets; // object number -> offset, objects in use
    qint64 entries = 0;
    qsizetype trailer = -1; // where the trailer's dictionary starts
};

// Reads the table at `at`; nothing in `trailer` when it is damaged.
CrossReference readTable(QByteArrayView pdf, qsizetype at)
{
    CrossReference table;
    if (!pdf.sliced(at).startsWith(QByteArrayView("xref")))
        return table;
    at += 4;
    while (!keyword(pdf, at, "trailer")) {
        const qint64 first = number(pdf, at);
        const qint64 count = number(pdf, at);
        // An entry takes 20 bytes; more entries than the rest of the file could hold is damage.
        if (first < 0 || count < 0 || count > (pdf.size() - at) / 20)
            return table;
        for (qint64 i = 0; i < count; ++i) {
            const qint64 offset = number(pdf, at);
            const qint64 generation = number(pdf, at);
            skipSpace(pdf, at);
            if (offset < 0 || generation < 0 || at >= pdf.size())
                return table;
            const char kind = pdf.at(at++);
            if (kind == 'n')
                table.offsets.insert(first + i, offset);
            else if (kind != 'f')
                return table;
        }
        table.entries += count;
    }
    skipSpace(pdf, at);
    table.trailer = at;
    return table;
}

} // namespace

namespace PdfCheck {

QString fault(const QByteArray &bytes, int pages)
{
    const QByteArrayView pdf(bytes);
    if (!pdf.startsWith(QByteArrayView("%PDF-")))
        return QStringLiteral("it is not a PDF file");
    qsizetype end = pdf.size();
    while (end > 0 && isSpace(pdf.at(end - 1)))
        --end;
    if (!pdf.first(end).endsWith(QByteArrayView("%%EOF")))
        return QStringLiteral("it does not end with the PDF end-of-file marker (the file was cut short)");
    const qsizetype tail = std::max<qsizetype>(0, end - TailBytes);
    const qsizetype startxref = pdf.lastIndexOf(QByteArrayView("startxref"));
    qsizetype at = startxref + 9;
    const qint64 tableOffset = startxref >= tail ? number(pdf, at) : -1;
    if (tableOffset < 0 || tableOffset >= startxref || !keyword(pdf, at, "%%EOF") || at != end)
        return QStringLiteral("its \"startxref\" does not point at a cross-reference table");

    const CrossReference table = readTable(pdf, qsizetype(tableOffset));
    if (table.trailer < 0 || table.trailer > startxref)
        return QStringLiteral("its cross-reference table is damaged");
    for (auto it = table.offsets.cbegin(); it != table.offsets.cend(); ++it) {
        if (it.value() >= tableOffset || objectStart(pdf, it.value(), it.key()) < 0)
            return QStringLiteral("object %1 is not where its cross-reference table says").arg(it.key());
    }
    const QByteArrayView trailer = pdf.sliced(table.trailer, startxref - table.trailer);
    if (!trailer.startsWith(QByteArrayView("<<")) || valueOf(trailer, "/Size") != table.entries)
        return QStringLiteral("its trailer is damaged");

    const qint64 root = valueOf(trailer, "/Root");
    const QByteArrayView catalog = objectBody(pdf, table.offsets.value(root, -1), root);
    if (!catalog.contains(QByteArrayView("/Type /Catalog")))
        return QStringLiteral("it has no document catalog");
    const qint64 tree = valueOf(catalog, "/Pages");
    const QByteArrayView pageTree = objectBody(pdf, table.offsets.value(tree, -1), tree);
    if (!pageTree.contains(QByteArrayView("/Type /Pages")))
        return QStringLiteral("it has no page tree");
    const qint64 count = valueOf(pageTree, "/Count");
    if (count != pages)
        return QStringLiteral("it holds %1 pages where the report has %2").arg(count).arg(pages);
    // Every page the tree names is an object of the file.
    const qsizetype kids = pageTree.indexOf(QByteArrayView("/Kids"));
    const qsizetype open = kids < 0 ? -1 : pageTree.indexOf('[', kids);
    const qsizetype close = open < 0 ? -1 : pageTree.indexOf(']', open);
    if (close < 0)
        return QStringLiteral("its page tree is damaged");
    qint64 listed = 0;
    const QByteArrayView list = pageTree.sliced(open + 1, close - open - 1);
    for (qsizetype i = 0; i < list.size();) {
        const qint64 page = number(list, i);
        const qint64 generation = number(list, i);
        if (page < 0 || generation < 0 || !keyword(list, i, "R") || !table.offsets.contains(page))
            return QStringLiteral("its page tree is damaged");
        ++listed;
        skipSpace(list, i);
    }
    if (listed != count)
        return QStringLiteral("its page tree is damaged");
    return QString();
}

} // namespace PdfCheck
