#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

class QVariant;

// An amount of money, exact to a ten-thousandth of a dollar. Every sum and comparison of money goes
// through it; doubles appear only at the database boundary.
class Currency {
public:
    static constexpr qint64 UnitsPerDollar = 10000;
    static constexpr qint64 UnitsPerCent = 100;

    constexpr Currency() noexcept = default;

    static constexpr Currency fromUnits(qint64 units) noexcept { return Currency(units); }
    static constexpr Currency fromCents(qint64 cents) noexcept { return Currency(cents * UnitsPerCent); }
    // The nearest ten-thousandth to the decimal that prints as this double (so 1234.56 is exactly
    // 1234.5600 and 0.1 + 0.2 is 0.3000), halves away from zero. NaN gives zero; values beyond the range
    // saturate.
    static Currency fromDouble(double value) noexcept;
    // What a user types or a file holds: "1234.5", "$1,234.56", "-$5", "($5.00)", up to four decimals
    // (more are rounded). Empty, malformed or out-of-range text gives nothing.
    static std::optional<Currency> parse(const QString &text);
    // A database or model value: null gives zero, numbers are dollars, text is parsed (zero when invalid).
    static Currency fromVariant(const QVariant &value);

    constexpr qint64 units() const noexcept { return m_units; }
    double toDouble() const noexcept { return static_cast<double>(m_units) / UnitsPerDollar; }

    constexpr bool isZero() const noexcept { return m_units == 0; }
    constexpr bool isNegative() const noexcept { return m_units < 0; }
    constexpr Currency abs() const noexcept { return Currency(m_units < 0 ? -m_units : m_units); }
    // To whole cents, halves away from zero.
    constexpr Currency roundedToCents() const noexcept { return fromCents(roundedCents(m_units)); }

    // "$1,234.56", "-$1,234.56", "$0.00".
    QString format() const;
    // "$1234.56", "-$1234.56".
    QString formatPlain() const;
    // "1234.56", "-1234.56": files and JSON.
    QString plainText() const;
    // format() and plainText() appended to UTF-8 output.
    void appendFormat(QByteArray &out) const;
    void appendPlainText(QByteArray &out) const;

    constexpr Currency operator-() const noexcept { return Currency(-m_units); }
    constexpr Currency operator+() const noexcept { return *this; }
    constexpr Currency &operator+=(Currency other) noexcept
    {
        m_units += other.m_units;
        return *this;
    }
    constexpr Currency &operator-=(Currency other) noexcept
    {
        m_units -= other.m_units;
        return *this;
    }
    constexpr Currency &operator*=(qint64 factor) noexcept
    {
        m_units *= factor;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) noexcept { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) noexcept { return a -= b; }
    friend constexpr Currency operator*(Currency a, qint64 factor) noexcept { return a *= factor; }
    friend constexpr Currency operator*(qint64 factor, Currency a) noexcept { return a *= factor; }

    friend constexpr auto operator<=>(const Currency &, const Currency &) noexcept = default;
    friend constexpr bool operator==(const Currency &, const Currency &) noexcept = default;

private:
    constexpr explicit Currency(qint64 units) noexcept : m_units(units) {}
    static constexpr qint64 roundedCents(qint64 units) noexcept
    {
        const qint64 rest = units % UnitsPerCent;
        return units / UnitsPerCent + (rest >= UnitsPerCent / 2 ? 1 : 0) - (rest <= -UnitsPerCent / 2 ? 1 : 0);
    }

    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(Currency)
