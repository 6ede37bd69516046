// What the poll on its own timer makes of the line faults a station meets, at every rate and
// at the speeds radios are run at, for a newer radio (38 characters) in CW on 14.074 MHz on
// VFO B: a line that garbles every answer, or loses a byte from every answer, for ten
// minutes; a line that damages every answer
// alike while the operator presses "Test" or "Done", ends the test and tests again, or the
// port fails and opens again; a line that damages every second answer and heals; a radio
// switched off from the start; and the pace after a damaged answer. Nothing but the radio's
// own values reaches the log, the silence is told as it should be, and the radio is followed
// soon after its answers come whole.

#include "RigPolling.h"

#include "rig/RigReadingWatch.h"

#include "FakeRadio.h"

#include <random>
#include <string>

namespace {

const QByteArray Whole = FakeRadio::informationReply(14074000, '3', '1');
// A byte lost before the mode: the answer has an older radio's length, its fields of the
// same kinds, and read as the radio's it would give phone.
const QByteArray LostByte = QByteArray(Whole).remove(22, 1);

class LineFaults : public RigPolling, public ::testing::WithParamInterface<int> {
protected:
    // Starts the radio anew on the timer at the parameter's rate, and watches what the log is
    // handed and when the silence is told and ended.
    void start()
    {
        startKenwood2OnTheTimer(GetParam());
        wrong = 0;
        followedMs = -1;
        followFromMs = std::numeric_limits<qint64>::max();
        told.clear();
        poller.bandFreqConversion = [this](float f) {
            if (f != 14.074f)
                ++wrong;
            if (followedMs < 0 && clockMs >= followFromMs)
                followedMs = clockMs;
        };
        poller.modeSelection = [this](const QString& m) { wrong += m == QLatin1String("CW") ? 0 : 1; };
        poller.radioSilent = [this](const QString&) { told.emplace_back(clockMs, true); };
        poller.radioAnswering = [this] { told.emplace_back(clockMs, false); };
    }

    // Whether the radio was told silent at that time.
    bool silentAt(qint64 t) const
    {
        bool silent = false;
        for (const auto& [when, isTold] : told)
            if (when <= t)
                silent = isTold;
        return silent;
    }
    // Whether the silence told by `fromMs` was said without a break until `toMs`.
    bool silentThroughout(qint64 fromMs, qint64 toMs) const
    {
        if (!silentAt(fromMs))
            return false;
        for (const auto& [when, isTold] : told)
            if (when > fromMs && when < toMs && !isTold)
                return false;
        return true;
    }

    std::string toldText() const
    {
        std::string text;
        for (const auto& [when, isTold] : told)
            text += (isTold ? " silent at " : " answering at ") + std::to_string(when);
        return text;
    }

    // Two polls at the rate chosen (two ticks each), each waiting for an answer on the line.
    qint64 twoPollsMs(int baud) const { return 2 * (2 * GetParam() + answerMs(baud)); }
    // A request and the information answer on a line of that speed, with the radio's 30 ms.
    static qint64 answerMs(int baud) { return (3 + 38) * 11 * 1000 / baud + 30; }

    int wrong = 0; // values handed that are not the radio's
    qint64 followFromMs = 0;
    qint64 followedMs = -1;
    std::vector<std::pair<qint64, bool>> told; // (when, told silent or answering again)
};

// Ten minutes of a line that garbles every answer at random places, or that loses a byte
// from every answer at random places (whose most frequent damaged reply, a byte lost in the
// digits before the mode, a dozen of the last sixteen alike confirmed within minutes), then
// whole answers: nothing is read, the radio is told silent from the span on and throughout,
// at most about one request in ten after the first minute is hurried, and once the answers
// come whole the radio is followed within 2 s of the first (a dozen's time on the line at
// the slow speed).
TEST_P(LineFaults, ALineThatDamagesEveryAnswerHandsNothing)
{
    const qint64 healMs = 600 * 1000;
    const struct {
        const char* name;
        FakeRadio::LineHarm harm;
        int baud;
        quint32 seed;
    } lines[] = {
        {"garbled", FakeRadio::LineHarm::Mix, 1200, 1200},
        {"garbled", FakeRadio::LineHarm::Mix, 4800, 4800},
        {"garbled", FakeRadio::LineHarm::Mix, 38400, 38400},
        {"a byte lost", FakeRadio::LineHarm::ByteLost, 4800, 1},
        {"a byte lost", FakeRadio::LineHarm::ByteLost, 4800, 2},
        {"a byte lost", FakeRadio::LineHarm::ByteLost, 4800, 3},
    };
    for (const auto& line : lines) {
        const int baud = line.baud;
        SCOPED_TRACE(testing::Message() << line.name << ", " << baud << " baud, seed " << line.seed);
        start();
        std::mt19937 random{line.seed};
        int asked = 0;
        int hurried = 0;
        qint64 firstWholeMs = -1;
        runOnTheTimer(
            healMs + 30000,
            [&](qint64 sentMs) {
                if (sentMs >= 60000 && sentMs < healMs) {
                    ++asked;
                    hurried += poller.hurrying() ? 1 : 0;
                }
                if (sentMs < healMs)
                    return FakeRadio::harmed(Whole, line.harm, random);
                if (firstWholeMs < 0)
                    followFromMs = firstWholeMs = sentMs;
                return Whole;
            },
            baud);
        EXPECT_EQ(wrong, 0) << "values of damaged answers handed";
        EXPECT_TRUE(silentThroughout(RigReadingWatch::SilenceMs + 1000, healMs)) << "told silent throughout";
        EXPECT_LE(hurried * 10, asked + 10) << hurried << " of " << asked << " requests hurried after the first minute";
        ASSERT_GE(followedMs, 0) << "not followed once the answers came whole";
        EXPECT_LE(followedMs - firstWholeMs, baud == 1200 ? 8000 : 2000);
        EXPECT_FALSE(poller.silent());
        EXPECT_EQ(askedOverAnswers, 0);
        askedOverAnswers = 0;
    }
}

// A radio followed, then a line that damages every answer alike for 30 s, meanwhile the
// operator presses "Test" (or "Done", which tests), ends the test and tests again, or the
// port fails and opens again: the form the radio's replies confirmed is kept, nothing of the
// damage is read, the radio stays told silent, and its first whole answer after the line
// heals is read, without another test.
TEST_P(LineFaults, ATestDuringDamageAlikeKeepsTheRadiosForm)
{
    const struct {
        const char* name;
        std::function<void()> press;
    } actions[] = {
        {"Test", [this] { poller.beginPolling(); }},
        {"Done", [this] { poller.beginPolling(); }},
        {"End Test, then Test",
         [this] {
             poller.pollStopped();
             poller.beginPolling();
         }},
        {"the port failing and opening again", [this] { port.fail(); }},
    };
    for (const int baud : {1200, 4800}) {
        for (const auto& action : actions) {
            SCOPED_TRACE(testing::Message() << baud << " baud, " << action.name);
            start();
            const qint64 damageFromMs = 10000 + 12 * 4 * GetParam(); // a dozen polls at the rate chosen
            const qint64 healMs = damageFromMs + 30000;
            SCOPED_TRACE(testing::Message() << "damage from " << damageFromMs << " to " << healMs);
            bool pressed = false;
            runOnTheTimer(
                healMs + 2 * twoPollsMs(baud) + 3000,
                [&](qint64 sentMs) {
                    if (sentMs < damageFromMs)
                        return Whole;
                    if (sentMs < healMs) {
                        if (!pressed && sentMs >= damageFromMs + 10000) {
                            pressed = true;
                            action.press();
                        }
                        return LostByte;
                    }
                    if (followFromMs > healMs)
                        followFromMs = sentMs;
                    return Whole;
                },
                baud);
            EXPECT_TRUE(pressed);
            EXPECT_EQ(wrong, 0) << "damaged answers read after " << action.name;
            EXPECT_TRUE(poller.report.informationForm.confirmed);
            // Told silent once the damage went unread past the span, the count begun anew at
            // the press, and never answering again before the heal.
            EXPECT_TRUE(silentAt(healMs)) << toldText();
            EXPECT_TRUE(std::none_of(told.begin(), told.end(),
                                     [&](const auto& t) { return !t.second && t.first < healMs; }))
                << "told answering during the run:" << toldText();
            ASSERT_GE(followedMs, 0) << "not followed after the heal";
            EXPECT_LE(followedMs - followFromMs, answerMs(baud) + 2 * GetParam())
                << "read " << followedMs - followFromMs << " ms after its first whole answer was asked";
            EXPECT_FALSE(poller.silent());
            EXPECT_EQ(askedOverAnswers, 0);
            askedOverAnswers = 0;
        }
    }
}

// A line that damages the first two answers and every second one after leaves the radio's
// form unconfirmed (its own replies never a dozen among sixteen) and the radio told silent;
// once it heals, the radio is followed within two polls and the time a dozen answers take
// (3 s at 4800 baud, 8 s at 1200), however slow the rate chosen.
TEST_P(LineFaults, AHealedLineIsFollowedWithinTwoPolls)
{
    for (const int baud : {1200, 4800}) {
        SCOPED_TRACE(testing::Message() << baud << " baud");
        start();
        const qint64 healMs = 90000;
        qsizetype n = 0;
        runOnTheTimer(
            healMs + 3 * twoPollsMs(baud) + 10000,
            [&](qint64 sentMs) {
                const bool damaged = n < 2 || n % 2 == 1;
                ++n;
                if (sentMs < healMs)
                    return damaged ? LostByte : Whole;
                if (followFromMs > healMs)
                    followFromMs = sentMs;
                return Whole;
            },
            baud);
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(silentAt(healMs)) << "told silent before the heal";
        ASSERT_GE(followedMs, 0);
        EXPECT_LE(followedMs - followFromMs, twoPollsMs(baud) + (baud == 1200 ? 8000 : 3000))
            << "followed " << followedMs - followFromMs << " ms after the first whole answer";
        EXPECT_FALSE(poller.silent());
        EXPECT_EQ(poller.tmrGetData.interval(), GetParam()) << "the rate chosen once confirmed";
    }
}

// A radio that does not answer from the start is told silent as the span ends, not at the
// next tick of a slow poll: within 3.5 s at every rate, whether the poll hurries to learn the
// radio's form (asked "IF;") or not ("FA;" and "MD;"), and never before the span.
TEST_P(LineFaults, ARadioOffFromTheStartIsToldWithinTheSpan)
{
    for (const bool information : {true, false}) {
        SCOPED_TRACE(information ? "IF" : "FA and MD");
        start();
        if (!information) {
            startOver("Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")});
            clockMs = 0;
            poller.beginPolling();
        }
        runOnTheTimer(20000, [](qint64) { return QByteArray(); });
        ASSERT_FALSE(told.empty());
        EXPECT_GE(told.front().first, RigReadingWatch::SilenceMs);
        EXPECT_LE(told.front().first, RigReadingWatch::SilenceMs + 500);
        EXPECT_EQ(told.size(), 1u);
    }
}

// A radio followed for a minute, then its line at 1200 and 4800 baud: the radio gone quiet
// is told silent as the first request it leaves without a byte back, asked again at once, is
// left unanswered too (two answers' time after it, within 3 s at every rate), never before,
// and nothing is handed to the log from then on; an answer lost alone now and then, or every second answer lost (each
// request then answered when asked again), tells nothing and the log goes on being handed
// the radio's frequency.
TEST_P(LineFaults, ARadioGoneQuietIsToldAtItsFirstUnansweredRequest)
{
    const qint64 fromMs = 60000;
    const struct {
        const char* name;
        std::function<bool(int request)> lost; // the requests since the minute, counted from 0
        bool quiet;
    } lines[] = {
        {"gone quiet", [](int) { return true; }, true},
        {"an answer lost in ten", [](int n) { return n % 10 == 0; }, false},
        {"every second answer lost", [](int n) { return n % 2 == 0; }, false},
    };
    for (const int baud : {1200, 4800}) {
        for (const auto& line : lines) {
            SCOPED_TRACE(testing::Message() << baud << " baud, " << line.name);
            start();
            std::vector<qint64> handedAt;
            poller.bandFreqConversion = [&](float) { handedAt.push_back(clockMs); };
            int request = 0;
            qint64 firstLostMs = -1;
            runOnTheTimer(
                fromMs + 120000,
                [&](qint64 sentMs) {
                    if (sentMs < fromMs || !line.lost(request++))
                        return Whole;
                    if (firstLostMs < 0)
                        firstLostMs = sentMs;
                    return QByteArray();
                },
                baud);
            ASSERT_GE(firstLostMs, fromMs);
            const auto toldSilent = std::find_if(told.begin(), told.end(), [](const auto& t) { return t.second; });
            if (line.quiet) {
                ASSERT_NE(toldSilent, told.end()) << "never told silent";
                EXPECT_GT(toldSilent->first, firstLostMs + poller.answerTimeMs(3));
                EXPECT_LE(toldSilent->first, firstLostMs + std::min<qint64>(2 * poller.answerTimeMs(3) + GetParam(), 3000))
                    << "told " << toldSilent->first - firstLostMs << " ms after the first unanswered request";
                EXPECT_TRUE(silentThroughout(toldSilent->first, fromMs + 120000)) << toldText();
                EXPECT_LE(handedAt.back(), firstLostMs + answerMs(baud)) << "handed after the radio went quiet";
                EXPECT_GT(takenBack, 0);
            } else {
                EXPECT_EQ(toldSilent, told.end()) << toldText();
                // A request that got nothing back is asked again at once: the log is handed the
                // frequency a poll and that request's time after the last, not two polls.
                const qint64 longest = 2 * GetParam() + poller.answerTimeMs(3) + 2 * answerMs(baud);
                ASSERT_GE(handedAt.back(), fromMs + 120000 - 2 * longest);
                for (size_t i = 1; i < handedAt.size(); ++i)
                    ASSERT_LE(handedAt[i] - handedAt[i - 1], longest) << "handed at " << handedAt[i];
            }
            EXPECT_EQ(askedOverAnswers, 0);
            askedOverAnswers = 0;
        }
    }
}

// A damaged information answer is over once the line has been quiet for a tick: the next
// request goes then, not after the whole time an answer may take, and never over an answer.
TEST_P(LineFaults, TheNextRequestGoesOnceADamagedAnswerIsOver)
{
    start();
    std::vector<qint64> askedAt;
    const qint64 damageFromMs = 10000 + 12 * 4 * GetParam();
    runOnTheTimer(damageFromMs + 20000 + 8 * GetParam(), [&](qint64 sentMs) {
        if (sentMs < damageFromMs)
            return Whole;
        askedAt.push_back(sentMs);
        return LostByte;
    });
    ASSERT_GE(askedAt.size(), 3u);
    qint64 longest = 0;
    for (size_t i = 1; i < askedAt.size(); ++i)
        longest = std::max(longest, askedAt[i] - askedAt[i - 1]);
    // The answer on the line, then two ticks: one with its bytes, one quiet.
    EXPECT_LE(longest, std::max<qint64>(answerMs(4800) + 3 * GetParam(), 2 * GetParam() + 1));
    EXPECT_EQ(askedOverAnswers, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryRate, LineFaults, ::testing::Values(50, 100, 250, 1000, 5000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "ticks_of_" + std::to_string(info.param) + "_ms";
                         });

} // namespace
