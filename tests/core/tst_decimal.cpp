/*
 * Tests Decimal, which holds a number as an integer value plus a count of decimals; (1234, 2) is
 * 12.34. The _data functions compute results up front, and COMPARE_EXACT checks both fields, so a
 * result that is numerically equal but uses another number of decimals fails. The cases cover
 * arithmetic, rescaling, conversion from floating-point and integer types, comparisons, rounding,
 * and formatting and parsing in the C and German locales. The QTest::toString specialisation
 * prints failing values as "(value, decimals)".
 */
#include "Decimal.h"
#include "TestMain.h"

#include <limits>

// Registered so Decimal can serve as a test column type and be read with QFETCH.
Q_DECLARE_METATYPE(Decimal)

namespace {
char* describe(const Decimal& d)
{
    // qstrdup returns a heap copy, which QTest frees with delete[] after printing it.
    return qstrdup(QString("(%1, %2)").arg(d.value()).arg(d.decimals()).toUtf8().constData());
}
} // namespace

namespace QTest {
template <> char* toString(const Decimal& d)
{
    return describe(d);
}
} // namespace QTest

// Same value and same decimals, not just equal numbers.
#define COMPARE_EXACT(actual, v, d)                                                                          \
    do {                                                                                                     \
        const Decimal result_ = (actual);                                                                    \
        QCOMPARE(result_.value(), qint64(v));                                                                \
        QCOMPARE(int(result_.decimals()), int(d));                                                           \
    } while (0)

class TestDecimal : public QObject
{
    Q_OBJECT

private slots:
    void arithmetic_data()
    {
        QTest::addColumn<Decimal>("result");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("decimals");
        // a is 1.5 and b is 0.25.
        const Decimal a(15, 1), b(25, 2);
        // A sum takes the larger decimal count: 1.5 becomes 150 at 2 decimals, and 150 + 25 gives
        // 175.
        QTest::newRow("1.5 + 0.25") << (a + b) << qint64(175) << 2;
        QTest::newRow("1.5 - 0.25") << (a - b) << qint64(125) << 2;
        // A product adds the decimal counts: 15 × 25 = 375 at 1 + 2 = 3 decimals, so 0.375.
        QTest::newRow("1.5 * 0.25") << (a * b) << qint64(375) << 3;
        Decimal c = a;
        c *= b;
        QTest::newRow("*=") << c << qint64(375) << 3;
        Decimal e = a;
        e += b;
        QTest::newRow("+=") << e << qint64(175) << 2;
        Decimal f = a;
        f -= b;
        QTest::newRow("-=") << f << qint64(125) << 2;
        // A quotient that ends keeps only the decimals it needs: 1 / 4 gives 25 at 2 decimals.
        QTest::newRow("1 / 4") << (Decimal(1) / Decimal(4)) << qint64(25) << 2;
        // Division by zero gives 0 with 0 decimals instead of failing.
        QTest::newRow("divided by zero") << (a / Decimal(0, 3)) << qint64(0) << 0;
        // A quotient that never ends is cut at 9 decimals.
        QTest::newRow("one third") << (Decimal(1) / Decimal(3)) << qint64(333333333) << 9;
        // Rescaling down truncates toward zero, so -1.7 becomes -1, not -2.
        QTest::newRow("-1.7 to 0 decimals") << Decimal(-17, 1).rescaled(0) << qint64(-1) << 0;
        QTest::newRow("1.99 to 1 decimal") << Decimal(199, 2).rescaled(1) << qint64(19) << 1;
        // Rescaling up multiplies the value: 15 × 100 gives 1500 at 3 decimals.
        QTest::newRow("1.5 to 3 decimals") << Decimal(15, 1).rescaled(3) << qint64(1500) << 3;
        // 5 × 10^-30 at 2 decimals truncates to 0.
        QTest::newRow("1 to 30 decimals drops nothing in 30 places")
            << Decimal(5, 30).rescaled(2) << qint64(0) << 2;
        // Wraps around in 64 bits, defined rather than undefined.
        QTest::newRow("max + 1 wraps") << (Decimal(std::numeric_limits<qint64>::max(), 0) + Decimal(1))
                                       << std::numeric_limits<qint64>::min() << 0;
        // fromDouble picks the fewest decimals that represent the value: 0.25 gets 2 and 3.0 gets
        // 0.
        QTest::newRow("0.25 from double") << Decimal::fromDouble(0.25) << qint64(25) << 2;
        QTest::newRow("3.0 from double") << Decimal::fromDouble(3.0) << qint64(3) << 0;
        QTest::newRow("-3.0 with 0 decimals") << Decimal::fromDouble(-3.0, 0) << qint64(-3) << 0;
        // With an explicit decimal count, the extra digits are truncated toward zero.
        QTest::newRow("-3.7 with 0 decimals truncates") << Decimal::fromDouble(-3.7, 0) << qint64(-3) << 0;
        QTest::newRow("one third from double") << Decimal::fromDouble(1.0 / 3.0) << qint64(333333333) << 9;
        // -12.34 comes back as exactly -1234 at 2 decimals, although the double cannot hold 12.34
        // exactly.
        QTest::newRow("-12.34 from double") << Decimal::fromDouble(-12.34) << qint64(-1234) << 2;
        QTest::newRow("0.25 from float") << Decimal::fromFloat(0.25f) << qint64(25) << 2;
        // 0.1f reads as 0.1 with 1 decimal, not as the longer expansion of its float value.
        QTest::newRow("0.1 from float") << Decimal::fromFloat(0.1f) << qint64(1) << 1;
        QTest::newRow("double constructor") << Decimal(2.5) << qint64(25) << 1;
        QTest::newRow("float constructor") << Decimal(2.5f) << qint64(25) << 1;
        // NaN converts to zero.
        QTest::newRow("NaN") << Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()) << qint64(0)
                             << 0;
        // A value beyond qint64 clamps to its maximum at 0 decimals.
        QTest::newRow("1e30 saturates")
            << Decimal::fromDouble(1e30) << std::numeric_limits<qint64>::max() << 0;
        // All 16 significant digits survive: 1234567890123455 at 1 decimal.
        QTest::newRow("123456789012345.5 from double")
            << Decimal::fromDouble(123456789012345.5) << qint64(1234567890123455) << 1;
        QTest::newRow("int constructor") << Decimal(qint32(-7)) << qint64(-7) << 0;
        // Values above the int32 range are kept, since the value field is 64 bits wide.
        QTest::newRow("uint constructor") << Decimal(quint32(4000000000u)) << qint64(4000000000) << 0;
        QTest::newRow("uint8 constructor") << Decimal(quint8(200)) << qint64(200) << 0;
        QTest::newRow("default") << Decimal() << qint64(0) << 0;
    }

    void arithmetic()
    {
        QFETCH(Decimal, result);
        QFETCH(qint64, value);
        QFETCH(int, decimals);
        COMPARE_EXACT(result, value, decimals);
    }

    void comparisons()
    {
        // Equality compares numeric value across scales, so 1.50 equals 1.5.
        QVERIFY(Decimal(150, 2) == Decimal(15, 1));
        QVERIFY(!(Decimal(150, 2) != Decimal(15, 1)));
        QVERIFY(Decimal(15, 1) < Decimal(2));
        QVERIFY(Decimal(15, 1) <= Decimal(150, 2));
        QVERIFY(Decimal(2) > Decimal(199, 2));
        QVERIFY(Decimal(-1) >= Decimal(-10, 1));
        QVERIFY(!(Decimal(-11, 1) >= Decimal(-1)));
        QVERIFY(Decimal(1) != Decimal(1, 1));
    }

    void conversions()
    {
        // Halves round upward: 2.5 gives 3 and -2.5 gives -2.
        QCOMPARE(Decimal(25, 1).toRoundedInt(), 3);
        QCOMPARE(Decimal(24, 1).toRoundedInt(), 2);
        QCOMPARE(Decimal(-17, 1).toRoundedInt(), -1);
        QCOMPARE(Decimal(-25, 1).toRoundedInt(), -2);
        QCOMPARE(Decimal(7).toRoundedInt(), 7);
        // 6 × 10^-19 rounds to 0.
        QCOMPARE(Decimal(6, 19).toRoundedInt(), 0);
        QCOMPARE(Decimal(1234, 2).toDouble(), 12.34);
        QCOMPARE(Decimal(-5, 1).toFloat(), -0.5f);
    }

    void toText_data()
    {
        QTest::addColumn<Decimal>("number");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("german");
        QTest::newRow("12.34") << Decimal(1234, 2) << "12.34"
                               << "12,34";
        QTest::newRow("1.05") << Decimal(105, 2) << "1.05"
                              << "1,05";
        QTest::newRow("-0.5") << Decimal(-5, 1) << "-0.5"
                              << "-0,5";
        QTest::newRow("7") << Decimal(7) << "7"
                           << "7";
        // Plain text has no grouping; German uses '.' to group thousands and ',' before the
        // decimals.
        QTest::newRow("grouped") << Decimal(12345, 1) << "1234.5"
                                 << "1.234,5";
        QTest::newRow("-1234567.001") << Decimal(-1234567001, 3) << "-1234567.001"
                                      << "-1.234.567,001";
        // The most negative qint64 prints in full, with its sign.
        QTest::newRow("min") << Decimal(std::numeric_limits<qint64>::min(), 0) << "-9223372036854775808"
                             << "-9.223.372.036.854.775.808";
        // The fraction is padded with leading zeros up to 20 digits.
        QTest::newRow("20 decimals") << Decimal(5, 20) << "0.00000000000000000005"
                                     << "0,00000000000000000005";
    }

    void toText()
    {
        QFETCH(Decimal, number);
        QFETCH(QString, plain);
        QFETCH(QString, german);
        QCOMPARE(number.toString(), plain);
        QCOMPARE(number.toString(QLocale(QLocale::German)), german);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("decimals");
        QTest::newRow("12.34") << "12.34" << false << true << qint64(1234) << 2;
        QTest::newRow("-1.5") << "-1.5" << false << true << qint64(-15) << 1;
        QTest::newRow(".5") << ".5" << false << true << qint64(5) << 1;
        QTest::newRow("+3") << "+3" << false << true << qint64(3) << 0;
        // The C locale accepts ',' as a thousands separator.
        QTest::newRow("1,234.5 neutral") << "1,234.5" << false << true << qint64(12345) << 1;
        QTest::newRow("1.234,5 German") << "1.234,5" << true << true << qint64(12345) << 1;
        // Parsing stops at the first character that is not part of a number and still succeeds
        // with what it read.
        QTest::newRow("12abc") << "12abc" << false << true << qint64(12) << 0;
        QTest::newRow("1.2.3 ignores the third part") << "1.2.3" << false << true << qint64(12) << 1;
        QTest::newRow("5. keeps no decimals") << "5." << false << true << qint64(5) << 0;
        // Trailing zeros keep their decimals: 0.50 is 50 at 2 decimals.
        QTest::newRow("0.50 keeps two") << "0.50" << false << true << qint64(50) << 2;
        QTest::newRow("abc") << "abc" << false << false << qint64(0) << 0;
        QTest::newRow("empty") << "" << false << false << qint64(0) << 0;
        QTest::newRow("separators only") << ",,," << false << false << qint64(0) << 0;
        // A sign anywhere but the start, or a doubled sign, fails.
        QTest::newRow("1-2 is no number") << "1-2" << false << false << qint64(0) << 0;
        QTest::newRow("--5 is no number") << "--5" << false << false << qint64(0) << 0;
        // Twenty digits exceed qint64, so parsing fails and gives (0, 0).
        QTest::newRow("20 digits overflow") << "12345678901234567890" << false << false << qint64(0) << 0;
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, german);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        QFETCH(int, decimals);
        const QLocale locale = german ? QLocale(QLocale::German) : QLocale::c();
        // Set to the opposite of the expected outcome, so the comparison proves fromString wrote
        // it.
        bool parsed = !ok;
        COMPARE_EXACT(Decimal::fromString(text, &parsed, locale), value, decimals);
        QCOMPARE(parsed, ok);
        // For non-German rows, the overload without a locale must give the same result as the C
        // locale.
        if (!german) {
            parsed = !ok;
            COMPARE_EXACT(Decimal::fromString(text, &parsed), value, decimals);
            QCOMPARE(parsed, ok);
        }
        // -9.9 matches no expected result, so getting it back shows the fallback was used.
        const Decimal fallback(-99, 1);
        const Decimal withDefault
            = german ? Decimal::fromString(text, fallback, locale) : Decimal::fromString(text, fallback);
        if (ok)
            COMPARE_EXACT(withDefault, value, decimals);
        else
            COMPARE_EXACT(withDefault, -99, 1);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
