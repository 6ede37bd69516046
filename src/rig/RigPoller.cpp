#include "rig/RigPoller.h"

#include "platform/EventWait.h"
#include "platform/SerialPort.h"
#include "rig/RigText.h"

#include <algorithm>

#include <QCoreApplication>
#include <chrono>

namespace {

// A reply is kept unfinished no longer than a few replies would take.
constexpr qsizetype LongestTail = 128;
// Send ticks in a row that wait for the rest of a block read by position before asking
// again, at the least.
constexpr int MostSendsHeld = 2;
// A failed port is tried again this often.
constexpr qint64 ReopenEveryMs = 3000;
// What an answer may take besides the line: the longest answer of any family (a status
// block) and the radio's own delay before it answers.
constexpr qint64 LongestAnswerBytes = 80;
constexpr qint64 RadioDelayMs = 250;
// How much later than the requests went apart the answers to them may begin.
constexpr qint64 AnswerLaterMs = 100;
// A changed reading is asked again at once this many times in a row at the most: a line that
// damages every answer is asked at the poll's rate after that.
constexpr int MostConfirmAsks = 4;
const QString FrequencyError = QStringLiteral("Error Changing Frequency");
const QString ModeError = QStringLiteral("Error Changing Mode");

} // namespace

RigTiming RigTiming::real()
{
    return {[] {
                return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
            },
            [] { ::letEventsRun(); }};
}

RigPoller::RigPoller(SerialPort& port, RigTiming timing)
    : m_port(port), m_timing(std::move(timing)), m_driver(rigDriverFor(QString())),
      m_watch(m_timing.nowMs, [this] { return readingsUsed(); },
              [this] { return QStringLiteral("No Response from the radio on COM%1").arg(m_port.comNumber()); }),
      m_pace(tmrGetData, m_timing.nowMs)
{
    m_watch.toldSilent = [this](const QString& why) {
        if (radioSilent)
            radioSilent(why);
    };
    m_watch.toldAnswering = [this] {
        if (radioAnswering)
            radioAnswering();
    };
    m_watch.frequencyTakenBack = [this] {
        if (frequencyTakenBack)
            frequencyTakenBack();
    };
    m_pace.choose(1000, false);
    connect(&tmrGetData, &QTimer::timeout, this, &RigPoller::tmrGetData_Timer);
    spanCheck.setSingleShot(true);
    connect(&spanCheck, &QTimer::timeout, this, &RigPoller::checkSpan);
    m_port.onFailed = [this](const QString& reason) { portFailed(reason); };
    m_port.onReadyRead = [this] {
        if (!tmrGetData.isActive())
            return;
        readArrived();
        askAgainIfHurried();
        armSpanCheck(); // a change to confirm, held for a quiet line
    };
}

RigPoller::~RigPoller()
{
    m_port.onFailed = nullptr;
    m_port.onReadyRead = nullptr;
}

void RigPoller::setLine(const SerialSettings& settings, int comPort)
{
    // Another port, or other settings of the line, may be another radio.
    if (m_line && (m_line->comPort != comPort || !(m_line->settings == settings)))
        learnRadioAnew();
    m_line = Line{settings, comPort};
    const int bits = 1 + settings.dataBits + (settings.parity == 'N' ? 0 : 1) + settings.stopBits;
    m_characterUs = settings.baud > 0 ? std::max<qint64>(1, qint64(bits) * 1000000 / settings.baud) : 1042;
}

qint64 RigPoller::answerTimeMs(qsizetype requestBytes) const
{
    return (qint64(requestBytes) + LongestAnswerBytes) * m_characterUs / 1000 + 1 + RadioDelayMs;
}

qint64 RigPoller::firstByteTimeMs(qsizetype requestBytes) const
{
    return (qint64(requestBytes) + 1) * m_characterUs / 1000 + 1 + RadioDelayMs + m_lateMs;
}

void RigPoller::setRigName(const QString& rigName, const RigDriverOptions& options)
{
    if (rigName != m_rigName)
        learnRadioAnew(); // another radio type
    m_rigName = rigName;
    m_driver = rigDriverFor(rigName, options);
    m_asking.mayAskAgain = false; // the new type asks its own
    m_watch.forget(); // it may ask for other readings
    forgetAgreement();
    forgetUnfinishedReply();
    m_heardBack.clear();
    m_echo.clear();
    m_blockRead = false;
}

void RigPoller::setRequests(const RigRequests& requests)
{
    if (requests != m_requests) {
        learnRadioAnew();
        m_asking.mayAskAgain = false; // other requests are asked in its place
    }
    m_requests = requests;
}

void RigPoller::beginPolling()
{
    // What the radio's replies confirmed of their form is kept: a test on the same settings
    // is the same radio, and a line that damages its answers alike meanwhile would
    // otherwise have the damage confirmed as its form. Only the hurry begins anew.
    forgetUnfinishedReply();
    m_pace.learnAnew();
    m_sendsHeld = 0;
    m_lineBusy = false;
    // A request still on its way is waited for (or its time), as any other: asked over its
    // answer, the radio's answers would each come one request late from then on.
    m_blockRead = false;
    m_answered = false;
    // A request from before the test that goes unanswered is not asked again: the test asks
    // its own.
    m_asking.mayAskAgain = !m_awaiting;
    m_ended = false;
    m_watch.forget(); // what an earlier test read goes; a silence told stays until values come
    forgetAgreement(); // nothing read before the test is held: its first answer is confirmed
    m_portFailure.clear();
}

void RigPoller::tmrGetData_Timer()
{
    if (m_driver->usesPort())
        readArrived();
    if (RigPollPhase == 0) {
        sendPhase();
    } else {
        readPhase();
        // A changed reading read at this tick: asked again now, not a tick later.
        if (m_confirmDue && RigPollPhase == 0)
            askAgainIfHurried();
    }
    m_lineBusy = false;
    pace();
    armSpanCheck();
}

void RigPoller::armSpanCheck()
{
    if (!tmrGetData.isActive() || !m_driver->usesPort()) {
        spanCheck.stop();
        return;
    }
    const qint64 now = m_timing.nowMs();
    qint64 at = -1;
    const auto consider = [&](qint64 t) {
        if (t > now && (at < 0 || t < at))
            at = t;
    };
    consider(m_watch.spanEndsAtMs());
    consider(m_watch.quietEndsAtMs());
    if (m_confirmDue && !m_awaiting)
        consider(std::max(m_lastBytesMs + quietGapMs(), now + 1));
    if (m_awaiting && !m_answered && !m_watch.silent())
        consider(m_asking.firstByteMs < 0 ? m_asking.sentMs.back() + firstByteTimeMs(m_asking.request.size())
                                          : m_answerDueMs);
    if (at < 0) {
        spanCheck.stop();
        return;
    }
    m_spanCheckAtMs = at;
    spanCheck.start(int(std::min<qint64>(at - now, RigReadingWatch::SilenceMs)));
}

void RigPoller::checkSpan()
{
    if (!tmrGetData.isActive() || m_tuning > 0)
        return;
    readArrived();
    // The first byte's time over without a byte: the request is asked again now, not at the
    // next send tick (at "10 Sec", 10 s later).
    if (m_awaiting)
        followRequest();
    // A change to confirm of a radio read by position, held while the rest of its block
    // might come: asked once the line has been quiet that long, not a tick later.
    if (m_confirmDue && !m_awaiting && m_timing.nowMs() >= m_lastBytesMs + quietGapMs()) {
        m_lineBusy = false;
        askAgainIfHurried();
    }
    m_watch.checkSpan(!m_awaiting && !m_answered);
    armSpanCheck();
}

qint64 RigPoller::quietGapMs() const { return std::max<qint64>(20, 10 * m_characterUs / 1000); }

void RigPoller::setPollInterval(int ms, bool mayHurry) { m_pace.choose(ms, mayHurry); }

void RigPoller::pace() { m_pace.follow(m_driver->usesPort() && m_driver->formUnconfirmed(m_requests, report)); }

// A dozen replies confirm the radio's form: asked only at the ticks, each up to two ticks
// after the answer before, they would take a few tenths of a second more than the line needs.
void RigPoller::askAgainIfHurried()
{
    if ((!m_pace.hurrying() && !m_confirmDue) || m_awaiting || !m_answered || m_tuning > 0)
        return;
    m_confirmingNow = m_confirmDue;
    askNow(); // answered: nothing left for a read tick
    m_confirmingNow = false;
}

void RigPoller::askNow()
{
    RigPollPhase = 0;
    sendPhase();
    if (RigPollPhase == 1)
        tmrGetData.start(); // the next tick a whole interval after this request
}

void RigPoller::learnRadioAnew()
{
    report.learnRadioAnew();
    forgetAgreement();
    m_pace.learnAnew();
    m_lateMs = 0;
}

void RigPoller::sendPhase()
{
    if (m_driver->usesPort()) {
        if (!readyToSend())
            return;
        // The answers may still be on their way: the radio is not asked over them.
        if (m_awaiting && !followRequest())
            return;
        // A request asked again to confirm a change is part of the poll that read it: the
        // watch counts the poll unread only once its confirmations are over too.
        const bool confirming = m_confirmingNow;
        if (!confirming)
            m_watch.pollEnded();
        // A change whose confirmations are over unagreed is given up as the next poll goes,
        // which may ask again at once as many times afresh: a line that damages every answer
        // is asked no more than that each poll.
        if (!confirming) {
            if (!m_confirmDue && m_agreement.waiting())
                m_agreement.dropChanges();
            m_confirmAsks = 0;
        }
        if (m_port.outputQueued() != 0) {
            // The last request is still going out (the line is slow, or held by the radio):
            // nothing more is queued behind it.
            m_answered = false;
            RigPollPhase = 1;
            return;
        }
        if (holdForQuietLine())
            return;
        if (m_driver->readsByPosition()) {
            // Nothing of an earlier block may be read as the start of the next one.
            m_port.readAll();
            forgetUnfinishedReply();
            m_heardBack.clear();
        } else {
            // What waits unfinished came before this request: the rest of a line, or noise
            // (takeWholeReplies tells them apart).
            m_staleTail = m_tail.size();
            m_firstReplyToCome = true;
        }
        // A changed reading waiting for a second answer: the request that read it goes again.
        if (m_confirmDue) {
            RigRequestToggle = m_confirmToggle;
            ++m_confirmAsks;
            m_confirmDue = false;
        }
        const quint8 askedToggle = RigRequestToggle;
        quint8 toggle = RigRequestToggle;
        const auto request = m_driver->pollRequest(m_requests, toggle);
        if (!request)
            return;
        if (!request->isEmpty()) {
            if (!m_port.write(*request))
                return;
            m_awaiting = true;
            m_answerDamaged = false;
            m_blockRead = false;
            if (m_driver->readsByPosition())
                m_heardBack = *request;
            heardBackMayCome(*request);
            const qint64 now = m_timing.nowMs();
            m_asking = {.request = *request,
                        .sentMs = {now},
                        .firstByteMs = -1,
                        .answerFromMs = -1,
                        .answers = 0,
                        .mayAskAgain = true,
                        .asks = readingsCounted(RigRequestToggle),
                        .toggle = askedToggle};
            m_answerDueMs = now + answerTimeMs(request->size());
            if (!confirming)
                m_watch.pollSent(readingsCounted(RigRequestToggle));
        }
        m_due.ask(m_driver->repliesAsked(*request));
        m_answered = false;
        m_sendsHeld = 0;
        RigRequestToggle = toggle;
    }
    RigPollPhase = 1;
}

// The time is measured on the poll's clock: a request asked "later" than now was asked on
// a clock begun anew since, and no answer is waited for on it.
bool RigPoller::answerMayStillCome() const
{
    const qint64 now = m_timing.nowMs();
    return now < m_answerDueMs && now >= m_asking.sentMs.front();
}

// A request that got not a byte back in its first byte's time is a sign of the radio gone
// (RigPollPace), and it is asked again at once, and again, while the radio is not told
// silent: one answer lost, or two, costs a request's time, not a poll (at the slow rates
// 10 s or more of contacts stored without the radio's frequency), and a radio gone is told
// silent by the watch, by time. A request from before a test is not asked again, nor is one
// to a radio told silent, nor one for readings the log does not use: the poll goes on at its
// rate.
bool RigPoller::followRequest()
{
    if (!m_awaiting)
        return true;
    const qint64 now = m_timing.nowMs();
    const qint64 lastSentMs = m_asking.sentMs.back();
    if (m_asking.firstByteMs < 0) {
        if (now < lastSentMs + firstByteTimeMs(m_asking.request.size()) && now >= lastSentMs)
            return false;
        m_pace.unheard();
        m_watch.checkQuiet();
        if (!m_watch.silent() && m_asking.mayAskAgain && (m_asking.asks & readingsUsed()) && m_port.isOpen()
            && m_port.outputQueued() == 0) {
            askAgain();
            return false;
        }
        endRequest();
        return true;
    }
    if (answerMayStillCome() && !damagedAnswerOver())
        return false;
    endRequest();
    return true;
}

void RigPoller::askAgain()
{
    if (m_driver->readsByPosition()) {
        // As for any request: nothing before it may be read as the start of its block.
        m_port.readAll();
        forgetUnfinishedReply();
        m_heardBack = m_asking.request;
    }
    if (!m_port.write(m_asking.request)) {
        endRequest();
        return;
    }
    heardBackMayCome(m_asking.request);
    const qint64 now = m_timing.nowMs();
    m_asking.sentMs.push_back(now);
    m_answerDueMs = now + answerTimeMs(m_asking.request.size());
    RigPollPhase = 1;
    tmrGetData.start(); // the next tick a whole interval after this request
}

// The radio answers its requests in turn, each as late as the one before: an answer to a
// request asked again may be the answer to the request before it, late, with another still
// to come. So once an answer is whole, the next is waited for for as long after it began as
// the requests went apart, and a little more (AnswerLaterMs); when none begins by then, no
// more are on their way.
void RigPoller::answerTaken()
{
    const auto& sent = m_asking.sentMs;
    if (++m_asking.answers >= int(sent.size()) || m_asking.answerFromMs < 0) {
        endRequest();
        return;
    }
    qint64 apart = 0;
    for (size_t i = 1; i < sent.size(); ++i)
        apart = std::max(apart, sent[i] - sent[i - 1]);
    m_due.ask(m_driver->repliesAsked(m_asking.request));
    m_answerDueMs = std::max(m_asking.answerFromMs + apart, m_timing.nowMs()) + AnswerLaterMs;
    m_asking.answerFromMs = -1;
}

// The radio's delay is learnt from the request the first byte answered: of several asked,
// the first of those whose answers came.
void RigPoller::endRequest()
{
    m_awaiting = false;
    if (m_asking.firstByteMs < 0 || m_asking.sentMs.empty())
        return;
    const qsizetype answered = std::clamp<qsizetype>(m_asking.answers, 1, qsizetype(m_asking.sentMs.size()));
    const qint64 sentMs = m_asking.sentMs[m_asking.sentMs.size() - answered];
    m_lateMs = std::clamp<qint64>(m_asking.firstByteMs - sentMs, 0, RigReadingWatch::QuietMs);
}

// A damaged answer is over once the line has been quiet for a tick after it: what is left
// of it has come.
bool RigPoller::damagedAnswerOver() const { return m_answerDamaged && !m_lineBusy; }

// A block read by position has no end marker: the rest of a long block still coming after
// its fields were read (the 757 GX II's status block is 75 bytes, 0.17 s at 4800 baud) must
// not be read as the next block. So the next question waits until the line is quiet for a
// tick, for as long as an answer may take, and at least two ticks; a line that never goes
// quiet (noise) is asked again after that.
bool RigPoller::holdForQuietLine()
{
    if (!m_driver->readsByPosition() || !m_lineBusy)
        return false;
    if (m_sendsHeld >= MostSendsHeld && !answerMayStillCome())
        return false;
    ++m_sendsHeld;
    return true;
}

// A port that failed is opened again now and then; until it opens the tick sends nothing.
bool RigPoller::readyToSend()
{
    if (m_port.isOpen())
        return true;
    const qint64 now = m_timing.nowMs();
    if (m_portFailure.isEmpty() || now - m_lastReopenMs < ReopenEveryMs || !reopenPort)
        return false;
    m_lastReopenMs = now;
    if (!reopenPort())
        return false;
    m_portFailure.clear();
    forgetUnfinishedReply();
    m_pace.learnAnew(); // the form the radio's replies confirmed is kept, as for a test
    return true;
}

void RigPoller::readPhase()
{
    RigPollPhase = 0;
    if (!m_driver->usesPort()) {
        // The exchange files of the Pegasus come and go with the program that writes them,
        // unreported.
        takeReply({});
        return;
    }
    // Nothing went out (the output was held) or nothing came in its time.
    if (!m_answered && followRequest())
        m_watch.nothingAnswered(readingsCounted(0) | readingsCounted(1));
}

// What came from the radio, read as it arrives while polling and at every tick; never
// inside a tuning command, whose own waits let events run (what came then is dropped as the
// command begins, or read at the next tick).
void RigPoller::readArrived()
{
    if (m_tuning > 0 || !m_driver->usesPort() || !m_port.isOpen())
        return;
    const QByteArray bytes = m_port.readAll();
    if (bytes.isEmpty())
        return;
    m_lineBusy = true;
    if (m_driver->readsByPosition())
        m_lastBytesMs = m_timing.nowMs();
    const bool radio = radioBytesIn(bytes);
    if (radio) {
        m_watch.heard();
        if (m_awaiting && m_asking.answerFromMs < 0) {
            const qint64 now = m_timing.nowMs();
            if (m_asking.firstByteMs < 0)
                m_asking.firstByteMs = now;
            m_asking.answerFromMs = now;
            m_answerDueMs = std::max(m_answerDueMs, now + answerTimeMs(0));
        }
    }
    // The rest of a block read by position after its fields were read, whether they held an
    // answer or were damaged: no block of its own.
    if (m_driver->readsByPosition() && m_blockRead)
        return;
    const QByteArray reply = takeWholeReplies(bytes);
    if (reply.isEmpty())
        return;
    m_blockRead = true;
    takeReply(reply, radio);
}

void RigPoller::takeReply(const QByteArray& reply, bool fromRadio)
{
    report.read = {};
    report.heard = {};
    report.alikeInARow = 0;
    report.newLengthHeard = false;
    report.answerDamaged = false;
    const float heldFrequency = report.frequency;
    const QString heldMode = report.mode;
    const quint8 heldVfo = report.kenwoodVfoCode;
    const bool answered = m_driver->decode(reply, m_requests, RigRequestToggle, report);
    const bool port = m_driver->usesPort();
    // The exchange files of a radio reached without the port are no line's to damage.
    const RigReadings read =
        port && fromRadio ? agreedReadings(report.read, heldFrequency, heldMode, heldVfo) : report.read;
    if (port) {
        const qsizetype due = qsizetype(m_due.answers.size());
        m_driver->takeAnswers(reply, answered, m_requests, report, m_due);
        if (answered) {
            m_answered = true;
            m_pace.answered(report.alikeInARow, report.newLengthHeard);
        }
        if (report.answerDamaged)
            m_pace.damaged();
        // The last answer due came damaged: the next request goes once the line is quiet,
        // not after the whole time an answer may take.
        if (report.answerDamaged && m_awaiting && due <= 1)
            m_answerDamaged = true;
        // Readings that wait for agreement count as read only once agreed; those close to the
        // answer before (a dial turned) show the radio answering.
        const unsigned consistent = fromRadio ? bitsOf(m_agreement.lastConsistent()) & ~bitsOf(read) : 0u;
        m_watch.replied(bitsOf(report.heard) | bitsOf(read) | consistent | (answered ? Watch::AnyAnswer : 0u),
                        bitsOf(read));
        pace(); // a form confirmed, or the radio starting to answer
        // A request of several commands is answered by its last reply, not its first, and
        // only by the replies it asked for: the line is free for the next request only then.
        if (m_awaiting && m_answered && m_due.done())
            answerTaken();
        armSpanCheck();
    }
    // Every reply hands the log the readings that are current, also when it read nothing
    // itself (a frequency read a moment ago goes with the contact stored now); one that has
    // gone unread past the span is no reading of the radio's now. The exchange files of a
    // radio reached without the port are read whole at every tick: what they held goes.
    const bool frequencyNow = port ? m_watch.current(Watch::Frequency) : read.frequency;
    const bool modeNow =
        modeSource == ModeSource::Frequency ? frequencyNow : port ? m_watch.current(Watch::Mode) : read.mode;
    if (modeSource == ModeSource::Frequency && frequencyNow)
        ModeFromFrequency(report.frequency, report.mode);
    if (replyRead)
        replyRead(reply);
    // The requests heard back on the line are no word of the radio's.
    if (!fromRadio)
        return;
    // A frequency of 0 means nothing decoded yet: handing it on would store ".000".
    if (useFrequency && frequencyNow && report.frequency > 0 && bandFreqConversion) {
        m_watch.frequencyHanded();
        bandFreqConversion(report.frequency);
    } else if (!port) {
        m_watch.takeBackFrequency(); // the exchange file gave none this time
    }
    if (modeSource != ModeSource::DontUse && modeNow && !report.mode.isEmpty() && modeSelection)
        modeSelection(report.mode);
}

// A line that does not carry the requests back never takes them off m_echo: what is kept of
// them is bounded by a few requests, those of the radio told silent dropped.
void RigPoller::heardBackMayCome(const QByteArray& request)
{
    if (m_echo.size() + request.size() > LongestTail)
        m_echo.clear();
    m_echo += request;
}

// The line carries the requests back, if at all, byte for byte as they were written and
// before the radio answers them: the first byte that is not the next of them is the radio's.
bool RigPoller::radioBytesIn(const QByteArray& bytes)
{
    for (const char byte : bytes) {
        if (m_echo.isEmpty() || byte != m_echo.front()) {
            m_echo.clear();
            return true;
        }
        m_echo.remove(0, 1);
    }
    return false;
}

RigReadings RigPoller::agreedReadings(const RigReadings& read, float heldFrequency, const QString& heldMode,
                                      quint8 heldVfo)
{
    if (!read.any()) {
        m_agreement.take({}, 0, {}); // nothing close to the answer before either
        return read;
    }
    // The information reply that gave the frequency named the VFO (a reply of another kind
    // leaves it as it was).
    if (read.frequency)
        report.kenwoodVfoCode = m_agreement.takeVfo(heldVfo, report.kenwoodVfoCode);
    const RigReadings taken = m_agreement.take(read, report.frequency, report.mode);
    if (read.frequency && !taken.frequency)
        report.frequency = heldFrequency;
    if (read.mode && !taken.mode)
        report.mode = heldMode;
    report.read = taken;
    if (!m_agreement.waiting()) {
        m_confirmDue = false;
        m_confirmAsks = 0;
    } else if (m_confirmAsks < MostConfirmAsks) {
        // The request that asks for a reading waiting: the one that read it, or, where the
        // radio is asked frequency and mode in turn, the other one (a late answer to it).
        const unsigned waiting = bitsOf(m_agreement.waitingReadings());
        m_confirmDue = true;
        m_confirmToggle = m_asking.toggle;
        if (!(bitsOf(m_driver->readingsAsked(m_requests, m_confirmToggle)) & waiting)) {
            for (const quint8 toggle : {0, 1})
                if (bitsOf(m_driver->readingsAsked(m_requests, toggle)) & waiting) {
                    m_confirmToggle = toggle;
                    break;
                }
        }
    }
    return taken;
}

void RigPoller::forgetAgreement()
{
    m_agreement.forget();
    m_confirmDue = false;
    m_confirmAsks = 0;
}

void RigPoller::forgetUnfinishedReply()
{
    m_tail.clear();
    m_staleTail = 0;
}

QByteArray RigPoller::takeWholeReplies(const QByteArray& bytes)
{
    QByteArray read = m_tail + bytes;
    // A line that hears the program's output carries the request back before the radio's
    // block: it is no part of the block, whose fields are counted from its first byte.
    // The wake-up bytes written as the port opened may come back before the first request.
    if (!m_heardBack.isEmpty()) {
        for (const QByteArray& heard : {m_driver->openingBytes() + m_heardBack, m_heardBack}) {
            if (read.size() < heard.size() && heard.startsWith(read)) {
                m_tail = read; // what was heard back, or the block, still coming
                return {};
            }
            if (read.startsWith(heard)) {
                read.remove(0, heard.size());
                break;
            }
        }
        m_heardBack.clear();
    }
    qsizetype whole = m_driver->wholeReplies(read, RigRequestToggle);
    // Bytes in front of the first reply after the request: the start of that reply, cut by a
    // tick, or what is left of a reply broken off (noise), which would spoil it, whether it
    // came before the request was sent or only after it, ahead of the answer. The first reply
    // is read from where a whole one begins; where none does, the bytes left unfinished
    // before the request are dropped: the bytes after them begin this request's replies.
    if (m_firstReplyToCome && whole > 0) {
        const qsizetype from = m_driver->wholeReplyFrom(read, m_requests, report);
        const qsizetype drop = from >= 0 ? from : m_staleTail;
        if (drop > 0 && whole > drop) {
            read.remove(0, drop);
            whole -= drop;
        }
        m_staleTail = 0;
        m_firstReplyToCome = false;
    }
    m_tail = read.mid(whole);
    if (m_tail.size() > LongestTail)
        forgetUnfinishedReply(); // no reply is that long: noise, or the wrong speed
    return read.left(whole);
}

// Every reading a poll asks for is counted, so that each one's currency is known; those the
// log uses (readingsUsed) tell the radio silent. A mode that no poll asks for on its own
// comes in the frequency's reply, where the radio's reply has one, and is counted with it.
unsigned RigPoller::readingsCounted(quint8 toggle) const
{
    unsigned counted = bitsOf(m_driver->readingsAsked(m_requests, toggle));
    if ((counted & Watch::Frequency) && !(readingsRequested() & Watch::Mode))
        counted |= Watch::Mode;
    return counted | (readingsUsed() & Watch::AnyAnswer);
}

unsigned RigPoller::readingsRequested() const
{
    unsigned requested = 0;
    for (const quint8 toggle : {0, 1})
        requested |= bitsOf(m_driver->readingsAsked(m_requests, toggle));
    return requested;
}

// The frequency with "Use Frequency" ticked or the mode taken from it, the mode when it
// comes from the radio. A mode no poll asks for on its own comes in the frequency's reply,
// which is then watched for it (a radio whose reply has no mode is no less answering).
unsigned RigPoller::readingsUsed() const
{
    const unsigned requested = readingsRequested();
    const bool frequencyUsed = useFrequency || modeSource == ModeSource::Frequency;
    const bool modeUsed = modeSource == ModeSource::Rig;
    unsigned used = requested & ((frequencyUsed ? Watch::Frequency : 0u) | (modeUsed ? Watch::Mode : 0u));
    if (modeUsed && !(requested & Watch::Mode))
        used |= requested & Watch::Frequency;
    return used == 0 ? Watch::AnyAnswer : used;
}

void RigPoller::takeBackFrequencyUnlessInUse()
{
    if (useFrequency)
        m_watch.takeBackFrequencyIfStale();
    else
        m_watch.takeBackFrequency();
}

void RigPoller::takeBackFrequency() { m_watch.takeBackFrequency(); }

void RigPoller::pollStopped()
{
    spanCheck.stop();
    m_watch.stop();
}

void RigPoller::portFailed(const QString& reason)
{
    m_portFailure = reason;
    m_lastReopenMs = m_timing.nowMs();
    forgetUnfinishedReply();
    m_awaiting = false;
    m_echo.clear();
    // Nothing read before is a reading of the radio's now: whatever is on the port once it
    // opens again is read anew.
    m_watch.portFailed(QStringLiteral("No Response: ") + reason);
}

bool RigPoller::sendToRadio(const QByteArray& bytes, QString* error)
{
    if (m_port.write(bytes))
        return true;
    *error = QStringLiteral("The radio's port COM%1 is not open or refused the command.").arg(m_port.comNumber());
    return false;
}

namespace {

// Marks a tuning command as running for as long as it runs.
class TuningScope {
public:
    explicit TuningScope(int& running) : m_running(running) { ++m_running; }
    ~TuningScope() { --m_running; }
    TuningScope(const TuningScope&) = delete;
    TuningScope& operator=(const TuningScope&) = delete;

private:
    int& m_running;
};

} // namespace

void RigPoller::end()
{
    m_ended = true;
    tmrGetData.stop();
}

void RigPoller::ChangeFrequency(float qChangeFreq)
{
    if (!tmrGetData.isActive())
        return;
    if (!mhzToHertz(qChangeFreq, HighestRadioHertz)) {
        // Nothing goes to the radio; each family's command also refuses what its field
        // cannot carry.
        if (showError)
            showError(FrequencyError, QStringLiteral("%1 MHz is no frequency a radio can be sent.")
                                          .arg(QString::number(double(qChangeFreq), 'g', 9)));
        return;
    }
    if (m_driver->usesPort() && !m_port.isOpen()) {
        // The port failed; the poll goes on trying to open it again.
        if (showError)
            showError(FrequencyError, m_portFailure.isEmpty()
                                          ? QStringLiteral("The radio's port COM%1 is not open.").arg(m_port.comNumber())
                                          : QStringLiteral("No Response: ") + m_portFailure);
        return;
    }
    TuningScope scope(m_tuning);
    tmrGetData.stop();
    const float frequency = qChangeFreq;
    dropWhatCame();
    // Polling goes on after the tuning, unless the poll was ended during one of its waits.
    const auto resume = [this] {
        if (!m_ended)
            tmrGetData.start();
    };
    QString mode;
    if (!tuneMode(frequency, mode, FrequencyError) || !drained(FrequencyError)) {
        resume();
        return;
    }
    const std::vector<int> pauses = m_driver->frequencyPausesMs();
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        if (i > 0)
            m_timing.letEventsRun();
        PauseMilliseconds(float(pauses[i]));
    }
    if (m_ended)
        return;
    if (!m_driver->usesPort()) {
        m_driver->tuneWithoutPort(frequency, report);
    } else if (const auto command = m_driver->frequencyCommand(frequency, m_requests, report)) {
        QString error;
        if (!sendToRadio(*command, &error)) {
            if (showError)
                showError(FrequencyError, error);
            resume();
            return;
        }
    }
    const bool sent = drained(FrequencyError);
    resume();
    // The commands went out, but nothing says that the radio took them.
    if (sent && m_watch.silent() && showError)
        showError(FrequencyError,
                  m_watch.silentWhy() + QStringLiteral(": the frequency was sent, but the radio is not answering."));
}

void RigPoller::ChangeMode(float qChangeFrequency, QString& ModeToChangeTo)
{
    TuningScope scope(m_tuning);
    tuneMode(qChangeFrequency, ModeToChangeTo, ModeError);
}

// What waits on the port is dropped, the request in hand with it; a byte of the radio's
// among it still ends the quiet time, as the radio answered.
void RigPoller::dropWhatCame()
{
    if (m_driver->usesPort() && radioBytesIn(m_port.readAll()))
        m_watch.heard();
    forgetUnfinishedReply();
    m_awaiting = false;
    m_echo.clear();
}

// The mode command with its waits; false when the radio took nothing for a whole drain wait,
// which ends the tuning under `errorTitle`.
bool RigPoller::tuneMode(float frequency, QString& mode, const QString& errorTitle)
{
    if (m_rigName == QLatin1String("None"))
        return true;
    if (mode.isEmpty())
        ModeFromBandPlan(extraBandPlan, frequency, mode);
    const QString named = errorTitle == ModeError ? mode : QString();
    if (mode.isEmpty())
        return drained(errorTitle);
    m_timing.letEventsRun();
    if (!drained(errorTitle, named))
        return false;
    PauseMilliseconds(99);
    if (m_ended)
        return false;
    const auto command = m_driver->usesPort() ? m_driver->modeCommand(mode, m_requests) : std::nullopt;
    if (command) {
        QString error;
        if (!sendToRadio(*command, &error)) {
            if (showError)
                showError(ModeError, error + QLatin1Char(' ') + mode);
            return true; // the frequency may still go
        }
    }
    return drained(errorTitle, named);
}

bool RigPoller::drained(const QString& errorTitle, const QString& after)
{
    if (WaitForRigOutput())
        return true;
    if (showError && !m_ended) {
        QString text = QStringLiteral("The radio on COM%1 took nothing for 2 seconds: is it on and connected?")
                           .arg(m_port.comNumber());
        if (!after.isEmpty())
            text += QLatin1Char(' ') + after;
        showError(errorTitle, text);
    }
    return false;
}

bool RigPoller::WaitForRigOutput()
{
    const qint64 start = m_timing.nowMs();
    while (!m_ended && m_port.outputQueued() >= 1) {
        if (m_timing.nowMs() - start >= 2000)
            return false;
        m_timing.letEventsRun();
    }
    return !m_ended;
}

void RigPoller::PauseMilliseconds(float milliseconds)
{
    m_timing.letEventsRun();
    const qint64 start = m_timing.nowMs();
    const qint64 end = start + qint64(milliseconds);
    while (m_timing.nowMs() < end) {
    }
    m_timing.letEventsRun();
}
