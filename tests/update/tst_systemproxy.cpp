#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "UpdateTestSupport.h"

#include "update/SystemProxy.h"
#include "update/TWebUpdater.h"

#include <QTest>

using namespace UpdateTestSupport;

// The system proxy: the rules of the proxy text, and what the update check does with the machine's setting.
class TestSystemProxy : public QObject {
    Q_OBJECT

private slots:
    void init() { clearProxyEnvironment(); }
    void cleanupTestCase() { clearProxyEnvironment(); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("usable");

        QTest::newRow("per protocol: the HTTP entry") << "http=proxy.example:8080;https=secure.example:8443"
                                                      << "proxy.example" << 8080 << true;
        QTest::newRow("per protocol: capitals, HTTP last") << "HTTPS=secure.example:8443;HTTP=proxy.example:8080"
                                                           << "proxy.example" << 8080 << true;
        QTest::newRow("per protocol: empty entries skipped") << ";;http=proxy.example:3128;"
                                                             << "proxy.example" << 3128 << true;
        QTest::newRow("per protocol without HTTP") << "https=secure.example:8443;ftp=ftp.example:21"
                                                   << "" << 0 << false;
        QTest::newRow("server alone: default port") << "proxy.example"
                                                    << "proxy.example" << 80 << true;
        QTest::newRow("server and port") << "proxy.example:3128"
                                         << "proxy.example" << 3128 << true;
        QTest::newRow("port not a number") << "proxy.example:web"
                                           << "" << 0 << false;
        QTest::newRow("port out of range") << "proxy.example:70000"
                                           << "" << 0 << false;
        QTest::newRow("localhost") << "localhost:3128"
                                   << "" << 0 << false;
        QTest::newRow("localhost, any case") << "http=LocalHost:3128"
                                             << "" << 0 << false;
        QTest::newRow("127.0.0.1") << "127.0.0.1:8080"
                                   << "" << 0 << false;
        QTest::newRow("shell variable form") << "http://user:secret@proxy.example:3128/"
                                             << "proxy.example" << 3128 << true;
        QTest::newRow("empty") << ""
                               << "" << 0 << false;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(bool, usable);
        const SystemProxy::Setting setting = SystemProxy::parse(text);
        QCOMPARE(setting.usable, usable);
        QCOMPARE(setting.server, server);
        if (usable)
            QCOMPARE(setting.port, port);
    }

    void fromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::newRow("http_proxy") << QByteArray("http_proxy") << QByteArray("http://proxy.example:3128/")
                                    << "proxy.example" << 3128;
        QTest::newRow("HTTP_PROXY") << QByteArray("HTTP_PROXY") << QByteArray("proxy.example:8080") << "proxy.example"
                                    << 8080;
        QTest::newRow("localhost") << QByteArray("http_proxy") << QByteArray("http://localhost:3128") << "" << 0;
        QTest::newRow("none") << QByteArray() << QByteArray() << "" << 0;
    }

    void fromEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, server);
        QFETCH(int, port);
        if (!variable.isEmpty())
            qputenv(variable.constData(), value);
        const SystemProxy::Setting setting = SystemProxy::forUrl(QUrl(QStringLiteral("http://updates.example/x.ini")));
        QCOMPARE(setting.server, server);
        QCOMPARE(setting.usable, !server.isEmpty());
        if (setting.usable)
            QCOMPARE(setting.port, port);
    }

    // A usable proxy carries the request: the proxy (another loopback address) receives it in absolute form.
    void checkGoesThroughProxy()
    {
        TestDataFolder folder;
        LocalHttpServer proxy{QHostAddress(QStringLiteral("127.0.0.2"))};
        proxy.setResponse(200, "OK", list(listLine("F1", "10.0.0.83")));
        const QString url = QStringLiteral("http://127.0.0.1:%1/qelupdate.ini").arg(LocalHttpServer::closedPort());
        writeUpdaterSettings(folder, url, "10.0.0.82");
        qputenv("http_proxy", QStringLiteral("http://127.0.0.2:%1").arg(proxy.port()).toUtf8());

        ScriptedPrompts prompts;
        TWebUpdater updater(folder.settingsPath(), folder.scratchPath(), &prompts, [](const QString &) {});
        QCOMPARE(int(updater.check()), 1);
        QCOMPARE(updater.proxyServer(), QStringLiteral("127.0.0.2"));
        QCOMPARE(updater.proxyPort(), QString::number(proxy.port()));
        QCOMPARE(proxy.requests().size(), 1);
        QVERIFY2(proxy.requests().first().startsWith("GET " + url.toUtf8() + " HTTP/1.1"),
                 proxy.requests().first().constData());
    }

    // A proxy on this machine's own name is not used: the list comes straight from the server.
    void localhostProxyIgnored()
    {
        TestDataFolder folder;
        LocalHttpServer server;
        server.setResponse(200, "OK", list(listLine("F1", "10.0.0.83")));
        writeUpdaterSettings(folder, server.url(), "10.0.0.82");
        qputenv("http_proxy", QStringLiteral("http://localhost:%1").arg(LocalHttpServer::closedPort()).toUtf8());

        ScriptedPrompts prompts;
        TWebUpdater updater(folder.settingsPath(), folder.scratchPath(), &prompts, [](const QString &) {});
        QCOMPARE(int(updater.check()), 1);
        QCOMPARE(updater.proxyServer(), QStringLiteral("def"));
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(prompts.entries().isEmpty());
    }
};

QEL_TEST(TestSystemProxy)
#include "tst_systemproxy.moc"
