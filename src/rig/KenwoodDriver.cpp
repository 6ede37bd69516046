#include "rig/KenwoodDriver.h"

#include "rig/KenwoodCodec.h"
#include "rig/RigText.h"

using namespace rigframes;

namespace {

QByteArray frequencyMarker(const RigRequests& r)
{
    return r.frequency.size() >= 3 ? r.frequency.left(2).toLatin1() : QByteArray();
}

// The radios whose replies end with ";". A query ("FA;") is answered by a reply that starts
// with its letters and carries more ("FA00014074000;"), or refused ("?;", "E;", "O;"). A
// radio in auto-information mode also sends lines unasked ("IF...;" as its dial turns), and
// some interfaces hear the program's own query back ("FA;"): neither answers the query, and
// the query heard back is not read as a reply ("MD;" would read as a mode of phone).
class SemicolonDriver : public TextLineDriver {
public:
    SemicolonDriver() : TextLineDriver(';') {}

protected:
    bool isRefusal(const QByteArray& line) const override { return line == "?" || line == "E" || line == "O"; }
};

// The radios that may be asked the information reply, whose form is learnt from the
// replies (KenwoodCodec); asked anything else, a radio is read by no form.
class InformationFormDriver : public SemicolonDriver {
public:
    bool formUnconfirmed(const RigRequests& r, const RigReport& known) const override
    {
        return asksInformation(r) && !known.informationForm.confirmed;
    }
};

// The radios asked "FA;" and "MD;".
class FaAndMdDriver : public InformationFormDriver {
public:
    RigReadings readingsAsked(const RigRequests& r, quint8) const override
    {
        return {r.frequency.size() >= 3, asksModeReply(r)};
    }
    std::optional<QByteArray> pollRequest(const RigRequests& r, quint8&) const override { return bothAsTyped(r); }
    std::optional<QByteArray> modeCommand(const QString& mode, const RigRequests&) const override
    {
        return kenwoodModeCommand(mode);
    }

protected:
    // The information reply, when the frequency request asks for it, gives the frequency and
    // the VFO; its mode only when no mode reply is asked, which otherwise alone decides it.
    // One of a form not yet confirmed is the radio answering, though nothing is read.
    bool decodeLine(const QByteArray& line, const RigRequests& r, RigReport& report) const override
    {
        if (asksInformation(r))
            return readKenwoodIfReply(line, report, !asksModeReply(r)) != InformationReply::None
                   || parseKenwoodMode(line, report);
        return parseKenwoodFrequency(line, r, report) || parseKenwoodMode(line, report);
    }
    // The information reply, when the frequency request asks for it, is whole by the form
    // learnt of the radio.
    bool mayBeWhole(const QByteArray& line, const RigRequests& r, const RigReport& known) const override
    {
        if (asksInformation(r) && withoutLeadingBlanks(line).startsWith("IF"))
            return mayBeKenwoodIfReply(line, known);
        return SemicolonDriver::mayBeWhole(line, r, known);
    }
    std::vector<QByteArray> replyMarkers(const RigRequests& r) const override { return {frequencyMarker(r), "MD"}; }
};

class KenwoodDriver final : public FaAndMdDriver {
public:
    RigTypeDefaults defaults() const override { return lineDefaults("4800", "2", "FA;", "MD;", false); }
    std::optional<QByteArray> frequencyCommand(float mhz, const RigRequests& r, const RigReport& report) const override
    {
        return kenwoodFrequencyCommand(mhz, r, report);
    }
};

class KenwoodIfDriver final : public InformationFormDriver {
public:
    RigTypeDefaults defaults() const override { return lineDefaults("4800", "2", "IF;", "", false); }
    // The mode comes in the same reply as the frequency, where the radio's form has it.
    RigReadings readingsAsked(const RigRequests&, quint8) const override { return {true, false}; }
    std::optional<QByteArray> pollRequest(const RigRequests& r, quint8&) const override { return bothAsTyped(r); }
    std::optional<QByteArray> frequencyCommand(float mhz, const RigRequests&, const RigReport& report) const override
    {
        return kenwood2FrequencyCommand(mhz, report);
    }
    std::optional<QByteArray> modeCommand(const QString& mode, const RigRequests&) const override
    {
        return kenwoodModeCommand(mode);
    }

protected:
    // A reply of a form not yet confirmed is the radio answering, though nothing is read.
    bool decodeLine(const QByteArray& line, const RigRequests&, RigReport& report) const override
    {
        return readKenwoodIfReply(line, report) != InformationReply::None;
    }
    bool mayBeWhole(const QByteArray& line, const RigRequests&, const RigReport& known) const override
    {
        return mayBeKenwoodIfReply(line, known);
    }
    std::vector<QByteArray> replyMarkers(const RigRequests&) const override { return {"IF"}; }
};

class ElecraftDriver final : public FaAndMdDriver {
public:
    RigTypeDefaults defaults() const override { return lineDefaults("4800", "2", "FA;", "MD;", false); }
    // The radio needs a second after its mode change before it takes a frequency.
    std::vector<int> frequencyPausesMs() const override { return {205, 1000}; }
    std::optional<QByteArray> frequencyCommand(float mhz, const RigRequests&, const RigReport&) const override
    {
        return elecraftFrequencyCommand(mhz);
    }
};

class Ftdx9000Driver final : public SemicolonDriver {
public:
    // Only the speed: data bits, stop bits and parity stay as they were.
    RigTypeDefaults defaults() const override
    {
        RigTypeDefaults d;
        d.baud = QStringLiteral("4800");
        d.frequencyRequest = QStringLiteral("FA;");
        d.modeRequest = QStringLiteral("MD0;");
        return d;
    }
    RigReadings readingsAsked(const RigRequests& r, quint8 toggle) const override
    {
        return askedInTurn(r, toggle, 2);
    }
    std::optional<QByteArray> pollRequest(const RigRequests& r, quint8& toggle) const override
    {
        return inTurn(r, toggle, 2, [](const QString& s) { return std::optional(s.toLatin1()); });
    }
    std::optional<QByteArray> frequencyCommand(float mhz, const RigRequests& r, const RigReport&) const override
    {
        return ftdx9000FrequencyCommand(mhz, r);
    }
    std::optional<QByteArray> modeCommand(const QString& mode, const RigRequests& r) const override
    {
        return ftdx9000ModeCommand(mode, r);
    }

protected:
    bool decodeLine(const QByteArray& line, const RigRequests& r, RigReport& report) const override
    {
        return parseFtdx9000Reply(line, r, report);
    }
    std::vector<QByteArray> replyMarkers(const RigRequests& r) const override
    {
        return {r.frequency.left(2).toLatin1(), r.mode.left(3).toLatin1()};
    }
};

} // namespace

std::unique_ptr<RigDriver> kenwoodDriver() { return std::make_unique<KenwoodDriver>(); }
std::unique_ptr<RigDriver> kenwoodIfDriver() { return std::make_unique<KenwoodIfDriver>(); }
std::unique_ptr<RigDriver> elecraftDriver() { return std::make_unique<ElecraftDriver>(); }
std::unique_ptr<RigDriver> ftdx9000Driver() { return std::make_unique<Ftdx9000Driver>(); }
