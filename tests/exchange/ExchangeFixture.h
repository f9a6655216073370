#pragma once

#include "DataModuleFixture.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "exchange/BackupColumn.h"
#include "program/Tdm.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <memory>

// A started data module on a fresh, empty database, with helpers to fill every column of the committee tables,
// to take a picture of their content and to write backup files by hand.
struct ExchangeFixture : DataModuleFixture {

    ExchangeFixture() {}

    QSqlDatabase db() const { return dm->qeldb(); }
    QString file(const QString &name) const { return folder.path() + name; }
    int count(const QString &table) const
    {
        return Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    QVariant value(const QString &sql) const { return Sql::scalar(db(), sql); }

    // Every row of the three tables in key order, each value as text ("NULL" for no value).
    QStringList snapshot() const
    {
        QStringList rows;
        for (const char *select :
             {"SELECT * FROM ORGS ORDER BY FILERID", "SELECT * FROM NAMELIST ORDER BY FILERID, NAMEID",
              "SELECT * FROM TRANSACT ORDER BY FILERID, TRANSID"}) {
            QSqlQuery query = Sql::select(db(), QLatin1String(select));
            while (query.next()) {
                QStringList row;
                for (int i = 0; i < query.record().count(); ++i) {
                    const QVariant v = query.value(i);
                    if (v.isNull())
                        row << QStringLiteral("NULL");
                    else if (v.typeId() == QMetaType::QDateTime)
                        row << v.toDateTime().toString(Qt::ISODateWithMs);
                    else if (v.typeId() == QMetaType::Double)
                        row << QString::number(v.toDouble(), 'g', 17);
                    else
                        row << v.toString();
                }
                rows << query.record().fieldName(0) + QLatin1Char('|') + row.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    // Writes a row into `table` with a value in every column: texts with quotes and accented letters, amounts
    // with fractions, stamps at midnight and during the day. `keys` gives the key columns' values; the trigger
    // levels stay empty (a restore clears them).
    void insertFull(const QString &table, const QVariantMap &keys, int seed)
    {
        static const QStringList Texts = {QStringLiteral("O'Brien \"Quill\" Zoë"),
                                          QStringLiteral("Café Ångström & Søn"), QStringLiteral("Niño's; 100% <b>"),
                                          QStringLiteral("Plain text")};
        static const QList<double> Amounts = {1234.56, 150, 150.5, 0.1, -75.25, 1000000.0001, 12.3456};
        const QList<BackupColumn> columns = BackupColumn::ofTable(db(), table);
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i) {
            const BackupColumn &c = columns.at(i);
            names << c.name;
            marks << QStringLiteral("?");
            const int n = seed * 31 + i;
            if (keys.contains(c.name)) {
                values << keys.value(c.name);
            } else if (c.name.startsWith(QLatin1String("TRIGGERLEVEL"))) {
                values << QVariant(QMetaType::fromType<int>());
            } else if (c.type == BackupColumn::Type::Text || c.type == BackupColumn::Type::FixedText) {
                QString text = c.byteLength ? QStringLiteral("ASCII-%1").arg(n) : Texts.at(n % Texts.size());
                if (c.length == 1)
                    text = QStringLiteral("Y");
                values << text.left(c.length > 0 ? c.length : text.size()).trimmed();
            } else if (c.type == BackupColumn::Type::Integer) {
                values << int((n % 2 ? -1 : 1) * (n * 37 % qMin<qint64>(c.maximum, 100000)));
            } else if (c.type == BackupColumn::Type::Float) {
                values << Amounts.at(n % Amounts.size());
            } else {
                values << QDateTime(QDate(2017 + n % 5, 1 + n % 12, 1 + n % 28),
                                    n % 2 ? QTime(13, 45, 7) : QTime(0, 0));
            }
        }
        QSqlQuery insert(db());
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        Sql::exec(insert);
    }

    // The two header lines of a backup file of this program.
    static QByteArray header(int version = TextUtils::versionNumber(),
                             const QString &product = QStringLiteral("RAREZADA RARUZIV AZOVEDOV 2017"))
    {
        return "!HDR\tPROD\tVER\tNAME\tDATE\r\nHDR\t" + product.toUtf8() + '\t' + QByteArray::number(version) +
               "\tDATA BACKUP\t2018050109:00:00\r\n";
    }
    // A small backup file: one committee with two names and two transactions, after `head` as its header.
    static QByteArray smallFile(const QByteArray &head = header())
    {
        return head + "!ORGS\tFILERID\tNAME\r\n"
                      "ORGS\t900-0001\tFriends of Restore\r\n"
                      "!NAMELIST\tFILERID\tNAMEID\tNAMETYPEID\tNAME\r\n"
                      "NAMELIST\t900-0001\t1\t1\tDOE, JANE\r\n"
                      "NAMELIST\t900-0001\t2\t4\tACME PRINTING\r\n"
                      "!TRANSACT\tFILERID\tTRANSID\tMASTERTRANSID\tTRANSDATE\tAMOUNT\tNAMEID\tCREDITACCOUNTID\tDEBITACC"
                      "OUNTID\r\n"
                      "TRANSACT\t900-0001\t1\t1\t05/01/2018\t100\t1\t100\t210\r\n"
                      "TRANSACT\t900-0001\t2\t2\t05/02/2018\t25.5\t2\t310\t100\r\n";
    }
};
