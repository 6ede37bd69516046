/*
 * Reads and builds the radio's CI-V frames. A read is first narrowed by icomFramesFromTo to the
 * frames going from one address to another. icomFrames then splits it into the data of complete
 * frames with one command, and newestAnswer keeps the last data that icomAnswerIsWhole accepts.
 * parseIcomFrequency and parseIcomMode turn that data into the report, and icomWholeFrames tells
 * the caller how much of a read ends before a frame still open. The command builders take the
 * radio address from characters 7 and 8 of the frequency request text and wrap a hex body in FE FE
 * and FD.
 */
#include "rig/IcomCodec.h"

#include "rig/RigText.h"

#include <algorithm>

namespace {

constexpr quint8 Preamble = 0xFE;
constexpr quint8 EndOfMessage = 0xFD;
constexpr quint8 ReadFrequency = 0x03;
constexpr quint8 ReadMode = 0x04;

// Both halves of the byte decimal digits, as the radio codes its numbers and its modes.
bool isBcd(char byte) { return (quint8(byte) >> 4) <= 9 && (quint8(byte) & 0x0F) <= 9; }

// The data of the newest whole answer to the command.
std::optional<QByteArray> newestAnswer(const QByteArray& reply, quint8 command, int frequencyBytes)
{
    const std::vector<QByteArray> frames = icomFrames(reply, command);
    // Searching from the back makes the last whole answer in the read win over earlier ones.
    const auto found = std::find_if(frames.rbegin(), frames.rend(), [&](const QByteArray& data) {
        return icomAnswerIsWhole(command, data, frequencyBytes);
    });
    if (found == frames.rend())
        return std::nullopt;
    return *found;
}

std::optional<QByteArray> frame(const RigRequests& requests, const QString& body)
{
    // In "FE FE 64 E0 03 FD" characters 7 and 8 are "64"; a request text shorter than eight
    // characters gives fewer than two, and nothing is built.
    const QString radio = requests.frequency.mid(6, 2);
    if (radio.size() != 2)
        return std::nullopt;
    return hexDigitsToBytes(QStringLiteral("FEFE") + radio + body + QStringLiteral("FD"));
}

} // namespace

std::vector<QByteArray> icomFrames(const QByteArray& reply, quint8 command)
{
    enum class State { Empty, GotFirstFE, GotSecondFE, WaitForFD };
    std::vector<QByteArray> frames;
    State state = State::Empty;
    QByteArray data;
    for (qsizetype at = 0; at < reply.size(); ++at) {
        const auto byte = quint8(reply[at]);
        switch (state) {
        case State::GotFirstFE:
            if (byte == Preamble) {
                state = State::GotSecondFE;
                // The to and from bytes are skipped unchecked, and the loop's increment then lands
                // on the command byte.
                at += 2; // the two addresses
            } else {
                state = State::Empty;
            }
            break;
        case State::GotSecondFE:
            state = byte == command ? State::WaitForFD : State::Empty;
            // Clearing here, at the command byte, drops whatever a cut-off or skipped frame had
            // gathered.
            data.clear();
            break;
        case State::WaitForFD:
            if (byte == EndOfMessage) {
                frames.push_back(data);
                state = State::Empty;
            } else if (byte == Preamble) {
                // The frame was cut off and a new one begins: FE is never data.
                state = State::GotFirstFE;
            } else {
                data += char(byte);
            }
            break;
        case State::Empty:
            if (byte == Preamble)
                state = State::GotFirstFE;
            break;
        }
    }
    return frames;
}

bool icomAnswerIsWhole(quint8 command, const QByteArray& data, int frequencyBytes)
{
    // Empty data counts as decimal here; the size checks below still turn it away for 03 and 04.
    const bool decimal = std::all_of(data.begin(), data.end(), isBcd);
    switch (command) {
    case ReadFrequency:
        return data.size() == frequencyBytes && decimal;
    case ReadMode:
        return (data.size() == 1 || data.size() == 2) && decimal;
    default:
        return !data.isEmpty();
    }
}

std::optional<quint8> icomRadioAddress(const QString& request)
{
    const QString pair = request.mid(6, 2);
    bool ok = false;
    // A pair such as "6G" sets ok false, so a request whose address is not hex yields nothing.
    const uint address = pair.toUInt(&ok, 16);
    if (pair.size() != 2 || !ok)
        return std::nullopt;
    return quint8(address);
}

QByteArray icomFramesFromTo(const QByteArray& read, quint8 from, quint8 to)
{
    QByteArray kept;
    for (qsizetype at = read.indexOf("\xFE\xFE"); at >= 0; at = read.indexOf("\xFE\xFE", at + 1)) {
        // A run of preamble bytes: the frame starts with the last two.
        qsizetype start = at;
        // For FE FE FE 64 … the start moves up one, so the frame's own preamble is its last two
        // FEs.
        while (start + 2 < read.size() && quint8(read[start + 2]) == Preamble)
            ++start;
        const qsizetype end = read.indexOf(char(EndOfMessage), start + 2);
        if (end < 0)
            break;
        const QByteArray frame = read.mid(start, end - start + 1);
        // A FE inside the frame means it was cut off and another began there.
        if (const qsizetype next = frame.indexOf(char(Preamble), 2); next >= 0) {
            // Setting at one before the inner FE makes the next search, from at + 1, begin exactly
            // at the new frame's FE.
            at = start + next - 1;
            continue;
        }
        // Five bytes (FE FE to from FD) is the shortest frame with both addresses, which also
        // keeps indexes 2 and 3 in range.
        if (frame.size() >= 5 && quint8(frame[2]) == to && quint8(frame[3]) == from)
            kept += frame;
        at = end;
    }
    return kept;
}

QString icomDigitsToMhzText(const QString& digits)
{
    QString text;
    const QString whole = digits.left(4);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // The first three digits are dropped only while all of them so far are zeros: "0014074000"
        // keeps "14", and the fourth digit always stays, so "0000…" reads "0.…".
        const bool leadingZeros = i < 3 && whole.left(i + 1) == QString(i + 1, u'0');
        if (!leadingZeros)
            text += whole[i];
    }
    return text + u'.' + digits.mid(4, 6);
}

qsizetype icomWholeFrames(const QByteArray& read)
{
    // With no FD, lastIndexOf gives -1 and the search starts at 0; the result is the first FE
    // after the last FD, or the whole size.
    const qsizetype open = read.indexOf(char(Preamble), read.lastIndexOf(char(EndOfMessage)) + 1);
    return open < 0 ? read.size() : open;
}

bool parseIcomFrequency(const QByteArray& reply, int dataBytes, RigReport& report)
{
    const auto data = newestAnswer(reply, ReadFrequency, dataBytes);
    if (!data)
        return false;
    QByteArray mostSignificantFirst = *data;
    // 00 40 07 14 00 reversed is 00 14 07 40 00, hex "0014074000", text "14.074000".
    std::reverse(mostSignificantFirst.begin(), mostSignificantFirst.end());
    const QString text = icomDigitsToMhzText(bytesToHexDigits(mostSignificantFirst));
    bool ok = false;
    double mhz = text.toDouble(&ok);
    if (!ok)
        return false;
    // Four bytes give eight digits, such as "14074000", read as "1407.4000"; dividing by 100 gives
    // 14.074.
    if (dataBytes == 4)
        mhz /= 100;
    report.readFrequency(float(mhz));
    return true;
}

bool parseIcomMode(const QByteArray& reply, RigReport& report)
{
    const auto data = newestAnswer(reply, ReadMode, 0);
    if (!data)
        return false;
    // 03 CW, 07 CW reversed: CW both, as the radio names them.
    const quint8 mode = quint8(data->at(0));
    report.readMode(mode == 0x03 || mode == 0x07 ? QStringLiteral("CW") : QStringLiteral("PH"));
    return true;
}

std::optional<QByteArray> icomFrequencyCommand(float mhz, const RigRequests& requests)
{
    // Ten BCD digits of hertz: nothing past 9,999,999,999 Hz.
    const auto field = hertzDigits(mhz, 10, 10);
    if (!field)
        return std::nullopt;
    const QByteArray& digits = *field;
    QByteArray leastSignificantFirst;
    // Taking the pairs from the end reverses their order: "0014074000" becomes "0040071400".
    for (qsizetype at = digits.size() - 2; at >= 0; at -= 2)
        leastSignificantFirst += digits.mid(at, 2);
    return frame(requests, QStringLiteral("E005") + QString::fromLatin1(leastSignificantFirst));
}

std::optional<QByteArray> icomModeCommand(const QString& mode, const RigRequests& requests)
{
    static const struct {
        const char* mode;
        const char* body;
    } bodies[] = {{"LSB", "E00600"}, {"USB", "E00601"}, {"AM", "E00602"},   {"CW", "E00603"},
                  {"RTTY", "E00604"}, {"FM", "E00605"}, {"CW-R", "E00607"}, {"RTTY-R", "E00608"}};
    // The mode must match a table name exactly, case included, or no command is made.
    for (const auto& p : bodies)
        if (mode == QLatin1String(p.mode))
            return frame(requests, QLatin1String(p.body));
    return std::nullopt;
}
