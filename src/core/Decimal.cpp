/*
 * A value is `m_value / 10^m_decimals`. Comparisons and sums first raise both sides to the larger
 * scale. Integer results wrap in unsigned arithmetic instead of overflowing. Doubles and floats
 * convert by adding one rounded decimal at a time until the value matches. Text is parsed and
 * formatted digit by digit, optionally through a locale.
 */
#include "Decimal.h"

#include <cmath>
#include <limits>

// Wrapping is done in unsigned arithmetic, where it is defined; 10^n fits 64 bits only up to n = 18,
// so larger scales are handled without forming the power.

namespace {

// 10^18 is below 2^63 (about 9.22e18); 10^19 is not.
constexpr int kMaxExactPower = 18;

quint64 power10(int n)
{
    quint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

qint64 wrap(quint64 bits)
{
    return static_cast<qint64>(bits);
}

quint64 magnitude(qint64 value)
{
    // Negating in unsigned arithmetic turns the smallest qint64 into 2^63 without signed overflow.
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

// The two sides at the larger number of decimals.
std::pair<qint64, qint64> aligned(const Decimal& a, const Decimal& b)
{
    const quint8 decimals = qMax(a.decimals(), b.decimals());
    return { a.rescaled(decimals).value(), b.rescaled(decimals).value() };
}

// The integer digits and the `decimals` fractional digits of a magnitude.
std::pair<QString, QString> splitDigits(quint64 magnitude, int decimals)
{
    // Magnitude 5 with 2 decimals pads to "005", split as "0" and "05", which prints as 0.05.
    QString digits = QString::number(magnitude);
    if (digits.size() < decimals + 1)
        digits.prepend(QString(decimals + 1 - digits.size(), QLatin1Char('0')));
    return { digits.left(digits.size() - decimals), digits.right(decimals) };
}

// Finite values inside the 64-bit range convert; others would be undefined.
bool fitsInt64(double x)
{
    // 9.2e18 stays below 2^63, so the cast that follows is defined.
    return std::isfinite(x) && x > -9.2e18 && x < 9.2e18;
}

} // namespace

Decimal::Decimal(qint64 value, quint8 decimals)
    : m_value(value)
    , m_decimals(decimals)
{
}

Decimal::Decimal(qint8 value)
    : m_value(value)
{
}

Decimal::Decimal(quint8 value)
    : m_value(value)
{
}

Decimal::Decimal(qint16 value)
    : m_value(value)
{
}

Decimal::Decimal(quint16 value)
    : m_value(value)
{
}

Decimal::Decimal(qint32 value)
    : m_value(value)
{
}

Decimal::Decimal(quint32 value)
    : m_value(value)
{
}

Decimal::Decimal(float value)
{
    setFromFloat(value, 9);
}

Decimal::Decimal(double value)
{
    setFromDouble(value, 9);
}

Decimal Decimal::rescaled(quint8 decimals) const
{
    if (decimals == m_decimals)
        return *this;
    if (decimals > m_decimals) {
        // Raising multiplies once per added decimal, wrapping on overflow: (15, 1) to 3 decimals
        // gives (1500, 3), still 1.5.
        quint64 bits = static_cast<quint64>(m_value);
        for (int i = m_decimals; i < decimals; ++i)
            bits *= 10;
        return Decimal(wrap(bits), decimals);
    }
    const int difference = m_decimals - decimals;
    // |value| < 10^19, so dividing by a larger power leaves nothing.
    if (difference > kMaxExactPower)
        return Decimal(0, decimals);
    // Division truncates toward zero: (-157, 2) to 1 decimal gives (-15, 1), that is -1.5.
    return Decimal(m_value / static_cast<qint64>(power10(difference)), decimals);
}

float Decimal::toFloat() const
{
    return static_cast<float>(toDouble());
}

double Decimal::toDouble() const
{
    return static_cast<double>(m_value) / std::pow(10.0, m_decimals);
}

int Decimal::toRoundedInt() const
{
    // Past 18 decimals the value's magnitude is below 1, so the result is 0 or 1.
    if (m_decimals > kMaxExactPower)
        return toDouble() >= 0.5 ? 1 : 0;
    const qint64 scale = static_cast<qint64>(power10(m_decimals));
    const qint64 integer = m_value / scale;
    const qint64 remainder = m_value % scale;
    // Half rounds up when positive: (25, 1) gives 2 + 1 = 3. A negative remainder never adds one,
    // so (-25, 1) gives -2.
    return static_cast<int>(integer) + (remainder * 2 >= scale ? 1 : 0);
}

void Decimal::setFromDouble(double x, quint8 maxDecimals)
{
    m_decimals = 0;
    // Not-a-number and infinity give 0; out-of-range values saturate at the qint64 limits.
    if (!std::isfinite(x)) {
        m_value = 0;
        return;
    }
    if (!fitsInt64(x)) {
        m_value = x < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        return;
    }
    m_value = static_cast<qint64>(std::trunc(x));
    // Each step adds one decimal until the value matches x. For 2.5: 2 misses, then round(25) = 25
    // matches, giving (25, 1).
    while (m_decimals < maxDecimals) {
        if (std::fabs(static_cast<double>(m_value) - std::pow(10.0, m_decimals) * x) <= 1e-12)
            break;
        const double scaled = std::round(std::pow(10.0, m_decimals + 1) * x);
        if (!fitsInt64(scaled))
            break; // no more digits fit in 64 bits
        ++m_decimals;
        m_value = static_cast<qint64>(scaled);
    }
}

void Decimal::setFromFloat(float x, quint8 maxDecimals)
{
    m_decimals = 0;
    if (!std::isfinite(x)) {
        m_value = 0;
        return;
    }
    if (!fitsInt64(x)) {
        m_value = x < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        return;
    }
    m_value = static_cast<qint64>(std::trunc(x));
    while (m_decimals < maxDecimals) {
        // Float precision needs the wider tolerance of 1e-5.
        if (std::fabs(static_cast<float>(m_value) - std::pow(10.0f, float(m_decimals)) * x) <= 1e-5f)
            break;
        const float scaled = std::round(std::pow(10.0f, float(m_decimals + 1)) * x);
        if (!fitsInt64(scaled))
            break;
        ++m_decimals;
        m_value = static_cast<qint64>(scaled);
    }
}

Decimal Decimal::fromFloat(float value, quint8 maxDecimals)
{
    Decimal d;
    d.setFromFloat(value, maxDecimals);
    return d;
}

Decimal Decimal::fromDouble(double value, quint8 maxDecimals)
{
    Decimal d;
    d.setFromDouble(value, maxDecimals);
    return d;
}

QString Decimal::toString() const
{
    // The sign is written apart from the magnitude's digits.
    const auto parts = splitDigits(magnitude(m_value), m_decimals);
    QString text = m_value < 0 ? QStringLiteral("-") : QString();
    text += parts.first;
    if (m_decimals != 0)
        text += QLatin1Char('.') + parts.second;
    return text;
}

QString Decimal::toString(const QLocale& locale) const
{
    const auto parts = splitDigits(magnitude(m_value), m_decimals);
    QString text = m_value < 0 ? locale.negativeSign() : QString();
    // Only the integer part goes through the locale, which adds group separators; the fraction is
    // kept as is.
    text += locale.toString(parts.first.toULongLong());
    if (m_decimals != 0)
        text += locale.decimalPoint() + parts.second;
    return text;
}

Decimal Decimal::fromString(const QString& text, bool* ok)
{
    return fromString(text, ok, QLocale::c());
}

Decimal Decimal::fromString(const QString& text, bool* ok, const QLocale& locale)
{
    const QChar point = locale.decimalPoint();
    const QChar group = locale.groupSeparator();
    QString kept;
    // Scanning stops at the first other character: "12.5 kg" keeps "12.5". Group separators are
    // dropped wherever they appear.
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('+') && c != QLatin1Char('-') && c != point && c != group)
            break;
        if (c != group)
            kept.append(c);
    }
    if (ok)
        *ok = false;
    if (kept.isEmpty())
        return Decimal();

    // Parts after a second point are ignored: "1.2.3" reads as 1.2.
    const QStringList parts = kept.split(point, Qt::KeepEmptyParts);
    const QString fraction = parts.size() > 1 ? parts.at(1) : QString();
    // The decimal count must fit a quint8.
    if (fraction.size() > std::numeric_limits<quint8>::max())
        return Decimal();
    bool converted = false;
    // "-3.25" becomes -325 with 2 decimals.
    const qint64 value = (parts.at(0) + fraction).toLongLong(&converted, 10);
    // "1-2" or a 20-digit text is no number: the flag says so.
    if (!converted)
        return Decimal();
    if (ok)
        *ok = true;
    return Decimal(value, static_cast<quint8>(fraction.size()));
}

Decimal Decimal::fromString(const QString& text, const Decimal& defaultValue)
{
    return fromString(text, defaultValue, QLocale::c());
}

Decimal Decimal::fromString(const QString& text, const Decimal& defaultValue, const QLocale& locale)
{
    bool ok = false;
    const Decimal parsed = fromString(text, &ok, locale);
    return ok ? parsed : defaultValue;
}

bool Decimal::operator==(const Decimal& other) const
{
    // Both sides are compared at the larger scale, so 1.50 equals 1.5.
    const auto v = aligned(*this, other);
    return v.first == v.second;
}

bool Decimal::operator!=(const Decimal& other) const
{
    return !(*this == other);
}

bool Decimal::operator<(const Decimal& other) const
{
    const auto v = aligned(*this, other);
    return v.first < v.second;
}

bool Decimal::operator<=(const Decimal& other) const
{
    const auto v = aligned(*this, other);
    return v.first <= v.second;
}

bool Decimal::operator>(const Decimal& other) const
{
    return other < *this;
}

bool Decimal::operator>=(const Decimal& other) const
{
    return other <= *this;
}

Decimal Decimal::operator+(const Decimal& other) const
{
    const auto v = aligned(*this, other);
    // The sum wraps on overflow instead of saturating.
    return Decimal(wrap(static_cast<quint64>(v.first) + static_cast<quint64>(v.second)),
        qMax(m_decimals, other.m_decimals));
}

Decimal Decimal::operator-(const Decimal& other) const
{
    const auto v = aligned(*this, other);
    return Decimal(wrap(static_cast<quint64>(v.first) - static_cast<quint64>(v.second)),
        qMax(m_decimals, other.m_decimals));
}

Decimal Decimal::operator*(const Decimal& other) const
{
    // Raw values multiply and decimal counts add: (15, 1) * (25, 2) gives (375, 3), that is 0.375.
    return Decimal(wrap(static_cast<quint64>(m_value) * static_cast<quint64>(other.m_value)),
        static_cast<quint8>(m_decimals + other.m_decimals));
}

Decimal Decimal::operator/(const Decimal& other) const
{
    // Division by zero gives a default-constructed Decimal.
    if (other.m_value == 0)
        return Decimal();
    // The quotient passes through doubles with at most 9 decimals: 1 / 3 gives 0.333333333.
    return fromDouble(toDouble() / other.toDouble(), 9);
}

Decimal& Decimal::operator+=(const Decimal& other)
{
    // Compound forms reuse the binary operators, so they wrap and rescale the same way.
    return *this = *this + other;
}

Decimal& Decimal::operator-=(const Decimal& other)
{
    return *this = *this - other;
}

Decimal& Decimal::operator*=(const Decimal& other)
{
    return *this = *this * other;
}
