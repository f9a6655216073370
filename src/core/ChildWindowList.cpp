/*
 * Saves and reads back, through IniFile, the child windows listed in the Restore section of the
 * settings file. Saving rewrites the whole section, so no stale entries remain. Registers get
 * numbered keys because several can be open at once.
 */
#include "ChildWindowList.h"

#include "IniFile.h"

const QString ChildWindowList::Section = QStringLiteral("Restore");
const QString ChildWindowList::AccountsList = QStringLiteral("TAccountsListForm");
const QString ChildWindowList::NamesList = QStringLiteral("TNamesListForm");
const QString ChildWindowList::Register = QStringLiteral("TRegisterForm");

QString ChildWindowList::save(const QString &settingsPath, const QList<Entry> &windows)
{
    IniFile ini(settingsPath);
    ini.eraseSection(Section);
    int registers = 0;
    for (const Entry &window : windows) {
        if (window.className == Register)
            ini.writeInteger(Section, Register + QString::number(registers++), window.number);
        else
            ini.writeInteger(Section, window.className, 0);
    }
    return ini.updateFile() ? QString() : ini.errorString();
}

QList<ChildWindowList::Entry> ChildWindowList::reopenList(const QString &settingsPath)
{
    const IniFile ini(settingsPath);
    QList<Entry> result;
    for (const QString &key : ini.keys(Section)) {
        const QString value = ini.readString(Section, key);
        const QString line = key + QLatin1Char('=') + value;
        // The match is on the text "key=value", so a class name in either the key or the value
        // counts. The names list is tested before the account list, and the account list before a
        // register.
        if (line.contains(NamesList)) {
            result.append({NamesList, 0});
        } else if (line.contains(AccountsList)) {
            result.append({AccountsList, 0});
        } else if (line.contains(Register)) {
            bool ok = false;
            const int account = value.toInt(&ok, 10);
            result.append({Register, ok ? account : DefaultRegisterAccount});
        }
    }
    return result;
}
