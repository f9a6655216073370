/*
 * Loads one committee's ORGS row, joined with its type, county and office lookups, into a
 * ReportRecord by copying every result column under its field name, then derives the address texts
 * the report pages print. computeTexts reads only values already in the record, so it can be run
 * again after those columns change. read calls it last, after FILERID has been trimmed.
 */
#include "ReportCommittee.h"

#include "ReportText.h"

#include "core/Sql.h"
#include "core/TextUtils.h"

#include <QSqlRecord>

namespace ReportCommittee {

ReportRecord read(const QSqlDatabase &db, const QString &filerId)
{
    // The filer ID is trimmed and quoted into the WHERE clause. The LEFT JOINs keep the committee
    // even when its type, county or office has no matching row; those columns then come back null.
    QSqlQuery query = Sql::select(
        db, QStringList{QStringLiteral("SELECT O.*, C.COMMITTEETYPEDESCRIPTION, CT.COUNTYNAME, F.OFFICENAME,"),
                        QStringLiteral("       F.OFFICETERM"), QStringLiteral("FROM ORGS O"),
                        QStringLiteral("LEFT JOIN COMTYPE C ON C.COMMITTEETYPEID=O.COMMITTEETYPEID"),
                        QStringLiteral("LEFT JOIN COUNTIES CT ON CT.COUNTYID=O.CANDCOUNTYID"),
                        QStringLiteral("LEFT JOIN OFFCODE F ON F.OFFICEID=O.CANDOFFICEID"),
                        QStringLiteral("WHERE O.FILERID=") + TextUtils::quote(filerId.trimmed())}
                .join(QLatin1Char('\n')));
    ReportRecord committee;
    // Only the first matching row is read. With no match, the record stays empty and no texts are
    // computed.
    if (!query.next())
        return committee;
    const QSqlRecord columns = query.record();
    for (int i = 0; i < columns.count(); ++i)
        committee.setValue(columns.fieldName(i), query.value(i));
    // The key is blank-padded in ORGS; the pages print it trimmed.
    committee.setValue(QStringLiteral("FILERID"), committee.text(QStringLiteral("FILERID")).trimmed());
    computeTexts(committee);
    return committee;
}

void computeTexts(ReportRecord &committee)
{
    struct Block {
        const char *prefix; // column prefix in ORGS
        const char *name;   // prefix of the computed texts
    };
    static const Block blocks[] = {
        {"", "Address"}, {"MAIL", "MailAddress"}, {"CH", "ChAddress"}, {"TR", "TrAddress"}, {"CAND", "CandAddress"}};
    // For each block, e.g. prefix "MAIL", this reads MAILCITY, MAILSTATE, MAILZIP, MAILADDRESS1
    // and MAILADDRESS2 and sets MailAddress3 and MailAddress. The empty prefix gives the plain
    // CITY, ADDRESS1 columns and Address3, Address.
    for (const Block &block : blocks) {
        const QString prefix = QLatin1String(block.prefix);
        const QString third = ReportText::cityLine(committee.text(prefix + QStringLiteral("CITY")),
                                                   committee.text(prefix + QStringLiteral("STATE")),
                                                   committee.text(prefix + QStringLiteral("ZIP")));
        const QString line1 = committee.text(prefix + QStringLiteral("ADDRESS1"));
        const QString line2 = committee.text(prefix + QStringLiteral("ADDRESS2"));
        QString oneLine;
        // The one-line form stays empty whenever ADDRESS1 is blank, even if the other lines have
        // text. Otherwise "12 Main St", "Suite 4" and city line C give "12 Main St, Suite 4, C".
        if (!line1.isEmpty()) {
            oneLine = line1;
            if (!line2.isEmpty())
                oneLine += QStringLiteral(", ") + line2;
            oneLine += QStringLiteral(", ") + third;
        }
        committee.setValue(QLatin1String(block.name) + QLatin1Char('3'), third);
        committee.setValue(QLatin1String(block.name), oneLine);
    }
    committee.setValue(QStringLiteral("CandOfficeName"), committee.text(QStringLiteral("OFFICENAME")));
    // AddressML reads Address3, so it must be built after the loop has set that value. Its lines
    // are joined with ReportText::LineBreak rather than commas.
    QString multiLine;
    const QString address1 = committee.text(QStringLiteral("ADDRESS1"));
    if (!address1.isEmpty()) {
        multiLine = address1;
        ReportText::addLine(multiLine, committee.text(QStringLiteral("ADDRESS2")));
        multiLine += ReportText::LineBreak + committee.text(QStringLiteral("Address3"));
    }
    committee.setValue(QStringLiteral("AddressML"), multiLine);
}

} // namespace ReportCommittee
