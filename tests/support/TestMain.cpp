#include "TestMain.h"

#include <QStringList>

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
