#pragma once

// The poll of the radio over its serial port. The ticks of tmrGetData send the radio
// type's request, a send tick and a read tick in turn, so that a poll takes two ticks
// at the least. What the radio answers is read as it arrives (and at the read tick,
// whatever is still waiting), decoded and handed on at once; a reply still arriving is
// kept unfinished and read whole with what comes next, and of several answers read
// together the newest counts. Only a reply in its whole form counts: what a noisy line
// damaged changes neither frequency nor mode and answers nothing, so that poll waits
// out its answer's time and the next goes on as before; what is left of a reply broken
// off before a request, whether it reaches the program before the request goes or only
// after it, never joins the replies after it.
// The next request waits for the answer to the last one (every reply it asked for: "FA;MD;"
// is answered by two), or for the time that answer may take on the line, so a slow line or
// a slow radio is never asked faster than it answers and no answers queue up. A request that
// gets not a byte of the radio's back (the request heard back on the line is none) in the
// time its first byte takes, the radio's own delay as its last answer showed it among that
// time, is asked again at once, and again, until a byte comes or the radio is told silent.
// The first byte that comes may answer the first of those requests, late, so the poll
// waits for an answer to each of them, at the same lateness, before it asks the next: it is
// never an answer behind. What is current of the radio's readings, and whether it is told
// silent, is RigReadingWatch's to say: a radio is told silent when a request for a reading
// the log uses gets not a byte back for RigReadingWatch::QuietMs, or a reading the log uses
// goes unread past the span (a damaged answer reads nothing), or its port fails; the poll
// goes on and reopens a failed port now and then. Every reply hands the log each reading
// that is current; the log keeps the frequency for every contact until it is taken back, as
// it goes unread past the span, the radio is told silent, the port fails or the poll stops.
// What a whole reply reads is the log's only once the radio's answers agree on it
// (RigAgreement): a reading that repeats what the log holds at once; a change only once the
// next answers give it alike, the request that read it asked again at once for them (a few
// times at the most, and as part of its poll: the watch counts the poll unread only once
// they are over). Until then the log keeps what it holds, and the reading counts unread, so
// a line that damages every answer in place is told silent as the span ends.
// While the form of the radio's replies is unconfirmed the poll asks at its fastest rate,
// each request as soon as the last is answered (RigPollPace says for how long).
// ChangeFrequency and ChangeMode tune the radio with polling held off, paced by fixed
// pauses and drain waits.

#include "rig/RigAgreement.h"
#include "rig/RigBandPlan.h"
#include "rig/RigPollPace.h"
#include "rig/RigReadingWatch.h"
#include "rig/RigTypes.h"
#include "rig/RigReport.h"

#include "platform/SerialPort.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>


// Where the mode handed to the log comes from ("Mode by:").
enum class ModeSource { Rig = 1, Frequency = 2, DontUse = 3 };

// The waits of the tuning commands. Tests give a clock that moves on each reading.
struct RigTiming {
    std::function<qint64()> nowMs;     // a monotonic millisecond count
    std::function<void()> letEventsRun;
    static RigTiming real();
};

class RigPoller : public QObject {
    Q_OBJECT
public:
    RigPoller(SerialPort& port, RigTiming timing);
    ~RigPoller() override;

    QTimer tmrGetData;

    // The radio type and what the operator set in the window.
    void setRigName(const QString& rigName, const RigDriverOptions& options = {});
    const QString& rigName() const { return m_rigName; }
    const RigDriver& driver() const { return *m_driver; }
    // The requests as the operator typed them. Other requests may be answered by other
    // replies: what was learnt of the radio's replies is learnt anew, as for another radio
    // type or line.
    void setRequests(const RigRequests& requests);
    const RigRequests& requests() const { return m_requests; }
    bool useFrequency = true;
    ModeSource modeSource = ModeSource::Rig;
    std::vector<BandPlanRow> extraBandPlan;

    // The poll state.
    quint8 RigPollPhase = 0;
    quint8 RigRequestToggle = 0;
    RigReport report;
    bool polling() const { return tmrGetData.isActive(); }
    // Whether a changed reading waits for the answers that confirm it.
    bool changeWaiting() const { return m_agreement.waiting(); }
    // Whether the radio is reported silent (a reading unread for a while, or its port failed).
    bool silent() const { return m_watch.silent(); }

    // What one read tick does with a reply besides handing it on: the window shows it.
    std::function<void(const QByteArray& reply)> replyRead;
    // The hand-over to the running main window.
    std::function<void(float)> bandFreqConversion;
    std::function<void(const QString&)> modeSelection;
    // A message box (title, text).
    std::function<void(const QString&, const QString&)> showError;
    // The radio stopped answering, or its port failed: why, in words for the operator.
    // Told again when the reason changes.
    std::function<void(const QString& why)> radioSilent;
    // Every reading the log uses was read again after radioSilent (a reply that showed the
    // radio answering without a value is not enough).
    std::function<void()> radioAnswering;
    // Opens the failed port again with its settings and wake-up bytes; true when it opened.
    std::function<bool()> reopenPort;
    // The frequency handed to the log is taken back: it is no reading of the radio's any
    // more (gone unread past the span, the radio told silent or its port failed, the radio
    // tested anew), or no longer used.
    std::function<void()> frequencyTakenBack;
    // Takes the frequency back unless it is still current and "Use Frequency" is ticked;
    // and at once, as the poll stops.
    void takeBackFrequencyUnlessInUse();
    void takeBackFrequency();
    // The poll has stopped (its timer stopped by the caller): nothing read is current, the
    // frequency is taken back, and no silence is told any more (the caller ends one told).
    void pollStopped();

    // The poll's interval as chosen; while the form of the radio's replies is unconfirmed
    // the timer may run faster (`mayHurry`: the ticks are the timer's, not a test's).
    void setPollInterval(int ms, bool mayHurry);
    int pollInterval() const { return m_pace.chosenInterval(); }
    bool hurrying() const { return m_pace.hurrying(); }

    // A new test of the radio: nothing read kept from an earlier one, a silence told kept
    // until the radio's values are read; the form its replies confirmed is kept too.
    void beginPolling();
    // The line: its speed, which the time an answer may take follows (9600 baud, 8N1, until
    // told), and its port. Another port or other settings of it may be another radio: what
    // its replies confirmed of their form is learnt anew, as for another radio type.
    void setLine(const SerialSettings& settings, int comPort = 0);
    // How long the answer to a request of that many bytes may take: the request and a
    // long answer over the line, and the radio's own delay.
    qint64 answerTimeMs(qsizetype requestBytes) const;
    // How long the first byte of the radio's answer to a request of that many bytes may
    // take: the request over the line, the radio's own delay, and the time its first byte
    // took after the request it answered last (a radio reached over a network link, a slow
    // converter).
    qint64 firstByteTimeMs(qsizetype requestBytes) const;

    // One tick: send or read by the phase.
    void tmrGetData_Timer();
    // Between the ticks of a slow poll, the radio is told silent as the span ends (or the
    // answer of a poll due then does not come): spanCheck fires then, and the look runs
    // checkSpan. When it is due on the poll's clock, -1 for none.
    QTimer spanCheck;
    qint64 spanCheckAtMs() const { return spanCheck.isActive() ? m_spanCheckAtMs : -1; }
    void checkSpan();

    void ChangeFrequency(float qChangeFreq);
    // Tunes the mode; an empty mode is taken from the band plan and written back.
    void ChangeMode(float qChangeFrequency, QString& ModeToChangeTo);

    // Waits until the port's output has gone, at most 2 s, letting events run; false when
    // it had not gone by then. Ends early, false, when the poll is ended meanwhile.
    bool WaitForRigOutput();
    // Whether a tuning command is running (its waits let events run).
    bool tuning() const { return m_tuning > 0; }
    // The poll is ended while a tuning wait may be running: the wait returns at once and
    // the tuning sends nothing more.
    void end();
    // Keeps the processor busy for the pause; events run only before and after.
    void PauseMilliseconds(float milliseconds);

private:
    void sendPhase();
    bool readyToSend();
    // Whether the answer to the last request may still be on its way, by its time.
    bool answerMayStillCome() const;
    bool holdForQuietLine();
    // Follows the request in hand: asks it again when it got not a byte back in its first
    // byte's time, ends it when its answers are over. True when no answer is awaited.
    bool followRequest();
    void askAgain();
    // A whole answer to the request in hand: the next request goes once each time it was
    // asked has been answered, or their time is over.
    void answerTaken();
    // The request in hand is over: its answers came, or their time did.
    void endRequest();
    // Whether the bytes hold any of the radio's own, past the requests heard back.
    bool radioBytesIn(const QByteArray& bytes);
    // A request was written: the line may carry it back.
    void heardBackMayCome(const QByteArray& request);
    // A tuning drops what waits on the port and the request in hand.
    void dropWhatCame();
    // Sends the next request now, not at the next send tick; the tick after it comes a whole
    // interval later.
    void askNow();
    // Whether the answer due came damaged and the line has been quiet for a tick since.
    bool damagedAnswerOver() const;
    // Sets spanCheck for the next end of the span, or of the answer due, still to come.
    void armSpanCheck();
    void readPhase();
    void readArrived();
    void takeReply(const QByteArray& bytes, bool fromRadio = true);
    QByteArray takeWholeReplies(const QByteArray& bytes);
    // Drops what waits of a reply not yet whole, and what is known of when it came.
    void forgetUnfinishedReply();
    // Nothing is held or waits of the radio's readings, and nothing is asked to confirm one.
    void forgetAgreement();
    using Watch = RigReadingWatch;
    static unsigned bitsOf(const RigReadings& readings)
    {
        return (readings.frequency ? Watch::Frequency : 0u) | (readings.mode ? Watch::Mode : 0u);
    }
    // The readings the requests ask for as the driver sends them, each on its own, over
    // every poll.
    unsigned readingsRequested() const;
    // What a poll at that toggle is counted for by the watch: what its request asks, the mode
    // with the frequency where no request asks for it on its own (the frequency's reply may
    // carry it), and any answer where that is what the watch looks for.
    unsigned readingsCounted(quint8 toggle) const;
    // The readings the log uses among those requested, which alone tell the radio silent;
    // AnyAnswer where it uses none.
    unsigned readingsUsed() const;
    // What is learnt of the radio's replies is forgotten: another radio may answer now, or
    // other replies. Decided here alone: for another radio type, other requests, another
    // line.
    void learnRadioAnew();
    // The pace follows whether the radio's form is still unconfirmed.
    void pace();
    // While the poll hurries, or a changed reading waits for a second answer, the next
    // request goes as soon as the last one is answered.
    void askAgainIfHurried();
    // The readings of the reply just decoded that the log may take (RigAgreement); the
    // others are put back as the log holds them, and the request that read them is asked
    // again at once.
    RigReadings agreedReadings(const RigReadings& read, float heldFrequency, const QString& heldMode, quint8 heldVfo);
    void portFailed(const QString& reason);
    bool sendToRadio(const QByteArray& bytes, QString* error);
    bool tuneMode(float frequency, QString& mode, const QString& errorTitle);
    bool drained(const QString& errorTitle, const QString& after = {});

    SerialPort& m_port;
    RigTiming m_timing;
    QString m_rigName;
    std::unique_ptr<RigDriver> m_driver;
    RigRequests m_requests;

    QByteArray m_tail;     // the unfinished reply of the last read
    qsizetype m_staleTail = 0; // how much of the tail came before the last request, until its first reply ends
    bool m_firstReplyToCome = false; // no reply has ended since the last request
    QByteArray m_heardBack; // a request to a radio read by position, as the line may carry it back
    int m_sendsHeld = 0;   // send ticks in a row that waited for a quiet line
    bool m_lineBusy = false; // bytes came since the last tick
    bool m_awaiting = false; // a request went out and its answers have not come yet
    bool m_answered = false; // an answer came since the last request
    bool m_blockRead = false; // a block read by position was read since the last request
    bool m_answerDamaged = false; // the last answer due came damaged
    // The request in hand, from when it went until its answers are over.
    struct Asking {
        QByteArray request;
        std::vector<qint64> sentMs; // each time it went: first, then asked again
        qint64 firstByteMs = -1;    // when the radio's first byte after it came
        qint64 answerFromMs = -1;   // when the answer now coming began
        int answers = 0;            // whole answers taken
        bool mayAskAgain = true; // not when asked before a test, or of another radio type
        unsigned asks = 0;       // the readings it asks for, as the watch counts them
        quint8 toggle = 0;       // the request toggle it was asked at
    } m_asking;
    // Which readings repeat or agree, and the request asked again to confirm a change: due
    // at once (with the toggle of the request that read it), and how many in a row so far.
    RigAgreement m_agreement;
    bool m_confirmDue = false;
    quint8 m_confirmToggle = 0;
    int m_confirmAsks = 0;
    bool m_confirmingNow = false; // the request going is asked again at once to confirm
    qint64 m_lastBytesMs = 0; // when bytes last came
    // How long the line must have been quiet for a block read by position to be over.
    qint64 quietGapMs() const;
    QByteArray m_echo; // what the line may still carry back of the requests written
    qint64 m_lateMs = 0; // how long the radio's last answer took to its first byte
    RepliesDue m_due; // what the last request waits for
    qint64 m_answerDueMs = 0;
    qint64 m_characterUs = 1042; // one character on the line (9600 baud, 8N1)
    struct Line {
        SerialSettings settings;
        int comPort;
    };
    std::optional<Line> m_line; // once told
    qint64 m_spanCheckAtMs = -1;
    int m_tuning = 0;
    bool m_ended = false;
    RigReadingWatch m_watch;
    RigPollPace m_pace;
    QString m_portFailure; // why the port failed, until it opens again
    qint64 m_lastReopenMs = 0;
};
