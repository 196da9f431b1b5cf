#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// A small fixed-point number: a signed 64-bit value and a count of decimal places, so that 12.34 is
// held as 1234 with 2 decimals. Exact addition, subtraction, multiplication and comparison; results
// are not normalised (1.50 and 1.5 are different values that compare equal). Arithmetic wraps around
// in 64 bits, with no overflow check. A plain value type, safe to copy between threads.
class Decimal
{
public:
    Decimal() = default;
    Decimal(qint64 value, quint8 decimals);
    Decimal(qint8 value);
    Decimal(quint8 value);
    Decimal(qint16 value);
    Decimal(quint16 value);
    Decimal(qint32 value);
    Decimal(quint32 value);
    // With the fewest decimals (at most 9) that represent the number.
    Decimal(float value);
    Decimal(double value);

    qint64 value() const { return m_value; }
    quint8 decimals() const { return m_decimals; }

    // Fewer decimals drop digits (truncation toward zero), more decimals append zeros.
    Decimal rescaled(quint8 decimals) const;
    float toFloat() const;
    double toDouble() const;
    // Positive numbers round half up; negative numbers are truncated toward zero.
    int toRoundedInt() const;

    void setFromFloat(float value, quint8 maxDecimals);
    void setFromDouble(double value, quint8 maxDecimals);
    static Decimal fromFloat(float value, quint8 maxDecimals = 9);
    static Decimal fromDouble(double value, quint8 maxDecimals = 9);

    // "-12.34": exactly `decimals` fractional digits.
    QString toString() const;
    // The locale's sign, group separators and decimal point; plain fractional digits.
    QString toString(const QLocale& locale) const;

    // Parses the leading digits, signs, decimal points and group separators of `text` (the neutral
    // locale: "." and ","). `ok` tells whether a number was read.
    static Decimal fromString(const QString& text, bool* ok = nullptr);
    static Decimal fromString(const QString& text, bool* ok, const QLocale& locale);
    static Decimal fromString(const QString& text, const Decimal& defaultValue);
    static Decimal fromString(const QString& text, const Decimal& defaultValue, const QLocale& locale);

    bool operator==(const Decimal& other) const;
    bool operator!=(const Decimal& other) const;
    bool operator<(const Decimal& other) const;
    bool operator<=(const Decimal& other) const;
    bool operator>(const Decimal& other) const;
    bool operator>=(const Decimal& other) const;

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    // Through double, at most 9 decimals; a zero divisor gives 0.
    Decimal operator/(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other);
    Decimal& operator-=(const Decimal& other);
    Decimal& operator*=(const Decimal& other);

private:
    qint64 m_value = 0;
    quint8 m_decimals = 0;
};
