/*
 * Converts between typed hex text, wire bytes and frequency numbers. Hex parsing walks fixed-step
 * positions through the text with hexByte, and gives nothing for the whole text if any pair fails.
 * Hertz to MHz rounds to 10 Hz with halves to even. The outgoing conversions check the range as
 * doubles before converting to an integer.
 */
#include "rig/RigText.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<char> hexByte(const QString& text, qsizetype at)
{
    // A pair that would run past the end of the text fails; for "FE F", the pair at 3 fails.
    if (at + 1 >= text.size())
        return std::nullopt;
    const int high = hexDigitValue(text[at]);
    const int low = hexDigitValue(text[at + 1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    // "FE" gives 15 * 16 + 14 = 254, stored as a char.
    return char(high * 16 + low);
}

std::optional<QByteArray> groupsToBytes(const QString& text, int step, int count)
{
    QByteArray bytes;
    // A negative count reads pairs until the position reaches the end. For "FE FE 03" with step 3,
    // pairs are read at 0, 3 and 6, giving three bytes. A positive count stops after that many
    // bytes and fails if the text runs out first.
    for (qsizetype at = 0; count < 0 ? at < text.size() : bytes.size() < count; at += step) {
        const auto byte = hexByte(text, at);
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> hexPairsToBytes(const QString& text) { return groupsToBytes(text, 3, -1); }

std::optional<QByteArray> hexPairsToBytes(const QString& text, int count) { return groupsToBytes(text, 3, count); }

std::optional<QByteArray> hexDigitsToBytes(const QString& text) { return groupsToBytes(text, 2, -1); }

// The & 15 keeps the index within the sixteen digits.
QChar nibbleToHexDigit(int nibble) { return QLatin1Char("0123456789ABCDEF"[nibble & 15]); }

QString bytesToHexPairs(const QByteArray& bytes)
{
    QString text;
    for (const char b : bytes)
        text += QString{nibbleToHexDigit(quint8(b) >> 4)} + nibbleToHexDigit(quint8(b)) + QLatin1Char(' ');
    return text;
}

QString bytesToHexDigits(const QByteArray& bytes)
{
    QString text;
    for (const char b : bytes)
        text += QString{nibbleToHexDigit(quint8(b) >> 4)} + nibbleToHexDigit(quint8(b));
    return text;
}

float hertzToMhz(quint64 hertz)
{
    quint64 tens = hertz / 10;
    const quint64 rest = hertz % 10;
    // For 14,074,005 Hz the tens are 1,407,400 and the rest is 5; the tens are even, so they stay
    // and the result is 14.074. For 14,074,015 Hz the tens are 1,407,401, which is odd, so they
    // become 1,407,402, giving 14.07402.
    if (rest > 5 || (rest == 5 && tens % 2 == 1))
        ++tens;
    return float(double(tens) / 100000.0);
}

QByteArray withoutLeadingBlanks(const QByteArray& reply)
{
    qsizetype at = 0;
    // Every byte at or below the blank is skipped, control bytes included.
    while (at < reply.size() && quint8(reply[at]) <= ' ')
        ++at;
    return reply.mid(at);
}

std::optional<float> hertzDigitsToMhz(const QByteArray& field)
{
    QByteArrayView digits(field);
    while (digits.startsWith(' '))
        digits = digits.sliced(1);
    // At most 18 digits, so hertz * 10 + digit cannot overflow quint64.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    quint64 hertz = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        hertz = hertz * 10 + quint64(c - '0');
    }
    return hertzToMhz(hertz);
}

std::optional<qint64> mhzToHertz(float mhz, qint64 highest)
{
    // Compared as doubles before the conversion: a NaN fails both tests, and nothing out of
    // the range of qint64 is ever converted.
    const double hertz = std::nearbyint(double(mhz) * 1000000.0);
    if (!(hertz > 0) || !(hertz <= double(highest)))
        return std::nullopt;
    const auto whole = qint64(hertz);
    if (whole > highest) // highest itself rounded up as a double
        return std::nullopt;
    return whole;
}

qint64 largestOfDigits(int digits)
{
    qint64 largest = 0;
    // Capped at 18 nines so the value fits in qint64.
    for (int i = 0; i < digits && i < 18; ++i)
        largest = largest * 10 + 9;
    return largest;
}

std::optional<QByteArray> hertzDigits(float mhz, int width, int widest)
{
    // The limit comes from the wider of width and widest. For width 8 and the default 11, it is
    // 99,999,999,999. rightJustified does not truncate, so a longer number keeps all its digits.
    const auto hertz = mhzToHertz(mhz, largestOfDigits(std::max(width, widest)));
    if (!hertz)
        return std::nullopt;
    return QByteArray::number(*hertz).rightJustified(width, '0');
}

int hexDigitValue(QChar c)
{
    // Only ASCII digits and letters count; anything else, full-width digits included, gives -1.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
