/*
 * Decodes and encodes the Ten-Tec panel, Orion and Pegasus exchanges. Each decoder checks the
 * fixed marks and length of a whole reply before it writes into RigReport through readFrequency or
 * readMode, so a damaged reply leaves the report as it was. The encoders check the range through
 * mhzToHertz. Pegasus goes through files in a folder, found with FileLookup and written with
 * DiskFile.
 */
#include "rig/TenTecCodec.h"

#include "core/NumberFormat.h"
#include "core/RecordFile.h"
#include "platform/DiskFile.h"
#include "platform/FileLookup.h"
#include "rig/RigText.h"

#include <algorithm>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

qsizetype tenTecPanelReplyLength(const QByteArray& read, bool frequency)
{
    if (frequency)
        return read.size() >= 6 ? 6 : 0;
    // "M", the main mode digit and, from most radios, the sub receiver's, then CR.
    for (const qsizetype end : {2, 3})
        if (read.size() > end && read[end] == '\r')
            return end + 1;
    return read.size() >= 4 ? 4 : 0;
}

bool parseTenTecPanelFrequency(const QByteArray& reply, RigReport& report)
{
    if (reply.size() < 6 || reply[0] != 'A' || reply[5] != '\r')
        return false;
    // The four bytes become eight hex digits read as one number. For example, 00 00 03 E8 gives
    // 1000 Hz, which is 0.001 MHz.
    report.readFrequency(hertzToMhz(bytesToHexDigits(reply.mid(1, 4)).toULongLong(nullptr, 16)));
    return true;
}

bool parseTenTecPanelMode(const QByteArray& reply, RigReport& report)
{
    const qsizetype length = tenTecPanelReplyLength(reply, false);
    if (length == 0 || reply[0] != 'M' || reply[length - 1] != '\r'
        || !std::all_of(reply.begin() + 1, reply.begin() + length - 1, isDigit))
        return false;
    // The low nibble of an ASCII digit is its value, so '3' gives 3. Modes above 4 are accepted
    // but leave the mode unchanged.
    const int mode = quint8(reply[1]) & 0x0F;
    if (mode == 3)
        report.readMode(QStringLiteral("CW"));
    else if (mode <= 4)
        report.readMode(QStringLiteral("PH"));
    return true;
}

std::optional<QByteArray> tenTecPanelFrequencyCommand(float mhz)
{
    constexpr qint64 fourBytes = 0xFFFFFFFF;
    const auto exact = mhzToHertz(mhz, fourBytes);
    if (!exact)
        return std::nullopt;
    // Whole hertz held in single precision: above 16,777,216 Hz the nearest value it holds.
    const auto hertz = quint64(double(float(*exact)));
    // Rounding to single precision can carry a value just under the four-byte limit above it.
    if (hertz > quint64(fourBytes))
        return std::nullopt;
    QString digits = QString::number(hertz, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    if (digits.size() % 2 != 0)
        digits.prepend(QLatin1Char('0'));
    // The eight digits are framed by the fixed hex pairs and turned into bytes in one pass.
    const QString text = QStringLiteral("2A41") + digits + QStringLiteral("0D");
    return hexDigitsToBytes(text);
}

bool parseOrionFrequency(const QByteArray& reply, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    // After leading blanks are stripped, the line must be exactly 12 bytes: "@AF", eight
    // characters and CR.
    if (r.size() != 3 + OrionFrequencyDigits + 1 || !r.startsWith("@AF") || !r.endsWith('\r'))
        return false;
    const auto mhz = hertzDigitsToMhz(r.mid(3, OrionFrequencyDigits));
    // The report changes only when the eight characters are blanks followed by digits.
    if (mhz)
        report.readFrequency(*mhz);
    return mhz.has_value();
}

bool parseOrionMode(const QByteArray& reply, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    if (r.size() != 6 || !r.startsWith("@RMM") || !isDigit(r[4]) || r[5] != '\r')
        return false;
    const char mode = r[4];
    // '2' or '3' becomes CW; any other digit becomes PH.
    report.readMode(mode == '2' || mode == '3' ? QStringLiteral("CW") : QStringLiteral("PH"));
    return true;
}

std::optional<QByteArray> orionFrequencyCommand(float mhz)
{
    if (!mhzToHertz(mhz, HighestRadioHertz))
        return std::nullopt;
    // The range check uses hertz, but the text comes from the MHz value with up to seven
    // significant digits. For example, 14.074 gives "*AF14.074" followed by CR.
    return "*AF" + QByteArray::number(double(mhz), 'g', 7) + '\r';
}

bool readPegasusFile(const QString& folder, RigReport& report)
{
    // The outside program may be writing the file as it is read: only a whole record, a
    // number above 0 and a quoted text ended by a line end, is taken.
    QByteArray data;
    if (!DiskFile::readWhole(FileLookup::resolve(folder, QStringLiteral("PEGASUS.OUT")), &data)
        || !data.endsWith('\n') || !data.trimmed().endsWith('"'))
        return false;
    RecordReader reader(data);
    QString number;
    QString mode;
    // Exactly two texts, the last one closed, and nothing after them but line ends.
    if (!reader.readText(number) || !reader.readText(mode) || reader.lastValueUnclosed() || !reader.onlyLineEndsLeft())
        return false;
    const auto mhz = parsePlainNumber(number.trimmed());
    // Anything not above 0, or beyond the float range, is refused, so the conversion to float
    // stays finite.
    if (!mhz || !(*mhz > 0) || *mhz > double(std::numeric_limits<float>::max()))
        return false;
    report.readFrequency(float(*mhz));
    // An empty mode stays empty and "CW" stays CW; any other text becomes PH.
    report.readMode(mode.isEmpty() || mode == QLatin1String("CW") ? mode : QStringLiteral("PH"));
    return true;
}

void writePegasusFile(const QString& folder, float mhz, const QString& mode)
{
    // The frequency is written with up to seven significant digits and the mode is trimmed and
    // converted to Latin-1, each on a CR LF line. The write's result is not checked.
    const QByteArray text = QByteArray::number(double(mhz), 'g', 7) + "\r\n" + mode.trimmed().toLatin1() + "\r\n";
    DiskFile::replaceAtomically(FileLookup::resolve(folder, QStringLiteral("PEGASUS.IN")), text);
}
