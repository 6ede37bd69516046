#pragma once

// How fast the poll asks. At the rate chosen, but while the form of the radio's replies is
// unconfirmed (KenwoodCodec reads nothing of them until a dozen have confirmed it), at the
// fastest rate: at the rate chosen a dozen replies would take up to two minutes, and the
// log would follow nothing meanwhile. The hurry is bounded by the radio's answers, not by
// time, so a slow line confirms too: it lasts for HurriedAnswers answers each time the
// radio starts answering, and lapses once the span passes without an answer, so a radio
// whose replies never confirm a form (a garbled line, a radio switched off) is asked at the
// rate chosen after that. The radio starts answering with its first answer since the
// learning began, with its first after a silence told (the span at least without one) or
// after three polls' time at the rate chosen without one, and with a reply of a form not
// heard before since the learning began (the radio's own whole replies after a line that
// garbled every one of them).

#include <QtGlobal>
#include <functional>

class QTimer;

class RigPollPace {
public:
    static constexpr int FastestTickMs = 50;
    static constexpr int HurriedAnswers = 32;

    // The poll's timer, whose interval the pace sets.
    RigPollPace(QTimer& timer, std::function<qint64()> nowMs);

    // The rate chosen, and whether the poll may hurry (false where the ticks are a test's).
    void choose(int intervalMs, bool mayHurry);
    int chosenInterval() const { return m_chosenMs; }
    bool hurrying() const { return m_hurrying; }

    // The radio's form is to be learnt anew (a start, a test, a port opened again, another
    // radio type): the hurry begins at the next look that finds it unconfirmed.
    void learnAnew();
    // The radio answered a request (damaged replies aside), `newForm` with a reply of a form
    // not heard before since the learning began.
    void answered(bool newForm);
    // The radio was told silent.
    void toldSilent() { m_toldSinceAnswer = true; }
    // Sets the timer by whether the form is still unconfirmed: the fastest rate while the
    // poll hurries, the rate chosen otherwise.
    void follow(bool unconfirmed);

private:
    // The timer's interval: the rate chosen, or the fastest while the poll hurries.
    int tickMs() const;

    QTimer& m_timer;
    std::function<qint64()> m_nowMs;
    int m_chosenMs = 1000;
    bool m_mayHurry = false;
    bool m_hurrying = false;
    bool m_unconfirmed = false; // at the last look
    int m_answersLeft = 0;      // hurried answers left since the radio last started answering
    qint64 m_stirredMs = -1;    // the learning began or the radio answered last: the hurry lapses a span after
    qint64 m_lastAnswerMs = -1; // -1 before the first answer since the learning began
    bool m_toldSinceAnswer = false;
};
