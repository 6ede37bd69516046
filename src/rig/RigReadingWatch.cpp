#include "rig/RigReadingWatch.h"

#include <QtGlobal>
#include <bit>

RigReadingWatch::RigReadingWatch(std::function<qint64()> nowMs, std::function<unsigned()> watched,
                                 std::function<QString()> unreadWhy)
    : m_nowMs(std::move(nowMs)), m_watched(std::move(watched)), m_unreadWhy(std::move(unreadWhy))
{
}

int RigReadingWatch::indexOf(unsigned reading)
{
    const bool one = std::has_single_bit(reading) && reading < (1u << Readings);
    Q_ASSERT_X(one, "RigReadingWatch", "one reading at a time");
    return one ? std::countr_zero(reading) : -1;
}

void RigReadingWatch::forget()
{
    for (Watch& watch : m_watches)
        watch = {};
    m_pollOpen = false;
    m_quietFromMs = -1;
    takeBackFrequency();
}

void RigReadingWatch::stop()
{
    forget();
    m_silent = false;
    m_silentWhy.clear();
}

void RigReadingWatch::pollSent(unsigned asked)
{
    const qint64 now = m_nowMs();
    for (int i = 0; i < Readings; ++i) {
        if ((asked & (1u << i)) && m_watches[i].lastReadMs < 0)
            m_watches[i].lastReadMs = now; // unread from its first request
    }
    if ((asked & m_watched()) && m_quietFromMs < 0)
        m_quietFromMs = now;
    m_pollOpen = true;
    m_pollAsks = asked;
    m_pollGot = 0;
}

void RigReadingWatch::replied(unsigned heard, unsigned read)
{
    // A reply that shows the radio answering without a value keeps only a reading already
    // held current: a radio not read since the watch began (a start, a test, another radio
    // type) has given the log nothing yet, and while the radio is told silent only values
    // count. Where the log uses no reading, any answer is all it waits for. The quiet time is
    // the radio's bytes' to end (heard()), not a reply's, which may be a request heard back.
    unsigned got = read | (heard & AnyAnswer);
    if (!m_silent) {
        for (int i = 0; i < Readings; ++i) {
            if (m_watches[i].held)
                got |= heard & (1u << i);
        }
    }
    const unsigned held = read | (got & AnyAnswer);
    const qint64 now = m_nowMs();
    for (int i = 0; i < Readings; ++i) {
        const unsigned reading = 1u << i;
        if (got & reading)
            m_watches[i] = {now, 0, m_watches[i].held || (held & reading)};
    }
    m_pollGot |= got;
    // A silence ends with every reading the log uses read, not with the first reply: after
    // a change of radio type (forget) nothing is past the span, yet the log has no value.
    if (m_silent && watchedHeld()) {
        m_silent = false;
        m_silentWhy.clear();
        if (toldAnswering)
            toldAnswering();
    }
}

void RigReadingWatch::pollEnded()
{
    if (!m_pollOpen)
        return;
    m_pollOpen = false;
    countUnread(m_pollAsks & ~m_pollGot);
}

void RigReadingWatch::nothingAnswered(unsigned readings)
{
    if (m_pollOpen)
        pollEnded();
    else
        countUnread(readings);
}

void RigReadingWatch::portFailed(const QString& why)
{
    for (Watch& watch : m_watches)
        watch.held = false;
    m_quietFromMs = -1;
    becomeSilent(why);
}

void RigReadingWatch::countUnread(unsigned readings)
{
    const qint64 now = m_nowMs();
    for (int i = 0; i < Readings; ++i) {
        if (!(readings & (1u << i)))
            continue;
        Watch& watch = m_watches[i];
        ++watch.pollsUnread;
        if (watch.lastReadMs < 0)
            watch.lastReadMs = now;
    }
    if (quietOver())
        becomeQuiet();
    else if (watchedPastSpan())
        becomeSilent(m_unreadWhy());
    else
        takeBackFrequencyIfStale();
}

bool RigReadingWatch::pastSpan(int index, int unreadSinceCounted) const
{
    const Watch& watch = m_watches[index];
    const int unread = watch.pollsUnread + unreadSinceCounted;
    return unread >= (watch.held ? 2 : 1) && watch.lastReadMs >= 0 && m_nowMs() - watch.lastReadMs >= SilenceMs;
}

qint64 RigReadingWatch::spanEndsAtMs() const
{
    if (m_silent)
        return -1;
    qint64 at = -1;
    const unsigned watched = m_watched();
    for (int i = 0; i < Readings; ++i) {
        const qint64 lastReadMs = m_watches[i].lastReadMs;
        if ((watched & (1u << i)) && lastReadMs >= 0 && (at < 0 || lastReadMs + SilenceMs < at))
            at = lastReadMs + SilenceMs;
    }
    return at;
}

void RigReadingWatch::checkSpan(bool openPollUnanswered)
{
    const unsigned unanswered = openPollUnanswered && m_pollOpen ? m_pollAsks & ~m_pollGot : 0u;
    if (quietOver())
        becomeQuiet();
    else if (anyWatched([&](int i) { return pastSpan(i, (unanswered >> i) & 1u); }))
        becomeSilent(m_unreadWhy());
}

template <class Test>
bool RigReadingWatch::anyWatched(Test test) const
{
    const unsigned watched = m_watched();
    for (int i = 0; i < Readings; ++i) {
        if ((watched & (1u << i)) && test(i))
            return true;
    }
    return false;
}

qint64 RigReadingWatch::quietEndsAtMs() const { return m_silent || m_quietFromMs < 0 ? -1 : m_quietFromMs + QuietMs; }

void RigReadingWatch::checkQuiet()
{
    if (quietOver())
        becomeQuiet();
}

// Nothing read before is a reading of the radio's now: the silence ends once each is read
// again, whatever the requests heard back that still come.
void RigReadingWatch::becomeQuiet()
{
    for (Watch& watch : m_watches)
        watch.held = false;
    becomeSilent(m_unreadWhy());
}

bool RigReadingWatch::quietOver() const { return m_quietFromMs >= 0 && m_nowMs() - m_quietFromMs >= QuietMs; }

bool RigReadingWatch::watchedPastSpan() const
{
    return anyWatched([this](int i) { return pastSpan(i); });
}

bool RigReadingWatch::watchedHeld() const
{
    return !anyWatched([this](int i) { return !m_watches[i].held || pastSpan(i); });
}

void RigReadingWatch::becomeSilent(const QString& why)
{
    // No contact stored while the radio is told silent carries a frequency.
    takeBackFrequency();
    if (m_silent && why == m_silentWhy)
        return;
    m_silent = true;
    m_silentWhy = why;
    if (toldSilent)
        toldSilent(why);
}

bool RigReadingWatch::current(unsigned reading) const
{
    const int index = indexOf(reading);
    if (index < 0 || (reading == Frequency && m_silent))
        return false;
    return m_watches[index].held && !pastSpan(index);
}

void RigReadingWatch::takeBackFrequency()
{
    if (!m_frequencyHanded)
        return;
    m_frequencyHanded = false;
    if (frequencyTakenBack)
        frequencyTakenBack();
}

void RigReadingWatch::takeBackFrequencyIfStale()
{
    if (!current(Frequency))
        takeBackFrequency();
}
