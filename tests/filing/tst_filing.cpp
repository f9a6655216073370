/*
 * Tests electronic filing in two ways. Some tests call FilingAnswer, FilingClient, FilingPackage
 * and PdfCheck directly through QTest data rows. Others run whole filings through a FilingFixture
 * against the reference server or a ScriptedHttpServer, whose queued answers serve the
 * verification request first and the upload second. The end-to-end tests check the outcome, the
 * status lines, the requests the server received and genReportFlag, which is "N" after acceptance
 * and "Y" after every other outcome. The helpers share one account, one PDF rendered once, and
 * verifyNotFiled.
 */
#include "FilingFixture.h"
#include "PdfText.h"
#include "ReferenceServer.h"
#include "ScriptedHttpServer.h"
#include "TestMain.h"

#include "core/IniFile.h"
#include "filing/FilingAnswer.h"
#include "filing/FilingClient.h"
#include "filing/FilingPackage.h"
#include "filing/PdfCheck.h"
#include "reports/ReportPrinter.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// These are the credentials every end-to-end filing sends, unless a data row passes a different
// password.
const QString User = QStringLiteral("treasurer");
const QString Password = QStringLiteral("s3cret pass");
// This line follows the "Error contacting filing web site" line when the server cannot be reached
// or answers with an HTTP error.
const QString Hint = QStringLiteral("Please verify your connection to the internet.");
// This is the path of a verification request for the fixture's filer ID. It is used as a redirect
// target, so the other server would receive the same request.
const QString VerifyPath = QStringLiteral("/VerifyFilerid?Filerid=123-4567");
// This prefix starts the last status line of every filing that is not accepted.
const QString NotFiled = QStringLiteral("The report was NOT filed: ");

// The account uses the fixture's own filer ID, so the reference server knows the filer and accepts
// these credentials.
ReferenceServer::Account account()
{
    return {QLatin1String(FilingFixture::FilerId), User, Password};
}

// The report's PDF as the renderer writes it for filing, made once: its bytes and its page count.
struct RenderedPdf {
    QByteArray bytes;
    int pages = 0;
};
// A function-local static runs the lambda only on the first call. Every pdfCheck row damages its
// own copy of these same bytes instead of rendering again.
const RenderedPdf &renderedPdf()
{
    static const RenderedPdf pdf = [] {
        RenderedPdf made;
        // The fixture needs a filing address, but this lambda only prepares and prints the report.
        FilingFixture f(QStringLiteral("http://127.0.0.1:1"));
        f.prepareReport();
        const QString path = f.folder.scratchPath() + QStringLiteral("report.pdf");
        // The scratch folder is created first so that saveAsPdf has somewhere to write. saveAsPdf
        // also stores the number of pages it drew in made.pages.
        QDir().mkpath(f.folder.scratchPath());
        // qFatal stops the whole run, because no pdfCheck row means anything without this PDF.
        if (!ReportPrinter(*f.report).saveAsPdf(path, &made.pages))
            qFatal("the report PDF was not written");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the report PDF cannot be read");
        made.bytes = file.readAll();
        return made;
    }();
    return pdf;
}

// Status lines joined with newlines serve as failure messages and as one text to search.
QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// What every filing that is not accepted shows: the plain last line, no acceptance, the reminder kept.
void verifyNotFiled(FilingFixture &f)
{
    // The last line must start with NotFiled. If it does not, the whole log is printed.
    QVERIFY2(f.statusLines.last().startsWith(NotFiled), qPrintable(joined(f.statusLines)));
    // No line may mention acceptance.
    QVERIFY(!joined(f.statusLines).contains(QStringLiteral("accepted")));
    // A flag of "Y" means the reminder to file the report was kept.
    QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
}
} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// with the same name minus that suffix.
class TestFiling : public QObject {
    Q_OBJECT
private slots:
    // The rows pin down value() on answer bodies. Lines may end in LF or CRLF, names match in any
    // case, the first matching line wins, only the first '=' splits a line, and a missing name or
    // an empty body gives an empty string.
    void answerValues_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QByteArray("status=ok\r\nReceipt=123456\r\n") << "Receipt"
                               << "123456";
        QTest::newRow("name in any case") << QByteArray("STATUS=OK\nreceipt=9\n") << "Status"
                                          << "OK";
        QTest::newRow("first line wins") << QByteArray("status=bad\nstatus=ok\n") << "status"
                                         << "bad";
        QTest::newRow("missing") << QByteArray("hello\nReceipt=1") << "status"
                                 << "";
        QTest::newRow("value with equals") << QByteArray("msg=a=b") << "msg"
                                           << "a=b";
        QTest::newRow("empty body") << QByteArray() << "status"
                                    << "";
    }
    void answerValues()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(FilingAnswer(body).value(name), value);
    }

    // statusOk() accepts the status value "ok" in any case, with nothing around it. A trailing
    // blank or a missing status line gives false.
    void answerStatus_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << QByteArray("status=ok") << true;
        QTest::newRow("upper case") << QByteArray("status=OK") << true;
        QTest::newRow("refused") << QByteArray("status=unknown filer id") << false;
        QTest::newRow("no status line") << QByteArray("Receipt=1") << false;
        QTest::newRow("trailing blank is not ok") << QByteArray("status=ok ") << false;
    }
    void answerStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QCOMPARE(FilingAnswer(body).statusOk(), ok);
    }

    // Any number of trailing slashes on the address become one separator. Debug mode adds
    // "&DebugMode=T" only to the upload URL.
    void urls_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("upload");
        QTest::newRow("plain") << "http://filing.example/qel" << false
                               << "http://filing.example/qel/VerifyFilerid?Filerid=123-4567"
                               << "http://filing.example/qel/PutFile?Filerid=123-4567";
        QTest::newRow("two trailing slashes")
            << "http://filing.example/qel//" << false << "http://filing.example/qel/VerifyFilerid?Filerid=123-4567"
            << "http://filing.example/qel/PutFile?Filerid=123-4567";
        QTest::newRow("debug mode") << "https://filing.example/" << true
                                    << "https://filing.example/VerifyFilerid?Filerid=123-4567"
                                    << "https://filing.example/PutFile?Filerid=123-4567&DebugMode=T";
    }
    void urls()
    {
        QFETCH(QString, address);
        QFETCH(bool, debug);
        QFETCH(QString, verify);
        QFETCH(QString, upload);
        QCOMPARE(FilingClient::verifyUrl(address, QStringLiteral("123-4567")), verify);
        QCOMPARE(FilingClient::uploadUrl(address, QStringLiteral("123-4567"), debug), upload);
    }

    // FilingClient::proxy gets "def" as its fourth argument. An empty host or a host equal to
    // "def" means no proxy, and a user equal to "def" means no user. A port that is not a number
    // gives 80, as the last row shows.
    void proxySettings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expectedPort");
        QTest::addColumn<QString>("expectedUser");
        QTest::newRow("empty host") << ""
                                    << "8080"
                                    << "u" << int(QNetworkProxy::NoProxy) << 0 << "";
        QTest::newRow("def host") << "def"
                                  << "8080"
                                  << "u" << int(QNetworkProxy::NoProxy) << 0 << "";
        QTest::newRow("host and port") << "proxy.example"
                                       << "8080"
                                       << "u" << int(QNetworkProxy::HttpProxy) << 8080 << "u";
        QTest::newRow("non-numeric port") << "proxy.example"
                                          << "web"
                                          << "def" << int(QNetworkProxy::HttpProxy) << 80 << "";
    }
    void proxySettings()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, user);
        QFETCH(int, type);
        QFETCH(int, expectedPort);
        QFETCH(QString, expectedUser);
        const QNetworkProxy proxy = FilingClient::proxy(host, port, user, QStringLiteral("def"));
        QCOMPARE(int(proxy.type()), type);
        // The host, port and user are checked only for HTTP proxies, so the 0 expected in the
        // no-proxy rows is never compared.
        if (proxy.type() == QNetworkProxy::HttpProxy) {
            QCOMPARE(proxy.hostName(), host);
            QCOMPARE(int(proxy.port()), expectedPort);
            QCOMPARE(proxy.user(), expectedUser);
            QVERIFY(proxy.password().isEmpty());
        }
    }

    void archivePassword()
    {
        const QString password = FilingPackage::archivePassword(User, Password);
        // The derived password has 32 characters and is all upper case.
        QCOMPARE(password.size(), 32);
        QCOMPARE(password, password.toUpper());
        // Equal inputs give the same password, and changing either text changes it.
        QCOMPARE(FilingPackage::archivePassword(User, Password), password);
        QVERIFY(FilingPackage::archivePassword(User + QLatin1Char('x'), Password) != password);
        QVERIFY(FilingPackage::archivePassword(User, Password + QLatin1Char('x')) != password);
        // The two texts are joined directly, so only the joined text counts.
        QCOMPARE(FilingPackage::archivePassword(QStringLiteral("ab"), QStringLiteral("c")),
                 FilingPackage::archivePassword(QStringLiteral("a"), QStringLiteral("bc")));
    }

    // The reference server opens the archive with its own ZIP code and the password it derives itself.
    void acceptedFiling()
    {
        ReferenceServer server({account()});
        // The trailing "/" added to the address must not produce a doubled slash in the requests.
        FilingFixture f(server.url() + QStringLiteral("/"));
        std::unique_ptr<ElectronicFiling> filing;
        // The third argument hands back the ElectronicFiling object, so its receipt and paths can
        // be checked after the call.
        QCOMPARE(f.file(User, Password, &filing), ElectronicFiling::Outcome::Accepted);
        QCOMPARE(filing->receipt(), QStringLiteral("100000"));
        // The whole log is compared in order, so a step that is added, dropped or moved fails the
        // test.
        QCOMPARE(f.statusLines,
                 QStringList({QStringLiteral("Generating electronic filing."), QStringLiteral("Compressing filing."),
                              QStringLiteral("Validating Organization Filerid"), QStringLiteral("FilerID validated"),
                              QStringLiteral("Transmitting Filing"),
                              QStringLiteral("Your filing was accepted with receipt: 100000")}));
        // Acceptance clears the flag that keeps the reminder.
        QCOMPARE(f.genReportFlag(), QStringLiteral("N"));
        // The progress follows the bytes sent and ends with the whole archive.
        QVERIFY(!f.progress.isEmpty());
        // Progress never goes back and ends at 100 percent once the whole archive is sent.
        QVERIFY(std::is_sorted(f.progress.cbegin(), f.progress.cend()));
        QCOMPARE(f.progress.last(), 100);

        // The three files share this filer ID and time stamp and differ only by extension, which
        // is written in upper case.
        const QString stamp = QStringLiteral("123-4567_20180501090007.");
        QCOMPARE(QFileInfo(filing->reportPath()).fileName(), stamp + QStringLiteral("PDF"));
        QCOMPARE(QFileInfo(filing->manifestPath()).fileName(), stamp + QStringLiteral("INI"));
        QCOMPARE(QFileInfo(filing->archivePath()).fileName(), stamp + QStringLiteral("ZIP"));
        // absolutePath() has no trailing slash, while scratchPath() ends with one, so one is
        // appended before comparing.
        QCOMPARE(QFileInfo(filing->reportPath()).absolutePath() + QLatin1Char('/'), f.folder.scratchPath());
        // The filer ID must appear in the text of the filed PDF.
        QVERIFY(pdfPages(filing->reportPath()).join(QString()).contains(QStringLiteral("123-4567")));

        // The manifest's keys in order, with their values.
        IniFile manifest(filing->manifestPath());
        // Sections and keys are compared as lists, so their order in the manifest matters.
        QCOMPARE(manifest.sections(), QStringList({QStringLiteral("Committee"), QStringLiteral("Report")}));
        QCOMPARE(manifest.keys(QStringLiteral("Committee")),
                 QStringList({QStringLiteral("Name"), QStringLiteral("FilerID"), QStringLiteral("EmailAddress")}));
        QCOMPARE(manifest.keys(QStringLiteral("Report")),
                 QStringList({QStringLiteral("CustomReport"), QStringLiteral("Name"), QStringLiteral("Cycle"),
                              QStringLiteral("Period"), QStringLiteral("StartDate"), QStringLiteral("EndDate")}));
        const auto value = [&](const char *section, const char *key) {
            return manifest.readString(QLatin1String(section), QLatin1String(key));
        };
        QCOMPARE(value("Committee", "Name"), QStringLiteral("Friends of Test"));
        QCOMPARE(value("Committee", "FilerID"), QStringLiteral("123-4567"));
        QCOMPARE(value("Committee", "EmailAddress"), QStringLiteral("treasurer@example.org"));
        QCOMPARE(value("Report", "CustomReport"), QStringLiteral("0"));
        QCOMPARE(value("Report", "Name"), QStringLiteral("2018 1st Quarter Report"));
        QCOMPARE(value("Report", "Cycle"), QStringLiteral("2018"));
        QCOMPARE(value("Report", "Period"), QStringLiteral("2"));
        QCOMPARE(value("Report", "StartDate"), QStringLiteral("01/01/2018"));
        QCOMPARE(value("Report", "EndDate"), QStringLiteral("03/31/2018"));

        // The secret is in no log line and no file but (encrypted) the archive.
        const QByteArray plain = Password.toUtf8();
        const QByteArray derived = FilingPackage::archivePassword(User, Password).toUtf8();
        QStringList files =
            FilingFixture::filesUnder(f.folder.path()) + FilingFixture::filesUnder(f.folder.scratchPath());
        // The archive must be among the scanned files, so skipping it below leaves out exactly
        // that file.
        QVERIFY(files.contains(filing->archivePath()));
        for (const QString &path : files) {
            if (path == filing->archivePath())
                continue;
            QFile file(path);
            // Lock files of the engine may not open; every file the program writes does.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            // On failure the message names the file that holds a secret.
            QVERIFY2(!content.contains(plain) && !content.contains(derived), qPrintable(path));
        }
        // The status lines may not show either secret.
        for (const QString &line : f.statusLines)
            QVERIFY(!line.contains(Password) && !line.contains(QString::fromUtf8(derived)));
    }

    // Server refusals leave the committee unchanged; the procedure reports them as refusals.
    void refusedFiling_data()
    {
        // In the first row the server knows only filer ID "999-0000", so the fixture's "123-4567"
        // is unknown. In the second row the ID is right but the password is wrong. Each row
        // expects its own line in the log.
        QTest::addColumn<QString>("filerId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown filer ID")
            << "999-0000" << Password << "Error during account validation: unknown filer id";
        QTest::newRow("wrong credentials") << "123-4567"
                                           << "wrong"
                                           << "status=bad credentials";
    }
    void refusedFiling()
    {
        QFETCH(QString, filerId);
        QFETCH(QString, password);
        QFETCH(QString, line);
        // The account always has the right password; the password the row gives is the one
        // actually sent.
        ReferenceServer server({{filerId, User, Password}});
        FilingFixture f(server.url());
        // A refusal the server states in its answer gives Refused, not Failed.
        QCOMPARE(f.file(User, password), ElectronicFiling::Outcome::Refused);
        QVERIFY2(f.statusLines.contains(line), qPrintable(f.statusLines.join(QLatin1Char('\n'))));
        verifyNotFiled(f);
    }

    void basicAuthentication()
    {
        // With the second constructor argument set to true, the right credentials still lead to
        // acceptance and clear the flag.
        ReferenceServer server({account()}, true);
        FilingFixture f(server.url());
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Accepted);
        QCOMPARE(f.genReportFlag(), QStringLiteral("N"));
    }

    // Credentials the server's authentication refuses: an HTTP error status, reported as a failed request.
    void basicAuthenticationRefused()
    {
        ReferenceServer server({account()}, true);
        FilingFixture f(server.url());
        // Here the wrong password gives Failed, not Refused. The log names the verification URL
        // and adds Hint.
        QCOMPARE(f.file(User, QStringLiteral("wrong")), ElectronicFiling::Outcome::Failed);
        // verifyUrl builds the exact URL text the log is expected to show.
        const QString verify = FilingClient::verifyUrl(server.url(), QStringLiteral("123-4567"));
        QVERIFY(f.statusLines.contains(QStringLiteral("Error contacting filing web site: ") + verify));
        QVERIFY(f.statusLines.contains(Hint));
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }

    // A server whose certificate the client does not trust: the handshake error is reported, not ignored.
    void untrustedCertificateRefused()
    {
        // The temporary folder, with the certificate and key in it, is deleted when the test ends.
        QTemporaryDir dir;
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
        // waitForFinished returns false if openssl could not be started or took longer than 60
        // seconds.
        QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        // The extra arguments make the reference server answer over TLS with the new certificate.
        ReferenceServer server({account()}, false,
                               {QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), key});
        const QString url = server.url(QStringLiteral("https"));
        FilingFixture f(url);
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Failed);
        const QString verify = FilingClient::verifyUrl(url, QStringLiteral("123-4567"));
        // indexOf gives -1 when the line is missing. at > 0 also requires a line before it, which
        // must name the SSL or certificate problem.
        const int at = int(f.statusLines.indexOf(QStringLiteral("Error contacting filing web site: ") + verify));
        QVERIFY2(at > 0, qPrintable(f.statusLines.join(QLatin1Char('\n'))));
        QVERIFY2(f.statusLines.value(at - 1).contains(QStringLiteral("SSL"), Qt::CaseInsensitive) ||
                     f.statusLines.value(at - 1).contains(QStringLiteral("certificate"), Qt::CaseInsensitive),
                 qPrintable(f.statusLines.value(at - 1)));
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }

    void upperCaseStatusAccepted()
    {
        // The verification answer says "OK" and the upload answer says "STATUS=Ok" with a
        // lower-case receipt name. Acceptance shows that status and names are matched in any case
        // during a real filing too.
        ScriptedHttpServer server({"status=OK\r\n", "STATUS=Ok\r\nreceipt=77\r\n"});
        // The two trailing slashes are checked against the request lines the server recorded.
        FilingFixture f(server.url() + QStringLiteral("//"));
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Accepted);
        QVERIFY(f.statusLines.contains(QStringLiteral("Your filing was accepted with receipt: 77")));
        QCOMPARE(f.genReportFlag(), QStringLiteral("N"));
        // Two trailing slashes in the address: exactly one "/" before each request's name.
        QCOMPARE(server.requestLines(), QList<QByteArray>({"GET /VerifyFilerid?Filerid=123-4567 HTTP/1.1",
                                                           "POST /PutFile?Filerid=123-4567 HTTP/1.1"}));
    }

    void answerWithoutStatusRefused()
    {
        // Only one body is queued, because a verification answer without a status must stop the
        // filing before any upload.
        ScriptedHttpServer server({"hello=world\r\n"});
        FilingFixture f(server.url());
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Refused);
        // The missing status shows up as an empty value, both after the validation prefix and as
        // "status=".
        QCOMPARE(f.statusLines.mid(f.statusLines.size() - 2),
                 QStringList({QStringLiteral("Error during account validation: "),
                              NotFiled + QStringLiteral("the filing address did not accept the filer ID (status=).")}));
        // Only the verification request was received; nothing was uploaded.
        QCOMPARE(server.requestLines().size(), 1);
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }

    void uploadRefusedEchoesAnswer()
    {
        // The first answer passes verification and the second refuses the upload. The refusal's
        // lines are echoed before the final line.
        ScriptedHttpServer server({"status=ok\r\n", "status=archive rejected\r\ndetail=late\r\n"});
        FilingFixture f(server.url());
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Refused);
        QCOMPARE(f.statusLines.mid(f.statusLines.size() - 3),
                 QStringList({QStringLiteral("status=archive rejected"), QStringLiteral("detail=late"),
                              NotFiled + QStringLiteral("the filing address refused it (status=archive rejected).")}));
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }

    void debugMode()
    {
        // Both answers carry lines that debug mode must show.
        ScriptedHttpServer server({"status=ok\r\nnote=verify\r\n", "status=ok\r\nReceipt=5\r\n"});
        FilingFixture f(server.url());
        f.dm->setDebugMode(true);
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Accepted);
        // The second recorded request is the upload, and its URL carries the debug flag.
        QCOMPARE(server.requestLines().value(1), QByteArray("POST /PutFile?Filerid=123-4567&DebugMode=T HTTP/1.1"));
        for (const char *line : {"status=ok", "note=verify", "Receipt=5"})
            QVERIFY2(f.statusLines.contains(QLatin1String(line)), line);
        // A line starting with "Connection: " shows that the answer's headers are shown too, since
        // this server sends "Connection: close".
        QVERIFY(std::any_of(f.statusLines.cbegin(), f.statusLines.cend(),
                            [](const QString &line) { return line.startsWith(QLatin1String("Connection: ")); }));
    }

    void serverNotListening()
    {
        // The probe takes a free local port and closes it again, giving an address with no
        // listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        FilingFixture f(url);
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Failed);
        const QString verify = FilingClient::verifyUrl(url, QStringLiteral("123-4567"));
        const int at = int(f.statusLines.indexOf(QStringLiteral("Error contacting filing web site: ") + verify));
        QVERIFY2(at > 0, qPrintable(f.statusLines.join(QLatin1Char('\n'))));
        // Hint comes right after the error line.
        QCOMPARE(f.statusLines.value(at + 1), Hint);
        // The client's own message comes first.
        QVERIFY(!f.statusLines.value(at - 1).isEmpty());
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }

    void invalidEmailStopsBeforeAnyFile()
    {
        ScriptedHttpServer server({"status=ok\r\n", "status=ok\r\nReceipt=1\r\n"});
        FilingFixture f(server.url());
        // The e-mail address is made invalid before filing, so the check must stop the filing
        // before anything is generated.
        f.exec(QStringLiteral("UPDATE ORGS SET EMAIL='not an address'"));
        // The file lists before and after the filing are compared to prove that no file was
        // written.
        const QStringList before = FilingFixture::filesUnder(f.folder.scratchPath());
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Failed);
        // The exact log is checked: only the e-mail text and the final line appear, with no
        // generation or transmission steps.
        QCOMPARE(f.statusLines, QStringList({ElectronicFiling::InvalidEmailText,
                                             NotFiled + QStringLiteral("the committee has no valid e-mail address.")}));
        QCOMPARE(FilingFixture::filesUnder(f.folder.scratchPath()), before);
        // No request reached the server.
        QVERIFY(server.requestLines().isEmpty());
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }

    // A PDF is filed only whole: cut anywhere, moved or holding other pages than were drawn, it is refused.
    void pdfCheck_data()
    {
        // The damage keyword picks one edit in pdfCheck. The fault is a piece of text that
        // PdfCheck::fault must contain.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("fault"); // part of the fault; empty: whole
        QTest::newRow("whole") << "none"
                               << "";
        QTest::newRow("cut in the middle") << "half"
                                           << "end-of-file marker";
        QTest::newRow("cut before the end marker") << "no eof"
                                                   << "end-of-file marker";
        QTest::newRow("cut inside the cross-reference table") << "table"
                                                              << "end-of-file marker";
        QTest::newRow("end marker kept, table cut away") << "table, eof kept"
                                                         << "startxref";
        QTest::newRow("startxref off by one") << "startxref"
                                              << "cross-reference table is damaged";
        QTest::newRow("objects moved") << "shift"
                                       << "not where its cross-reference table says";
        QTest::newRow("one page fewer drawn") << "pages"
                                              << "pages where the report has";
        QTest::newRow("not a PDF") << "header"
                                   << "not a PDF";
        QTest::newRow("empty") << "empty"
                               << "not a PDF";
    }
    void pdfCheck()
    {
        QFETCH(QString, damage);
        QFETCH(QString, fault);
        // Each row works on copies of the shared bytes and page count, so one row's damage cannot
        // affect another row.
        const RenderedPdf &pdf = renderedPdf();
        QVERIFY(pdf.pages > 0);
        QByteArray bytes = pdf.bytes;
        int pages = pdf.pages;
        // The "\n" before "xref" is found, so adding 1 gives the offset of "xref". For example, a
        // match at 1000 gives 1001. A missing table gives -1 + 1 = 0, which the next check
        // rejects.
        const qsizetype table = bytes.lastIndexOf("\nxref\n") + 1;
        QVERIFY(table > 0);
        // A PDF cut in half loses its end marker.
        if (damage == QLatin1String("half"))
            bytes.truncate(bytes.size() / 2);
        else if (damage == QLatin1String("no eof"))
            bytes.truncate(bytes.lastIndexOf("%%EOF"));
        else if (damage == QLatin1String("table"))
            bytes.truncate(table + 40);
        else if (damage == QLatin1String("table, eof kept"))
            bytes = bytes.left(table + 40) + "\n%%EOF\n";
        else if (damage == QLatin1String("startxref"))
            bytes.replace("startxref\n" + QByteArray::number(table), "startxref\n" + QByteArray::number(table + 1));
        else if (damage == QLatin1String("shift"))
            bytes.insert(bytes.indexOf('\n') + 1, "\n")
                .replace("startxref\n" + QByteArray::number(table), "startxref\n" + QByteArray::number(table + 1));
        else if (damage == QLatin1String("pages"))
            pages -= 1;
        else if (damage == QLatin1String("header"))
            bytes.replace(0, 5, "%PDX-");
        else if (damage == QLatin1String("empty"))
            bytes.clear();
        // An empty result means the PDF passed the check. Any other result is the fault text.
        const QString found = PdfCheck::fault(bytes, pages);
        if (fault.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(fault), qPrintable(found));
    }

    // A local failure while the package is made (here the PDF's place is taken by a folder) sends nothing and says
    // so, not that the transmission failed.
    void packageFailureSendsNothing()
    {
        ScriptedHttpServer server({"status=ok\r\n", "status=ok\r\nReceipt=1\r\n"});
        FilingFixture f(server.url());
        // The folder created under the PDF's own file name is not empty, so the PDF cannot be
        // written at that path.
        QVERIFY(QDir().mkpath(f.folder.scratchPath() + QStringLiteral("123-4567_20180501090007.PDF/x")));
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Failed);
        // The failure happens before any request is made.
        QVERIFY(server.requestLines().isEmpty());
        const QString all = joined(f.statusLines);
        QVERIFY2(f.statusLines.contains(ElectronicFiling::PackageFailedText +
                                        QStringLiteral("the report PDF could not be written")),
                 qPrintable(all));
        // No line may speak of transmitting, not even by a word starting with "transmi".
        QVERIFY(!all.contains(ElectronicFiling::TransmitErrorText) && !all.contains(QStringLiteral("transmi")));
        QCOMPARE(f.statusLines.last(), NotFiled + QStringLiteral("nothing was sent."));
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
        // The renderer's own reason was shown too.
        QVERIFY(!f.prompts.messages().isEmpty());
    }

    // No redirect is followed: the filing goes to the filing address only, and a redirect is a failure naming its
    // target. The other address never hears of the filing or its credentials.
    void redirectIsNotFollowed_data()
    {
        // Each row picks the request that gets redirected and the status code used. It also picks
        // whether the other server would ask for credentials, which would expose them if the
        // redirect were followed.
        QTest::addColumn<bool>("onUpload");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("otherAsksForCredentials");
        QTest::newRow("302 from the upload to a page saying status=ok") << true << 302 << false;
        QTest::newRow("307 from the upload to a port asking for credentials") << true << 307 << true;
        QTest::newRow("307 from the verification to a port asking for credentials") << false << 307 << true;
        QTest::newRow("301 from the verification") << false << 301 << false;
    }
    void redirectIsNotFollowed()
    {
        QFETCH(bool, onUpload);
        QFETCH(int, status);
        QFETCH(bool, otherAsksForCredentials);
        const ScriptedHttpServer::Response accepts("status=ok\r\nReceipt=9\r\n");
        // The other server would accept the filing. In the credentials rows it first asks for
        // credentials, so following the redirect would send the password there.
        ScriptedHttpServer other(
            otherAsksForCredentials
                ? QList<ScriptedHttpServer::Response>{ScriptedHttpServer::Response::askForBasicCredentials(), accepts,
                                                      accepts}
                : QList<ScriptedHttpServer::Response>{accepts, accepts});
        // An upload is redirected to "/done". A verification is redirected to the same
        // verification path on the other server.
        const QString target = other.url() + (onUpload ? QStringLiteral("/done") : VerifyPath);
        QList<ScriptedHttpServer::Response> answers;
        // In the upload rows, the first answer passes verification so that the upload is sent.
        if (onUpload)
            answers << ScriptedHttpServer::Response("status=ok\r\n");
        answers << ScriptedHttpServer::Response::redirect(status, target);
        ScriptedHttpServer server(answers);
        FilingFixture f(server.url());
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Failed);
        // The filing server receives only the requests up to and including the redirected one.
        QCOMPARE(server.requestLines().size(), onUpload ? 2 : 1);
        // The other server received nothing. If it did, its first request head is printed.
        QVERIFY2(other.requestHeads().isEmpty(), other.requestHeads().value(0).constData());
        const QString all = joined(f.statusLines);
        // The log names the redirect target, and so does the final line.
        QVERIFY2(all.contains(QStringLiteral("redirected to ") + target), qPrintable(all));
        QVERIFY(f.statusLines.last().contains(target));
        verifyNotFiled(f);
    }

    // The filing credentials answer only the filing address's own scheme, host and port.
    void sameOrigin_data()
    {
        // The rows show what counts as the same origin. Scheme and host are matched in any case,
        // and a written-out default port equals an omitted one. Port 80 on https is not the
        // default, so it differs from plain http.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << "http://filing.example:8080/x"
                              << "http://filing.example:8080/qel/" << true;
        QTest::newRow("case of scheme and host") << "HTTPS://Filing.Example/x"
                                                 << "https://filing.example" << true;
        QTest::newRow("default port written out") << "https://filing.example:443/a"
                                                  << "https://filing.example" << true;
        QTest::newRow("other port") << "http://127.0.0.1:8081/x"
                                    << "http://127.0.0.1:8080/x" << false;
        QTest::newRow("other host") << "http://evil.example/x"
                                    << "http://filing.example/x" << false;
        QTest::newRow("other scheme") << "http://filing.example/x"
                                      << "https://filing.example/x" << false;
        QTest::newRow("http port on https") << "https://filing.example:80/"
                                            << "http://filing.example/" << false;
    }
    void sameOrigin()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(FilingClient::sameOrigin(QUrl(a), QUrl(b)), same);
        // The check must give the same result both ways round.
        QCOMPARE(FilingClient::sameOrigin(QUrl(b), QUrl(a)), same);
    }

    // "status=ok" alone proves nothing: without a receipt the filing is not taken as accepted.
    void answerWithoutReceiptIsNotAccepted_data()
    {
        // Each row's upload answer says status=ok but has no usable receipt. A receipt made only
        // of blanks counts as none.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no receipt line") << QByteArray("status=ok\r\n");
        QTest::newRow("empty receipt") << QByteArray("status=ok\r\nReceipt=\r\n");
        QTest::newRow("blank receipt") << QByteArray("status=ok\r\nReceipt=   \r\n");
    }
    void answerWithoutReceiptIsNotAccepted()
    {
        QFETCH(QByteArray, answer);
        ScriptedHttpServer server({"status=ok\r\n", answer});
        FilingFixture f(server.url());
        std::unique_ptr<ElectronicFiling> filing;
        // A missing receipt gives Failed, not Accepted, and the filing keeps an empty receipt.
        QCOMPARE(f.file(User, Password, &filing), ElectronicFiling::Outcome::Failed);
        QVERIFY(filing->receipt().isEmpty());
        QCOMPARE(f.statusLines.last(), NotFiled + QStringLiteral("the filing address gave no receipt."));
        verifyNotFiled(f);
    }

    // An answer larger than the cap is dropped once the cap is passed, whether its length was announced or not, and
    // nothing of it is shown.
    void answerLargerThanTheCap_data()
    {
        QTest::addColumn<bool>("onUpload");
        QTest::addColumn<bool>("withLength");
        QTest::newRow("verification, length announced") << false << true;
        QTest::newRow("verification, no length") << false << false;
        QTest::newRow("upload, length announced") << true << true;
        QTest::newRow("upload, no length") << true << false;
    }
    void answerLargerThanTheCap()
    {
        QFETCH(bool, onUpload);
        QFETCH(bool, withLength);
        // The status and receipt lines put the body over FilingClient::MaxAnswerBytes, so the cap
        // is passed even though the start of the answer looks like an acceptance.
        ScriptedHttpServer::Response huge("status=ok\r\nReceipt=1\r\n" + QByteArray(FilingClient::MaxAnswerBytes, 'x') +
                                          "\r\n");
        // When the length is not announced, the cap must still be noticed while the bytes arrive.
        huge.withLength = withLength;
        QList<ScriptedHttpServer::Response> answers;
        if (onUpload)
            answers << ScriptedHttpServer::Response("status=ok\r\n");
        answers << huge;
        ScriptedHttpServer server(answers);
        FilingFixture f(server.url());
        f.dm->setDebugMode(true); // would echo every line of an answer
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Failed);
        // "1 MB" in the expected text is the cap as the log names it.
        QVERIFY2(f.statusLines.contains(QStringLiteral("Stopped waiting for the filing address: the answer is larger "
                                                       "than 1 MB")),
                 qPrintable(joined(f.statusLines)));
        // The 400-character bound on every line proves that no part of the oversized body was
        // echoed.
        for (const QString &line : f.statusLines)
            QVERIFY2(line.size() < 400, qPrintable(line.left(100)));
        verifyNotFiled(f);
    }

    // A server that sends one byte at a time never resets the pause limit; the whole answer's time limit ends the
    // wait.
    void drippingAnswerGivesUp()
    {
        ScriptedHttpServer::Response drip("status=ok\r\nReceipt=1\r\n");
        // The body is 22 bytes, so at one byte every 200 ms it alone would take 22 × 200 = 4400
        // ms, well past the 1500 ms limit.
        drip.dripMs = 200;
        ScriptedHttpServer server({ScriptedHttpServer::Response("status=ok\r\n"), drip});
        FilingFixture f(server.url());
        // A 1500 ms limit keeps the test short. The expected message quotes this same number.
        f.timeLimitMs = 1500;
        QCOMPARE(f.file(User, Password), ElectronicFiling::Outcome::Failed);
        QVERIFY2(f.statusLines.contains(QStringLiteral("Stopped waiting for the filing address: no complete answer "
                                                       "came within 1500 ms")),
                 qPrintable(joined(f.statusLines)));
        verifyNotFiled(f);
    }

    // What is shown of an answer: a few lines, control characters escaped, long lines cut.
    void answerShownLines_data()
    {
        // The rows pin down shownLines(). Line ends are dropped, ESC and BEL become \x escapes,
        // and a tab becomes \t.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("plain") << QByteArray("status=no\r\ndetail=late\r\n") << QStringList{"status=no", "detail=late"};
        QTest::newRow("control characters")
            << QByteArray("status=\x1b[2Jgone\x07\tx\r\n") << QStringList{"status=\\x1b[2Jgone\\x07\\tx"};
        // The line has 307 characters. The expected text keeps ShownChars of them and reports "107
        // more", so this row holds only when ShownChars is 200.
        QTest::newRow("long line") << QByteArray("status=" + QByteArray(300, 'y'))
                                   << QStringList{"status=" + QString(FilingAnswer::ShownChars - 7, QLatin1Char('y')) +
                                                  " ... (107 more characters)"};
        QByteArray many;
        QStringList firstLines;
        // The body has 25 lines and the first ShownLines of them are kept. "15 more lines" holds
        // only when ShownLines is 10.
        for (int i = 1; i <= 25; ++i) {
            many += "line=" + QByteArray::number(i) + "\n";
            if (i <= FilingAnswer::ShownLines)
                firstLines << QStringLiteral("line=%1").arg(i);
        }
        QTest::newRow("many lines") << many << firstLines + QStringList{"... (15 more lines)"};
    }
    void answerShownLines()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        QCOMPARE(FilingAnswer(body).shownLines(), shown);
    }
};

QEL_TEST(TestFiling)
#include "tst_filing.moc"
