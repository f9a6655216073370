#include "ElectronicFiling.h"

#include "FilingClient.h"
#include "FilingPackage.h"

#include "core/QelError.h"
#include "core/TextUtils.h"
#include "program/Tdm.h"
#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

#include <QDir>

const QString ElectronicFiling::InvalidEmailText = QStringLiteral(
    "You must specify a valid email address in the Committee Properties before proceeding with electronic filing.");
const QString ElectronicFiling::TransmitErrorText =
    QStringLiteral("There was an error during the process of transmitting your filing.");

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

ElectronicFiling::ElectronicFiling(Tdm &dm, TQelReport &report, Request request)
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
    if (!TextUtils::isValidEmail(m_report.committee().text(QStringLiteral("EMAIL")))) {
        status(InvalidEmailText);
        return Outcome::Failed;
    }
    QDir().mkpath(m_dm.scratchFolderPath());
    m_reportPath =
        FilingPackage::fileName(m_dm.scratchFolderPath(), m_filerId, m_dm.clock().now(), QStringLiteral("PDF"));
    ReportPrinter printer(m_report);
    if (!printer.saveAsPdf(m_reportPath))
        return Outcome::Failed;
    try {
        return package();
    } catch (const QelError &e) {
        m_dm.writeLog(e.text());
        status(TransmitErrorText);
        return Outcome::Failed;
    }
}

ElectronicFiling::Outcome ElectronicFiling::package()
{
    status(QStringLiteral("Generating electronic filing."));
    m_archivePath =
        FilingPackage::fileName(m_dm.scratchFolderPath(), m_filerId, m_dm.clock().now(), QStringLiteral("ZIP"));
    status(QStringLiteral("Compressing filing."));
    m_manifestPath =
        FilingPackage::fileName(m_dm.scratchFolderPath(), m_filerId, m_dm.clock().now(), QStringLiteral("INI"));
    const ReportRecord &committee = m_report.committee();
    FilingPackage::Manifest manifest;
    manifest.committeeName = committee.text(QStringLiteral("NAME"));
    manifest.filerId = committee.text(QStringLiteral("FILERID")).trimmed();
    manifest.email = committee.text(QStringLiteral("EMAIL"));
    manifest.customReport = m_request.custom;
    manifest.reportName = m_request.reportName;
    manifest.cycle = m_request.cycle;
    manifest.period = m_request.periodNumber;
    manifest.startDate = m_request.periodBegin;
    manifest.endDate = m_request.periodEnd;
    if (!FilingPackage::writeManifest(m_manifestPath, manifest) ||
        FilingPackage::compress(m_archivePath, {m_reportPath, m_manifestPath},
                                FilingPackage::archivePassword(m_request.userName, m_request.password)) == 0) {
        status(TransmitErrorText);
        return Outcome::Failed;
    }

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
    FilingClient client(settings);
    client.setStatusHandler(m_status);
    client.setProgressHandler(m_progress);
    client.setLogHandler([this](const QString &line) { m_dm.writeLog(line); });
    switch (client.exchange(m_archivePath)) {
    case FilingClient::Result::Accepted:
        m_receipt = client.receipt();
        markFiled();
        return Outcome::Accepted;
    case FilingClient::Result::Refused:
        return Outcome::Refused;
    case FilingClient::Result::Failed:
        break;
    }
    return Outcome::Failed;
}

void ElectronicFiling::markFiled()
{
    m_dm.execute(QStringLiteral("UPDATE ORGS SET GENREPORTFLAG='N', MODIFIED_DATE=") +
                 TextUtils::dateTimeLiteral(m_dm.clock().now()) +
                 QStringLiteral(", MODIFIED_USER='USER' WHERE FILERID=") + TextUtils::quote(m_filerId));
}
