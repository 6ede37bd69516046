// The watch over the radio's readings on its own: a reading is current until it goes unread
// past the span, the radio is told silent then and until every reading the log uses is read
// again, and the frequency handed to the log is taken back the moment it is no longer
// current or the radio is told silent.

#include "rig/RigReadingWatch.h"

#include "core/QStringPrinter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using W = RigReadingWatch;

class ReadingWatch : public ::testing::Test {
protected:
    ReadingWatch() { hook(); }

    // A watch begun anew, as the poll's of a program just started.
    void startAfresh()
    {
        watch = RigReadingWatch{[this] { return nowMs; }, [this] { return watched; },
                                [] { return QStringLiteral("silent"); }};
        hook();
    }

    void hook()
    {
        watch.toldSilent = [this](const QString& why) { told.push_back(why); };
        watch.toldAnswering = [this] { ++answering; };
        watch.frequencyTakenBack = [this] { ++takenBack; };
    }

    // One poll asking for `asked`, a second apart, answered with `heard` and `read` (the
    // radio's bytes, then the reply they made).
    void poll(unsigned asked, unsigned heard, unsigned read)
    {
        watch.pollEnded();
        watch.pollSent(asked);
        if (heard | read) {
            watch.heard();
            watch.replied(heard, read);
        }
        nowMs += 1000;
    }

    qint64 nowMs = 0;
    unsigned watched = W::Frequency | W::Mode;
    RigReadingWatch watch{[this] { return nowMs; }, [this] { return watched; },
                          [] { return QStringLiteral("silent"); }};
    std::vector<QString> told;
    int answering = 0;
    int takenBack = 0;
};

TEST_F(ReadingWatch, AReadingIsCurrentUntilUnreadForTheSpanOverTwoPolls)
{
    const unsigned both = W::Frequency | W::Mode;
    poll(both, both, both);
    watch.frequencyHanded();
    EXPECT_TRUE(watch.current(W::Frequency));
    EXPECT_FALSE(watch.current(W::AnyAnswer)) << "no value to hold";
    // The mode keeps coming, the frequency does not: each poll is counted as the next
    // begins.
    for (int n = 0; n < 2; ++n) {
        poll(both, W::Mode, W::Mode);
        EXPECT_TRUE(told.empty()) << "poll " << n;
    }
    EXPECT_TRUE(watch.current(W::Frequency)) << "one poll counted unread, 2 s after the read";
    poll(both, W::Mode, W::Mode); // the second unread poll, 3 s after
    EXPECT_EQ(told, std::vector<QString>{"silent"});
    EXPECT_EQ(takenBack, 1);
    EXPECT_FALSE(watch.current(W::Frequency));
    EXPECT_TRUE(watch.current(W::Mode));
    // A long silence counts one span; one poll of 10 s is not two.
    startAfresh();
    told.clear();
    poll(both, both, both);
    nowMs += 9000;
    poll(both, 0, 0);
    EXPECT_TRUE(told.empty()) << "one poll unread";
}

TEST_F(ReadingWatch, ASilenceEndsOnlyOnceEveryReadingTheLogUsesIsRead)
{
    watched = W::Frequency;
    poll(W::Frequency, W::Frequency, W::Frequency);
    for (int n = 0; n < 5; ++n)
        poll(W::Frequency, 0, 0);
    ASSERT_TRUE(watch.silent());
    // Heard without a value, as while the radio's form is learnt: still silent.
    for (int n = 0; n < 3; ++n)
        poll(W::Frequency, W::Frequency | W::AnyAnswer, 0);
    EXPECT_TRUE(watch.silent());
    EXPECT_EQ(answering, 0);
    EXPECT_FALSE(watch.current(W::Frequency));
    poll(W::Frequency, W::Frequency, W::Frequency);
    EXPECT_FALSE(watch.silent());
    EXPECT_EQ(answering, 1);
    EXPECT_TRUE(watch.current(W::Frequency));

    // Not yet read since the watch began: a reply heard without a value keeps nothing
    // current, and the radio is told silent as the span ends, however its replies come.
    startAfresh();
    for (int n = 0; n < 3; ++n)
        poll(W::Frequency, W::Frequency, 0);
    EXPECT_FALSE(watch.silent()) << "2 s after the first request";
    poll(W::Frequency, W::Frequency, 0);
    EXPECT_TRUE(watch.silent()) << "3 s after the first request";
    EXPECT_FALSE(watch.current(W::Frequency)) << "nothing read";
    // Once read, a reply heard without a value keeps it current.
    poll(W::Frequency, W::Frequency, W::Frequency);
    EXPECT_FALSE(watch.silent());
    for (int n = 0; n < 6; ++n)
        poll(W::Frequency, W::Frequency, 0);
    EXPECT_FALSE(watch.silent());
    EXPECT_TRUE(watch.current(W::Frequency));

    // Other readings asked (another radio type) while told silent: the silence stays told
    // until every reading the log uses is read, not ended by the first reply heard.
    watched = W::Frequency | W::Mode;
    startAfresh();
    for (int n = 0; n < 5; ++n)
        poll(W::Frequency | W::Mode, 0, 0);
    ASSERT_TRUE(watch.silent());
    watch.forget();
    poll(W::Frequency | W::Mode, W::Frequency | W::AnyAnswer, 0);
    EXPECT_TRUE(watch.silent()) << "heard while the new type's form is learnt";
    poll(W::Frequency | W::Mode, W::Frequency | W::AnyAnswer, W::Frequency);
    EXPECT_TRUE(watch.silent()) << "the mode not yet read";
    poll(W::Frequency | W::Mode, W::Mode | W::AnyAnswer, W::Mode);
    EXPECT_FALSE(watch.silent());

    // Where the log uses no reading, any answer ends a silence.
    watched = W::AnyAnswer;
    startAfresh();
    for (int n = 0; n < 5; ++n)
        poll(W::AnyAnswer, 0, 0);
    ASSERT_TRUE(watch.silent());
    poll(W::AnyAnswer, W::AnyAnswer, 0);
    EXPECT_FALSE(watch.silent());
}

TEST_F(ReadingWatch, TheFrequencyIsTakenBackAsTheRadioIsToldSilent)
{
    // The mode, asked every other poll, goes past the span before the frequency does.
    const unsigned both = W::Frequency | W::Mode;
    poll(W::Frequency, W::Frequency, W::Frequency);
    poll(W::Mode, W::Mode, W::Mode);
    poll(W::Frequency, W::Frequency, W::Frequency);
    watch.frequencyHanded();
    int takenWhenTold = -1;
    watch.toldSilent = [&](const QString&) { takenWhenTold = takenBack; };
    for (int n = 0; n < 6 && takenWhenTold < 0; ++n)
        poll(n % 2 ? W::Frequency : W::Mode, 0, 0);
    EXPECT_EQ(takenWhenTold, 1);
    EXPECT_FALSE(watch.current(W::Frequency));
    // The port failing: told at once, nothing read before is current once it opens.
    startAfresh();
    takenBack = 0;
    poll(both, both, both);
    watch.frequencyHanded();
    watch.portFailed(QStringLiteral("No Response: gone"));
    EXPECT_EQ(takenBack, 1);
    EXPECT_TRUE(watch.silent());
    EXPECT_FALSE(watch.current(W::Mode));
    // Stale, where the log does not watch the frequency (it only looks at the mode): kept
    // while current, taken back once it goes unread past the span, without a silence.
    watched = W::Mode;
    startAfresh();
    poll(both, both, both);
    watch.frequencyHanded();
    takenBack = 0;
    watch.takeBackFrequencyIfStale();
    EXPECT_EQ(takenBack, 0);
    nowMs += 3000;
    for (int n = 0; n < 3; ++n)
        poll(both, W::Mode, W::Mode);
    EXPECT_EQ(takenBack, 1);
    EXPECT_FALSE(watch.silent());
    watch.takeBackFrequencyIfStale();
    EXPECT_EQ(takenBack, 1) << "once";
}

// A request for a reading the log uses that gets not a byte back for the quiet time tells
// the radio silent at a look; a byte of the radio's heard ends the quiet time, a reply alone
// does not (it may be the request heard back), and a request for
// a reading the log does not use starts none. A new test (forget) keeps a silence told until
// values are read. A radio whose bytes come but whose reading goes unread is told as the
// span ends over two polls, at a look where the poll open counts once its answer can no
// longer come.
TEST_F(ReadingWatch, ARadioIsToldSilentWhenNoByteComesBackForTheQuietTime)
{
    watched = W::Frequency;
    watch.pollSent(W::Mode);
    EXPECT_EQ(watch.quietEndsAtMs(), -1) << "a request for a reading not in use";
    watch.pollEnded();
    nowMs = 1000;
    watch.pollSent(W::Frequency);
    EXPECT_EQ(watch.quietEndsAtMs(), 1000 + W::QuietMs);
    nowMs += W::QuietMs - 1;
    watch.checkSpan(false);
    EXPECT_TRUE(told.empty()) << "before the quiet time is over";
    watch.heard();
    EXPECT_EQ(watch.quietEndsAtMs(), -1) << "a byte came back";
    watch.pollEnded();
    watch.pollSent(W::Frequency);
    const qint64 askedMs = nowMs;
    nowMs += W::QuietMs;
    watch.checkSpan(false);
    EXPECT_EQ(told, std::vector<QString>{"silent"}) << "told " << nowMs - askedMs << " ms after the request";
    EXPECT_EQ(watch.quietEndsAtMs(), -1) << "told";

    watch.forget(); // a new test
    EXPECT_TRUE(watch.silent()) << "told until values are read";
    watch.pollSent(W::Frequency);
    watch.replied(W::Frequency | W::AnyAnswer, 0);
    EXPECT_TRUE(watch.silent()) << "heard without a value";
    watch.heard();
    watch.replied(W::Frequency, W::Frequency);
    EXPECT_FALSE(watch.silent());
    // A reply with no byte of the radio's (a request heard back that decoded) ends no quiet
    // time.
    watch.pollEnded();
    watch.pollSent(W::Frequency);
    const qint64 echoedMs = nowMs;
    watch.replied(W::Frequency | W::AnyAnswer, W::Frequency);
    EXPECT_EQ(watch.quietEndsAtMs(), echoedMs + W::QuietMs);
    watch.heard();

    // Once read, two polls unread are wanted, as ever, their bytes coming damaged.
    const qint64 readMs = nowMs;
    EXPECT_EQ(watch.spanEndsAtMs(), readMs + 3000);
    nowMs += 10000;
    watch.pollEnded();
    watch.pollSent(W::Frequency);
    watch.heard();
    watch.checkSpan(true);
    EXPECT_FALSE(watch.silent()) << "one poll unread";
    watch.pollEnded();
    nowMs += 10000;
    watch.pollSent(W::Frequency);
    watch.heard();
    watch.checkSpan(false);
    EXPECT_FALSE(watch.silent()) << "the second's answer may still come";
    watch.checkSpan(true);
    EXPECT_TRUE(watch.silent()) << "the second unanswered";
}

} // namespace
