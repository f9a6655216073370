/*
 * Holds an amount as a qint64 count of ten-thousandths of a dollar, so four decimals are exact. A
 * double is converted through its shortest round-trip decimal text and text is parsed by hand;
 * both paths build units through unitsFromDigits, which rounds the fifth decimal and reports
 * overflow. Output rounds units to cents with roundedCents and writes the cents into a stack
 * buffer from the right, as a QString or appended to a QByteArray. Amounts that do not fit
 * saturate when they come from doubles and are rejected when they come from text.
 */
#include "Currency.h"

#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {
// Saturation bound. Negative saturation uses -MaxUnits, so the lowest qint64 is never produced
// here.
constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text)
{
    for (char c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

bool appendDigit(qint64 &units, int digit)
{
    // units = units * 10 + digit. On overflow it returns false and the caller drops units.
    return !__builtin_mul_overflow(units, 10, &units) && !__builtin_add_overflow(units, digit, &units);
}

// The amount written by these digits in units: the fifth decimal and beyond round half away from zero.
// Nothing when it does not fit.
std::optional<qint64> unitsFromDigits(bool negative, std::string_view whole, std::string_view fraction)
{
    // Example: whole "12" and fraction "345678" give 12, then 123456 after four fraction digits;
    // the fifth digit '7' rounds up to 123457. Negating only at the end makes rounding go away
    // from zero. Only the fifth digit is looked at, so "0.00004999" gives 0.
    qint64 units = 0;
    for (char c : whole) {
        if (!appendDigit(units, c - '0'))
            return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (!appendDigit(units, i < fraction.size() ? fraction[i] - '0' : 0))
            return std::nullopt;
    }
    if (fraction.size() > 4 && fraction[4] >= '5' && __builtin_add_overflow(units, 1, &units))
        return std::nullopt;
    return negative ? -units : units;
}

// Written into a small buffer from the right: the register and the schedules format two or three amounts
// per row, so this stays free of number-to-text conversions and intermediate strings. Returns the text's first
// character; the text ends at the buffer's end.
constexpr int FormatBufferSize = 40;
char *formatCents(qint64 cents, bool dollarSign, bool groups, char (&buffer)[FormatBufferSize])
{
    const bool negative = cents < 0;
    // Negating as unsigned keeps the lowest qint64 from overflowing.
    quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    char *at = buffer + FormatBufferSize;
    *--at = char('0' + magnitude % 10);
    magnitude /= 10;
    *--at = char('0' + magnitude % 10);
    magnitude /= 10;
    *--at = '.';
    int digits = 0;
    do {
        if (groups && digits > 0 && digits % 3 == 0)
            *--at = ',';
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (dollarSign)
        *--at = '$';
    if (negative)
        *--at = '-';
    return at;
}

QString formatCents(qint64 cents, bool dollarSign, bool groups)
{
    char buffer[FormatBufferSize];
    const char *at = formatCents(cents, dollarSign, groups, buffer);
    return QString::fromLatin1(at, buffer + FormatBufferSize - at);
}

void appendCents(QByteArray &out, qint64 cents, bool dollarSign, bool groups)
{
    char buffer[FormatBufferSize];
    const char *at = formatCents(cents, dollarSign, groups, buffer);
    out.append(at, buffer + FormatBufferSize - at);
}

// "1,234,567" with every group after the first exactly three digits.
bool isGroupedWhole(std::string_view text)
{
    // A leading comma or a first group longer than three digits is rejected. After that the text
    // must be repeated ",ddd": "12,345" passes, while "12,34" and "1,2345" fail on a short last
    // group.
    const std::size_t firstComma = text.find(',');
    if (firstComma == 0 || firstComma > 3)
        return false;
    if (!allDigits(text.substr(0, firstComma)))
        return false;
    std::string_view rest = text.substr(firstComma);
    while (!rest.empty()) {
        if (rest.size() < 4 || rest[0] != ',' || !allDigits(rest.substr(1, 3)))
            return false;
        rest.remove_prefix(4);
    }
    return true;
}
} // namespace

Currency Currency::fromDouble(double value) noexcept
{
    // NaN gives a default Currency; infinities saturate.
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return Currency(value > 0 ? MaxUnits : -MaxUnits);
    // The shortest decimal that reads back as this double is the amount that was meant: 1234.56 rather
    // than 1234.55999999999994543031789362430572509765625, and 0.30000000000000004 for 0.1 + 0.2.
    char buffer[512];
    // Fixed notation with no precision writes the shortest round-trip digits; 512 bytes hold any
    // finite double written out in full. The sign comes from value, not from the text.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (error != std::errc())
        return Currency(value > 0 ? MaxUnits : -MaxUnits);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const std::optional<qint64> units = unitsFromDigits(value < 0, whole, fraction);
    // Too large for qint64: 1e15 dollars is 1e19 units, so the result saturates.
    if (!units)
        return Currency(value > 0 ? MaxUnits : -MaxUnits);
    return Currency(*units);
}

std::optional<Currency> Currency::parse(const QString &text)
{
    QString trimmed = text.trimmed();
    bool negative = false;
    // Parentheses are checked first and the minus sign only otherwise, and '$' must follow the
    // sign. So "(12.50)", "-$5" and "$5" parse, while "$-5" and "-(1)" fail on their non-digits.
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')'))) {
        negative = true;
        trimmed = trimmed.mid(1, trimmed.size() - 2).trimmed();
    } else if (trimmed.startsWith(QLatin1Char('-'))) {
        negative = true;
        trimmed.remove(0, 1);
    }
    if (trimmed.startsWith(QLatin1Char('$')))
        trimmed.remove(0, 1);

    // Anything outside ASCII cannot be part of an amount; checking here lets the rest work on bytes.
    for (QChar c : std::as_const(trimmed)) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const std::string latin = trimmed.toStdString();
    const std::string_view number(latin);
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // "" and "." are rejected, but "5." and ".5" are accepted.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    // Any number of fraction digits is allowed; past the fourth they are rounded by
    // unitsFromDigits.
    if (!allDigits(fraction))
        return std::nullopt;

    std::string digits;
    // Commas are accepted only in the whole part, and only as exact thousands groups.
    if (whole.find(',') != std::string_view::npos) {
        if (!isGroupedWhole(whole))
            return std::nullopt;
        for (char c : whole) {
            if (c != ',')
                digits += c;
        }
    } else {
        if (!allDigits(whole))
            return std::nullopt;
        digits = whole;
    }
    const std::optional<qint64> units = unitsFromDigits(negative, digits, fraction);
    if (!units)
        return std::nullopt;
    return Currency(*units);
}

Currency Currency::fromVariant(const QVariant &value)
{
    // Invalid or null variants give a default Currency, as unparsable strings and non-numeric
    // types do below.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return parse(value.toString()).value_or(Currency());
    default: {
        // Doubles from the database, and whole dollars of any integer type (exact as doubles in range).
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? fromDouble(number) : Currency();
    }
    }
}

QString Currency::format() const
{
    // The three formats differ only in the dollar sign and the thousands commas: format has both,
    // formatPlain has the sign only, and plainText has neither.
    return formatCents(roundedCents(m_units), true, true);
}

QString Currency::formatPlain() const
{
    return formatCents(roundedCents(m_units), true, false);
}

QString Currency::plainText() const
{
    return formatCents(roundedCents(m_units), false, false);
}

void Currency::appendFormat(QByteArray &out) const
{
    // These write the same text as format() and plainText() straight into bytes, with no QString.
    appendCents(out, roundedCents(m_units), true, true);
}

void Currency::appendPlainText(QByteArray &out) const
{
    appendCents(out, roundedCents(m_units), false, false);
}
