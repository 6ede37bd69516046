/*
 * Decodes Yaesu status replies and builds the frequency and mode commands. Each reply is first
 * turned into hex-digit text. One kind of reply reads its digits as decimal text in tens of hertz
 * through yaesuDigitsToMhz, and the other reads them as a binary number through parseBinaryStatus
 * or hexNumber. Commands are built as hex-digit text and turned into bytes with hexDigitsToBytes;
 * the two command sets differ in digit order and in the final pair.
 */
#include "rig/YaesuCodec.h"

#include "rig/RigText.h"

#include <algorithm>
#include <cmath>

namespace {

const QString Phone = QStringLiteral("PH");
const QString Cw = QStringLiteral("CW");

bool allDecimal(const QString& text)
{
    // An empty text fails, so a missing field never reads as zero.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The hex digits from `first` (counted from 1) as one binary number.
quint64 hexNumber(const QString& hex, int first, int count)
{
    // toULongLong gives 0 for digits it cannot read.
    return hex.mid(first - 1, count).toULongLong(nullptr, 16);
}

// A status block whose frequency is a binary number of hex digits: the common reading of
// the 890, 990, 1000 D and 1000.
bool parseBinaryStatus(const QByteArray& reply, int firstDigit, RigReport& report)
{
    // Five bytes are enough for the frequency; the mode needs eight.
    if (reply.size() < 5)
        return false;
    const QString hex = bytesToHexDigits(reply.left(8));
    // Six hex digits, in tens of hertz. With firstDigit 5 they are bytes 3 to 5: 15 7A 58 is
    // 1,407,576 tens, which is 14,075,760 Hz and reads as 14.07576 MHz.
    report.readFrequency(hertzToMhz(hexNumber(hex, firstDigit, 6) * 10));
    if (reply.size() < 8)
        return true;
    // The low nibble of byte 8: 2 is CW, other values below 8 are PH, and 8 or more leaves the
    // mode unchanged.
    const int mode = hex.mid(15, 1).toInt(nullptr, 16);
    if (mode == 2)
        report.readMode(Cw);
    else if (mode < 8)
        report.readMode(Phone);
    return true;
}

// Tens of hertz as decimal digits, at least eight.
QByteArray tensOfHertzDigits(float mhz)
{
    // 7.03 MHz is 703,000 tens of hertz, written as "00703000".
    QByteArray digits = QByteArray::number(qint64(std::nearbyint(double(mhz) * 100000.0))).rightJustified(8, '0');
    if (digits.size() % 2 != 0)
        digits.prepend('0');
    return digits;
}

QByteArray pairsReversed(const QByteArray& digits)
{
    QByteArray reversed;
    // "00703000" becomes "00307000", which puts the least significant pair first.
    for (qsizetype at = digits.size() - 2; at >= 0; at -= 2)
        reversed += digits.mid(at, 2);
    return reversed;
}

} // namespace

std::optional<float> yaesuDigitsToMhz(const QString& digits)
{
    // At most 16 digits, so multiplying by 10 stays within quint64.
    if (!allDecimal(digits) || digits.size() > 16)
        return std::nullopt;
    return hertzToMhz(digits.toULongLong() * 10);
}

bool parseYaesuReply(const QByteArray& reply, RigReport& report)
{
    if (reply.size() < 5)
        return false;
    const QString hex = bytesToHexDigits(reply.left(5));
    const QString modeDigits = hex.mid(8, 2);
    if (!allDecimal(modeDigits))
        return false;
    // Bytes 01 40 74 00 01 give "01407400", which is 1,407,400 tens, or 14.074 MHz. The mode
    // digits are "01", which reads as PH.
    const auto mhz = yaesuDigitsToMhz(hex.left(8));
    if (!mhz)
        return false;
    report.readFrequency(*mhz);
    switch (modeDigits.toInt()) {
    case 0: case 1: case 4: case 8: case 84: case 88:
        report.readMode(Phone);
        break;
    case 2: case 3: case 82: case 83:
        report.readMode(Cw);
        break;
    // Mode codes not listed leave the report's mode as it was.
    default:
        break;
    }
    return true;
}

bool parseYaesu757Status(const QByteArray& reply, RigReport& report)
{
    if (reply.size() < 9)
        return false;
    const QString hex = bytesToHexDigits(reply.left(10));
    // Bytes 6 to 9 in reverse order form the decimal frequency digits.
    const auto mhz = yaesuDigitsToMhz(hex.mid(16, 2) + hex.mid(14, 2) + hex.mid(12, 2) + hex.mid(10, 2));
    if (!mhz)
        return false;
    report.readFrequency(*mhz);
    // The mode is read only when the tenth byte is present.
    if (reply.size() < 10)
        return true;
    // The mode byte's digits read as a decimal number up to the first letter ("0A" is 0).
    QString digits = hex.mid(18, 2);
    const auto letter = std::find_if(digits.begin(), digits.end(), [](QChar c) { return c > u'9'; });
    digits.truncate(letter - digits.begin());
    static const char* const modes[] = {"PH", "PH", "CW", "CW", "AM", "FM"};
    const int code = digits.toInt();
    // Codes 0 to 5 are looked up in the table; any other code leaves the mode unchanged.
    if (code < 6)
        report.readMode(QLatin1String(modes[code]));
    return true;
}

bool parseYaesu890Status(const QByteArray& reply, RigReport& report) { return parseBinaryStatus(reply, 5, report); }

bool parseYaesu1000Status(const QByteArray& reply, RigReport& report) { return parseBinaryStatus(reply, 4, report); }

bool parseYaesu990Status(const QByteArray& reply, RigReport& report) { return parseBinaryStatus(reply, 3, report); }

bool parseYaesu920Status(const QByteArray& reply, RigReport& report)
{
    if (reply.size() < 5)
        return false;
    const QString hex = bytesToHexDigits(reply.left(8));
    // Hex digits 3 to 10, which are bytes 2 to 5, are read as whole hertz rather than tens.
    report.readFrequency(hertzToMhz(hexNumber(hex, 3, 8)));
    if (reply.size() >= 8)
        report.readMode(hex[15] == u'1' ? Cw : Phone);
    return true;
}

std::optional<QByteArray> yaesuFrequencyCommand(float mhz, YaesuCommandSet set)
{
    // 999,999,994 Hz is 99,999,999.4 tens of hertz, which rounds to eight digits, so the frequency
    // fits the command's four digit pairs.
    if (!mhzToHertz(mhz, 999999994))
        return std::nullopt;
    const QByteArray digits = tensOfHertzDigits(mhz);
    // The newer set keeps the digits in order; the older set reverses their pairs. Each ends in
    // its own fixed pair.
    const QByteArray text = set == YaesuCommandSet::Newer ? digits + "01" : pairsReversed(digits) + "0A";
    return hexDigitsToBytes(QString::fromLatin1(text));
}

std::optional<QByteArray> yaesuModeCommand(const QString& mode, YaesuCommandSet set)
{
    static const struct {
        const char* mode;
        const char* newer;
        const char* older;
    } commands[] = {
        {"LSB", "0000000007", "000000000C"}, {"USB", "0100000007", "000000010C"},
        {"CW", "0200000007", "000000020C"},  {"CW-R", nullptr, "000000030C"},
        {"AM", "0400000007", "000000040C"},  {"FM", "0800000007", "000000060C"},
        {"RTTY", "0A00000007", "000000080C"}, {"DIG", "0A00000007", nullptr},
        {"PKT", "0C00000007", "0000000A0C"},
    };
    for (const auto& c : commands) {
        // Names match exactly and are case-sensitive; an unknown name gives nothing.
        if (mode != QLatin1String(c.mode))
            continue;
        const char* text = set == YaesuCommandSet::Newer ? c.newer : c.older;
        // A mode that the chosen set lacks gives nothing: "CW-R" in the newer set, for example.
        if (!text)
            return std::nullopt;
        return hexDigitsToBytes(QLatin1String(text));
    }
    return std::nullopt;
}
