#include "TextUtils.h"

#include "BuildInfo.h"
#include "Prompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace TextUtils {

QString quote(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

namespace {
// MM/dd/yyyy digit by digit into text; false for an invalid date or a year outside 0..9999.
bool shortDateDigits(const QDate &date, char (&text)[10])
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 0 || year > 9999)
        return false;
    text[0] = char('0' + month / 10);
    text[1] = char('0' + month % 10);
    text[2] = '/';
    text[3] = char('0' + day / 10);
    text[4] = char('0' + day % 10);
    text[5] = '/';
    text[6] = char('0' + year / 1000);
    text[7] = char('0' + year / 100 % 10);
    text[8] = char('0' + year / 10 % 10);
    text[9] = char('0' + year % 10);
    return true;
}
} // namespace

QString shortDate(const QDate &date)
{
    // One fixed form, not the locale's: SQL, files and screens all expect MM/dd/yyyy. Written digit by digit,
    // since registers and schedules format a date per row; years outside 0..9999 (and invalid dates) take
    // QDate's own pattern formatting.
    char text[10];
    if (!shortDateDigits(date, text))
        return date.toString(QStringLiteral("MM/dd/yyyy"));
    return QString::fromLatin1(text, 10);
}

void appendShortDate(QByteArray &out, const QDate &date)
{
    char text[10];
    if (shortDateDigits(date, text))
        out.append(text, 10);
    else
        out.append(shortDate(date).toUtf8());
}

QString dateLiteral(const QDate &date)
{
    return QLatin1Char('\'') + shortDate(date) + QLatin1Char('\'');
}

QString dateLiteral(const QDateTime &value)
{
    return dateLiteral(value.date());
}

QString dateTimeLiteral(const QDateTime &value)
{
    return QLatin1Char('\'') + value.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QLatin1Char('\'');
}

namespace {
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool nextIs(const QString &text, qsizetype pos, qsizetype count, QLatin1String what)
{
    // The piece taken may be shorter than asked for at the end of the text, and may be compared with a
    // shorter word ("II" against three characters): both only match when the lengths agree.
    return QStringView(text).mid(pos, count).compare(what, Qt::CaseInsensitive) == 0;
}
} // namespace

QString properCaseName(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype length = text.size();
    bool wordStart = true;
    qsizetype pos = 0;
    while (pos < length) {
        if (wordStart && length > 1 && nextIs(text, pos, 2, QLatin1String("MC"))) {
            out += QLatin1String("Mc");
            pos += 2;
        } else if (wordStart && length > 2 && nextIs(text, pos, 3, QLatin1String("MAC"))) {
            out += QLatin1String("Mac");
            pos += 3;
        } else if (wordStart && length > 2 && nextIs(text, pos, 3, QLatin1String("VAN"))) {
            out += QLatin1String("Van");
            pos += 3;
            wordStart = false;
        } else if (wordStart && length > 2 && nextIs(text, pos, 3, QLatin1String("III"))) {
            out += QLatin1String("III");
            pos += 3;
        } else if (wordStart && length > 2 && nextIs(text, pos, 3, QLatin1String("II"))) {
            out += QLatin1String("II");
            pos += 2;
        } else if (wordStart && length > 2 && nextIs(text, pos, 3, QLatin1String("IV"))) {
            out += QLatin1String("IV");
            pos += 2;
        } else {
            const QChar c = text.at(pos);
            if (!isAsciiLetter(c)) {
                out += c;
                wordStart = true;
            } else if (wordStart) {
                out += c.toUpper();
                wordStart = false;
            } else {
                out += c.toLower();
            }
            ++pos;
        }
    }
    return out;
}

NameParts splitName(const QString &text)
{
    NameParts parts;
    const QString trimmed = text.trimmed();
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    if (comma < 0) {
        parts.last = trimmed;
        return parts;
    }
    parts.last = trimmed.left(comma).trimmed();
    const QString rest = trimmed.mid(comma + 1).trimmed();
    const qsizetype secondComma = rest.indexOf(QLatin1Char(','));
    if (secondComma >= 0) {
        parts.first = rest.left(secondComma).trimmed();
        parts.suffix = rest.mid(secondComma + 1).trimmed();
    } else {
        parts.first = rest;
    }
    const qsizetype space = parts.first.indexOf(QLatin1Char(' '));
    if (space >= 0) {
        parts.middle = parts.first.mid(space + 1).trimmed();
        parts.first = parts.first.left(space).trimmed();
    }
    return parts;
}

QString versionText()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(BuildInfo::versionMajor)
        .arg(BuildInfo::versionMinor)
        .arg(BuildInfo::versionRelease)
        .arg(BuildInfo::versionBuild);
}

QString releaseText()
{
    return QStringLiteral("%1.%2 Rel %3 Bld %4")
        .arg(BuildInfo::versionMajor)
        .arg(BuildInfo::versionMinor)
        .arg(BuildInfo::versionRelease)
        .arg(BuildInfo::versionBuild);
}

int versionNumber()
{
    return BuildInfo::versionMajor * 1000000 + BuildInfo::versionMinor * 10000 + BuildInfo::versionRelease * 100 +
           BuildInfo::versionBuild;
}

namespace {
class EmailPattern {
public:
    EmailPattern()
    {
        static const char pattern[] = R"(^[a-zA-Z]([\w\.-]*[a-zA-Z0-9])*@[a-zA-Z0-9]+([\w\.-]*[a-zA-Z0-9])*)"
                                      R"(\.[a-zA-Z][a-zA-Z\.]*[a-zA-Z]$)";
        int error = 0;
        PCRE2_SIZE offset = 0;
        m_code =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
        Q_ASSERT(m_code);
    }
    ~EmailPattern() { pcre2_code_free(m_code); }
    EmailPattern(const EmailPattern &) = delete;
    EmailPattern &operator=(const EmailPattern &) = delete;

    bool matchesWhole(const QByteArray &subject) const
    {
        if (!m_code)
            return false;
        pcre2_match_data *data = pcre2_match_data_create_from_pattern(m_code, nullptr);
        if (!data)
            return false;
        const int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(subject.constData()),
                                   static_cast<PCRE2_SIZE>(subject.size()), 0, 0, data, nullptr);
        // "$" also matches before a final newline; the address itself must run to the end of the text.
        const bool whole = rc > 0 && pcre2_get_ovector_pointer(data)[1] == static_cast<PCRE2_SIZE>(subject.size());
        pcre2_match_data_free(data);
        return whole;
    }

private:
    pcre2_code *m_code = nullptr;
};
} // namespace

bool isValidEmail(const QString &text)
{
    if (text.isEmpty())
        return false;
    static const EmailPattern pattern;
    return pattern.matchesWhole(text.toUtf8());
}

QString openAddressFailureText(int code)
{
    switch (code) {
    case OutOfResources:
        return QStringLiteral("The operating system is out of memory or resources.");
    case FileNotFound:
        return QStringLiteral("The specified file was not found.");
    case PathNotFound:
        return QStringLiteral("The specified path was not found.");
    case AccessDenied:
        return QStringLiteral("The operating system denied access to the specified file.");
    case NotEnoughMemory:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case BadFormat:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case SharingViolation:
        return QStringLiteral("A sharing violation occurred.");
    case AssociationIncomplete:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case RequestTimedOut:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case RequestFailed:
        return QStringLiteral("The DDE transaction failed.");
    case RequestBusy:
        return QStringLiteral(
            "The DDE transaction could not be completed because other DDE transactions were being processed.");
    case NoAssociation:
        return QStringLiteral("There is no application associated with the given filename extension.");
    case LibraryMissing:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QString();
    }
}

QString runProgramFailureReason(int code)
{
    switch (code) {
    case OutOfResources:
        return QStringLiteral("out of resources");
    case FileNotFound:
        return QStringLiteral("file not found");
    case PathNotFound:
        return QStringLiteral("path not found");
    case BadFormat:
        return QStringLiteral("bad format");
    default:
        // Codes above 32 mean the start succeeded, so they have no reason.
        if (code < 0 || code > 32)
            return QString();
        return QStringLiteral("general error %1").arg(code);
    }
}

void openAddress(Prompts &prompts, const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address, QDir::currentPath());
    if (QDesktopServices::openUrl(url))
        return;
    // The desktop gives no reason, so name the closest one: a document that is not there, or else
    // nothing on this desktop that opens it.
    int code = NoAssociation;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        code = FileNotFound;
    prompts.message(Prompts::Kind::Error, openAddressFailureText(code));
}

namespace {
// Why a program that the system refused to start did not run, as the nearest launcher code.
int runFailureCode(const QString &programPath)
{
    const QFileInfo info(programPath);
    if (!info.exists())
        return info.absoluteDir().exists() ? FileNotFound : PathNotFound;
    if (!info.isFile() || !info.isExecutable())
        return BadFormat;
    // A script whose interpreter could not be started is not itself at fault: the shell's catch-all,
    // access denied. Any other runnable file the system refused is damaged or built for another machine.
    QFile file(programPath);
    if (file.open(QIODevice::ReadOnly) && file.read(2) == "#!")
        return AccessDenied;
    return BadFormat;
}
} // namespace

bool runProgram(Prompts &prompts, const QString &programPath)
{
    // The path travels as one list element, so a path with blanks stays one argument without quotes: the
    // program receives it exactly as a quoted argument reaches a program after its command line is split.
    const QStringList arguments{QCoreApplication::applicationFilePath()};
    if (QProcess::startDetached(programPath, arguments))
        return true;
    const QString reason = runProgramFailureReason(runFailureCode(programPath));
    prompts.message(Prompts::Kind::Error,
                    QStringLiteral("Could not run ") + programPath + QStringLiteral(" : ") + QStringLiteral("\r\r") +
                        reason,
                    QStringLiteral("Error"));
    return false;
}

} // namespace TextUtils
