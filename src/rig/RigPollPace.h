#pragma once

// How fast the poll asks: at the rate chosen, but at the fastest rate while the form of the
// radio's replies is unconfirmed (KenwoodCodec reads nothing of them until a dozen have
// confirmed it, which at the rate chosen could take two minutes with the log following
// nothing). The hurry is bounded by the radio's answers, not by time, so a slow line
// confirms too, and it lapses once the span passes without an answer: a radio switched
// off is asked at the rate chosen.
//
// It hurries for HurriedAnswers answers each time the radio starts answering: its first
// answer since the learning began; its first after a silence (the span at least without an
// answer, and a request that got not a byte back); and a reply of a length not heard since
// the learning began, which may be the radio's own reply whole at last after a line that
// damaged every answer (a garbling line makes a handful of lengths, all at its start). At
// the slowest rate every answer comes more than the span after the last, and a radio whose
// replies never confirm answers every request: neither starts a hurry.
//
// It also hurries while the replies agree (AgreeingReplies alike in a row), for as long as
// they go on agreeing, so the radio's own whole answers after a line that left their form
// unconfirmed are followed within two polls and two dozen answers' time, however many
// damaged replies of their length came before. Those answers come out of an allowance of
// HurriedAnswers, one earned back for every AnswersPerAllowed answers at the rate chosen:
// replies that agree now and then but never confirm a form (a line damaging answers in
// runs) hurry at most one request in ten. The rate chosen is the operator's.

#include <QtGlobal>
#include <functional>

class QTimer;

class RigPollPace {
public:
    static constexpr int FastestTickMs = 50;
    static constexpr int HurriedAnswers = 32;
    static constexpr int AgreeingReplies = 3;
    // Answers at the rate chosen that earn one hurried by agreeing replies.
    static constexpr int AnswersPerAllowed = 10;

    // The poll's timer, whose interval the pace sets.
    RigPollPace(QTimer& timer, std::function<qint64()> nowMs);

    // The rate chosen, and whether the poll may hurry (false where the ticks are a test's).
    void choose(int intervalMs, bool mayHurry);
    int chosenInterval() const { return m_chosenMs; }
    bool hurrying() const { return m_hurrying; }

    // The radio's form is to be learnt (a start, a test, another radio or line): the hurry
    // begins at the next look that finds it unconfirmed.
    void learnAnew();
    // The radio answered a request (damaged replies aside); `alikeInARow` is how many
    // information replies in a row are alike up to its own (0 where it had none),
    // `newLength` whether its length is one not heard since the learning began.
    void answered(int alikeInARow, bool newLength);
    // A request got not a byte back in the time its answer may take.
    void unheard() { m_unheardSinceAnswer = true; }
    // Sets the timer by whether the form is still unconfirmed: the fastest rate while the
    // poll hurries, the rate chosen otherwise.
    void follow(bool unconfirmed);

private:
    // The timer's interval: the rate chosen, or the fastest while the poll hurries.
    int tickMs() const;
    void followAgreement(int alikeInARow);

    QTimer& m_timer;
    std::function<qint64()> m_nowMs;
    int m_chosenMs = 1000;
    bool m_mayHurry = false;
    bool m_hurrying = false;
    bool m_unconfirmed = false; // at the last look
    int m_answersLeft = 0;      // hurried answers left since the radio last started answering
    bool m_answeredSinceLearning = false;
    qint64 m_lastAnswerMs = -1; // the last answer, or when the learning began: the hurry lapses a span after
    bool m_unheardSinceAnswer = false;
    bool m_agreeing = false;         // a run of alike replies goes on
    bool m_agreementHurries = false; // and hurries the next request
    int m_allowance = HurriedAnswers; // answers agreeing replies may still hurry
    int m_answersAtTheRate = 0;       // answers at the rate chosen toward the next one earned back
};
