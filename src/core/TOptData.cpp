/*
 * Holds the program's options and reads and writes them in an INI settings file through IniFile.
 * Deployment values come from the Deployment and UPDATER sections and fall back to built-in
 * constants. User options live in General, and window geometry lives in Window and in one section
 * per child window. load checks the remembered cycle, period and printer against a LoadContext the
 * caller fills in. Each save method writes its keys and returns the error text from updateFile,
 * empty on success.
 */
#include "TOptData.h"

#include "IniFile.h"

#include <QRegularExpression>

// Built-in deployment values. The constructor uses them before any load, and load falls back to
// them when the file gives nothing.
const QString TOptData::DefaultJurisdictionName = QStringLiteral("Marisol County, Vandoria");
const QString TOptData::DefaultFilingUrl = QStringLiteral("http://efile.marisol-county.example:8887/qel");
const QString TOptData::DefaultUpdateUrl = QStringLiteral("http://updates.brenmoor.example/qel2017/QelUpdates.ini");
const QString TOptData::DefaultHandbookUrl = QStringLiteral("http://www.brenmoor.example/qel2017/QelHandbook.pdf");
const QString TOptData::DefaultMakerSiteUrl = QStringLiteral("www.brenmoor.example");

namespace {

const QString General = QStringLiteral("General");
const QString Deployment = QStringLiteral("Deployment");
const QString Updater = QStringLiteral("UPDATER");
const QString Window = QStringLiteral("Window");

// A deployment value: the built-in one unless the settings file gives a non-empty one.
QString deploymentValue(const IniFile &ini, const QString &section, const QString &key, const QString &builtIn)
{
    const QString value = ini.readString(section, key).trimmed();
    return value.isEmpty() ? builtIn : value;
}

std::optional<int> optionalInteger(const IniFile &ini, const QString &section, const QString &key)
{
    // An absent key gives no value. A present key that is not a base-10 integer, for example empty
    // or "12px", gives no value either, so a caller can tell "not set" from 0.
    if (!ini.valueExists(section, key))
        return std::nullopt;
    bool ok = false;
    const int value = ini.readString(section, key).trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void writePlacement(IniFile &ini, const QString &section, const QRect &geometry)
{
    // Writes the same four key names that readPlacement reads back.
    ini.writeInteger(section, QStringLiteral("Left"), geometry.x());
    ini.writeInteger(section, QStringLiteral("Top"), geometry.y());
    ini.writeInteger(section, QStringLiteral("Width"), geometry.width());
    ini.writeInteger(section, QStringLiteral("Height"), geometry.height());
}

TOptData::Placement readPlacement(const IniFile &ini, const QString &section)
{
    TOptData::Placement placement;
    placement.left = optionalInteger(ini, section, QStringLiteral("Left"));
    placement.top = optionalInteger(ini, section, QStringLiteral("Top"));
    placement.width = optionalInteger(ini, section, QStringLiteral("Width"));
    placement.height = optionalInteger(ini, section, QStringLiteral("Height"));
    return placement;
}

} // namespace

TOptData::TOptData()
    : m_jurisdictionName(DefaultJurisdictionName), m_updateUrl(DefaultUpdateUrl), m_handbookUrl(DefaultHandbookUrl),
      m_makerSiteUrl(DefaultMakerSiteUrl), m_filingUrl(DefaultFilingUrl)
{
}

void TOptData::setShowBalancesInAccounts(bool on)
{
    // Nothing is emitted when the value does not change, so a load that finds the same setting
    // stays silent.
    if (m_showBalancesInAccounts == on)
        return;
    m_showBalancesInAccounts = on;
    emit showBalancesInAccountsChanged(on);
}

void TOptData::setShowBalancesInLedger(bool on)
{
    if (m_showBalancesInLedger == on)
        return;
    m_showBalancesInLedger = on;
    emit showBalancesInLedgerChanged(on);
}

void TOptData::setShowStatusBar(bool on)
{
    if (m_showStatusBar == on)
        return;
    m_showStatusBar = on;
    emit showStatusBarChanged(on);
}

QString TOptData::normalizedFilingUrl(const QString &stored, const QString &builtIn, const QString &makerSite)
{
    // An address pointing at the maker's own site is a leftover of older editions, never a filing server.
    const QString trimmed = stored.trimmed();
    const bool useBuiltIn =
        trimmed.isEmpty() || (!makerSite.isEmpty() && trimmed.contains(makerSite, Qt::CaseInsensitive));
    QString url = useBuiltIn ? builtIn.trimmed() : trimmed;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    // A stored value of only slashes ends up empty. The retry passes an empty value, which always
    // takes the built-in branch, so it recurses only once.
    if (url.isEmpty() && !useBuiltIn)
        return normalizedFilingUrl(QString(), builtIn, makerSite);
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    // An empty built-in address stays empty rather than becoming a bare scheme.
    if (!url.isEmpty() && !scheme.match(url).hasMatch())
        url.prepend(QStringLiteral("http://"));
    return url;
}

void TOptData::load(const QString &settingsPath, const LoadContext &context)
{
    const IniFile ini(settingsPath);
    // These read from General. Each call passes a fallback for a missing key: either the member's
    // present value or a fixed one.
    auto has = [&](const char *key) { return ini.valueExists(General, QLatin1String(key)); };
    auto flag = [&](const char *key, bool current) { return ini.readBool(General, QLatin1String(key), current); };
    auto number = [&](const char *key, int current) { return ini.readInteger(General, QLatin1String(key), current); };
    auto text = [&](const char *key, const QString &current) {
        return ini.readString(General, QLatin1String(key), current);
    };

    m_jurisdictionName = deploymentValue(ini, Deployment, QStringLiteral("JurisdictionName"), DefaultJurisdictionName);
    m_handbookUrl = deploymentValue(ini, Deployment, QStringLiteral("HandbookURL"), DefaultHandbookUrl);
    m_makerSiteUrl = deploymentValue(ini, Deployment, QStringLiteral("MakerSiteURL"), DefaultMakerSiteUrl);
    const QString builtInFilingUrl = deploymentValue(ini, Deployment, QStringLiteral("FilingURL"), DefaultFilingUrl);
    m_updateUrl = deploymentValue(ini, Updater, QStringLiteral("UpdateURL"), DefaultUpdateUrl);

    // DebugMode, ShowSplash and the two balance flags fall back to fixed values whatever the
    // member held. The other flags keep the present value.
    m_debugMode = flag("DebugMode", false);
    m_showNotice = flag("ShowNotice", m_showNotice);
    m_showSplash = flag("ShowSplash", true);
    m_restoreWindows = flag("RestoreWindows", m_restoreWindows);
    // The setters are used here so that open windows hear of the loaded values through the change
    // signals.
    setShowBalancesInLedger(flag("ShowBalancesInLedger", true));
    setShowBalancesInAccounts(flag("ShowBalancesInAccounts", true));
    setShowStatusBar(flag("ShowStatusBar", m_showStatusBar));
    m_disablePeriodCheck = flag("DisablePeriodCheck", m_disablePeriodCheck);
    m_disableOverlimitWarning = flag("DisableOverlimitWarning", m_disableOverlimitWarning);
    m_disableLimitViolationsCheck = flag("DisableLimitViolationsCheck", m_disableLimitViolationsCheck);

    // A remembered cycle is only useful while the period table still knows it. When no period holds today
    // (the calendar has not been brought up to date yet), the newest cycle keeps entry working.
    m_currentCycle = number("CurrentCycle", m_currentCycle);
    // A todaysCycle of 0 means today lies in no period.
    const bool todayInPeriod = context.todaysCycle != 0;
    // A remembered cycle is replaced when no cycleHasPeriods check is supplied or the check finds
    // no periods. The replacement is today's cycle when today lies in a period, otherwise the
    // newest cycle.
    if (!context.cycleHasPeriods || !context.cycleHasPeriods(m_currentCycle))
        m_currentCycle = todayInPeriod ? context.todaysCycle : context.newestCycle;
    m_currentPeriod = number("CurrentPeriod", m_currentPeriod);
    // Only a zero period is filled in: with today's period, or else with the newest period of the
    // current cycle when that lookup exists and a cycle is set. Otherwise it stays 0.
    if (m_currentPeriod == 0) {
        if (todayInPeriod)
            m_currentPeriod = context.todaysPeriod;
        else if (context.newestPeriodOf && m_currentCycle != 0)
            m_currentPeriod = context.newestPeriodOf(m_currentCycle);
    }
    m_showCalendarNotice = flag("ShowCalendarNotice", m_showCalendarNotice);

    // A FilingURL saved in General overrides the deployment's address. When General has none, the
    // deployment's address, normalised, is used.
    m_filingUrl = normalizedFilingUrl(text("FilingURL", QString()), builtInFilingUrl, m_makerSiteUrl);

    m_exportFile = text("ExportFile", m_exportFile);
    m_backupFile = text("BackupFile", m_backupFile);
    m_backupCount = number("BackupCount", m_backupCount);
    // An absent key keeps the member as it was rather than clearing it.
    if (has("LastUpdateCheckDate"))
        m_lastUpdateCheckDate = ini.readDateTime(General, QStringLiteral("LastUpdateCheckDate"), QDateTime());

    const QString printer = text("Printer", QString());
    // A saved printer that is no longer installed is dropped, so printing falls back to no chosen
    // printer.
    m_printer = !printer.isEmpty() && context.installedPrinters.contains(printer) ? printer : QString();

    m_currentFilerId = text("LastOrg", QString()).trimmed();
    m_sounds = flag("Sounds", m_sounds);
}

QString TOptData::save(const QString &settingsPath, const QStringList &installedPrinters) const
{
    IniFile ini(settingsPath);
    auto flag = [&](const char *key, bool value) { ini.writeBool(General, QLatin1String(key), value); };
    auto text = [&](const char *key, const QString &value) { ini.writeString(General, QLatin1String(key), value); };

    ini.writeInteger(General, QStringLiteral("BackupCount"), m_backupCount);
    ini.writeInteger(General, QStringLiteral("CurrentCycle"), m_currentCycle);
    ini.writeInteger(General, QStringLiteral("CurrentPeriod"), m_currentPeriod);
    // An invalid date removes the key, so a later load keeps whatever date the member held.
    if (m_lastUpdateCheckDate.isValid())
        ini.writeDateTime(General, QStringLiteral("LastUpdateCheckDate"), m_lastUpdateCheckDate);
    else
        ini.deleteKey(General, QStringLiteral("LastUpdateCheckDate"));
    text("LastOrg", currentFilerId());
    flag("ShowSplash", m_showSplash);
    flag("ShowNotice", m_showNotice);
    flag("RestoreWindows", m_restoreWindows);
    flag("ShowBalancesInLedger", m_showBalancesInLedger);
    flag("ShowBalancesInAccounts", m_showBalancesInAccounts);
    flag("ShowStatusBar", m_showStatusBar);
    flag("DisablePeriodCheck", m_disablePeriodCheck);
    flag("DisableOverlimitWarning", m_disableOverlimitWarning);
    flag("DisableLimitViolationsCheck", m_disableLimitViolationsCheck);
    flag("Sounds", m_sounds);
    text("ExportFile", m_exportFile);
    text("BackupFile", m_backupFile);
    text("FilingURL", m_filingUrl);
    // With no printers installed, or none chosen, the key is removed so that a stale name is not
    // kept.
    if (installedPrinters.isEmpty() || m_printer.isEmpty())
        ini.deleteKey(General, QStringLiteral("Printer"));
    else
        text("Printer", m_printer);
    return ini.updateFile() ? QString() : ini.errorString();
}

void TOptData::writeShowCalendarNotice(const QString &settingsPath) const
{
    IniFile ini(settingsPath);
    // Only this one key is written; the rest of the file is left as it stands.
    ini.writeBool(General, QStringLiteral("ShowCalendarNotice"), m_showCalendarNotice);
    ini.updateFile();
}

QString TOptData::childSectionName(const QString &className, int number)
{
    // Class "Ledger" with number 2 gives "Window_Ledger_2"; a negative number gives
    // "Window_Ledger", one section shared by every window of that class.
    QString name = QStringLiteral("Window_") + className;
    if (number >= 0)
        name += QLatin1Char('_') + QString::number(number);
    return name;
}

QString TOptData::saveChildPlacement(const QString &settingsPath, const QString &className, int number,
                                     const QRect &geometry)
{
    IniFile ini(settingsPath);
    writePlacement(ini, childSectionName(className, number), geometry);
    return ini.updateFile() ? QString() : ini.errorString();
}

TOptData::Placement TOptData::childPlacement(const QString &settingsPath, const QString &className, int number)
{
    const IniFile ini(settingsPath);
    return readPlacement(ini, childSectionName(className, number));
}

QString TOptData::saveMainPlacement(const QString &settingsPath, WindowState state, const QRect &geometry)
{
    // A minimised window saves nothing, so the last normal or maximised placement stays in the
    // file.
    if (state == WindowState::Minimized)
        return QString();
    IniFile ini(settingsPath);
    // When maximised, the coordinates are removed, so mainPlacement later returns empty fields
    // rather than stale normal geometry.
    if (state == WindowState::Maximized) {
        ini.writeBool(Window, QStringLiteral("Maximized"), true);
        for (const char *key : {"Left", "Top", "Width", "Height"})
            ini.deleteKey(Window, QLatin1String(key));
    } else {
        ini.writeBool(Window, QStringLiteral("Maximized"), false);
        writePlacement(ini, Window, geometry);
    }
    return ini.updateFile() ? QString() : ini.errorString();
}

TOptData::MainPlacement TOptData::mainPlacement(const QString &settingsPath)
{
    const IniFile ini(settingsPath);
    MainPlacement result;
    result.maximized = ini.readBool(Window, QStringLiteral("Maximized"), false);
    // The coordinates are read even when Maximized is set. After a maximised save they are absent
    // and come back empty.
    result.placement = readPlacement(ini, Window);
    return result;
}
