/*
 * Three RigDriver kinds and their factories: the Ten-Tec front panel, the Orion and the Pegasus
 * file exchange. The panel driver asks for frequency and mode in turn through the toggle, and
 * reads binary replies by position with the TenTecCodec helpers. The Orion driver builds on
 * TextLineDriver with lines ended by CR, and matches each answer to its query. The Pegasus driver
 * sends nothing over a port: decoding reads a file and tuning writes one. None of the three offers
 * a mode command, and Pegasus offers no frequency command either, so it tunes only through
 * tuneWithoutPort.
 */
#include "rig/TenTecDriver.h"

#include "rig/RigText.h"
#include "rig/TenTecCodec.h"

using namespace rigframes;

namespace {

// Frequency and mode asked in turn, three hex pairs each; binary replies read by position.
class TenTecPanelDriver final : public RigDriver {
public:
    bool hardwareHandshaking() const override { return true; }
    RigTypeDefaults defaults() const override { return lineDefaults("56000", "1", "3F 41 0D", "3F 4D 0D", true); }
    bool readsByPosition() const override { return true; }
    RigReadings readingsAsked(const RigRequests& r, quint8 toggle) const override
    {
        return askedInTurn(r, toggle, 7);
    }
    std::optional<QByteArray> pollRequest(const RigRequests& r, quint8& toggle) const override
    {
        // Each request text becomes its first three hex pairs; a shorter or non-hex text gives
        // nothing.
        return inTurn(r, toggle, 7, [](const QString& s) { return hexPairsToBytes(s, 3); });
    }
    qsizetype wholeReplies(const QByteArray& read, quint8 toggle) const override
    {
        // Toggle 1 waits for the frequency reply and any other toggle for the mode reply. Once it
        // is whole, everything read counts as the reply, and the decoders check it only by
        // position from its start.
        return tenTecPanelReplyLength(read, toggle == 1) > 0 ? read.size() : 0;
    }
    bool decode(const QByteArray& reply, const RigRequests&, quint8 toggle, RigReport& report) const override
    {
        // The same toggle choice as in wholeReplies selects the decoder.
        return toggle == 1 ? parseTenTecPanelFrequency(reply, report) : parseTenTecPanelMode(reply, report);
    }
    std::optional<QByteArray> frequencyCommand(float mhz, const RigRequests&, const RigReport&) const override
    {
        return tenTecPanelFrequencyCommand(mhz);
    }
    std::optional<QByteArray> modeCommand(const QString&, const RigRequests&) const override { return std::nullopt; }
};

// A query ("?AF") is answered by a line that starts with its letters after "@" and carries
// more ("@AF14074000"); the query heard back answers nothing.
class OrionDriver final : public TextLineDriver {
public:
    OrionDriver() : TextLineDriver('\r') {}
    bool hardwareHandshaking() const override { return true; }
    // Wakes the radio's interface.
    QByteArray openingBytes() const override { return QByteArrayLiteral("X\r"); }
    RigTypeDefaults defaults() const override { return lineDefaults("56000", "1", "?AF", "?RMM", false); }
    RigReadings readingsAsked(const RigRequests& r, quint8) const override
    {
        // A request is asked only when its text is not empty.
        return {!r.frequency.isEmpty(), !r.mode.isEmpty()};
    }
    std::optional<QByteArray> pollRequest(const RigRequests& r, quint8&) const override
    {
        return bothAsTyped(r, "\r");
    }
    std::optional<QByteArray> frequencyCommand(float mhz, const RigRequests&, const RigReport&) const override
    {
        return orionFrequencyCommand(mhz);
    }
    std::optional<QByteArray> modeCommand(const QString&, const RigRequests&) const override { return std::nullopt; }

protected:
    bool decodeLine(const QByteArray& line, const RigRequests&, RigReport& report) const override
    {
        // The frequency form is tried first and the mode form after it; a line of neither form
        // changes nothing.
        return parseOrionFrequency(line, report) || parseOrionMode(line, report);
    }
    // A query not of the radio's own form is answered by any line.
    QByteArray answerTo(const QByteArray& query) const override
    {
        // "?AF" gives "@AF". A query not starting with '?' gives an empty answer, which matches
        // any line.
        return query.startsWith('?') ? '@' + query.mid(1) : QByteArray();
    }
    // The markers are fixed: the typed requests have no part in them.
    std::vector<QByteArray> replyMarkers(const RigRequests&) const override { return {"@AF", "@RMM"}; }
};

// Nothing goes over a port: each read tick reads the outside program's file, and tuning
// writes the other.
class PegasusDriver final : public RigDriver {
public:
    explicit PegasusDriver(QString folder) : m_folder(std::move(folder)) {}
    bool usesPort() const override { return false; }
    std::optional<QByteArray> pollRequest(const RigRequests&, quint8&) const override { return QByteArray(); }
    bool decode(const QByteArray&, const RigRequests&, quint8, RigReport& report) const override
    {
        // The bytes received are ignored; the reading comes from PEGASUS.OUT in the folder.
        return readPegasusFile(m_folder, report);
    }
    std::optional<QByteArray> frequencyCommand(float, const RigRequests&, const RigReport&) const override
    {
        return std::nullopt;
    }
    std::optional<QByteArray> modeCommand(const QString&, const RigRequests&) const override { return std::nullopt; }
    void tuneWithoutPort(float mhz, const RigReport& report) const override
    {
        // The new frequency is written with the mode last read, since this driver has no mode
        // command.
        writePegasusFile(m_folder, mhz, report.mode);
    }

private:
    QString m_folder;
};

} // namespace

// Each factory returns a new driver that the caller owns; the Pegasus driver keeps a copy of the
// folder.
std::unique_ptr<RigDriver> tenTecPanelDriver() { return std::make_unique<TenTecPanelDriver>(); }
std::unique_ptr<RigDriver> orionDriver() { return std::make_unique<OrionDriver>(); }
std::unique_ptr<RigDriver> pegasusDriver(const QString& folder) { return std::make_unique<PegasusDriver>(folder); }
