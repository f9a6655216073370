/*
 * Unit tests for the Currency value type, an exact integer count of units where one cent is 100
 * units, so one dollar is 10000 units. Most tests are QTest data-driven: each `_data` function
 * adds typed columns and named rows, and the matching slot reads them with QFETCH or compares
 * against a column with QTEST. Together the tests pin down text output and parsing, conversion
 * from and to double, rounding to cents, arithmetic, ordering and conversion from QVariant.
 * Wherever the tests expect a half to round, it rounds away from zero.
 */
#include "TestMain.h"
#include "core/Currency.h"

#include <QVariant>

#include <cmath>
#include <limits>

// Failure output names the units, which is what every comparison here is about.
char *toString(const Currency &value)
{
    return qstrdup(QByteArray::number(value.units()) + " units (" + value.plainText().toLatin1() + ")");
}

// Evaluated by the compiler, so construction, the cent and unit factories, roundedToCents and
// comparison must all work in constant expressions. 12345 units is 123.45 cents, which rounds down
// to 123 cents.
static_assert(Currency().isZero());
static_assert(Currency::fromCents(150).units() == 15000);
static_assert(Currency::fromUnits(12345).roundedToCents() == Currency::fromCents(123));

class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    void formatting_data();
    void formatting();
    void formattingAgreesWithNumberConversion_data();
    void formattingAgreesWithNumberConversion();
    void fromDouble_data();
    void fromDouble();
    void fromDoubleEdges();
    void doubleRoundTrip();
    void parse_data();
    void parse();
    void roundedToCents_data();
    void roundedToCents();
    void sumsStayExact();
    void arithmetic();
    void comparisons_data();
    void comparisons();
    void fromVariant_data();
    void fromVariant();
};

// Each row gives the raw units and the expected text from the three formatters: grouped with
// dollar sign, dollar sign without groups, and bare digits.
void TestCurrency::formatting_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QString>("plainDollars");
    QTest::addColumn<QString>("plain");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("$0.00") << QStringLiteral("$0.00") << QStringLiteral("0.00");
    // 50 units is exactly half a cent, so it rounds away from zero to one cent; the negative row
    // below checks the same in the other direction.
    QTest::newRow("half cent up") << qint64(50) << QStringLiteral("$0.01") << QStringLiteral("$0.01")
                                  << QStringLiteral("0.01");
    QTest::newRow("half cent down") << qint64(-50) << QStringLiteral("-$0.01") << QStringLiteral("-$0.01")
                                    << QStringLiteral("-0.01");
    QTest::newRow("under half a cent") << qint64(49) << QStringLiteral("$0.00") << QStringLiteral("$0.00")
                                       << QStringLiteral("0.00");
    // -49 units rounds to zero cents, and the text must then carry no minus sign.
    QTest::newRow("negative rounding to zero")
        << qint64(-49) << QStringLiteral("$0.00") << QStringLiteral("$0.00") << QStringLiteral("0.00");
    QTest::newRow("hundreds") << qint64(1000000) << QStringLiteral("$100.00") << QStringLiteral("$100.00")
                              << QStringLiteral("100.00");
    QTest::newRow("one decimal") << qint64(12345000) << QStringLiteral("$1,234.50") << QStringLiteral("$1234.50")
                                 << QStringLiteral("1234.50");
    QTest::newRow("negative thousands") << qint64(-12345600) << QStringLiteral("-$1,234.56")
                                        << QStringLiteral("-$1234.56") << QStringLiteral("-1234.56");
    QTest::newRow("exact thousand") << qint64(-10000000) << QStringLiteral("-$1,000.00") << QStringLiteral("-$1000.00")
                                    << QStringLiteral("-1000.00");
    QTest::newRow("million") << qint64(10000000000) << QStringLiteral("$1,000,000.00") << QStringLiteral("$1000000.00")
                             << QStringLiteral("1000000.00");
    // 9999950 units is 99999.5 cents, which rounds to 100000 cents; the carry adds a digit and
    // with it a new comma group.
    QTest::newRow("rounding carries into a group")
        << qint64(9999950) << QStringLiteral("$1,000.00") << QStringLiteral("$1000.00") << QStringLiteral("1000.00");
    QTest::newRow("large") << qint64(1234567891234) << QStringLiteral("$123,456,789.12")
                           << QStringLiteral("$123456789.12") << QStringLiteral("123456789.12");
    // The negated maximum, not the minimum, is used: -9223372036854775807 units is
    // 92233720368547758.07 cents, so the last cent rounds down to ...477.58.
    QTest::newRow("most negative") << -std::numeric_limits<qint64>::max() << QStringLiteral("-$922,337,203,685,477.58")
                                   << QStringLiteral("-$922337203685477.58") << QStringLiteral("-922337203685477.58");
}

// Builds the value from units and checks all three formatters on the same value.
void TestCurrency::formatting()
{
    QFETCH(qint64, units);
    const Currency value = Currency::fromUnits(units);
    QTEST(value.format(), "formatted");
    QTEST(value.formatPlain(), "plainDollars");
    QTEST(value.plainText(), "plain");
}

// The amounts as Qt's number conversion writes them, grouped by inserting commas: the text every amount had
// before the formatter wrote its digits itself.
static QString referenceText(qint64 cents, bool dollarSign, bool groups)
{
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative qint64, which
    // has no positive counterpart in signed form.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    QString whole = QString::number(magnitude / 100);
    if (groups) {
        // Commas are inserted from the right every three digits; for "1234567" they go in at
        // position 4 and then at 1, giving "1,234,567". The earlier insertion lies to the right,
        // so it does not move the later position.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
    }
    // The cents part is padded to two digits, so 5 cents prints as ".05".
    return (negative ? QStringLiteral("-") : QString()) + (dollarSign ? QStringLiteral("$") : QString()) + whole +
           QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The amounts are whole cents, so no rounding is involved and the formatter must match
// referenceText exactly.
void TestCurrency::formattingAgreesWithNumberConversion_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("one cent") << qint64(1);
    QTest::newRow("minus one cent") << qint64(-1);
    QTest::newRow("ten cents") << qint64(10);
    QTest::newRow("under a dollar") << qint64(-99);
    QTest::newRow("one dollar") << qint64(100);
    QTest::newRow("three whole digits") << qint64(99999);
    QTest::newRow("first group") << qint64(100000);
    QTest::newRow("negative first group") << qint64(-100001);
    QTest::newRow("two groups") << qint64(123456789);
    QTest::newRow("six groups") << qint64(-12345678901234567);
    // These two rows are the largest and most negative cent counts whose unit value still fits in
    // qint64.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() / Currency::UnitsPerCent;
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() / Currency::UnitsPerCent;
}

void TestCurrency::formattingAgreesWithNumberConversion()
{
    QFETCH(qint64, cents);
    // The row's amount and its neighbours by powers of ten, both signs, where digit and group boundaries fall.
    QList<qint64> values{cents};
    // Steps run over powers of ten from 1 to 10^14.
    for (qint64 step = 1; step < 1000000000000000; step *= 10) {
        // A neighbour is added only when both cents + step and cents - step stay within the cent
        // range that fromCents can turn into units. The "largest" and "most negative" rows
        // therefore get no neighbours and test only themselves.
        if (cents <= std::numeric_limits<qint64>::max() / Currency::UnitsPerCent - step &&
            cents >= std::numeric_limits<qint64>::min() / Currency::UnitsPerCent + step)
            values << cents + step << cents - step;
    }
    for (const qint64 value : std::as_const(values)) {
        const Currency amount = Currency::fromCents(value);
        QCOMPARE(amount.format(), referenceText(value, true, true));
        QCOMPARE(amount.formatPlain(), referenceText(value, true, false));
        QCOMPARE(amount.plainText(), referenceText(value, false, false));
    }
}

// Expected units are the decimal value times 10000, rounded half away from zero.
void TestCurrency::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("units");
    // Each of these is off its decimal in binary; a plain multiply-and-truncate gets some of them wrong.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(3000);
    QTest::newRow("0.1 * 3") << 0.1 * 3 << qint64(3000);
    QTest::newRow("19.99 * 3") << 19.99 * 3 << qint64(599700);
    QTest::newRow("1234.56") << 1234.56 << qint64(12345600);
    QTest::newRow("-1234.56") << -1234.56 << qint64(-12345600);
    QTest::newRow("4.35") << 4.35 << qint64(43500);
    // 0.00005 dollars is exactly half a unit, so it rounds up to 1 unit.
    QTest::newRow("half a unit") << 0.00005 << qint64(1);
    QTest::newRow("minus half a unit") << -0.00005 << qint64(-1);
    QTest::newRow("19.99") << 19.99 << qint64(199900);
    // The "stored below" rows expect the half to round away from zero as the value is written in
    // decimal. For example 1.00005 must give 10001 units and not 10000.
    QTest::newRow("half stored below") << 1.00005 << qint64(10001);
    QTest::newRow("half stored below, small") << 0.00015 << qint64(2);
    QTest::newRow("half stored below, cents") << 0.01045 << qint64(105);
    QTest::newRow("minus half stored below") << -0.00145 << qint64(-15);
    // 0.000049 is under half a unit and gives 0.
    QTest::newRow("under half a unit") << 0.000049 << qint64(0);
    QTest::newRow("five decimals") << 2.12346 << qint64(21235);
    QTest::newRow("large") << 123456789.1234 << qint64(1234567891234);
    QTest::newRow("zero") << 0.0 << qint64(0);
    QTest::newRow("negative zero") << -0.0 << qint64(0);
    // Values far below one unit, and NaN, all give zero units.
    QTest::newRow("tiny") << 1e-300 << qint64(0);
    QTest::newRow("not a number") << std::nan("") << qint64(0);
}

void TestCurrency::fromDouble()
{
    QFETCH(double, value);
    QTEST(Currency::fromDouble(value).units(), "units");
}

// Out-of-range magnitudes, including infinities, saturate to plus or minus the qint64 maximum. The
// negative side stops at -max, not the qint64 minimum.
void TestCurrency::fromDoubleEdges()
{
    const qint64 max = std::numeric_limits<qint64>::max();
    QCOMPARE(Currency::fromDouble(1e20).units(), max);
    QCOMPARE(Currency::fromDouble(-1e20).units(), -max);
    QCOMPARE(Currency::fromDouble(std::numeric_limits<double>::infinity()).units(), max);
    QCOMPARE(Currency::fromDouble(-std::numeric_limits<double>::infinity()).units(), -max);
    QCOMPARE(Currency::fromDouble(std::numeric_limits<double>::max()).units(), max);
    // The smallest subnormal double is far under half a unit and gives zero.
    QCOMPARE(Currency::fromDouble(std::numeric_limits<double>::denorm_min()).units(), 0);
}

void TestCurrency::doubleRoundTrip()
{
    // What the program writes to the database as a double must come back as the same amount.
    for (qint64 units = -30000; units <= 30000; ++units) {
        // Checks every unit from -3.0000 to +3.0000 dollars, 60001 values, converting each to
        // double and back.
        const Currency value = Currency::fromUnits(units);
        if (Currency::fromDouble(value.toDouble()) != value)
            QFAIL(qPrintable(QStringLiteral("%1 units came back different").arg(units)));
    }
    // Large magnitudes with 14 or 15 significant digits must also survive the round trip.
    for (qint64 units : {qint64(12345678901234), qint64(-99999999999999), qint64(100000000000001)})
        QCOMPARE(Currency::fromDouble(Currency::fromUnits(units).toDouble()).units(), units);
    QVERIFY(Currency::fromUnits(12345600).toDouble() == 1234.56);
    QVERIFY(Currency::fromUnits(-1).toDouble() == -0.0001);
}

// Rows give the text, whether parse should accept it, and the units expected when it does.
void TestCurrency::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("units");
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0);
    QTest::newRow("plain") << QStringLiteral("1234.56") << true << qint64(12345600);
    QTest::newRow("negative plain") << QStringLiteral("-1234.56") << true << qint64(-12345600);
    QTest::newRow("formatted") << QStringLiteral("$1,234.56") << true << qint64(12345600);
    QTest::newRow("formatted negative") << QStringLiteral("-$1,234.56") << true << qint64(-12345600);
    // Parentheses mark a negative amount as an alternative to a leading minus, and whitespace
    // inside them is allowed.
    QTest::newRow("parentheses") << QStringLiteral("($1,234.56)") << true << qint64(-12345600);
    QTest::newRow("parentheses plain") << QStringLiteral("( 12.5 )") << true << qint64(-125000);
    QTest::newRow("whitespace") << QStringLiteral("  \t12.5 \n") << true << qint64(125000);
    // Commas are accepted only as thousands separators.
    QTest::newRow("millions") << QStringLiteral("1,000,000") << true << qint64(10000000000);
    QTest::newRow("dollar sign only") << QStringLiteral("$5") << true << qint64(50000);
    QTest::newRow("leading point") << QStringLiteral(".5") << true << qint64(5000);
    QTest::newRow("trailing point") << QStringLiteral("5.") << true << qint64(50000);
    // Up to four decimals map exactly onto units, so 12,345.6789 is 123456789 units.
    QTest::newRow("four decimals") << QStringLiteral("12,345.6789") << true << qint64(123456789);
    // A fifth decimal or more is rounded to the nearest unit, half away from zero; 1.99999 carries
    // over to 2.0000.
    QTest::newRow("fifth decimal rounds up") << QStringLiteral("1.23455") << true << qint64(12346);
    QTest::newRow("fifth decimal rounds down") << QStringLiteral("1.23454999") << true << qint64(12345);
    QTest::newRow("negative rounds away") << QStringLiteral("-1.23455") << true << qint64(-12346);
    QTest::newRow("rounding carries") << QStringLiteral("1.99999") << true << qint64(20000);
    QTest::newRow("half a unit") << QStringLiteral("0.00005") << true << qint64(1);
    QTest::newRow("minus zero") << QStringLiteral("-0") << true << qint64(0);
    QTest::newRow("leading zeros") << QStringLiteral("007.10") << true << qint64(71000);
    // This text is exactly the qint64 maximum in units; one more unit, as in the "too large" row,
    // must be rejected.
    QTest::newRow("largest") << QStringLiteral("922337203685477.5807") << true << std::numeric_limits<qint64>::max();

    // A null QString is rejected, as is text that is only whitespace.
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("blank") << QStringLiteral("   ") << false << qint64(0);
    QTest::newRow("letters") << QStringLiteral("abc") << false << qint64(0);
    QTest::newRow("trailing letter") << QStringLiteral("12a") << false << qint64(0);
    QTest::newRow("two points") << QStringLiteral("1.2.3") << false << qint64(0);
    QTest::newRow("point only") << QStringLiteral(".") << false << qint64(0);
    // After the first group of one to three digits, each comma must be followed by exactly three
    // digits.
    QTest::newRow("short group") << QStringLiteral("1,23") << false << qint64(0);
    QTest::newRow("long group") << QStringLiteral("1,2345") << false << qint64(0);
    QTest::newRow("uneven groups") << QStringLiteral("12,34,567") << false << qint64(0);
    QTest::newRow("first group too long") << QStringLiteral("1234,567") << false << qint64(0);
    QTest::newRow("leading comma") << QStringLiteral(",123") << false << qint64(0);
    QTest::newRow("double comma") << QStringLiteral("1,,234") << false << qint64(0);
    QTest::newRow("comma in decimals") << QStringLiteral("1.234,5") << false << qint64(0);
    QTest::newRow("dollar only") << QStringLiteral("$") << false << qint64(0);
    QTest::newRow("minus only") << QStringLiteral("-") << false << qint64(0);
    QTest::newRow("empty parentheses") << QStringLiteral("()") << false << qint64(0);
    // A minus sign and parentheses cannot both be used.
    QTest::newRow("minus in parentheses") << QStringLiteral("(-5)") << false << qint64(0);
    QTest::newRow("two minus signs") << QStringLiteral("--5") << false << qint64(0);
    QTest::newRow("trailing minus") << QStringLiteral("5-") << false << qint64(0);
    QTest::newRow("open parenthesis") << QStringLiteral("(5") << false << qint64(0);
    // Exponent notation and a space between digits are rejected, though QString-to-double
    // conversion would accept the exponent.
    QTest::newRow("exponent") << QStringLiteral("1e5") << false << qint64(0);
    QTest::newRow("inner space") << QStringLiteral("1 000") << false << qint64(0);
    QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << false << qint64(0);
    QTest::newRow("too large") << QStringLiteral("922337203685477.5808") << false << qint64(0);
    QTest::newRow("far too large") << QStringLiteral("99999999999999999999") << false << qint64(0);
}

void TestCurrency::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<Currency> parsed = Currency::parse(text);
    QCOMPARE(parsed.has_value(), valid);
    // The units are compared only for valid rows, since an empty optional has no value to read.
    if (valid)
        QTEST(parsed->units(), "units");
}

// Rounding to cents rounds half away from zero, in both directions.
void TestCurrency::roundedToCents_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("down") << qint64(12349) << qint64(12300);
    QTest::newRow("half up") << qint64(12350) << qint64(12400);
    QTest::newRow("negative down") << qint64(-12349) << qint64(-12300);
    QTest::newRow("negative half away") << qint64(-12350) << qint64(-12400);
    QTest::newRow("whole cents unchanged") << qint64(-12300) << qint64(-12300);
    // -49 units is under half a cent and rounds to zero.
    QTest::newRow("small negative to zero") << qint64(-49) << qint64(0);
}

void TestCurrency::roundedToCents()
{
    QFETCH(qint64, units);
    QTEST(Currency::fromUnits(units).roundedToCents().units(), "rounded");
}

void TestCurrency::sumsStayExact()
{
    // A default-constructed Currency is zero, which the accumulating tests rely on as their
    // starting value.
    Currency sum;
    Currency sumFromDoubles;
    for (int i = 0; i < 10000; ++i) {
        sum += Currency::fromCents(1);
        // fromDouble(0.01) must give exactly 100 units each time, so 10000 additions total exactly
        // 100 dollars with no drift.
        sumFromDoubles += Currency::fromDouble(0.01);
    }
    QCOMPARE(sum, Currency::parse(QStringLiteral("100.00")).value());
    QCOMPARE(sumFromDoubles, Currency::fromDouble(100.0));

    // Ten additions of 0.1 must give exactly one dollar, which summing the doubles themselves
    // would not.
    Currency tenths;
    for (int i = 0; i < 10; ++i)
        tenths += Currency::fromDouble(0.1);
    QCOMPARE(tenths, Currency::fromCents(100));

    // Subtracting 10000 cents one at a time from 100 dollars must reach exactly zero.
    Currency down = Currency::fromCents(10000);
    for (int i = 0; i < 10000; ++i)
        down -= Currency::fromDouble(0.01);
    QVERIFY(down.isZero());
}

void TestCurrency::arithmetic()
{
    // 19.99 becomes 199900 units; times 3 is 599700, the same as converting 59.97 directly.
    const Currency price = Currency::fromDouble(19.99);
    QCOMPARE(price * 3, Currency::fromDouble(59.97));
    QCOMPARE(3 * price, price + price + price);
    // Multiplying by a negative factor must match unary negation of the sum.
    QCOMPARE(price * -2, -(price + price));
    QCOMPARE(price - price * 2, -price);
    QCOMPARE(+price, price);

    const Currency refund = Currency::fromCents(-2550);
    QVERIFY(refund.isNegative());
    QVERIFY(!refund.isZero());
    QCOMPARE(refund.abs(), Currency::fromCents(2550));
    QCOMPARE(Currency::fromCents(2550).abs(), Currency::fromCents(2550));
    // Zero is not negative.
    QVERIFY(!Currency().isNegative());
    QVERIFY((refund + refund.abs()).isZero());
}

// order is the sign of a compared with b: -1 for less, 0 for equal, 1 for greater.
void TestCurrency::comparisons_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << qint64(12345600) << qint64(12345600) << 0;
    QTest::newRow("one unit apart") << qint64(12345600) << qint64(12345601) << -1;
    QTest::newRow("negative below zero") << qint64(-1) << qint64(0) << -1;
    QTest::newRow("more negative below") << qint64(-20000) << qint64(-10000) << -1;
    QTest::newRow("positive above negative") << qint64(1) << qint64(-1000000) << 1;
}

void TestCurrency::comparisons()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(int, order);
    const Currency x = Currency::fromUnits(a);
    const Currency y = Currency::fromUnits(b);
    // Every operator is checked against the same order, so they cannot disagree with one another.
    QCOMPARE(x == y, order == 0);
    QCOMPARE(x != y, order != 0);
    QCOMPARE(x < y, order < 0);
    QCOMPARE(x > y, order > 0);
    QCOMPARE(x <= y, order <= 0);
    QCOMPARE(x >= y, order >= 0);
    // Swapping the operands of < must give the result of >.
    QCOMPARE((y < x), order > 0);
}

// Rows give a QVariant and the units fromVariant should return.
void TestCurrency::fromVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("units");
    // Invalid and null variants, whether double or string, give zero.
    QTest::newRow("invalid") << QVariant() << qint64(0);
    QTest::newRow("null double") << QVariant(QMetaType::fromType<double>()) << qint64(0);
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << qint64(0);
    // A double variant converts like fromDouble, so 0.1 + 0.2 gives 3000 units.
    QTest::newRow("double") << QVariant(1234.56) << qint64(12345600);
    QTest::newRow("double sum") << QVariant(0.1 + 0.2) << qint64(3000);
    // Integer variants are whole dollars: 7 becomes 70000 units and -250 becomes -2500000.
    QTest::newRow("int dollars") << QVariant(7) << qint64(70000);
    QTest::newRow("long long dollars") << QVariant(qlonglong(-250)) << qint64(-2500000);
    // String variants are parsed like parse, and text that fails to parse gives zero rather than
    // an error.
    QTest::newRow("text") << QVariant(QStringLiteral("$1,234.56")) << qint64(12345600);
    QTest::newRow("bad text") << QVariant(QStringLiteral("junk")) << qint64(0);
    // A variant holding a Currency returns its units unchanged.
    QTest::newRow("currency") << QVariant::fromValue(Currency::fromUnits(-5)) << qint64(-5);
}

void TestCurrency::fromVariant()
{
    QFETCH(QVariant, value);
    QTEST(Currency::fromVariant(value).units(), "units");
}

QEL_TEST(TestCurrency)
#include "tst_currency.moc"
