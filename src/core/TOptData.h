#pragma once

#include <QDateTime>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The settings object: preferences and remembered state, created with built-in defaults, loaded once at
// start-up and saved once at exit. Window placements are read and written at once through the helpers.
class TOptData : public QObject {
    Q_OBJECT
public:
    // Deployment values: built-in defaults, each changeable in section [Deployment] of the settings file.
    static const QString DefaultJurisdictionName;
    static const QString DefaultFilingUrl;
    static const QString DefaultUpdateUrl;
    static const QString DefaultHandbookUrl;
    static const QString DefaultMakerSiteUrl;

    // What Load needs from the rest of the program.
    struct LoadContext {
        int todaysCycle = 0;                      // cycle of the period that holds today's date, 0 when none does
        int todaysPeriod = 0;                     // that period, 0 when none
        std::function<bool(int)> cycleHasPeriods; // whether PERIODS has rows for a cycle
        int newestCycle = 0;                      // the newest cycle with periods, 0 when there is none
        std::function<int(int)> newestPeriodOf;   // the period of a cycle that ends last, 0 when none
        QStringList installedPrinters;
    };

    TOptData();

    void load(const QString &settingsPath, const LoadContext &context);
    // Returns the reason the file could not be written (the old one is then kept), else empty.
    QString save(const QString &settingsPath, const QStringList &installedPrinters) const;

    // Values loaded from keys that are not preferences.
    bool debugMode() const { return m_debugMode; }
    QString jurisdictionName() const { return m_jurisdictionName; }
    QString updateUrl() const { return m_updateUrl; }
    QString handbookUrl() const { return m_handbookUrl; }
    QString makerSiteUrl() const { return m_makerSiteUrl; }

    QString currentFilerId() const { return m_currentFilerId.trimmed(); }
    void setCurrentFilerId(const QString &id) { m_currentFilerId = id.trimmed(); }
    bool showSplash() const { return m_showSplash; }
    void setShowSplash(bool on) { m_showSplash = on; }
    bool showNotice() const { return m_showNotice; }
    void setShowNotice(bool on) { m_showNotice = on; }
    // The start-up notice that no reporting period holds today; key ShowCalendarNotice, written at once by
    // writeShowCalendarNotice() when the user turns it off.
    bool showCalendarNotice() const { return m_showCalendarNotice; }
    void setShowCalendarNotice(bool on) { m_showCalendarNotice = on; }
    void writeShowCalendarNotice(const QString &settingsPath) const;
    bool restoreWindows() const { return m_restoreWindows; }
    void setRestoreWindows(bool on) { m_restoreWindows = on; }
    bool disableOverlimitWarning() const { return m_disableOverlimitWarning; }
    void setDisableOverlimitWarning(bool on) { m_disableOverlimitWarning = on; }
    bool disableLimitViolationsCheck() const { return m_disableLimitViolationsCheck; }
    void setDisableLimitViolationsCheck(bool on) { m_disableLimitViolationsCheck = on; }
    bool showBalancesInAccounts() const { return m_showBalancesInAccounts; }
    void setShowBalancesInAccounts(bool on);
    bool showBalancesInLedger() const { return m_showBalancesInLedger; }
    void setShowBalancesInLedger(bool on);
    bool showStatusBar() const { return m_showStatusBar; }
    void setShowStatusBar(bool on);
    int currentPeriod() const { return m_currentPeriod; }
    void setCurrentPeriod(int period) { m_currentPeriod = period; }
    int currentCycle() const { return m_currentCycle; }
    void setCurrentCycle(int cycle) { m_currentCycle = cycle; }
    bool disablePeriodCheck() const { return m_disablePeriodCheck; }
    void setDisablePeriodCheck(bool on) { m_disablePeriodCheck = on; }
    int backupCount() const { return m_backupCount; }
    void setBackupCount(int count) { m_backupCount = count; }
    QString exportFile() const { return m_exportFile; }
    void setExportFile(const QString &file) { m_exportFile = file; }
    QString backupFile() const { return m_backupFile; }
    void setBackupFile(const QString &file) { m_backupFile = file; }
    QDateTime lastUpdateCheckDate() const { return m_lastUpdateCheckDate; }
    void setLastUpdateCheckDate(const QDateTime &when) { m_lastUpdateCheckDate = when; }
    QString filingUrl() const { return m_filingUrl; }
    void setFilingUrl(const QString &url) { m_filingUrl = url; }
    bool sounds() const { return m_sounds; }
    void setSounds(bool on) { m_sounds = on; }
    // The selected printer; empty means the desktop's default printer.
    QString printer() const { return m_printer; }
    void setPrinter(const QString &name) { m_printer = name; }

    QString proxyServer() const { return m_proxyServer; }
    void setProxyServer(const QString &v) { m_proxyServer = v; }
    QString proxyPort() const { return m_proxyPort; }
    void setProxyPort(const QString &v) { m_proxyPort = v; }
    QString proxyUserName() const { return m_proxyUserName; }
    void setProxyUserName(const QString &v) { m_proxyUserName = v; }
    QString proxyPassword() const { return m_proxyPassword; }
    void setProxyPassword(const QString &v) { m_proxyPassword = v; }
    bool proxyInUse() const { return m_proxyInUse; }
    void setProxyInUse(bool on) { m_proxyInUse = on; }

    // Normalises a filing address as Load does: built-in default when empty or pointing at the maker's
    // site, trailing "/" removed, "http://" put in front when there is no scheme.
    static QString normalizedFilingUrl(const QString &stored, const QString &builtIn, const QString &makerSite);

    // Window placements. A field is absent when its key is missing.
    struct Placement {
        std::optional<int> left, top, width, height;
    };
    enum class WindowState { Normal, Maximized, Minimized };
    struct MainPlacement {
        bool maximized = false;
        Placement placement;
    };
    // "Window_" + class name, or "Window_" + class name + "_" + number when number >= 0.
    static QString childSectionName(const QString &className, int number);
    // The writers return the reason the file could not be written (the old one is then kept), else empty.
    static QString saveChildPlacement(const QString &settingsPath, const QString &className, int number,
                                      const QRect &geometry);
    static Placement childPlacement(const QString &settingsPath, const QString &className, int number);
    static QString saveMainPlacement(const QString &settingsPath, WindowState state, const QRect &geometry);
    static MainPlacement mainPlacement(const QString &settingsPath);

signals:
    void showStatusBarChanged(bool on);
    void showBalancesInLedgerChanged(bool on);
    void showBalancesInAccountsChanged(bool on);

private:
    bool m_debugMode = false;
    QString m_jurisdictionName;
    QString m_updateUrl;
    QString m_handbookUrl;
    QString m_makerSiteUrl;
    QString m_currentFilerId;
    bool m_showSplash = true;
    bool m_showNotice = true;
    bool m_showCalendarNotice = true;
    bool m_restoreWindows = true;
    bool m_disableOverlimitWarning = false;
    bool m_disableLimitViolationsCheck = false;
    bool m_showBalancesInAccounts = true;
    bool m_showBalancesInLedger = true;
    bool m_showStatusBar = true;
    int m_currentPeriod = 0;
    int m_currentCycle = 0;
    bool m_disablePeriodCheck = false;
    int m_backupCount = 0;
    QString m_exportFile;
    QString m_backupFile;
    QDateTime m_lastUpdateCheckDate;
    QString m_filingUrl;
    bool m_sounds = true;
    QString m_printer;
    QString m_proxyServer;
    QString m_proxyPort;
    QString m_proxyUserName;
    QString m_proxyPassword;
    bool m_proxyInUse = false;
};
