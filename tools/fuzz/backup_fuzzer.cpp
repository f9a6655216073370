// libFuzzer target for the backup-file reader (built by scripts/fuzz.sh).
//
// Any bytes must either pass the reader's checks or be refused with its error, never crash it; a file that passes
// ends with a line end (no last line cut short), and what it holds counts no more rows than it has lines. Every
// data piece is then read as each kind of column: a value that reads, written back and read again, gives the same
// text.
#include "FuzzCheck.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TextFiles.h"
#include "exchange/BackupColumn.h"
#include "exchange/BackupFormat.h"
#include "exchange/BackupReader.h"

#include <climits>
#include <cstdint>

namespace {

class QuietPrompts : public Prompts {
public:
    void message(Kind, const QString &, const QString &) override {}
    Button ask(Kind, const QString &, Buttons, const QString &) override { return No; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString openFileName(const QString &, const QString &, const QString &) override { return QString(); }
    void progress(const QString &, int, int) override {}
    void hideProgress() override {}
    void beep() override {}
    void twoTones() override {}
};

BackupColumn column(const char *name, BackupColumn::Type type, int length = 0, bool required = false)
{
    BackupColumn c;
    c.name = QLatin1String(name);
    c.type = type;
    c.length = length;
    c.required = required;
    c.minimum = type == BackupColumn::Type::Integer ? INT_MIN : 0;
    c.maximum = type == BackupColumn::Type::Integer ? INT_MAX : 0;
    return c;
}

// A few columns of each kind under the tables' real names, so that seeds can name them.
QList<BackupColumn> columnsOf(const QString &table)
{
    using T = BackupColumn::Type;
    QList<BackupColumn> columns{column("FILERID", T::FixedText, 10, true)};
    if (table == QLatin1String("ORGS"))
        columns << column("NAME", T::Text, 50, true) << column("GENREPORTDATE", T::Date)
                << column("GENREPORTFLAG", T::FixedText, 1);
    else if (table == QLatin1String("NAMELIST"))
        columns << column("NAMEID", T::Integer, 0, true) << column("NAME", T::Text, 50, true)
                << column("NAMETS", T::Timestamp);
    else
        columns << column("TRANSID", T::Integer, 0, true) << column("AMOUNT", T::Float)
                << column("TRANSDATE", T::Timestamp) << column("ENTRYTIME", T::Time);
    return columns;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QuietPrompts prompts;
    BackupReader reader(QSqlDatabase(), prompts);
    reader.setColumnSource(columnsOf);
    try {
        reader.read(bytes, 10);
        FUZZ_CHECK(bytes.endsWith('\n'));
        const BackupContents contents = reader.contents();
        FUZZ_CHECK(contents.counts.committees >= 0 && contents.counts.names >= 0 && contents.counts.transactions >= 0);
        FUZZ_CHECK(contents.counts.total() + 5 <= bytes.count('\n'));
    } catch (const QelError &e) {
        FUZZ_CHECK(!e.text().isEmpty());
    }

    static const QList<BackupColumn> kinds = {
        column("T", BackupColumn::Type::Text, 12),  column("F", BackupColumn::Type::FixedText, 3),
        column("I", BackupColumn::Type::Integer),   column("D", BackupColumn::Type::Float),
        column("S", BackupColumn::Type::Timestamp), column("A", BackupColumn::Type::Date),
        column("M", BackupColumn::Type::Time),      column("R", BackupColumn::Type::Text, 0, true)};
    const QString text = TextFiles::decode(bytes);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QList<QStringView> pieces = BackupFormat::split(line);
        for (QStringView piece : pieces) {
            FUZZ_CHECK(!piece.contains(QLatin1Char('\t')));
            FUZZ_CHECK(piece.isEmpty() || (piece.first().unicode() > 0x20 && piece.last().unicode() > 0x20));
            BackupFormat::restoredColumnName(piece);
            for (const BackupColumn &kind : kinds) {
                QString error;
                const QVariant value = kind.parse(piece, error);
                if (!error.isEmpty())
                    continue;
                const QByteArray written = kind.format(value);
                QString again;
                const QVariant reread = kind.parse(QString::fromUtf8(written), again);
                FUZZ_CHECK(again.isEmpty());
                FUZZ_CHECK(kind.format(reread) == written);
            }
        }
    }
    return 0;
}
