#include "rig/RigPollPace.h"

#include "rig/RigReadingWatch.h"

#include <QTimer>
#include <algorithm>

namespace {

// A reply after this many polls' time without one (at the rate chosen, two ticks a poll)
// is the radio starting to answer; so is one after a silence told, at least the span
// without one. At the slowest rate every answer comes more than the span after the last,
// and is no start, nor is a reply of a radio told silent while it still answered (its
// replies never confirming a form).
constexpr qint64 PollsForAStart = 3;

} // namespace

RigPollPace::RigPollPace(QTimer& timer, std::function<qint64()> nowMs) : m_timer(timer), m_nowMs(std::move(nowMs))
{
}

void RigPollPace::choose(int intervalMs, bool mayHurry)
{
    m_chosenMs = intervalMs;
    m_mayHurry = mayHurry;
    if (m_hurrying && !mayHurry)
        m_hurrying = false;
    if (!m_hurrying || intervalMs < m_timer.interval())
        m_timer.setInterval(tickMs());
}

int RigPollPace::tickMs() const { return m_hurrying ? std::min(m_chosenMs, FastestTickMs) : m_chosenMs; }

void RigPollPace::learnAnew()
{
    m_unconfirmed = false; // the hurry begins at the next look
    m_lastAnswerMs = -1;
    m_toldSinceAnswer = false;
}

void RigPollPace::answered(bool newForm)
{
    const qint64 now = m_nowMs();
    const qint64 gapMs = now - m_lastAnswerMs;
    const bool starts = m_lastAnswerMs < 0 || newForm || gapMs >= PollsForAStart * 2 * m_chosenMs
                        || (m_toldSinceAnswer && gapMs >= RigReadingWatch::SilenceMs);
    if (starts)
        m_answersLeft = HurriedAnswers;
    else if (m_answersLeft > 0)
        --m_answersLeft;
    m_lastAnswerMs = now;
    m_stirredMs = now;
    m_toldSinceAnswer = false;
}

void RigPollPace::follow(bool unconfirmed)
{
    bool hurry = false;
    if (unconfirmed) {
        const qint64 now = m_nowMs();
        if (!m_unconfirmed) {
            m_answersLeft = HurriedAnswers;
            m_stirredMs = now;
        }
        hurry = m_mayHurry && m_answersLeft > 0 && now - m_stirredMs < RigReadingWatch::SilenceMs;
    }
    m_unconfirmed = unconfirmed;
    if (hurry == m_hurrying)
        return;
    m_hurrying = hurry;
    m_timer.setInterval(tickMs());
}
