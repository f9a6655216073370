#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class Prompts;

// Small shared routines: SQL quoting and date literals, name case and parts, version texts, the e-mail
// test, and handing an address or a program to the desktop.
namespace TextUtils {
// 'text' with every single quote doubled.
QString quote(const QString &text);
// '03/15/2017': the date in "mm/dd/yyyy", time dropped.
QString dateLiteral(const QDate &date);
QString dateLiteral(const QDateTime &value);
// '03/15/2017 14:30:00'.
QString dateTimeLiteral(const QDateTime &value);
// The process-wide short date format, "mm/dd/yyyy".
QString shortDate(const QDate &date);
// The same appended to UTF-8 output.
void appendShortDate(QByteArray &out, const QDate &date);

QString properCaseName(const QString &text);

struct NameParts {
    QString last, first, middle, suffix;
};
NameParts splitName(const QString &text);

// From the program's four-part version a.b.c.d: "a.b.c.d", "a.b Rel c Bld d", a*1000000+b*10000+c*100+d.
QString versionText();
QString releaseText();
int versionNumber();

bool isValidEmail(const QString &text);

// Failure codes of the desktop launchers, as the messages know them.
enum LaunchFailure {
    OutOfResources = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    NotEnoughMemory = 8,
    BadFormat = 11,
    SharingViolation = 26,
    AssociationIncomplete = 27,
    RequestTimedOut = 28,
    RequestFailed = 29,
    RequestBusy = 30,
    NoAssociation = 31,
    LibraryMissing = 32,
};
// The message shown when opening an address fails with that code; empty when none is shown.
QString openAddressFailureText(int code);
// The reason text of a failed program start ("file not found", "general error 7", ...).
QString runProgramFailureReason(int code);

// Asks the desktop to open an address or document; shows the message for a failure.
void openAddress(Prompts &prompts, const QString &address);
// Starts a program with the running program's own full path as its one argument, without waiting; on failure shows
// "Could not run <path> : \r\r<reason>" titled "Error" and returns false.
bool runProgram(Prompts &prompts, const QString &programPath);
} // namespace TextUtils
