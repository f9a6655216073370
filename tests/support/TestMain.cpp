#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace TestRegistry {

std::vector<std::pair<const char *, Factory>> &entries()
{
    static std::vector<std::pair<const char *, Factory>> list;
    return list;
}

int add(const char *name, Factory factory)
{
    entries().emplace_back(name, std::move(factory));
    return int(entries().size());
}

int runAll(int argc, char **argv)
{
    // The embedded engine keeps its lock tables under one shared folder. A test process stopped or killed while
    // holding them would hang every other test on the machine, so each test process has a folder of its own;
    // the programs it starts inherit it and so share its databases safely.
    QTemporaryDir lockFolder(QDir::tempPath() + QStringLiteral("/qel-test-lock-XXXXXX"));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && lockFolder.isValid())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder.path()));

    // The server variant of a data test needs a running server; without one it is skipped, not failed.
    if (qEnvironmentVariable("QEL_TEST_DATABASE") == QLatin1String("server") &&
        qEnvironmentVariableIsEmpty("QEL_TEST_SERVER")) {
        fprintf(stderr, "QEL_TEST_SERVER is not set: no Firebird server to run on (scripts/firebird-server.sh)\n");
        return SkipStatus;
    }

    // "-class Name" picks one class; every other argument goes to QTest.
    QStringList args;
    QString only;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-class" && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else
            args << QString::fromLocal8Bit(argv[i]);
    }
    int failures = 0;
    for (auto &[name, factory] : entries()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace TestRegistry
