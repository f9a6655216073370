#pragma once

#include "FiledValues.h"
#include "FilingHistory.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class TQelReport;
class DataModule;

// The filing procedure for a prepared report run: the e-mail check, the PDF (checked whole), the manifest and the
// archive in the scratch folder, the exchange with the filing server and, once the server accepted, the committee's
// filing reminder cleared and the filing recorded in the filing history (an amendment when its period was filed
// before). A filing that is not accepted ends its status lines with NotFiledText and the reason.
class ElectronicFiling {
public:
    // What the report flow hands over.
    struct Request {
        bool custom = false;
        QString reportName;
        QString userName;
        QString password;
        QDate periodBegin;
        QDate periodEnd;
        int periodNumber = 0;
        int cycle = 0;

        // The request for a prepared report run: its name, dates, cycle and period number.
        static Request forReport(const TQelReport &report, bool custom, const QString &userName,
                                 const QString &password);
    };
    enum class Outcome { Accepted, Refused, Failed };

    static const QString InvalidEmailText;
    static const QString TransmitErrorText;
    // The start of the last status line of a refused or failed filing.
    static const QString NotFiledText;
    static const QString PackageFailedText;
    static const QString RecordFailedText;

    ElectronicFiling(DataModule &dm, TQelReport &report, Request request);

    void setStatusHandler(std::function<void(const QString &)> handler) { m_status = std::move(handler); }
    void setProgressHandler(std::function<void(int)> handler) { m_progress = std::move(handler); }
    // How long each request to the filing address may take (FilingClient::Settings::timeLimitMs).
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

    Outcome run();
    QString receipt() const { return m_receipt; }
    // Why the filing was not accepted; empty after an acceptance.
    QString failure() const { return m_failure; }
    QString reportPath() const { return m_reportPath; }
    QString manifestPath() const { return m_manifestPath; }
    QString archivePath() const { return m_archivePath; }
    // The filing history's record of an accepted filing; nothing when it was not accepted or not recorded.
    const std::optional<FilingHistory::Filing> &recorded() const { return m_recorded; }

private:
    void status(const QString &line);
    Outcome attempt();
    // Writes the PDF, the manifest and the archive; why the package could not be made, empty when it was.
    QString package();
    Outcome exchange();
    void markFiled();
    void recordFiling();

    DataModule &m_dm;
    TQelReport &m_report;
    Request m_request;
    QString m_filerId;
    QString m_receipt;
    QString m_failure;
    int m_timeLimitMs = 0;
    QString m_reportPath;
    QString m_manifestPath;
    QString m_archivePath;
    FiledValues m_filedValues;
    std::optional<FilingHistory::Filing> m_recorded;
    std::function<void(const QString &)> m_status;
    std::function<void(int)> m_progress;
};
