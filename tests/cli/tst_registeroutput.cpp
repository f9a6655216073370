/*
 * Loads one committee with awkward names, memos and amounts through direct SQL, then runs `qel
 * register` and `qel schedules` both in process with runQel and as a real child process. The JSON
 * output must equal QJsonDocument's compact form of itself. The text output must equal a reference
 * rebuilt from that JSON by expectedText or expectedSchedules, with QString padding and the
 * `escaped` rules. Both routes must write identical bytes. The JSON is therefore the single source
 * for the expected text, and the two builders mirror the column layouts of the commands. Each test
 * starts from a fresh database filled with Setup plus Transactions.
 */
#include "CliRunner.h"
#include "TestDataFolder.h"
#include "TestMain.h"

#include "core/Currency.h"
#include "core/Database.h"
#include "core/Sql.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {
// Matches the '300-4000' literal written into Setup and transaction(), so the commands find the
// inserted rows.
const QString Committee = QStringLiteral("300-4000");

// Names, memos and numbers that the register's byte output must write exactly as the text forms do: accents,
// quotes and backslashes, control characters and separators, a character beyond 16 bits where the name column
// cuts, escapes that cross the cut, negative, rounded and large amounts, leap days, a row without a name.
const QStringList Setup = {
    QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, "
                   "MODIFIED_DATE, MODIFIED_USER) VALUES ('300-4000', 1, 'Bytes Committee', '1 Main', 'Verde', 'VD', "
                   "'85001', 'A', 'B', '03/15/2017', 'USER')"),
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('300-4000', 1, 1, "
                   "'José Ñúñez-Peña')"),
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('300-4000', 2, 1, "
                   "'\"Quoted\" O''Brien \\ Back/slash')"),
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('300-4000', 3, 1, "
                   "'Tab' || ASCII_CHAR(9) || 'Esc' || ASCII_CHAR(27) || 'Cr' || ASCII_CHAR(13) || 'Nel"
                   "\u0085Ls\u2028Ps\u2029Del' || ASCII_CHAR(127) || 'end')"),
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('300-4000', 4, 1, "
                   "'Abcdefghijklmnopqrstuvwxyz012\U0001F600 and more')"),
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('300-4000', 5, 1, "
                   "'ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ')"),
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('300-4000', 6, 1, "
                   "'Abcdefghijklmnopqrstuvwxyz0' || ASCII_CHAR(27) || 'tail')"),
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME) VALUES ('300-4000', 7, 1, "
                   "'東京 \U0001F600\U0001F600 ok')"),
    // A name holding a line break, with an address, for the schedules.
    QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP) VALUES "
                   "('300-4000', 8, 4, 'Two' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Lines \\ \"Co\"', "
                   "'1 Élan St' || ASCII_CHAR(27), 'Zürich', 'VD', '85001-12')"),
};

// Builds one TRANSACT insert. Date and amount go in as given. A nameId of 0 becomes NULL, a row
// without a name. refNo and memo are SQL expressions inserted verbatim, so callers pass quoted
// text, NULL or concatenations. Each .arg call fills the lowest remaining markers, so the chain
// must follow %1 to %8 in order.
QString transaction(int id, const char *date, const char *amount, int nameId, int credit, int debit,
                    const QString &refNo, const QString &memo)
{
    return QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, "
                          "DEBITACCOUNTID, REFNO, TRANSMEMO) VALUES ('300-4000', %1, '%2', %3, %4, %5, %6, %7, %8)")
        .arg(id)
        .arg(QLatin1String(date), QLatin1String(amount), nameId ? QString::number(nameId) : QStringLiteral("NULL"))
        .arg(credit)
        .arg(debit)
        .arg(refNo, memo);
}

// Transactions 1 to 8 use account 100 as credit or debit; 9 and 10 do not, so they appear only in
// the schedules. Amounts such as 1234.5678, -250.125 and 0.005 test rounding to cents.
const QStringList Transactions = {
    transaction(1, "02/29/2016", "1234.5678", 1, 100, 210, QStringLiteral("'Ré1'"),
                QStringLiteral("'line one' || ASCII_CHAR(10) || 'line\ttwo'")),
    transaction(2, "02/29/2016", "-250.125", 2, 100, 210, QStringLiteral("NULL"), QStringLiteral("'\"q\" \\'")),
    transaction(3, "01/01/2017", "98765432109.99", 3, 100, 210, QStringLiteral("'1234567890'"), QStringLiteral("NULL")),
    transaction(4, "02/29/2020", "0.005", 4, 700, 100, QStringLiteral("'A' || ASCII_CHAR(1)"),
                QStringLiteral("'memo \U0001F600'")),
    transaction(5, "02/29/2020", "77.5", 5, 700, 100, QStringLiteral("''"), QStringLiteral("''")),
    transaction(6, "12/31/2024", "0.0049", 6, 100, 210, QStringLiteral("'x'"), QStringLiteral("'y'")),
    transaction(7, "12/31/2024", "-99999999.995", 7, 700, 100, QStringLiteral("'z'"), QStringLiteral("'w'")),
    transaction(8, "12/31/2024", "10", 0, 100, 210, QStringLiteral("NULL"), QStringLiteral("NULL")),
    // Outside the cash register: an unpaid bill (schedule F-3) and a loan (schedule B).
    transaction(9, "06/30/2018", "300.10", 8, 700, 400, QStringLiteral("NULL"), QStringLiteral("'bill'")),
    transaction(10, "07/01/2018", "-42", 8, 300, 610, QStringLiteral("NULL"), QStringLiteral("NULL")),
};

// The register's rows: the transactions that touch cash.
const qsizetype CashRows = 8;

void execute(const TestDataFolder &folder, const QStringList &statements)
{
    // Opens a connection under its own name, runs the statements in order, and removes the
    // connection once the block has destroyed the handle.
    const QString name = QStringLiteral("tst-registeroutput");
    {
        ConnectionParams params;
        params.databasePath = folder.databasePath();
        QSqlDatabase db = Database::open(name, params);
        for (const QString &statement : statements)
            Sql::exec(db, statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Plain text as the register shows it: control characters and the line and paragraph separators escaped.
QString escaped(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            result += c;
        else if (c.unicode() < 0x100)
            result += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return result;
}

QString amount(const QJsonValue &value)
{
    const QString text = value.toString();
    // An empty JSON string, such as a row's missing decrease, gives an empty cell; any other value
    // is reformatted through Currency to its printed form.
    return text.isEmpty() ? QString() : Currency::parse(text).value().format();
}

// The text register built from its JSON form with QString's own padding and cutting.
QString expectedText(const QJsonObject &json)
{
    QString out = json[QStringLiteral("caption")].toString() + QLatin1Char('\n');
    // The header uses the same widths as the rows: date 10, name 30, increase and decrease 14
    // each, balance 15. leftJustified and rightJustified pad without cutting, so a longer caption
    // widens its column.
    out += QStringLiteral("Date").leftJustified(10) + QStringLiteral("  ") + QStringLiteral("Name").leftJustified(30) +
           QStringLiteral("  ") + json[QStringLiteral("increase_caption")].toString().rightJustified(14) +
           QLatin1Char(' ') + json[QStringLiteral("decrease_caption")].toString().rightJustified(14) +
           QLatin1Char(' ') + QStringLiteral("Balance").rightJustified(15) + QLatin1Char('\n');
    for (const QJsonValue &value : json[QStringLiteral("rows")].toArray()) {
        const QJsonObject row = value.toObject();
        // The name is escaped before it is cut to 30 characters, so escapes count toward the width
        // and can be cut inside. Name 6 has 27 letters and digits, then "\x1b", so the cut keeps
        // "\x1" and drops the "b". Name 4 has 29 characters before an emoji of two UTF-16 units,
        // so the cut keeps only the high surrogate.
        out += row[QStringLiteral("date")].toString() + QStringLiteral("  ") +
               escaped(row[QStringLiteral("name")].toString()).left(30).leftJustified(30) + QStringLiteral("  ") +
               amount(row[QStringLiteral("increase")]).rightJustified(14) + QLatin1Char(' ') +
               amount(row[QStringLiteral("decrease")]).rightJustified(14) + QLatin1Char(' ') +
               amount(row[QStringLiteral("balance")]).rightJustified(15) + QLatin1Char('\n');
        // The second line pads refno to 10 without cutting, cuts the account to 30, and keeps the
        // whole escaped memo, so a line feed in a memo prints as \x0a on the same line.
        out += escaped(row[QStringLiteral("refno")].toString()).leftJustified(10) + QStringLiteral("  ") +
               escaped(row[QStringLiteral("account")].toString()).left(30).leftJustified(30) + QStringLiteral("  ") +
               escaped(row[QStringLiteral("memo")].toString()) + QLatin1Char('\n');
    }
    out += QStringLiteral("Ending Balance: ") + amount(json[QStringLiteral("ending_balance")]) + QLatin1Char('\n');
    return out;
}

QString money(const QJsonValue &value)
{
    return amount(value).rightJustified(14);
}

// The schedules' text built from their JSON form with QString's own padding.
QString expectedSchedules(const QJsonArray &schedules, const QString &heading)
{
    // The heading is followed by a blank line. Each schedule prints "SCHEDULE name  title", one
    // line per address line of each row, then "  Total" with SumTotal as given and a blank line.
    QString out = heading + QStringLiteral("\n\n");
    for (const QJsonValue &value : schedules) {
        const QJsonObject schedule = value.toObject();
        // F-3 rows carry four money columns (prior balance, this period, payments, balance) in
        // place of AMOUNT and BALANCE.
        const bool f3 = schedule[QStringLiteral("Name")].toString() == QLatin1String("F-3");
        out += QStringLiteral("SCHEDULE ") + schedule[QStringLiteral("Name")].toString() + QStringLiteral("  ") +
               schedule[QStringLiteral("Title")].toString() + QLatin1Char('\n');
        for (const QJsonValue &rowValue : schedule[QStringLiteral("rows")].toArray()) {
            const QJsonObject row = rowValue.toObject();
            // AddressML is split on line feeds. The first line follows the money columns, and each
            // later line is indented to line up under it.
            const QStringList lines = row[QStringLiteral("AddressML")].toString().split(QLatin1Char('\n'));
            out += QStringLiteral("  ") + row[QStringLiteral("TRANSDATE")].toString() + QLatin1Char(' ');
            if (f3) {
                out += money(row[QStringLiteral("PriorBalance")]) + QLatin1Char(' ') +
                       money(row[QStringLiteral("ThisPeriod")]) + QLatin1Char(' ') +
                       money(row[QStringLiteral("Payments")]) + QLatin1Char(' ') +
                       money(row[QStringLiteral("Balance")]);
            } else {
                out += money(row[QStringLiteral("AMOUNT")]) + QLatin1Char(' ') + money(row[QStringLiteral("BALANCE")]);
            }
            out += QStringLiteral("  ") + escaped(lines.first()) + QLatin1Char('\n');
            for (qsizetype i = 1; i < lines.size(); ++i)
                out += QString(f3 ? 74 : 44, QLatin1Char(' ')) + escaped(lines.at(i)) + QLatin1Char('\n');
        }
        out += QStringLiteral("  Total ") + schedule[QStringLiteral("SumTotal")].toString() + QStringLiteral("\n\n");
    }
    return out;
}

// The real `qel`, writing to its standard output.
QByteArray runProcess(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QEL_CLI_PATH), arguments);
    // Waits with no timeout. Only standard output is returned, so the exit status and standard
    // error are not compared on this route.
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}
} // namespace

// The register's and the schedules' text and JSON are written from the engine's bytes; they stay what the text
// forms give.
class TestRegisterOutput : public QObject {
    Q_OBJECT

private slots:
    void outputKeepsItsForm()
    {
        TestDataFolder folder;
        folder.createDatabase();
        execute(folder, Setup + Transactions);
        const QStringList cash = {QStringLiteral("register"), QStringLiteral("--committee"), Committee,
                                  QStringLiteral("--account"), QStringLiteral("100")};

        const CliRun asJson = runQel(cash + QStringList{QStringLiteral("--json")});
        QVERIFY2(asJson.status == 0, qPrintable(asJson.err));
        const QJsonDocument document = QJsonDocument::fromJson(asJson.out.toUtf8());
        QVERIFY(document.isObject());
        // Exactly QJsonDocument's compact form, escapes included.
        QCOMPARE(asJson.out, QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));

        // The values are the stored ones, texts untouched.
        const QJsonArray rows = document[QStringLiteral("rows")].toArray();
        QCOMPARE(rows.size(), CashRows);
        // Looks up a named field of the nth register row.
        const auto field = [&rows](int row, const char *name) { return rows.at(row)[QLatin1String(name)]; };
        QCOMPARE(field(0, "name").toString(), QStringLiteral("José Ñúñez-Peña"));
        QCOMPARE(field(0, "memo").toString(), QStringLiteral("line one\nline\ttwo"));
        // The stored amounts are rounded to cents: 1234.5678 gives 1234.57, -250.125 gives
        // -250.13, 0.005 gives 0.01 and -99999999.995 gives -100000000.00.
        QCOMPARE(field(0, "increase").toString(), QStringLiteral("1234.57"));
        QCOMPARE(field(0, "date").toString(), QStringLiteral("02/29/2016"));
        QCOMPARE(field(1, "name").toString(), QStringLiteral("\"Quoted\" O'Brien \\ Back/slash"));
        QCOMPARE(field(1, "increase").toString(), QStringLiteral("-250.13"));
        // A NULL REFNO gives an empty string; a NULL NAMEID on row 7 likewise gives an empty name.
        QCOMPARE(field(1, "refno").toString(), QString());
        QCOMPARE(field(2, "name").toString(), QStringLiteral("Tab\tEsc\x1b"
                                                             "Cr\rNel\u0085Ls\u2028Ps\u2029Del\x7f"
                                                             "end"));
        QCOMPARE(field(2, "increase").toString(), QStringLiteral("98765432109.99"));
        QCOMPARE(field(3, "decrease").toString(), QStringLiteral("0.01"));
        QCOMPARE(field(3, "date").toString(), QStringLiteral("02/29/2020"));
        QCOMPARE(field(6, "decrease").toString(), QStringLiteral("-100000000.00"));
        QCOMPARE(field(7, "name").toString(), QString());
        QCOMPARE(field(7, "balance").toString(), QStringLiteral("98865433026.93"));
        // The stored amounts sum to 98865433026.9277, which rounds to .93. Summing the rounded row
        // amounts would give 98865433026.92, so the balance is not rebuilt from the printed cells.
        QCOMPARE(document[QStringLiteral("ending_balance")].toString(), QStringLiteral("98865433026.93"));

        const CliRun asText = runQel(cash);
        QVERIFY2(asText.status == 0, qPrintable(asText.err));
        // As a text stream writes it to a file (half a surrogate pair cut off by the name column becomes U+FFFD),
        // line by line, so that a difference names its line.
        QByteArray expected;
        {
            // The inner block ends the QTextStream, which flushes into expected before the
            // comparison reads it.
            QBuffer buffer(&expected);
            buffer.open(QIODevice::WriteOnly);
            QTextStream stream(&buffer);
            stream << expectedText(document.object());
        }
        // The text output must contain no raw ESC character.
        QCOMPARE(asText.out.toUtf8().split('\n'), expected.split('\n'));
        QVERIFY(!asText.out.contains(QChar(27)));

        // Standard output gets the same bytes as the in-process stream.
        QCOMPARE(runProcess(cash + QStringList{QStringLiteral("--json")}), asJson.out.toUtf8());
        QCOMPARE(runProcess(cash), asText.out.toUtf8());
    }

    // The schedules are written from the engine's bytes too: their JSON is QJsonDocument's compact form with the
    // texts as stored (a line break inside a name splits the name's lines), and their text is what the JSON
    // gives, with control characters escaped. (The period leaves out 2016, whose memo holds a bare line feed that
    // the JSON cannot tell from a line break.)
    void schedulesKeepTheirForm()
    {
        TestDataFolder folder;
        folder.createDatabase();
        execute(folder, Setup + Transactions);
        // The custom period runs from 2017 through 2024. Its description, which includes an
        // accented letter, becomes part of the text heading checked below.
        const QStringList schedules = {
            QStringLiteral("schedules"),  QStringLiteral("--committee"),   Committee,
            QStringLiteral("--custom"),   QStringLiteral("--cycle-start"), QStringLiteral("01/01/2016"),
            QStringLiteral("--begin"),    QStringLiteral("01/01/2017"),    QStringLiteral("--end"),
            QStringLiteral("12/31/2024"), QStringLiteral("--filing-desc"), QStringLiteral("Everything \u00e9")};

        const CliRun asJson = runQel(schedules + QStringList{QStringLiteral("--json")});
        QVERIFY2(asJson.status == 0, qPrintable(asJson.err));
        const QJsonDocument document = QJsonDocument::fromJson(asJson.out.toUtf8());
        QVERIFY(document.isArray());
        QCOMPARE(asJson.out, QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
        QStringList names;
        // names keeps the schedules in output order, and byName gives a schedule's object by its
        // name.
        QHash<QString, QJsonObject> byName;
        for (const QJsonValue &value : document.array()) {
            names << value[QStringLiteral("Name")].toString();
            byName.insert(names.last(), value.toObject());
        }
        // Only these four schedules come out of the inserted transactions, in this order.
        QCOMPARE(names, QStringList({"A-2", "B", "D-1", "F-3"}));
        // Finds a schedule's row by TRANSID. A missing row gives an empty object, so a comparison
        // with a full object fails instead of crashing.
        const auto row = [&byName](const char *schedule, int transId) {
            for (const QJsonValue &value : byName.value(QLatin1String(schedule))[QStringLiteral("rows")].toArray()) {
                if (value[QStringLiteral("TRANSID")].toInt() == transId)
                    return value.toObject();
            }
            return QJsonObject();
        };
        // Raw control characters in the name are kept in the JSON. A name with no address adds ",
        // " and two placeholder lines.
        QCOMPARE(row("A-2", 3)[QStringLiteral("AddressML")].toString(),
                 QStringLiteral("Tab\tEsc\x1b"
                                "Cr\rNel\u0085Ls\u2028Ps\u2029Del\x7f"
                                "end\n,   \n<<occupation not specified>>\n<<employer not specified>>"));
        QCOMPARE(row("A-2", 3)[QStringLiteral("BALANCE")].toString(), QStringLiteral("98765432109.99"));
        // A row without a name has no running balance of its own.
        QCOMPARE(row("A-2", 8), QJsonObject({{"TRANSID", 8},
                                             {"TRANSDATE", "12/31/2024"},
                                             {"AMOUNT", "10.00"},
                                             {"BALANCE", "0.00"},
                                             {"AddressML", ",   "}}));
        // The name's CR LF appears as a single line break in AddressML, and the address's raw ESC
        // is kept as stored.
        QCOMPARE(row("B", 10),
                 QJsonObject({{"TRANSID", 10},
                              {"TRANSDATE", "07/01/2018"},
                              {"AMOUNT", "-42.00"},
                              {"BALANCE", "-42.00"},
                              {"AddressML", "Two\nLines \\ \"Co\"\n1 Élan St\x1b\nZürich, VD  85001-12"}}));
        // Transaction 4's 0.005 becomes 0.01 on D-1, whose rows carry no BALANCE key.
        QCOMPARE(row("D-1", 4)[QStringLiteral("AMOUNT")].toString(), QStringLiteral("0.01"));
        QVERIFY(!row("D-1", 4).contains(QStringLiteral("BALANCE")));
        // F-3 rows also carry the city line separately as address3.
        QCOMPARE(row("F-3", 9),
                 QJsonObject({{"TRANSID", 9},
                              {"TRANSDATE", "06/30/2018"},
                              {"AMOUNT", "300.10"},
                              {"PriorBalance", "0.00"},
                              {"ThisPeriod", "300.10"},
                              {"Payments", "0.00"},
                              {"Balance", "300.10"},
                              {"address3", "Zürich, VD  85001-12"},
                              {"AddressML", "Two\nLines \\ \"Co\"\n1 Élan St\x1b\nZürich, VD  85001-12"}}));

        const CliRun asText = runQel(schedules);
        QVERIFY2(asText.status == 0, qPrintable(asText.err));
        // The text is compared line by line against the reference built from the parsed JSON.
        QCOMPARE(asText.out.split(QLatin1Char('\n')),
                 expectedSchedules(document.array(), QStringLiteral("Custom Report  Everything \u00e9"))
                     .split(QLatin1Char('\n')));
        QVERIFY(!asText.out.contains(QChar(27)));

        QCOMPARE(runProcess(schedules + QStringList{QStringLiteral("--json")}), asJson.out.toUtf8());
        QCOMPARE(runProcess(schedules), asText.out.toUtf8());
    }

    // A name filter compares the decoded name, regardless of case, with or without a trailing "*".
    void nameFilterOnAccentedNames_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("transIds");
        // The filter matches regardless of case, accented capitals included.
        QTest::newRow("whole name, other case") << QStringLiteral("JOSÉ ÑÚÑEZ-PEÑA") << QList<int>{1};
        // Names 4 and 6 both start with these 27 characters, so the trailing "*" keeps both of
        // their rows.
        QTest::newRow("prefix") << QStringLiteral("abcdefghijklmnopqrstuvwxyz0*") << QList<int>{4, 6};
        // The prefix ends in a character beyond 16 bits, which must compare as one character.
        QTest::newRow("beyond 16 bits") << QStringLiteral("東京 \U0001F600*") << QList<int>{7};
        QTest::newRow("nothing") << QStringLiteral("Nobody") << QList<int>{};
    }
    void nameFilterOnAccentedNames()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, transIds);
        TestDataFolder folder;
        folder.createDatabase();
        execute(folder, Setup + Transactions);
        const CliRun run =
            runQel({QStringLiteral("register"), QStringLiteral("--committee"), Committee, QStringLiteral("--account"),
                    QStringLiteral("100"), QStringLiteral("--json"), QStringLiteral("--name-filter"), filter});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The register JSON names its id field "transid", while the schedules use "TRANSID".
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QList<int> ids;
        for (const QJsonValue &row : json[QStringLiteral("rows")].toArray())
            ids << row[QStringLiteral("transid")].toInt();
        QCOMPARE(ids, transIds);
        // The ending balance stays the whole account's, even when the filter leaves no rows.
        QCOMPARE(json[QStringLiteral("ending_balance")].toString(), QStringLiteral("98865433026.93"));
    }
};

QEL_TEST(TestRegisterOutput)
#include "tst_registeroutput.moc"
