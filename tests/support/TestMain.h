#pragma once

#include <QObject>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

// Several test classes in one executable: each file registers its class with QEL_TEST(Class), and
// QEL_TEST_MAIN runs them all, passing the command line on (so "-functions" and test names work per class).
namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;
std::vector<std::pair<const char *, Factory>> &entries();
int add(const char *name, Factory factory);
// The status of a test executable that had nothing to run on (CTest's SKIP_RETURN_CODE).
inline constexpr int SkipStatus = 77;
int runAll(int argc, char **argv);
} // namespace TestRegistry

#define QEL_TEST(Class)                                                                                                \
    static const int qelTestRegistered_##Class =                                                                       \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); });

#define QEL_TEST_MAIN(AppClass)                                                                                        \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        AppClass app(argc, argv);                                                                                      \
        return TestRegistry::runAll(argc, argv);                                                                       \
    }
