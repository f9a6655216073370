/*
 * Builds the three tab-delimited name exports from the current filer's NAMELIST and TRANSACT rows.
 * Each write function runs one SQL query and reads every row into memory with fetchAll. It maps
 * each header of its column list to a Column that turns a row into text, then hands both to
 * writeRows, which writes through an AtomicFile and reports progress. The public export functions
 * wrap a write in writeReported, which sets the status caption, catches QelError, and logs and
 * shows either the failure text or the success message. The names and contributors exports first
 * ask for a file through exportToChosenFile, which remembers the chosen path; the filtered export
 * checks its criteria before asking.
 */
#include "NameExports.h"

#include "core/AtomicFile.h"
#include "core/Currency.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "names/NameTypes.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

const QString NameExports::DialogCaption = QStringLiteral("Export data");
const QString NameExports::FileFilter = QStringLiteral("Text files (*.txt *.TXT);;All Files (*)");
const QString NameExports::StatusCaption = QStringLiteral("Exporting Zevavodi Devizuz Data");
const QString NameExports::SuccessText = QStringLiteral("Data exported successfully.");
const QString NameExports::NamesErrorText = QStringLiteral("Error writing name data to export file!");
const QString NameExports::CombinedErrorText = QStringLiteral("Error writing combined data to export file! ");
const QString NameExports::NamesFileName = QStringLiteral("qelnames.txt");
const QString NameExports::ContributorsFileName = QStringLiteral("qelexport.txt");

// The order here is the column order of the file, and columnsFor picks each value by the header's
// spelling, so renaming a header can change how its value is read.
const QStringList NameExports::NamesColumns = {"Type",  "Name",  "Address1",   "Address2", "City",  "State",
                                               "Zip",   "Phone", "Occupation", "Employer", "PACID", "FaxPhone",
                                               "Email", "User1", "User2",      "User3",    "User4", "Affiliation"};
// writeContributors looks up "CONTRIBUTION" by indexOf to replace its value, so that header must
// stay in this list with exactly this spelling.
const QStringList NameExports::ContributorsColumns = {
    "Type",        "Name",     "Address1",  "Address2", "City",       "State", "Zip",          "Phone",
    "Occupation",  "Employer", "FaxPhone",  "Email",    "User1",      "User2", "User3",        "User4",
    "AFFILIATION", "lastname", "firstname", "suffix",   "middlename", "PACID", "CONTRIBUTION", "LASTDATE"};
// As with the contributors list, writeFiltered finds "CONTRIBUTION" here by indexOf and overrides
// its value with the summed amount.
const QStringList NameExports::FilteredColumns = {
    "Type",       "NAME",        "ADDRESS1", "ADDRESS2",  "CITY",   "STATE",      "ZIP",         "PHONE",
    "OCCUPATION", "EMPLOYER",    "PACID",    "FAXPHONE",  "EMAIL",  "User1",      "User2",       "User3",
    "User4",      "Affiliation", "lastname", "firstname", "suffix", "middlename", "CONTRIBUTION"};
// checkCriteria compares upper-cased sort entries against this list; writeFiltered turns each into
// "N.<field>", except CONTRIBUTION, which sorts by SUM(T.AMOUNT).
const QStringList NameExports::SortFields = {"NAME", "CITY", "ZIP", "CONTRIBUTION", "AFFILIATION"};

namespace {

// SQL conditions on a transaction's account pair, pasted into contributorsQuery as %1 and %2;
// Contribution is used three times there and Refund twice.
const char *const Contribution = "(T.CREDITACCOUNTID = 100 AND T.DEBITACCOUNTID IN (210, 220))";
const char *const Refund = "(T.CREDITACCOUNTID IN (210, 220) AND T.DEBITACCOUNTID = 100)";

// A NULL value gives an empty field; a stamp at midnight gives the short date alone, and one at
// 14:05:00 gives the short date followed by " 14:05:00".
QString dateText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QDateTime stamp = value.toDateTime();
    QString text = TextUtils::shortDate(stamp.date());
    if (stamp.time() != QTime(0, 0))
        text += QLatin1Char(' ') + stamp.time().toString(QStringLiteral("hh:mm:ss"));
    return text;
}

// NULL columns become empty fields; a column name missing from the record yields an invalid
// QVariant, which also counts as null here.
QString textOf(const QSqlRecord &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isNull() ? QString() : value.toString();
}

// One export column: its header and how a row gives its value.
struct Column {
    QString header;
    // Called once per row by writeRows to produce that column's field text.
    std::function<QString(const QSqlRecord &)> value;
};

Column plain(const QString &header, const QString &source)
{
    // The source column name is captured by value, so the lambda stays usable after this call
    // returns.
    return {header, [source](const QSqlRecord &row) { return textOf(row, source); }};
}

Column proper(const QString &header, const QString &source)
{
    return {header, [source](const QSqlRecord &row) { return TextUtils::properCaseName(textOf(row, source)); }};
}

Column typeCode(const QString &header)
{
    // NAMETYPEID is read as an int, so a NULL type id reaches exportCode as 0.
    return {header, [](const QSqlRecord &row) { return NameTypes::exportCode(row.value("NAMETYPEID").toInt()); }};
}

// The pointer-to-member picks one field of NameParts; each part column splits the full NAME again,
// so four part columns split every name four times per row.
Column part(const QString &header, QString TextUtils::NameParts::*member)
{
    return {header, [member](const QSqlRecord &row) {
                return TextUtils::properCaseName(TextUtils::splitName(textOf(row, "NAME")).*member);
            }};
}

// The columns of an export; the Names export alone writes Affiliation in proper case.
QList<Column> columnsFor(const QStringList &headers, bool properAffiliation = false)
{
    QList<Column> columns;
    for (const QString &header : headers) {
        // Most headers are matched case-insensitively through this upper-cased copy, but Name is
        // matched only as "Name" or "NAME". Anything unmatched, such as "Affiliation" when
        // properAffiliation is false, becomes a plain column reading the upper-cased name,
        // "AFFILIATION", as raw text.
        const QString upper = header.toUpper();
        if (upper == "TYPE")
            columns << typeCode(header);
        else if (header == "Name" || header == "NAME")
            columns << proper(header, "NAME");
        else if (upper == "AFFILIATION" && properAffiliation)
            columns << proper(header, "AFFILIATION");
        else if (upper == "LASTNAME")
            columns << part(header, &TextUtils::NameParts::last);
        else if (upper == "FIRSTNAME")
            columns << part(header, &TextUtils::NameParts::first);
        else if (upper == "MIDDLENAME")
            columns << part(header, &TextUtils::NameParts::middle);
        else if (upper == "SUFFIX")
            columns << part(header, &TextUtils::NameParts::suffix);
        else if (upper == "LASTDATE")
            columns << Column{header, [](const QSqlRecord &row) { return dateText(row.value("LASTDATE")); }};
        else
            columns << plain(header, upper);
    }
    return columns;
}

// Writes the header line and one line per row, TAB between fields, CR LF after each line, in UTF-8. The file
// counts only when whole: a failure leaves the file that was there as it was.
int writeRows(Prompts &prompts, const QString &fileName, const QString &statusText, const QList<Column> &columns,
              const QList<QSqlRecord> &rows)
{
    // Per the comment above, nothing replaces the old file until commit, so a throw anywhere
    // before commit leaves it as it was.
    AtomicFile file(fileName);
    file.open();
    QStringList fields;
    // A negative write result throws QelError carrying the file's failure text, which leaves the
    // loop before commit.
    const auto writeLine = [&file, &fields] {
        if (file.write(fields.join(QLatin1Char('\t')).toUtf8() + "\r\n") < 0)
            throw QelError(file.failure());
    };
    for (const Column &c : columns)
        fields << c.header;
    writeLine();
    // The bar starts at 0 even when there are no rows; then only the header line is written and
    // committed.
    prompts.progress(statusText, 0, 100);
    for (int i = 0; i < rows.size(); ++i) {
        // Checked once per row, so a pending shutdown is noticed between rows, before commit.
        ShutdownSignals::checkpoint();
        fields.clear();
        for (const Column &c : columns)
            fields << c.value(rows.at(i));
        writeLine();
        // The product is taken in 64 bits so large row counts cannot overflow; with 3 rows the bar
        // reads 33, 66 and 100. The loop runs only when rows is non-empty, so the division never
        // sees zero.
        prompts.progress(statusText, int(qint64(i + 1) * 100 / rows.size()), 100);
    }
    file.commit();
    return int(rows.size());
}

// Every row is read before writing because the queries are forward-only and writeRows needs the
// total to compute percentages.
QList<QSqlRecord> fetchAll(QSqlQuery &query)
{
    QList<QSqlRecord> rows;
    while (query.next()) {
        ShutdownSignals::checkpoint();
        rows << query.record();
    }
    return rows;
}

// The text becomes a quoted literal through TextUtils::quote, and any % or _ the user typed acts
// as a LIKE wildcard. With upper set, both sides are upper-cased, so the city "spr%" becomes
// UPPER(N.CITY) LIKE the quoted form of "SPR%".
QString likeCriterion(const QString &column, const QString &text, bool upper)
{
    return upper ? QStringLiteral("UPPER(%1) LIKE %2").arg(column, TextUtils::quote(text.toUpper()))
                 : QStringLiteral("%1 LIKE %2").arg(column, TextUtils::quote(text));
}

} // namespace

// The inner query groups the filer's qualifying transactions in the window by NAMEID. RECEIVED
// sums contributions, REFUNDED sums refunds, and LASTDATE is the latest contribution date, NULL
// for a name with only refunds. The inner join keeps only names with at least one such
// transaction, and :FILERID2 is bound separately to the same filer id.
QString NameExports::contributorsQuery()
{
    return QStringLiteral("SELECT N.*, S.RECEIVED, S.REFUNDED, S.LASTDATE\n"
                          "FROM NAMELIST N INNER JOIN (\n"
                          "  SELECT T.NAMEID,\n"
                          "    SUM(CASE WHEN %1 THEN T.AMOUNT ELSE 0 END) RECEIVED,\n"
                          "    SUM(CASE WHEN %2 THEN T.AMOUNT ELSE 0 END) REFUNDED,\n"
                          "    MAX(CASE WHEN %1 THEN T.TRANSDATE END) LASTDATE\n"
                          "  FROM TRANSACT T\n"
                          "  WHERE T.FILERID = :FILERID AND T.TRANSDATE >= :BEGINDATE AND T.TRANSDATE < :ENDDATE\n"
                          "    AND (%1 OR %2)\n"
                          "  GROUP BY T.NAMEID) S ON S.NAMEID = N.NAMEID\n"
                          "WHERE N.FILERID = :FILERID2")
        .arg(QLatin1String(Contribution), QLatin1String(Refund));
}

// Every name of the current filer, ordered by NAME, with Affiliation in proper case.
int NameExports::writeNames(const QString &fileName)
{
    QSqlQuery query(m_dm.qeldb());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT *\nFROM NAMELIST\nWHERE FILERID=:FILERID\nORDER BY NAME"));
    query.bindValue(QStringLiteral(":FILERID"), m_dm.currentFilerId());
    Sql::exec(query);
    return writeRows(m_dm.prompts(), fileName, QStringLiteral("Writing Name Data"), columnsFor(NamesColumns, true),
                     fetchAll(query));
}

int NameExports::writeContributors(const QString &fileName)
{
    // The date window is the committee cycle currently chosen in the options.
    const int cycle = m_dm.options().currentCycle();
    const QDate begin = m_dm.periods().committeeCycleStart(cycle);
    // The end bound is the day after the cycle's last day, used with "<", so a transaction at
    // 23:59 on that last day still counts.
    const QDate end = m_dm.periods().committeeCycleEnd(cycle).addDays(1);
    QSqlQuery query(m_dm.qeldb());
    query.setForwardOnly(true);
    query.prepare(contributorsQuery());
    query.bindValue(QStringLiteral(":FILERID"), m_dm.currentFilerId());
    query.bindValue(QStringLiteral(":FILERID2"), m_dm.currentFilerId());
    query.bindValue(QStringLiteral(":BEGINDATE"), QDateTime(begin, QTime(0, 0)));
    query.bindValue(QStringLiteral(":ENDDATE"), QDateTime(end, QTime(0, 0)));
    Sql::exec(query);
    QList<Column> columns = columnsFor(ContributorsColumns);
    // The written contribution is the net: 500 received and 50 refunded give 450.
    columns[ContributorsColumns.indexOf("CONTRIBUTION")].value = [](const QSqlRecord &row) {
        return (Currency::fromVariant(row.value("RECEIVED")) - Currency::fromVariant(row.value("REFUNDED")))
            .plainText();
    };
    return writeRows(m_dm.prompts(), fileName, QStringLiteral("Writing Combined Data"), columns, fetchAll(query));
}

QString NameExports::checkCriteria(const ExportCriteria &criteria, QString *field)
{
    // Records the criterion at fault when the caller asked for it, and returns the message.
    const auto refuse = [field](const char *which, const QString &text) {
        if (field)
            *field = QLatin1String(which);
        return text;
    };
    // Amounts are trimmed before parsing, so a blank or all-space amount means no bound. The
    // checks run minimum, maximum, then sort, and only the first problem is reported.
    if (!criteria.minimum.trimmed().isEmpty() && !Currency::parse(criteria.minimum.trimmed()))
        return refuse("minimum", QStringLiteral("Minimum must be an amount, such as 100 or 100.50."));
    if (!criteria.maximum.trimmed().isEmpty() && !Currency::parse(criteria.maximum.trimmed()))
        return refuse("maximum", QStringLiteral("Maximum must be an amount, such as 500 or 500.50."));
    // Sort names are compared upper-cased, and repeats are accepted.
    for (const QString &sort : criteria.sortFields)
        if (!SortFields.contains(sort.toUpper()))
            return refuse(
                "sort",
                QStringLiteral("Cannot sort by %1; choose from %2.").arg(sort, SortFields.join(QStringLiteral(", "))));
    return QString();
}

int NameExports::writeFiltered(const QString &fileName, const ExportCriteria &criteria)
{
    // Checked again here so direct callers get a QelError; it also guarantees that the
    // Currency::parse results below hold a value when they are dereferenced.
    const QString problem = checkCriteria(criteria);
    if (!problem.isEmpty())
        throw QelError(problem);
    // These columns are both selected and grouped by, so each name yields one row with its summed
    // amount.
    static const QString NameColumns =
        QStringLiteral("N.FILERID, N.NAMEID, N.NAME, N.ADDRESS1, N.ADDRESS2, N.CITY, N.STATE, N.ZIP, N.OCCUPATION, "
                       "N.EMPLOYER, N.PACID, N.AFFILIATION, N.PHONE, N.FAXPHONE, N.EMAIL, N.USER1, N.USER2, "
                       "N.USER3, N.USER4, N.NAMETYPEID");
    // The filer id is pasted into the SQL as a quoted literal, not bound, and only transactions
    // with this account pair are summed.
    QStringList where = {QStringLiteral("T.FILERID=") + TextUtils::quote(m_dm.currentFilerId()),
                         QStringLiteral("(T.CREDITACCOUNTID=100 AND (T.DEBITACCOUNTID=210 OR "
                                        "T.DEBITACCOUNTID=500))")};
    // The event and the two date ranges limit the transactions that are summed.
    if (!criteria.event.isEmpty())
        where << likeCriterion(QStringLiteral("T.EVENTCODE"), criteria.event, true);
    if (criteria.dateFrom.isValid())
        where << QStringLiteral("T.TRANSDATE >= ") + TextUtils::dateLiteral(criteria.dateFrom);
    // The inclusive end date is turned into "<" the following day, so every time on dateTo counts.
    if (criteria.dateTo.isValid())
        where << QStringLiteral("T.TRANSDATE < ") + TextUtils::dateLiteral(criteria.dateTo.addDays(1));
    // The entry range applies the same way to TRANSTS, the stamp when the transaction was entered.
    if (criteria.enteredFrom.isValid())
        where << QStringLiteral("T.TRANSTS >= ") + TextUtils::dateLiteral(criteria.enteredFrom);
    if (criteria.enteredTo.isValid())
        where << QStringLiteral("T.TRANSTS < ") + TextUtils::dateLiteral(criteria.enteredTo.addDays(1));
    // The pairs hold references to the criteria strings, so nothing is copied; each non-empty text
    // adds an upper-cased LIKE on its column.
    const std::pair<const QString &, const char *> likes[] = {{criteria.city, "N.CITY"},
                                                              {criteria.state, "N.STATE"},
                                                              {criteria.affiliation, "N.AFFILIATION"},
                                                              {criteria.occupation, "N.OCCUPATION"},
                                                              {criteria.employer, "N.EMPLOYER"}};
    for (const auto &[text, column] : likes)
        if (!text.isEmpty())
            where << likeCriterion(QLatin1String(column), text, true);
    // ZIP is matched as typed, without upper-casing.
    if (!criteria.zip.isEmpty())
        where << likeCriterion(QStringLiteral("N.ZIP"), criteria.zip, false);
    // The bounds apply to each name's total after grouping: with a minimum of 100, a name with two
    // contributions of 60 is kept, since they sum to 120.
    QStringList having;
    if (!criteria.minimum.trimmed().isEmpty())
        having << QStringLiteral("SUM(T.AMOUNT) >= ") + Currency::parse(criteria.minimum.trimmed())->plainText();
    if (!criteria.maximum.trimmed().isEmpty())
        having << QStringLiteral("SUM(T.AMOUNT) <= ") + Currency::parse(criteria.maximum.trimmed())->plainText();
    QStringList order;
    // Sort fields keep the order given; CONTRIBUTION sorts by the summed amount.
    for (const QString &sort : criteria.sortFields)
        order << (sort.toUpper() == "CONTRIBUTION" ? QStringLiteral("SUM(T.AMOUNT)") : "N." + sort.toUpper());
    // With no sort fields, rows are ordered by name.
    if (order.isEmpty())
        order << QStringLiteral("N.NAME");

    // The LEFT JOIN keeps transactions that have no matching name; they group together with NULL
    // name columns, which are written as empty fields.
    QString sql = QStringLiteral("SELECT %1, SUM(T.AMOUNT) CONTRIBUTION\n"
                                 "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                                 "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                                 "WHERE %2\nGROUP BY %1\n")
                      .arg(NameColumns, where.join(QStringLiteral("\nAND ")));
    if (!having.isEmpty())
        sql += QStringLiteral("HAVING ") + having.join(QStringLiteral(" AND ")) + QLatin1Char('\n');
    sql += QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
    QSqlQuery query = Sql::select(m_dm.qeldb(), sql);
    QList<Column> columns = columnsFor(FilteredColumns);
    columns[FilteredColumns.indexOf("CONTRIBUTION")].value = [](const QSqlRecord &row) {
        const QVariant sum = row.value("CONTRIBUTION");
        // The sum is written with up to 15 significant digits, so 450.5 gives "450.5" and 100
        // gives "100"; a NULL sum gives an empty field.
        return sum.isNull() ? QString() : QString::number(sum.toDouble(), 'g', 15);
    };
    return writeRows(m_dm.prompts(), fileName, QStringLiteral("Writing Filtered Data"), columns, fetchAll(query));
}

QString NameExports::failureText(Kind kind, const QString &reason)
{
    // The names text and the reason are joined by a CR; the contributors and filtered exports both
    // use CombinedErrorText, whose trailing space separates the reason.
    return kind == Kind::Names ? NamesErrorText + QLatin1Char('\r') + reason : CombinedErrorText + reason;
}

// Only QelError is caught, so other exceptions pass through without closing the progress window.
// The same failure text goes to the log and to the message.
bool NameExports::writeReported(Kind kind, const QString &fileName, const std::function<void(const QString &)> &write)
{
    Prompts &prompts = m_dm.prompts();
    prompts.setProgressCaption(StatusCaption);
    try {
        write(fileName);
    } catch (const QelError &e) {
        prompts.hideProgress();
        m_dm.writeLog(failureText(kind, e.text()));
        prompts.message(Prompts::Kind::Error, failureText(kind, e.text()));
        return false;
    }
    prompts.hideProgress();
    prompts.message(Prompts::Kind::Information, SuccessText);
    return true;
}

bool NameExports::exportToChosenFile(Kind kind, const std::function<void(const QString &)> &write)
{
    // The remembered file may be the other export's: each export offers its own name, in the same folder.
    const QString ownName = kind == Kind::Names ? NamesFileName : ContributorsFileName;
    // Example: if the remembered file is /exports/qelexport.txt, the Names export suggests
    // /exports/qelnames.txt.
    const QString remembered = m_dm.options().exportFile();
    const QString suggested = remembered.isEmpty() ? ownName : QFileInfo(remembered).dir().filePath(ownName);
    const QString fileName = m_dm.prompts().saveFileName(DialogCaption, suggested, FileFilter);
    // An empty file name means the dialog was cancelled, and ExportFile changes only after a
    // successful write.
    if (fileName.isEmpty() || !writeReported(kind, fileName, write))
        return false;
    m_dm.options().setExportFile(fileName);
    return true;
}

bool NameExports::exportNames()
{
    // The row count returned by writeNames is not used; success is reported through writeReported.
    return exportToChosenFile(Kind::Names, [this](const QString &fileName) { writeNames(fileName); });
}

bool NameExports::exportContributors()
{
    return exportToChosenFile(Kind::Contributors, [this](const QString &fileName) { writeContributors(fileName); });
}

// The criteria are checked before the dialog, so the user is never asked for a file for criteria
// that cannot be used. This export offers no suggested name and does not update ExportFile.
bool NameExports::exportFiltered(const ExportCriteria &criteria)
{
    Prompts &prompts = m_dm.prompts();
    const QString problem = checkCriteria(criteria);
    if (!problem.isEmpty()) {
        prompts.message(Prompts::Kind::Error, problem);
        return false;
    }
    QString fileName = prompts.saveFileName(DialogCaption, QString(), FileFilter);
    if (fileName.isEmpty())
        return false;
    // A name without a suffix gets ".txt": "list" becomes "list.txt", while "list.csv" is kept as
    // it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".txt");
    // criteria is captured by reference, which holds because writeReported calls the lambda before
    // this function returns.
    return writeReported(Kind::Filtered, fileName,
                         [this, &criteria](const QString &file) { writeFiltered(file, criteria); });
}
