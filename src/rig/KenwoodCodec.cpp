#include "rig/KenwoodCodec.h"

#include "rig/RigText.h"

#include <algorithm>

namespace {

QByteArray marker(const QString& request, int length) { return request.left(length).toLatin1(); }

bool readFrequency(const QByteArray& reply, qsizetype at, int digits, RigReport& report)
{
    const auto mhz = hertzDigitsToMhz(reply.mid(at, digits));
    if (mhz)
        report.frequency = *mhz;
    return mhz.has_value();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of an information reply between "IF" and ";".
constexpr qsizetype InformationFields = 35;

// A reply in its own form: the marker at its start, then exactly `field` characters, then
// ";" and nothing more. A reply cut short, run into the next one, or with a byte lost or
// added is none.
bool isReply(const QByteArray& reply, const QByteArray& marker, qsizetype field)
{
    return reply.size() == marker.size() + field + 1 && reply.startsWith(marker) && reply.endsWith(';');
}

QString modeFrom(char code, bool cwReverseToo)
{
    return code == '3' || (cwReverseToo && code == '7') ? QStringLiteral("CW") : QStringLiteral("PH");
}

} // namespace

bool parseKenwoodFrequency(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    if (requests.frequency.size() < 3)
        return false;
    const QByteArray r = withoutLeadingBlanks(reply);
    return isReply(r, marker(requests.frequency, 2), 11) && readFrequency(r, 2, 11, report);
}

bool parseKenwoodMode(const QByteArray& reply, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    if (!isReply(r, "MD", 1) || !isDigit(r[2]))
        return false;
    report.mode = modeFrom(r[2], true);
    return true;
}

bool parseKenwoodIfReply(const QByteArray& reply, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    if (!isReply(r, "IF", InformationFields))
        return false;
    // Every field holds digits, blanks or a sign; the mode and the VFO are one digit each.
    const bool fields = std::all_of(r.begin() + 2, r.end() - 1, [](char c) {
        return isDigit(c) || c == ' ' || c == '+' || c == '-';
    });
    if (!fields || !isDigit(r[29]) || !isDigit(r[30]) || !readFrequency(r, 2, 11, report))
        return false;
    report.mode = modeFrom(r[29], false);
    report.kenwoodVfoCode = quint8(r[30] - '0');
    return true;
}

bool parseFtdx9000Reply(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    const QByteArray frequencyMarker = marker(requests.frequency, 2);
    if (!frequencyMarker.isEmpty() && isReply(r, frequencyMarker, 8))
        return readFrequency(r, 2, 8, report);
    // The radio's mode codes run past 9 in upper-case hex digits ("MD0C;").
    const QByteArray modeMarker = marker(requests.mode, 3);
    if (modeMarker.isEmpty() || !isReply(r, modeMarker, 1))
        return false;
    const char code = r[modeMarker.size()];
    if (!isDigit(code) && !(code >= 'A' && code <= 'F'))
        return false;
    report.mode = modeFrom(code, false);
    return true;
}

namespace {

std::optional<QByteArray> frequencyCommand(const QByteArray& marker, float mhz, int width)
{
    const auto digits = hertzDigits(mhz, width);
    if (!digits)
        return std::nullopt;
    return marker + *digits + ';';
}

} // namespace

std::optional<QByteArray> kenwoodFrequencyCommand(float mhz, const RigRequests& requests)
{
    return frequencyCommand(marker(requests.frequency, 2), mhz, 11);
}

std::optional<QByteArray> kenwood2FrequencyCommand(float mhz, const RigReport& report)
{
    return frequencyCommand(report.kenwoodVfoCode == 1 ? "FB" : "FA", mhz, 11);
}

std::optional<QByteArray> elecraftFrequencyCommand(float mhz) { return frequencyCommand("FA", mhz, 11); }

std::optional<QByteArray> ftdx9000FrequencyCommand(float mhz, const RigRequests& requests)
{
    return frequencyCommand(marker(requests.frequency, 2), mhz, 8);
}

std::optional<QByteArray> kenwoodModeCommand(const QString& mode)
{
    static const struct {
        const char* mode;
        const char* command;
    } commands[] = {{"CW", "MD3;"}, {"LSB", "MD1;"}, {"USB", "MD2;"}, {"FM", "MD4;"},
                    {"AM", "MD5;"}, {"RTTY", "MD6;"}, {"FSK", "MD6;"}};
    for (const auto& c : commands)
        if (mode == QLatin1String(c.mode))
            return QByteArray(c.command);
    return std::nullopt;
}

std::optional<QByteArray> ftdx9000ModeCommand(const QString& mode, const RigRequests& requests)
{
    static const struct {
        const char* mode;
        char digit;
    } digits[] = {{"CW", '3'}, {"LSB", '1'}, {"USB", '2'}, {"FM", '4'}, {"AM", '5'}, {"RTTY", '6'}, {"CW-R", '7'}};
    for (const auto& d : digits)
        if (mode == QLatin1String(d.mode))
            return marker(requests.mode, 3) + d.digit + ';';
    return std::nullopt;
}
