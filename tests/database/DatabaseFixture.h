/*
 * Gives each test a database file of its own at a chosen schema revision and a named Qt SQL
 * connection to it. The connection is closed and unregistered on destruction. The query helpers go
 * through Sql and turn results into text, so tests can compare whole tables as string lists.
 */
#pragma once

#include "TestDataFolder.h"

#include "core/Database.h"
#include "core/Sql.h"

#include <QAtomicInt>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// A fresh database at one revision in its own data folder, with an open connection for the test.
class DatabaseFixture {
public:
    explicit DatabaseFixture(int revision)
    {
        // The counter is shared by every fixture in the process, so each one gets a distinct
        // connection name. That lets two fixtures live at once, as in tst_revisions, without Qt
        // replacing a connection of the same name.
        static QAtomicInt counter;
        m_connectionName = QStringLiteral("tst-database-%1").arg(counter.fetchAndAddOrdered(1));
        // The data folder is created before the connection, because the open needs the database
        // path it produces.
        m_folder.createDatabase(revision);
        ConnectionParams params;
        params.databasePath = m_folder.databasePath();
        m_db = Database::open(m_connectionName, params);
    }
    ~DatabaseFixture()
    {
        // The handle is closed and reset before removeDatabase; Qt warns and keeps the connection
        // if a QSqlDatabase still refers to it.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    // A copy would share the connection name, and both destructors would remove it.
    DatabaseFixture(const DatabaseFixture &) = delete;
    DatabaseFixture &operator=(const DatabaseFixture &) = delete;

    QSqlDatabase &db() { return m_db; }
    const TestDataFolder &folder() const { return m_folder; }

    void exec(const QString &sql) { Sql::exec(m_db, sql); }
    int integer(const QString &sql) { return Sql::scalar(m_db, sql).toInt(); }
    QString text(const QString &sql) { return Sql::scalar(m_db, sql).toString(); }
    // The revision is whatever the file stores in GLOBALCONTROL, which run() may or may not have
    // updated.
    int revision() { return integer(QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL")); }

    // Every row of a select, its columns joined with "|"; dates as mm/dd/yyyy, numbers as plain text.
    QStringList rows(const QString &sql)
    {
        // Rows come back in the order the SQL gives, so callers add ORDER BY for a stable
        // comparison.
        QSqlQuery query = Sql::select(m_db, sql);
        QStringList result;
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                // NULL prints as "<null>", so it never matches empty text.
                if (value.isNull())
                    columns.append(QStringLiteral("<null>"));
                else if (value.metaType().id() == QMetaType::QDateTime)
                    columns.append(value.toDateTime().toString(QStringLiteral("MM/dd/yyyy")));
                else if (value.metaType().id() == QMetaType::Double)
                    columns.append(QString::number(value.toDouble(), 'f', 0));
                else
                    columns.append(value.toString());
            }
            result.append(columns.join(QLatin1Char('|')));
        }
        return result;
    }

private:
    TestDataFolder m_folder;
    QString m_connectionName;
    QSqlDatabase m_db;
};
