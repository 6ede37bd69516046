#include "FuzzRigReplies.h"

#include "platform/SerialPort.h"
#include "rig/IcomCodec.h"
#include "rig/RigPoller.h"
#include "rig/TenTecCodec.h"
#include "rig/YaesuCodec.h"

#include <QRegularExpression>
#include <cmath>
#include <algorithm>
#include <map>
#include <cstdlib>
#include <utility>

namespace {

void require(bool rule)
{
    if (!rule)
        std::abort();
}

// The radio's side of the port: what the poll wrote goes nowhere, what the radio sent
// waits in `waiting`.
class ReplyPort final : public SerialPort {
public:
    QByteArray waiting;
    void setComNumber(int) override {}
    int comNumber() const override { return 1; }
    bool setSettings(const SerialSettings&) override { return true; }
    bool setHandshaking(Handshaking) override { return true; }
    bool setDtr(bool) override { return true; }
    bool setRts(bool) override { return true; }
    bool open(QString*) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool write(const QByteArray&) override { return true; }
    QByteArray readAll() override { return std::exchange(waiting, {}); }
    qint64 outputQueued() const override { return 0; }
};

// The CI-V frame scanner keeps only frames closed by FD: their data holds neither FD nor
// the FE that starts a frame, and a reply without FD decodes to nothing.
void checkIcomFrames(const QByteArray& bytes)
{
    for (const quint8 command : {quint8(0x03), quint8(0x04)})
        for (const QByteArray& data : icomFrames(bytes, command))
            require(!data.contains('\xFD') && !data.contains('\xFE'));
    // The frames of one radio to the program: whole frames only, so taking them again keeps
    // them all.
    const QByteArray ours = icomFramesFromTo(bytes, 0x64, IcomController);
    require(icomFramesFromTo(ours, 0x64, IcomController) == ours);
    require(ours.isEmpty() || (ours.startsWith("\xFE\xFE\xE0\x64") && ours.endsWith('\xFD')));
    if (bytes.contains('\xFD'))
        return;
    RigReport report;
    parseIcomFrequency(bytes, 5, report);
    parseIcomFrequency(bytes, 4, report);
    parseIcomMode(bytes, report);
    require(report.frequency == 0 && report.mode.isEmpty());
}

// The replies read by position look no further than their fields (the tenth byte at most),
// and what they decode stays within what the fields can hold.
void checkPositionalReplies(const QByteArray& bytes)
{
    using Decoder = bool (*)(const QByteArray&, RigReport&);
    const struct {
        Decoder decoder;
        float highestMhz;
    } decoders[] = {{parseYaesuReply, 1000},     {parseYaesu757Status, 1000},       {parseYaesu890Status, 168},
                    {parseYaesu920Status, 4295}, {parseYaesu990Status, 168},        {parseYaesu1000Status, 168},
                    {parseTenTecPanelFrequency, 4295}, {parseTenTecPanelMode, 0}};
    const QByteArray head = bytes.left(10);
    for (const auto& d : decoders) {
        RigReport whole;
        RigReport headOnly;
        d.decoder(bytes, whole);
        d.decoder(head, headOnly);
        require(whole.frequency == headOnly.frequency && whole.mode == headOnly.mode);
        require(whole.frequency >= 0 && whole.frequency <= d.highestMhz);
        require(whole.mode.isEmpty() || whole.mode == QLatin1String("CW") || whole.mode == QLatin1String("PH")
                || whole.mode == QLatin1String("AM") || whole.mode == QLatin1String("FM"));
    }
}

// The byte class of one BCD byte (both halves decimal digits), for the patterns below.
QString bcdClass()
{
    QString c = QStringLiteral("[");
    for (int high = 0; high <= 9; ++high)
        c += QStringLiteral("\\x{%1}-\\x{%2}").arg(high * 16, 0, 16).arg(high * 16 + 9, 0, 16);
    return c + u']';
}

// The information reply has the radio's own form: it is read only once replies of one kind
// came (their fields after the frequency of the same kinds place by place, a digit, a
// blank, a sign, with the same digits at the mode and the VFO, offsets 29 and 30), the newer
// radios' 38 characters as any other, that confirm it by either branch of the codec's rule:
//   1. from the first of them they number at least twice the other information replies of
//      their length and a dozen more (the codec asks a dozen of the last sixteen as well);
//   2. two dozen of them came in a row, no other information reply among them.
// The replies of a kind are counted wherever they stand, and from each of them as the
// first; the others only where the poll surely read them as replies of their own: right
// after a ";" of the same piece of the bytes, `pieces` their starts, and ending in it. (So
// the check is looser than the codec, never stricter: a run of 2 counted from its first
// meets 1 at its twelfth; it stays as the rule's second branch to be read.)
bool holdsWholeInformationReply(const QString& text, const std::vector<qsizetype>& pieces)
{
    static const QRegularExpression reply(QStringLiteral("IF[ 0-9]{11}[ 0-9+-]*;"));
    struct Reply {
        QString kind;
        bool sure;
    };
    std::vector<Reply> replies;
    for (auto it = reply.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString kind = match.captured().mid(13);
        for (qsizetype i = 0; i < kind.size(); ++i) {
            const bool modeOrVfo = i == 29 - 13 || i == 30 - 13;
            kind[i] = kind[i].isDigit() ? (modeOrVfo ? kind[i] : u'9') : kind[i] == u'-' ? u'+' : kind[i];
        }
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        const auto piece = std::upper_bound(pieces.begin(), pieces.end(), start - 1) - 1;
        const qsizetype pieceEnd = piece + 1 == pieces.end() ? text.size() : *(piece + 1);
        const bool sure = start > 0 && text[start - 1] == u';' && start - 1 >= *piece && end <= pieceEnd;
        replies.push_back({kind, sure});
    }
    constexpr int Dozen = 12;
    constexpr int Outnumbering = 2;
    constexpr int InARow = 2 * Dozen;
    // At any reply of the kind: the others after it count no more once the form is confirmed.
    for (size_t first = 0; first < replies.size(); ++first) {
        const QString& kind = replies[first].kind;
        int alike = 0;
        int others = 0;
        int inARow = 0;
        for (size_t i = first; i < replies.size(); ++i) {
            if (replies[i].kind != kind) {
                others += replies[i].sure && replies[i].kind.size() == kind.size() ? 1 : 0;
                inARow = 0;
            } else if (++alike >= Outnumbering * others + Dozen || ++inARow >= InARow) {
                return true;
            }
        }
    }
    return false;
}

// Whether the bytes hold anywhere what a whole reply of the radio type needs (a looser
// test than the decoders': the marks and fields, wherever they stand); a type without a
// pattern is read by position from any block long enough.
bool holdsWholeReply(const char* rigName, const QByteArray& bytes, const std::vector<qsizetype>& pieces)
{
    static const QString bcd = bcdClass();
    static const struct {
        const char* rig;
        QString pattern;
    } patterns[] = {
        {"Kenwood", QStringLiteral("FA[ 0-9]{11};|MD[0-9];")},
        {"Elecraft", QStringLiteral("FA[ 0-9]{11};|MD[0-9];")},
        {"Yaesu FTdx9000", QStringLiteral("FA[ 0-9]{8};|MD0[0-9A-F];")},
        {"Ten Tec Orion", QStringLiteral("@AF[ 0-9]{8}\\r|@RMM[0-9]\\r")},
        {"Icom", QStringLiteral("\\x{fe}\\x{fe}\\x{e0}\\x{64}(\\x{03}%1{5}|\\x{04}%1{1,2})\\x{fd}").arg(bcd)},
        {"Icom 735", QStringLiteral("\\x{fe}\\x{fe}\\x{e0}\\x{64}(\\x{03}%1{4}|\\x{04}%1{1,2})\\x{fd}").arg(bcd)},
        {"Ten Tec Omni VI", QStringLiteral("\\x{fe}\\x{fe}\\x{e0}\\x{04}(\\x{03}%1{5}|\\x{04}%1{1,2})\\x{fd}").arg(bcd)},
        {"Yaesu", QStringLiteral("%1{5}").arg(bcd)},
        {"Yaesu 757 GX II", QStringLiteral("(?s).{5}%1{4}").arg(bcd)},
        {"Ten Tec Fnt Pnl", QStringLiteral("(?s)A.{4}\\r|M[0-9]{1,2}\\r")},
        {"Other", QStringLiteral("(?!)")},
    };
    const QString text = QString::fromLatin1(bytes);
    if (qstrcmp(rigName, "Kenwood 2") == 0)
        return holdsWholeInformationReply(text, pieces);
    for (const auto& p : patterns) {
        if (qstrcmp(p.rig, rigName) != 0)
            continue;
        static std::map<const char*, QRegularExpression> compiled;
        auto [at, made] = compiled.try_emplace(p.rig, p.pattern);
        return at->second.match(text).hasMatch();
    }
    return bytes.size() >= 5; // the status blocks read by position
}

} // namespace

void fuzzRigReplies(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkIcomFrames(bytes);
    checkPositionalReplies(bytes);
    // The pieces the poll is given, one after each request: their starts.
    std::vector<qsizetype> pieces;
    for (qsizetype at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece % 41 + 7)
        pieces.push_back(at);
    for (const char* name : {"Kenwood", "Kenwood 2", "Elecraft", "Yaesu FTdx9000", "Ten Tec Orion", "Icom", "Icom 735",
                             "Ten Tec Omni VI", "Ten Tec Fnt Pnl", "Yaesu", "Yaesu 757 GX II", "Yaesu 890",
                             "Yaesu 920", "Yaesu 990", "Yaesu 1000", "Other"}) {
        ReplyPort port;
        RigPoller poller(port, {[] { return qint64(0); }, [] {}});
        const RigTypeDefaults d = rigDriverFor(QString::fromLatin1(name))->defaults();
        poller.setRequests({d.frequencyRequest, d.modeRequest, d.convertToHex});
        poller.setRigName(QString::fromLatin1(name));
        // Nothing reaches the log from bytes that hold no whole reply.
        const bool whole = holdsWholeReply(name, bytes, pieces);
        poller.bandFreqConversion = [whole](float f) { require(f > 0 && std::isfinite(f) && whole); };
        poller.modeSelection = [whole](const QString& m) { require(m.size() <= 8 && (whole || m.isEmpty())); };
        for (qsizetype at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece % 41 + 7) {
            // A form the radio's replies confirmed is never replaced, whatever comes after.
            const InformationForm before = poller.report.informationForm;
            poller.tmrGetData_Timer(); // the request
            port.waiting = bytes.mid(at, piece);
            poller.tmrGetData_Timer(); // the reply
            const InformationForm& after = poller.report.informationForm;
            require(!before.confirmed || (after.confirmed && after.fields == before.fields));
        }
    }
}
