#include "rig/RigPollPace.h"

#include "rig/RigReadingWatch.h"

#include <QTimer>
#include <algorithm>

RigPollPace::RigPollPace(QTimer& timer, std::function<qint64()> nowMs) : m_timer(timer), m_nowMs(std::move(nowMs))
{
}

void RigPollPace::choose(int intervalMs, bool mayHurry)
{
    m_chosenMs = intervalMs;
    m_mayHurry = mayHurry;
    if (!mayHurry)
        m_hurrying = false;
    // A hurried timer already runs at the fastest rate: only a rate chosen faster still
    // changes it.
    if (!m_hurrying || intervalMs < m_timer.interval())
        m_timer.setInterval(tickMs());
}

int RigPollPace::tickMs() const { return m_hurrying ? std::min(m_chosenMs, FastestTickMs) : m_chosenMs; }

void RigPollPace::learnAnew()
{
    m_unconfirmed = false; // the hurry begins at the next look
    m_answeredSinceLearning = false;
    m_unheardSinceAnswer = false;
    m_agreeing = false;
    m_agreementHurries = false;
    m_allowance = HurriedAnswers;
    m_answersAtTheRate = 0;
}

void RigPollPace::answered(int alikeInARow, bool newLength)
{
    const qint64 now = m_nowMs();
    const bool starts = !m_answeredSinceLearning || newLength
                        || (m_unheardSinceAnswer && now - m_lastAnswerMs >= RigReadingWatch::SilenceMs);
    if (starts)
        m_answersLeft = HurriedAnswers;
    else if (m_answersLeft > 0)
        --m_answersLeft;
    followAgreement(alikeInARow);
    m_answeredSinceLearning = true;
    m_lastAnswerMs = now;
    m_unheardSinceAnswer = false;
}

// An answer without an information reply neither begins nor breaks a run. What the answers
// left since the radio started answering hurry costs no allowance.
void RigPollPace::followAgreement(int alikeInARow)
{
    if (alikeInARow > 0)
        m_agreeing = alikeInARow >= AgreeingReplies;
    m_agreementHurries = false;
    if (m_answersLeft > 0)
        return;
    if (m_agreeing && m_allowance > 0) {
        --m_allowance;
        m_agreementHurries = true;
    } else if (++m_answersAtTheRate == AnswersPerAllowed) {
        m_answersAtTheRate = 0;
        m_allowance = std::min(m_allowance + 1, HurriedAnswers);
    }
}

void RigPollPace::follow(bool unconfirmed)
{
    bool hurry = false;
    if (unconfirmed) {
        const qint64 now = m_nowMs();
        if (!m_unconfirmed) {
            m_answersLeft = HurriedAnswers;
            m_lastAnswerMs = now;
        }
        hurry = m_mayHurry && (m_answersLeft > 0 || m_agreementHurries)
                && now - m_lastAnswerMs < RigReadingWatch::SilenceMs;
    } else {
        m_agreeing = false;
        m_agreementHurries = false;
    }
    m_unconfirmed = unconfirmed;
    if (hurry == m_hurrying)
        return;
    m_hurrying = hurry;
    m_timer.setInterval(tickMs());
}
