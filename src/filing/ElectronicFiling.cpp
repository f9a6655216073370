/*
 * Files a report electronically. attempt checks the committee e-mail, then package prints the
 * report to PDF, checks it and zips it with a manifest in the scratch folder, then exchange sends
 * the archive through FilingClient. Only an accepted exchange marks the committee's report as
 * filed and records the filing in the history. A failure to record is logged and shown but leaves
 * the outcome Accepted. run clears the receipt, failure and record from any earlier call and adds
 * a "NOT filed" status line for every other outcome.
 */
#include "ElectronicFiling.h"

#include "FilingClient.h"
#include "FilingPackage.h"
#include "PdfCheck.h"

#include "core/DataModule.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

#include <QDir>
#include <QFile>

const QString ElectronicFiling::InvalidEmailText = QStringLiteral(
    "You must specify a valid email address in the Committee Properties before proceeding with electronic filing.");
const QString ElectronicFiling::TransmitErrorText =
    QStringLiteral("There was an error during the process of transmitting your filing.");
const QString ElectronicFiling::NotFiledText = QStringLiteral("The report was NOT filed: ");
const QString ElectronicFiling::RecordFailedText =
    QStringLiteral("The filing was accepted, but the filing history could not record it: ");
const QString ElectronicFiling::PackageFailedText = QStringLiteral("The filing package could not be made: ");

ElectronicFiling::Request ElectronicFiling::Request::forReport(const TQelReport &report, bool custom,
                                                               const QString &userName, const QString &password)
{
    Request request;
    request.custom = custom;
    request.reportName = report.reportName();
    request.userName = userName;
    request.password = password;
    request.periodBegin = report.periodBeginDate();
    request.periodEnd = report.periodEndDate();
    request.periodNumber = report.periodNumber();
    request.cycle = report.cycle();
    return request;
}

// The filer id is read once here, and every file name, the ORGS update and the history record use
// that value.
ElectronicFiling::ElectronicFiling(DataModule &dm, TQelReport &report, Request request)
    : m_dm(dm), m_report(report), m_request(std::move(request)), m_filerId(dm.options().currentFilerId())
{
}

void ElectronicFiling::status(const QString &line)
{
    if (m_status)
        m_status(line);
}

ElectronicFiling::Outcome ElectronicFiling::run()
{
    m_receipt.clear();
    m_failure.clear();
    m_recorded.reset();
    const Outcome outcome = attempt();
    // For example, a refusal whose failure is "bad password" ends with the status "The report was
    // NOT filed: bad password."
    if (outcome != Outcome::Accepted)
        status(NotFiledText + m_failure + QLatin1Char('.'));
    return outcome;
}

ElectronicFiling::Outcome ElectronicFiling::attempt()
{
    // The address is checked before any file is written, so a bad address leaves nothing in the
    // scratch folder.
    if (!TextUtils::isValidEmail(m_report.committee().text(QStringLiteral("EMAIL")))) {
        status(InvalidEmailText);
        m_failure = QStringLiteral("the committee has no valid e-mail address");
        return Outcome::Failed;
    }
    status(QStringLiteral("Generating electronic filing."));
    QString why;
    try {
        // package reports problems either as a returned reason or as a thrown QelError, and both
        // end up in why.
        why = package();
    } catch (const QelError &e) {
        why = e.text();
    }
    if (!why.isEmpty()) {
        // Nothing reached the filing address: this is no transmission error.
        m_dm.writeLog(PackageFailedText + why);
        status(PackageFailedText + why);
        m_failure = QStringLiteral("nothing was sent");
        return Outcome::Failed;
    }
    return exchange();
}

QString ElectronicFiling::package()
{
    const QString scratch = m_dm.scratchFolderPath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(scratch))
        return QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(scratch));
    m_reportPath = FilingPackage::fileName(scratch, m_filerId, m_dm.clock().now(), QStringLiteral("PDF"));
    ReportPrinter printer(m_report);
    int pages = 0;
    if (!printer.saveAsPdf(m_reportPath, &pages))
        return QStringLiteral("the report PDF could not be written");
    QFile pdf(m_reportPath);
    if (!pdf.open(QIODevice::ReadOnly))
        return QStringLiteral("the report PDF cannot be read: %1").arg(pdf.errorString());
    // The PDF's bytes are checked together with the page count the printer reported; any fault
    // stops the filing before anything is compressed.
    const QString fault = PdfCheck::fault(pdf.readAll(), pages);
    if (!fault.isEmpty())
        return QStringLiteral("the report PDF %1 is damaged: %2").arg(QDir::toNativeSeparators(m_reportPath), fault);
    // What the filing history keeps of this filing, read from the run that drew the PDF.
    m_filedValues = FiledValues::of(m_report);

    m_archivePath = FilingPackage::fileName(scratch, m_filerId, m_dm.clock().now(), QStringLiteral("ZIP"));
    status(QStringLiteral("Compressing filing."));
    m_manifestPath = FilingPackage::fileName(scratch, m_filerId, m_dm.clock().now(), QStringLiteral("INI"));
    const ReportRecord &committee = m_report.committee();
    FilingPackage::Manifest manifest;
    manifest.committeeName = committee.text(QStringLiteral("NAME"));
    // Only the filer id is trimmed; name and e-mail go into the manifest as stored.
    manifest.filerId = committee.text(QStringLiteral("FILERID")).trimmed();
    manifest.email = committee.text(QStringLiteral("EMAIL"));
    manifest.customReport = m_request.custom;
    manifest.reportName = m_request.reportName;
    manifest.cycle = m_request.cycle;
    manifest.period = m_request.periodNumber;
    manifest.startDate = m_request.periodBegin;
    manifest.endDate = m_request.periodEnd;
    // Both say why they failed (a full disk names the file that was not written).
    try {
        FilingPackage::writeManifest(m_manifestPath, manifest);
        // The archive holds the PDF and the manifest, protected by a password built from the
        // filing user name and password.
        FilingPackage::compress(m_archivePath, {m_reportPath, m_manifestPath},
                                FilingPackage::archivePassword(m_request.userName, m_request.password));
    } catch (const QelError &e) {
        return e.text();
    }
    return QString();
}

ElectronicFiling::Outcome ElectronicFiling::exchange()
{
    const TOptData &options = m_dm.options();
    FilingClient::Settings settings;
    settings.filingUrl = options.filingUrl();
    settings.filerId = m_filerId;
    settings.debugMode = m_dm.debugMode();
    settings.userName = m_request.userName;
    settings.password = m_request.password;
    settings.proxyHost = options.proxyServer();
    settings.proxyPort = options.proxyPort();
    settings.proxyUserName = options.proxyUserName();
    settings.proxyPassword = options.proxyPassword();
    // A limit of zero or less keeps whatever Settings starts with.
    if (m_timeLimitMs > 0)
        settings.timeLimitMs = m_timeLimitMs;
    FilingClient client(settings);
    // The caller's status and progress handlers go straight to the client, and its log lines go to
    // the data module's log.
    client.setStatusHandler(m_status);
    client.setProgressHandler(m_progress);
    client.setLogHandler([this](const QString &line) { m_dm.writeLog(line); });
    FilingClient::Result result = FilingClient::Result::Failed;
    // Only a thrown error shows TransmitErrorText; a Failed result just carries the client's
    // failure text back to run.
    try {
        result = client.exchange(m_archivePath);
    } catch (const QelError &e) {
        m_dm.writeLog(e.text());
        status(TransmitErrorText);
        m_failure = e.text();
        return Outcome::Failed;
    }
    switch (result) {
    case FilingClient::Result::Accepted:
        // The receipt is stored first because recordFiling writes it. markFiled runs before
        // recordFiling, so the flag is cleared even if recording fails.
        m_receipt = client.receipt();
        markFiled();
        recordFiling();
        return Outcome::Accepted;
    case FilingClient::Result::Refused:
        // A refusal keeps its own outcome, so the caller can tell it apart from a failure; run
        // still reports it as not filed.
        m_failure = client.failure();
        return Outcome::Refused;
    case FilingClient::Result::Failed:
        break;
    }
    m_failure = client.failure();
    return Outcome::Failed;
}

void ElectronicFiling::markFiled()
{
    // Clears GENREPORTFLAG for this filer only and stamps the modification date and user. The text
    // values go through TextUtils::quote before joining the statement.
    m_dm.execute(QStringLiteral("UPDATE ORGS SET GENREPORTFLAG='N', MODIFIED_DATE=") +
                 TextUtils::dateTimeLiteral(m_dm.clock().now()) + QStringLiteral(", MODIFIED_USER=") +
                 TextUtils::quote(m_dm.rowUser()) + QStringLiteral(" WHERE FILERID=") + TextUtils::quote(m_filerId));
}

void ElectronicFiling::recordFiling()
{
    FilingHistory::Filing filing;
    filing.filerId = m_filerId;
    // Custom reports are recorded with cycle and period 0, whatever the request held.
    filing.cycle = m_request.custom ? 0 : m_request.cycle;
    filing.periodId = m_request.custom ? 0 : m_request.periodNumber;
    filing.custom = m_request.custom;
    filing.reportName = m_request.reportName;
    filing.cycleStart = m_report.cycleStartDate();
    filing.begin = m_request.periodBegin;
    filing.end = m_request.periodEnd;
    filing.receipt = m_receipt;
    filing.filedAt = m_dm.clock().now();
    filing.filedBy = m_dm.rowUser();
    try {
        QFile pdf(m_reportPath);
        // The PDF is read again from disk; if it cannot be read, the error takes the same path as
        // a failed history write.
        if (!pdf.open(QIODevice::ReadOnly))
            throw QelError(QStringLiteral("the report PDF cannot be read: %1").arg(pdf.errorString()));
        m_recorded = FilingHistory(m_dm).record(filing, m_filedValues, pdf.readAll());
    } catch (const QelError &e) {
        // The server has the filing; only the program's own record of it is missing.
        m_dm.writeLog(RecordFailedText + e.text());
        status(RecordFailedText + e.text());
        return;
    }
    // m_recorded is set only when recording succeeded. When it amends an earlier filing that can
    // still be found, that filing's receipt is shown.
    if (const std::optional<FilingHistory::Filing> earlier =
            m_recorded->amends ? FilingHistory(m_dm).filing(*m_recorded->amends) : std::nullopt)
        status(QStringLiteral("Recorded as an amendment of the filing with receipt %1.").arg(earlier->receipt));
}
