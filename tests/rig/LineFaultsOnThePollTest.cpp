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
        // A radio not yet read is told silent as the span ends, also while its replies are on
        // their way to confirming their form: at 1200 baud, where a dozen answers take about
        // 4.7 s, for a moment at the start (toldOnceRead leaves that silence out).
        readOnce = false;
        startSilenceEnds = 0;
        poller.replyRead = [this](const QByteArray&) { readOnce = readOnce || poller.report.read.any(); };
        poller.radioSilent = [this](const QString&) { told.emplace_back(clockMs, true); };
        poller.radioAnswering = [this] {
            told.emplace_back(clockMs, false);
            if (!readOnce)
                startSilenceEnds = told.size();
            readOnce = true;
        };
    }

    // What was told once the radio was first read: a silence told before and ended by its
    // first values left out.
    std::vector<std::pair<qint64, bool>> toldOnceRead() const
    {
        return {told.begin() + qsizetype(startSilenceEnds), told.end()};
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
    bool readOnce = false;       // a value read since the start
    size_t startSilenceEnds = 0; // where in `told` what came once it was read begins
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
            const auto onceRead = toldOnceRead();
            EXPECT_TRUE(std::none_of(onceRead.begin(), onceRead.end(),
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

// A radio that does not answer from the start is told silent once its first request has
// gone the quiet time without a byte back, not at the next tick of a slow poll: within 3 s
// at every rate, whether the poll hurries to learn the radio's form (asked "IF;") or not
// ("FA;" and "MD;"), and never before.
TEST_P(LineFaults, ARadioOffFromTheStartIsToldWithinTheQuietTime)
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
        EXPECT_GE(told.front().first, RigReadingWatch::QuietMs);
        EXPECT_LE(told.front().first, 3000);
        EXPECT_EQ(told.size(), 1u);
    }
}

// The radios of the silence tests, each followed on 14.074 MHz in CW: a newer Kenwood asked
// "IF;", a Kenwood asked "FA;MD;", and an Icom asked frequency and mode in turn on a CI-V
// line, which carries every request back.
struct SilenceRadio {
    const char* name;
    const char* rig;
    RigRequests requests;
    bool echo;
    // The answer to the request last written.
    QByteArray answer(const QByteArray& written) const
    {
        if (!echo)
            return QByteArray(rig) == "Kenwood 2" ? Whole : QByteArray("FA00014074000;MD3;");
        const bool frequency = written.size() >= 2 && quint8(written[written.size() - 2]) == 0x03;
        return QByteArray::fromHex(frequency ? "FEFEE0640300400714" "00FD" : "FEFEE064040301FD");
    }
};

const SilenceRadio SilenceRadios[] = {
    {"IF", "Kenwood 2", {QStringLiteral("IF;"), {}}, false},
    {"FA and MD", "Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")}, false},
    {"Icom with its echo", "Icom", {QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")}, true},
};

// A radio followed for a minute, then for two minutes its line at 1200 and 4800 baud, for
// each radio: gone quiet, it is told silent once the first request it leaves without a byte
// back has gone the quiet time (asked again meanwhile), within 3 s at every rate, never
// before, and nothing is handed to the log from then on. A radio that answers up to 2 s
// late, loses one answer in ten or in five at random, two in a row, or every second, is
// never told silent, the log is handed its frequency to the end, and the poll never asks
// over an answer it has not lost.
TEST_P(LineFaults, ARadioIsToldSilentOnlyWhenGone)
{
    const qint64 fromMs = 60000;
    const qint64 untilMs = fromMs + 120000;
    struct Line {
        const char* name;
        std::function<bool(int request)> lost; // the requests since the minute, counted from 0
        qint64 lateMs;
        bool quiet;
    };
    std::mt19937 random{7};
    const auto lostAtRandom = [&random](int percent) {
        return [&random, percent](int) { return int(random() % 100) < percent; };
    };
    const Line lines[] = {
        {"gone quiet", [](int) { return true; }, 0, true},
        {"answers 0.5 s late", [](int) { return false; }, 500, false},
        {"answers 1 s late", [](int) { return false; }, 1000, false},
        {"answers 2 s late", [](int) { return false; }, 2000, false},
        {"one answer in ten lost at random", lostAtRandom(10), 0, false},
        {"one answer in five lost at random", lostAtRandom(20), 0, false},
        {"two answers in a row lost in ten", [](int n) { return n % 10 < 2; }, 0, false},
        {"every second answer lost", [](int n) { return n % 2 == 0; }, 0, false},
    };
    for (const SilenceRadio& radio : SilenceRadios) {
        for (const int baud : {1200, 4800}) {
            for (const Line& line : lines) {
                SCOPED_TRACE(testing::Message() << radio.name << ", " << baud << " baud, " << line.name);
                start();
                if (radio.echo || QByteArray(radio.rig) != "Kenwood 2") {
                    startOver(radio.rig, radio.requests);
                    clockMs = 0;
                    poller.beginPolling();
                }
                lineEchoes = radio.echo;
                lateMs = [&](qint64 sentMs) { return sentMs >= fromMs ? line.lateMs : 0; };
                std::vector<qint64> handedAt;
                poller.bandFreqConversion = [&](float) { handedAt.push_back(clockMs); };
                int request = 0;
                qint64 firstLostMs = -1;
                runOnTheTimer(
                    untilMs,
                    [&](qint64 sentMs) {
                        if (sentMs < fromMs || !line.lost(request++))
                            return radio.answer(port.written);
                        if (firstLostMs < 0)
                            firstLostMs = sentMs;
                        return QByteArray();
                    },
                    baud);
                const auto onceRead = toldOnceRead();
                const auto toldSilent =
                    std::find_if(onceRead.begin(), onceRead.end(), [](const auto& t) { return t.second; });
                ASSERT_FALSE(handedAt.empty());
                if (line.quiet) {
                    ASSERT_GE(firstLostMs, fromMs);
                    ASSERT_NE(toldSilent, onceRead.end()) << "never told silent";
                    EXPECT_GE(toldSilent->first, firstLostMs + RigReadingWatch::QuietMs);
                    EXPECT_LE(toldSilent->first, firstLostMs + 3000)
                        << "told " << toldSilent->first - firstLostMs << " ms after the first unanswered request";
                    EXPECT_TRUE(silentThroughout(toldSilent->first, untilMs)) << toldText();
                    EXPECT_LE(handedAt.back(), firstLostMs + answerMs(baud)) << "handed after the radio went quiet";
                    EXPECT_GT(takenBack, 0);
                } else {
                    EXPECT_EQ(toldSilent, onceRead.end()) << toldText();
                    // The frequency at every poll or two, the answers' lateness and a lost
                    // answer asked again besides.
                    const qint64 longest = 4 * GetParam() + 2 * line.lateMs + 2 * poller.answerTimeMs(18) + 500;
                    EXPECT_GE(handedAt.back(), untilMs - longest);
                    qint64 gap = 0;
                    for (size_t i = 1; i < handedAt.size(); ++i)
                        gap = std::max(gap, handedAt[i] - handedAt[i - 1]);
                    EXPECT_LE(gap, std::max<qint64>(longest, RigReadingWatch::SilenceMs));
                }
                if (line.lateMs == 0) {
                    EXPECT_EQ(askedOverAnswers, 0);
                }
                askedOverAnswers = 0;
                lateMs = nullptr;
                lineEchoes = false;
            }
        }
    }
}

// An Icom whose mode request is never answered, on its CI-V line that carries every request
// back: where the log takes no mode from the radio ("Mode by" Frequency or Don't Use) the
// radio is never told silent and the log is handed the frequency to the end; where it takes
// the mode from the radio, the mode gone unread tells the radio silent within the span.
TEST_P(LineFaults, AnUnansweredRequestForAReadingTheLogDoesNotUseTellsNothing)
{
    const SilenceRadio& icom = SilenceRadios[2];
    for (const ModeSource source : {ModeSource::Frequency, ModeSource::DontUse, ModeSource::Rig}) {
        for (const int baud : {1200, 4800}) {
            SCOPED_TRACE(testing::Message() << "mode by " << int(source) << ", " << baud << " baud");
            start();
            startOver(icom.rig, icom.requests);
            clockMs = 0;
            poller.beginPolling();
            poller.modeSource = source;
            lineEchoes = true;
            std::vector<qint64> handedAt;
            poller.bandFreqConversion = [&](float) { handedAt.push_back(clockMs); };
            runOnTheTimer(120000, [&](qint64) {
                const QByteArray answer = icom.answer(port.written);
                return answer.size() > 8 ? answer : QByteArray(); // the frequency alone
            }, baud);
            lineEchoes = false;
            const bool modeUsed = source == ModeSource::Rig;
            EXPECT_EQ(told.empty(), !modeUsed) << toldText();
            if (!modeUsed) {
                ASSERT_FALSE(handedAt.empty());
                EXPECT_GE(handedAt.back(), 120000 - 4 * GetParam() - 2000);
            } else {
                ASSERT_FALSE(told.empty());
                EXPECT_LE(told.front().first, RigReadingWatch::SilenceMs + 4 * GetParam() + 2000);
            }
            poller.modeSource = ModeSource::Rig;
        }
    }
}

// One answer a second late at the fastest rate, the radio's answers at once before and
// after it: the poll waits for the answer to the request it asked again as well, and never
// asks over an answer once the late one has come.
TEST_P(LineFaults, OneLateAnswerLeavesThePollNoAnswerBehind)
{
    for (const int baud : {1200, 4800}) {
        SCOPED_TRACE(testing::Message() << baud << " baud");
        start();
        const qint64 lateFromMs = 30000;
        qint64 lateSentMs = -1;
        lateMs = [&](qint64 sentMs) {
            if (sentMs < lateFromMs || lateSentMs >= 0)
                return qint64(0);
            lateSentMs = sentMs;
            return qint64(1000);
        };
        int overWhenCome = -1;
        std::vector<qint64> handedAt;
        poller.bandFreqConversion = [&](float) { handedAt.push_back(clockMs); };
        runOnTheTimer(90000, [&](qint64 sentMs) {
            if (lateSentMs >= 0 && overWhenCome < 0 && sentMs > lateSentMs + 1000 + answerMs(baud))
                overWhenCome = askedOverAnswers;
            return Whole;
        }, baud);
        lateMs = nullptr;
        ASSERT_GE(overWhenCome, 0);
        EXPECT_EQ(askedOverAnswers, overWhenCome) << "asked over an answer after the late one";
        EXPECT_TRUE(toldOnceRead().empty()) << toldText();
        EXPECT_GE(handedAt.back(), 90000 - 4 * GetParam() - 1000);
        askedOverAnswers = 0;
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
