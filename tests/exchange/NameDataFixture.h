/*
 * Makes committee 123-4567 the current filer in cycle 2018 and keeps that cycle's first and last
 * day for tests that check contributor totals. Tests build data through addName, which writes a
 * NAMELIST row with a generated street address, and addRow, which writes a TRANSACT row.
 * contribution and refund are addRow with the cash and contribution accounts in opposite
 * directions. rowsOf reads a written export back as lines of fields.
 */
#pragma once

#include "ExchangeFixture.h"
#include "Fixtures.h"
#include "TestFiles.h"

#include "core/Currency.h"
#include "periods/Periods.h"

// The exchange fixture with committee 123-4567 current in cycle 2018, and helpers to add names with their
// address and contributions, refunds and other rows in TRANSACT.
struct NameDataFixture : ExchangeFixture {
    static constexpr const char *FilerId = "123-4567";
    QDate windowStart; // the current cycle's window for contributor totals
    QDate windowEnd;   // its last day
    // addRow uses this for both TRANSID and MASTERTRANSID and then increments it, so rows get 1,
    // 2, 3… in order, shared across all filer ids.
    int nextTransId = 1;

    NameDataFixture()
    {
        Fixtures::insertCommittee(db(), QLatin1String(FilerId));
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        dm->options().setCurrentCycle(2018);
        windowStart = dm->periods().committeeCycleStart(2018);
        windowEnd = dm->periods().committeeCycleEnd(2018);
        // Stops the whole run, since every date-based test depends on this window.
        if (!windowStart.isValid() || !windowEnd.isValid())
            qFatal("no window for cycle 2018");
        // Clears the prompts left by the setup above, so a test starts with none.
        prompts.clear();
    }

    void addName(int nameId, int type, const QString &name, const QString &city, const QString &zip = "85001",
                 const QString &affiliation = QString(), const QString &filerId = QLatin1String(FilerId))
    {
        QSqlQuery q(db());
        q.prepare("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
                  "AFFILIATION, PACID) VALUES (?, ?, ?, ?, ?, ?, 'AZ', ?, ?, ?)");
        q.addBindValue(filerId);
        q.addBindValue(nameId);
        q.addBindValue(type);
        q.addBindValue(name);
        q.addBindValue(QStringLiteral("%1 MAIN ST").arg(nameId));
        q.addBindValue(city);
        q.addBindValue(zip);
        // An empty affiliation is stored as a NULL text, not as an empty string.
        q.addBindValue(affiliation.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(affiliation));
        // Only name type 2 gets the PACID "77"; every other type gets NULL.
        q.addBindValue(type == 2 ? QVariant(QStringLiteral("77")) : QVariant(QMetaType::fromType<QString>()));
        Sql::exec(q);
    }

    void addRow(int nameId, int credit, int debit, const QDateTime &date, double amount,
                const QString &event = QString(), const QDateTime &entered = QDateTime(),
                const QString &filerId = QLatin1String(FilerId))
    {
        QSqlQuery q(db());
        q.prepare("INSERT INTO TRANSACT (FILERID, TRANSID, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
                  "CREDITACCOUNTID, DEBITACCOUNTID, EVENTCODE, TRANSTS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.addBindValue(filerId);
        q.addBindValue(nextTransId);
        q.addBindValue(nextTransId);
        q.addBindValue(date);
        q.addBindValue(amount);
        q.addBindValue(nameId);
        q.addBindValue(credit);
        q.addBindValue(debit);
        q.addBindValue(event.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(event));
        // Without an entered stamp, TRANSTS equals the transaction date.
        q.addBindValue(entered.isValid() ? entered : date);
        Sql::exec(q);
        ++nextTransId;
    }
    // A contribution received (cash 100 from contributions 210).
    void contribution(int nameId, const QDate &date, double amount, const QString &event = QString(),
                      const QDateTime &entered = QDateTime())
    {
        addRow(nameId, 100, 210, QDateTime(date, QTime(0, 0)), amount, event, entered);
    }
    void refund(int nameId, const QDate &date, double amount)
    {
        // Money goes out of cash 100 back to contributions 210, the reverse of a contribution.
        addRow(nameId, 210, 100, QDateTime(date, QTime(0, 0)), amount);
    }

    // The data lines of a written export, split at TABs, the header first.
    static QList<QStringList> rowsOf(const QString &path)
    {
        QList<QStringList> rows;
        const QByteArray text = readText(path);
        // Splitting at '\n' and dropping a final '\r' reads both CRLF and LF files; empty pieces,
        // such as the one after the last newline, are skipped.
        for (const QByteArray &line : text.split('\n'))
            if (!line.isEmpty())
                rows << QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line).split(QLatin1Char('\t'));
        return rows;
    }
};
