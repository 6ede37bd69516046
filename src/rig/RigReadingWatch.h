#pragma once

// The watch over what the poll reads of the radio: which readings are current, whether the
// radio is told silent, and whether the log holds a frequency of it. The poll feeds it the
// readings each request asks for, what each reply read or only showed, every byte of the
// radio's that comes back, and the end of each poll; it hands the log only what the watch
// calls current.
//
// A reading is current from the reply that read it until it goes unread past the span: for
// SilenceMs, over at least two polls that asked for it. One not read since the watch began
// (a start, a test, another radio type) is unread from the first request that asked for
// it, and past the span once a poll has gone unanswered.
// The radio is told silent, decided here alone and by time:
//   - when a request for a reading the log uses has got not a byte of the radio's back for
//     QuietMs (the request heard back on the line is none), longer than a late radio takes;
//   - when a reading the log uses goes past the span, whatever other bytes still come (a
//     line that damages every answer);
//   - when its port fails, at once.
// The silence is told until every reading the log uses has been read again. A reply that
// showed the radio answering without a value (one on its way to confirming the form of its
// replies) keeps a reading current that was read since the watch began, the radio not told
// silent; it neither keeps a reading not read yet (a radio not yet read after a start is
// told silent as the span ends, however its replies come) nor ends a silence, as the log has
// nothing of the radio yet. The quiet time is ended by the radio's bytes alone. The frequency handed to the log goes with the contacts
// stored while it is current and the radio answers; it is taken back the moment either
// ends.

#include <QString>
#include <QtGlobal>
#include <functional>

class RigReadingWatch {
public:
    // The readings, as bits of a set: the frequency, the mode, and any answer at all (what
    // is watched where the log uses neither reading).
    static constexpr unsigned Frequency = 1, Mode = 2, AnyAnswer = 4;
    static constexpr qint64 SilenceMs = 3000;
    // Longer than any radio that answers takes to its first byte (2 s late at the most),
    // and short enough that a radio gone is told within 3 s of the first request it leaves
    // unanswered.
    static constexpr qint64 QuietMs = 2500;

    // `watched` gives the readings the log uses now, which alone tell the radio silent;
    // `unreadWhy` the words that tell it so when one goes unread past the span.
    RigReadingWatch(std::function<qint64()> nowMs, std::function<unsigned()> watched,
                    std::function<QString()> unreadWhy);

    // The radio is told silent (why, again when the reason changes); it answers again; the
    // frequency handed to the log is taken back.
    std::function<void(const QString& why)> toldSilent;
    std::function<void()> toldAnswering;
    std::function<void()> frequencyTakenBack;

    // A new test, or other readings asked (another radio type): nothing read or unread, the
    // frequency taken back; a silence told stays told until the radio is read.
    void forget();
    // The poll stopped: as forget(), and no silence told (the caller ends one told).
    void stop();
    // A request went out asking for these readings: one that asks for a reading the log
    // uses starts the quiet time, unless it runs already.
    void pollSent(unsigned asked);
    // A byte of the radio's came back: the quiet time ends.
    void heard() { m_quietFromMs = -1; }
    // A reply: `heard` shows the radio answering, `read` holds values (a subset of heard).
    // It ends no quiet time: it may be a request the line carried back.
    void replied(unsigned heard, unsigned read);
    // The poll sent last is over: each reading it asked for and did not get counts a poll
    // unread.
    void pollEnded();
    // A tick that got no answer: the poll sent last is over, or with none open, each of
    // these readings counts a poll unread.
    void nothingAnswered(unsigned readings);
    // The port failed: silent at once, and nothing read so far is a reading of the radio's
    // once it opens again.
    void portFailed(const QString& why);
    // When a reading the log uses goes past the span, and when the quiet time ends, if
    // nothing comes meanwhile, for a look between the ticks of a slow poll; -1 for none (or
    // the radio told silent).
    qint64 spanEndsAtMs() const;
    qint64 quietEndsAtMs() const;
    // The look: tells the radio silent if a reading the log uses has gone past the span,
    // the poll open counted unread where its answer can no longer come, or the quiet time
    // is over.
    void checkSpan(bool openPollUnanswered);
    // Tells the radio silent if the quiet time is over.
    void checkQuiet();

    // Whether a reading read since the watch began has not gone unread past the span; the
    // frequency only while the radio is not told silent.
    bool current(unsigned reading) const;
    bool silent() const { return m_silent; }
    const QString& silentWhy() const { return m_silentWhy; }

    // The frequency went to the log.
    void frequencyHanded() { m_frequencyHanded = true; }
    // The frequency handed to the log is taken back: at once, or unless it is still current.
    void takeBackFrequency();
    void takeBackFrequencyIfStale();

private:
    struct Watch {
        qint64 lastReadMs = -1; // when last got, or first asked for (or counted unread)
        int pollsUnread = 0;    // polls that asked for it since, without it
        bool held = false;      // a value read (for AnyAnswer, an answer) since the watch began
    };
    static constexpr int Readings = 3;
    // The index of one reading's watch; -1 for a set of none or of several.
    static int indexOf(unsigned reading);
    // Whether every reading the log uses has been got since the watch began, and none has
    // gone unread past the span since.
    bool watchedHeld() const;
    // Whether the test holds for the index of any reading the log uses.
    template <class Test>
    bool anyWatched(Test test) const;
    bool pastSpan(int index, int unreadSinceCounted = 0) const;
    bool watchedPastSpan() const;
    // Whether a request for a reading in use has had no byte back for QuietMs.
    bool quietOver() const;
    void countUnread(unsigned readings);
    void becomeSilent(const QString& why);
    void becomeQuiet();

    std::function<qint64()> m_nowMs;
    std::function<unsigned()> m_watched;
    std::function<QString()> m_unreadWhy;
    Watch m_watches[Readings];
    bool m_pollOpen = false;
    unsigned m_pollAsks = 0;
    unsigned m_pollGot = 0;
    bool m_silent = false;
    QString m_silentWhy;
    bool m_frequencyHanded = false;
    qint64 m_quietFromMs = -1; // the first request for a reading in use with no byte back since
};
