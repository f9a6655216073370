#include "Schema.h"

#include "SchemaRevisions.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TransactionGuard.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString readScript(const QString &name)
{
    QFile file(QStringLiteral(":/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw QelError(QStringLiteral("The built-in script %1 is missing.").arg(name));
    return QString::fromUtf8(file.readAll());
}

// Drops blank lines and trailing blanks (left where a comment was cut off), then trims the statement.
QString tidyStatement(const QString &text)
{
    QStringList kept;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty())
            kept.append(line);
    }
    return kept.join(QLatin1Char('\n')).trimmed();
}

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qel-makedb-%1").arg(counter.fetchAndAddOrdered(1));
}

void build(const QString &connectionName, const ConnectionParams &params, int revision)
{
    QSqlDatabase db = Database::open(connectionName, params);
    // DDL must be committed before the content can use it: each schema statement commits on its own.
    for (const QString &statement : Schema::splitScript(readScript(QStringLiteral("schema.sql"))))
        Sql::exec(db, statement);
    {
        TransactionGuard transaction(db);
        for (const QString &statement : Schema::splitScript(readScript(QStringLiteral("content.sql"))))
            Sql::exec(db, statement);
        transaction.commit();
    }
    if (revision > Schema::BaseRevision)
        SchemaRevisions::run(
            db, Schema::BaseRevision, [](const QString &) {}, revision);
    db.close();
}

// Moves the finished file to its name unless a file of that name appeared meanwhile (another program making the
// same database at the same moment): a hard link fails then, where a rename would replace a file in use.
void putInPlace(const QString &built, const QString &target)
{
    const QByteArray from = QFile::encodeName(built);
    const QByteArray to = QFile::encodeName(target);
    int result = ::link(from.constData(), to.constData());
    if (result != 0 && (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) && !QFileInfo::exists(target))
        result = ::rename(from.constData(), to.constData()); // a file system without hard links
    const int error = errno;
    QFile::remove(built);
    if (result == 0)
        return;
    if (error == EEXIST)
        throw QelError(QStringLiteral("The file %1 exists already.").arg(target));
    throw QelError(QStringLiteral("The database could not be put in place as %1: %2.")
                       .arg(target, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

namespace Schema {

void createDatabase(const ConnectionParams &params, int revision)
{
    // A local file is built under a temporary name beside its final one and renamed into place only when
    // complete, so an interrupted build never leaves a half-made database where the program looks for one.
    // A server path cannot be renamed from here and is built in place.
    const bool local = !Database::isServerPath(params.databasePath);
    if (local && QFileInfo::exists(params.databasePath))
        throw QelError(QStringLiteral("The file %1 exists already.").arg(params.databasePath));
    ConnectionParams building = params;
    if (local) {
        const QFileInfo target(params.databasePath);
        building.databasePath = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                QStringLiteral(".%1.building").arg(QCoreApplication::applicationPid());
        QFile::remove(building.databasePath); // a leftover of an interrupted build by an earlier process
    }
    Database::createFile(building);
    const QString connectionName = uniqueConnectionName();
    try {
        build(connectionName, building, revision);
    } catch (...) {
        QSqlDatabase::removeDatabase(connectionName);
        if (local)
            QFile::remove(building.databasePath);
        throw;
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (local)
        putInPlace(building.databasePath, params.databasePath);
}

QStringList splitScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype length = script.size();
    qsizetype i = 0;

    auto finish = [&] {
        const QString statement = tidyStatement(current);
        current.clear();
        if (statement.isEmpty())
            return;
        const QRegularExpressionMatch match = setTerm.match(statement);
        if (match.hasMatch())
            terminator = match.captured(1);
        else
            statements.append(statement);
    };

    while (i < length) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or identifier runs to the matching quote; a doubled quote stays inside it.
            qsizetype end = i + 1;
            while (end < length) {
                if (script.at(end) == c) {
                    if (end + 1 < length && script.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            current += script.mid(i, end - i + 1);
            i = end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < length && script.at(i + 1) == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? length : end;
        } else if (c == QLatin1Char('/') && i + 1 < length && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? length : end + 2;
            current += QLatin1Char(' ');
        } else if (QStringView(script).mid(i, terminator.size()) == terminator) {
            i += terminator.size(); // before finish(), which may change the terminator
            finish();
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

} // namespace Schema
