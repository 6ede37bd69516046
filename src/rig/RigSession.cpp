/*
 * Owns the serial port and the RigPoller and builds both on first need in poller(), from the port
 * factory and the timing. The poller's callbacks are turned into Qt signals there. Settings are
 * always kept in m_settings and are pushed into the poller by applySettings whenever a poller
 * exists, so a poller made later picks them up. beginTest opens the port through openPortQuietly,
 * and startPolling then starts the timer. The silence state is set by the radioSilent callback and
 * cleared only through endSilence. unload drops the poller and port; while a tuning command is
 * inside the poller, it sets m_unloadWaits, and ChangeFrequency or ChangeMode completes the unload
 * when the command returns.
 */
#include "rig/RigSession.h"

#include "platform/SerialPort.h"

RigSession::RigSession(PortFactory makePort, RigTiming timing)
    : m_makePort(std::move(makePort)), m_timing(std::move(timing))
{
}

RigSession::~RigSession()
{
    // stop runs while the poller and port still exist, so the timer halts and the port closes. The
    // poller is made on *m_port, so it is destroyed before the port.
    stop();
    m_poller.reset();
    m_port.reset();
}

RigPoller& RigSession::poller()
{
    // Later calls return the poller already made; only the first call makes the port and the
    // poller.
    if (m_poller)
        return *m_poller;
    // The port must exist before the poller, which is constructed on it.
    m_port = m_makePort();
    m_poller = std::make_unique<RigPoller>(*m_port, m_timing);
    m_poller->replyRead = [this](const QByteArray& reply) { Q_EMIT replyRead(reply); };
    m_poller->bandFreqConversion = [this](float mhz) { Q_EMIT frequencyRead(mhz); };
    m_poller->modeSelection = [this](const QString& mode) { Q_EMIT modeRead(mode); };
    m_poller->showError = [this](const QString& title, const QString& text) { Q_EMIT failed(title, text); };
    // The silence is recorded as well as signalled, so silent() and silenceWhy() answer it later
    // and endSilence knows whether a silenceOver is owed.
    m_poller->radioSilent = [this](const QString& why) {
        m_silenceTold = true;
        m_silenceWhy = why;
        Q_EMIT radioSilent(why);
    };
    // radioAnswering is always emitted; silenceOver follows only if a silence had been told.
    m_poller->radioAnswering = [this] {
        Q_EMIT radioAnswering();
        endSilence();
    };
    // A port that fails while polled is reopened through the same steps as beginTest.
    m_poller->reopenPort = [this] { return openPortQuietly(); };
    m_poller->frequencyTakenBack = [this] { Q_EMIT frequencyTakenBack(); };
    m_poller->setRigName(m_settings.RigName);
    applySettings();
    return *m_poller;
}

void RigSession::setSettings(const RigSettings& settings)
{
    // Compared before m_settings is overwritten; the driver's name is set again only when RigName
    // changed.
    const bool newRadio = settings.RigName != m_settings.RigName;
    m_settings = settings;
    // Without a poller the settings simply wait; poller() applies them when it makes one.
    if (!m_poller)
        return;
    if (newRadio)
        m_poller->setRigName(m_settings.RigName);
    applySettings();
}

void RigSession::applySettings()
{
    RigPoller& poll = *m_poller;
    poll.setRequests({m_settings.RigFrequencyRequest, m_settings.RigModeRequest, m_settings.convertToHex});
    poll.useFrequency = m_settings.useFrequency;
    // Value 2 selects Frequency and 3 selects DontUse. Any other value, 0 or 1 for example,
    // selects Rig.
    poll.modeSource = m_settings.modeSource == 2   ? ModeSource::Frequency
                      : m_settings.modeSource == 3 ? ModeSource::DontUse
                                                   : ModeSource::Rig;
    poll.extraBandPlan = m_extraBandPlan;
    poll.takeBackFrequencyUnlessInUse(); // "Use Frequency" unticked
}

void RigSession::setExtraBandPlan(std::vector<BandPlanRow> rows)
{
    // Always stored, so a poller made later receives it through applySettings.
    m_extraBandPlan = std::move(rows);
    if (m_poller)
        m_poller->extraBandPlan = m_extraBandPlan;
}

const RigReport& RigSession::report() { return poller().report; }
void RigSession::clearMode() { poller().report.mode.clear(); }
// The VFO code goes back to whatever a default-constructed RigReport holds.
void RigSession::forgetVfo() { poller().report.kenwoodVfoCode = RigReport{}.kenwoodVfoCode; }
const RigDriver& RigSession::driver() { return poller().driver(); }

SerialPort& RigSession::port()
{
    // Called for its effect only: it guarantees that m_port exists before it is dereferenced.
    poller();
    return *m_port;
}

void RigSession::endSilence()
{
    // A second call with no silence told emits nothing, so stop and stopPolling can both call it.
    if (!m_silenceTold)
        return;
    m_silenceTold = false;
    m_silenceWhy.clear();
    Q_EMIT silenceOver();
}

bool RigSession::beginTest()
{
    // A silence told stays told until the radio's values are read.
    RigPoller& poll = poller();
    poll.setRigName(m_settings.RigName);
    // A driver that uses no port is ready once polling begins, so the result is true without
    // opening anything.
    poll.beginPolling();
    if (!poll.driver().usesPort())
        return true;
    return openPortQuietly();
}

// Both lines are dropped before the port opens; the power line is raised after.
bool RigSession::openPortQuietly()
{
    // port() makes the poller if needed, so m_poller is set for the next line.
    SerialPort& line = port();
    const RigDriver& driver = m_poller->driver();
    if (line.isOpen())
        line.close();
    line.setComNumber(m_settings.RigComPort);
    // Sticky: once any driver asks for RTS/CTS, it stays on until unload resets it.
    if (driver.hardwareHandshaking())
        m_hardwareHandshaking = true;
    QString error;
    const auto serial = parseSerialSettings(m_settings.RigPortSettings);
    // Short-circuits in order: unparsable port settings give false without touching the line, and
    // a failed step skips the rest, open included. DTR and RTS are lowered before open.
    bool ok = serial && line.setHandshaking(m_hardwareHandshaking ? Handshaking::RtsCts : Handshaking::None)
              && line.setSettings(*serial) && line.setDtr(false) && line.setRts(false) && line.open(&error);
    // The poller learns the line's settings whenever they parse, even if the open failed.
    if (serial)
        m_poller->setLine(*serial, m_settings.RigComPort);
    // "R" raises RTS and "D" raises DTR; any other value raises neither.
    if (ok && m_settings.RigPowerLine == QLatin1String("R"))
        ok = line.setRts(true);
    if (ok && m_settings.RigPowerLine == QLatin1String("D"))
        ok = line.setDtr(true);
    // The wake-up bytes are written only when every earlier step succeeded and the driver has
    // some.
    if (const QByteArray wakeUp = driver.openingBytes(); ok && !wakeUp.isEmpty())
        ok = line.write(wakeUp);
    return ok;
}

bool RigSession::startPolling()
{
    RigPoller& poll = poller();
    // A driver that uses no port polls without an open port.
    if (!port().isOpen() && poll.driver().usesPort()) {
        stopPolling(); // no poll of a port that did not open
        return false;
    }
    // An unknown rate leaves the interval as it was.
    poll.setPollInterval(pollIntervalMs(m_settings.RigPollRate).value_or(poll.pollInterval()), true);
    poll.tmrGetData.start();
    // One tick at once, so the first reading does not wait a whole interval.
    poll.tmrGetData_Timer();
    return true;
}

void RigSession::stopPolling()
{
    if (!m_poller)
        return;
    m_poller->tmrGetData.stop();
    m_poller->pollStopped(); // nothing reads the radio any more
    endSilence();
}

void RigSession::setPollInterval(int ms)
{
    RigPoller& poll = poller();
    // Restarting the timer makes the new interval take effect now, and only while polling.
    poll.setPollInterval(ms, false);
    if (poll.polling())
        poll.tmrGetData.start();
}

void RigSession::tick() { poller().tmrGetData_Timer(); }

void RigSession::stop()
{
    // endSilence runs before stopPolling, which calls it again harmlessly; the port closes last.
    endSilence();
    stopPolling();
    if (m_port && m_port->isOpen())
        m_port->close();
}

void RigSession::send(const QByteArray& bytes) { port().write(bytes); }

void RigSession::ChangeFrequency(float& qChangeFreq)
{
    if (!m_poller)
        return;
    m_poller->ChangeFrequency(qChangeFreq);
    // An unload that came while this command was tuning is completed once it has returned.
    if (m_unloadWaits && !m_poller->tuning())
        finishUnload();
}

void RigSession::ChangeMode(float qChangeFrequency, QString& ModeToChangeTo)
{
    if (!m_poller)
        return;
    m_poller->ChangeMode(qChangeFrequency, ModeToChangeTo);
    if (m_unloadWaits && !m_poller->tuning())
        finishUnload();
}

void RigSession::unload()
{
    m_hardwareHandshaking = false;
    // While tuning, the poller and port objects must outlive the command that is still using them.
    // Only the wait is ended and the port closed; finishUnload runs when the command returns.
    if (m_poller && m_poller->tuning()) {
        // The tuning command's wait ends at once; its poll and port go when it has returned.
        m_poller->end();
        if (m_port->isOpen())
            m_port->close();
        m_unloadWaits = true;
        return;
    }
    finishUnload();
}

void RigSession::finishUnload()
{
    m_unloadWaits = false;
    stop();
    // Poller before port, for the same reason as in the destructor.
    m_poller.reset();
    m_port.reset();
}

void RigSession::release()
{
    if (!m_poller)
        return;
    if (m_poller->tuning())
        m_poller->end(); // the way out does not wait for the radio
    // Closing bytes go only to a radio being polled, and only if the driver has some.
    if (const QByteArray signOff = m_poller->driver().closingBytes(); !signOff.isEmpty() && m_poller->polling())
        m_port->write(signOff);
    stop();
}
