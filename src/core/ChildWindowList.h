#pragma once

#include <QList>
#include <QString>

// The list of open child windows kept in section Restore of the settings file, so that a committee's
// windows come back when it is opened again.
class ChildWindowList {
public:
    static const QString Section;
    static const QString AccountsList; // "TAccountsListForm"
    static const QString NamesList;    // "TNamesListForm"
    static const QString Register;     // "TRegisterForm"
    static constexpr int DefaultRegisterAccount = 100;

    // A child window: its class name and, for a register, its account id.
    struct Entry {
        QString className;
        int number = 0;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // Replaces the section with one key per window in window order: a register writes "TRegisterForm" and a
    // running number from 0 with its account as the value, any other window its class name with 0.
    // Returns the reason the file could not be written (the old one is then kept), else empty.
    static QString save(const QString &settingsPath, const QList<Entry> &windows);
    // The windows to reopen, in file order: the names list, the account list, and registers (account 100
    // when the value is not a number). Lines naming none of them are passed over.
    static QList<Entry> reopenList(const QString &settingsPath);
};
