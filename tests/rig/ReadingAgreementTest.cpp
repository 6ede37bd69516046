// A changed reading is taken only once a second answer agrees with it: the agreement's rule,
// and on the poll of each radio type, that an answer the line damaged in place between whole
// ones hands the log nothing the radio never had.

#include "FakeRadio.h"
#include "RigPolling.h"

#include "core/QStringPrinter.h"
#include "rig/KenwoodCodec.h"
#include "rig/RigAgreement.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr RigReadings Both{true, true};
constexpr RigReadings FrequencyOnly{true, false};
constexpr RigReadings ModeOnly{false, true};
constexpr RigReadings Nothing{};

std::string shown(const RigReadings& r)
{
    return std::string(r.frequency ? "frequency" : "") + (r.mode ? " mode" : "") + (r.any() ? "" : "nothing");
}

} // namespace

TEST(ReadingAgreement, AChangeIsTakenOnceASecondAnswerAgrees)
{
    struct Answer {
        RigReadings read;
        float frequency;
        const char* mode;
        RigReadings taken;
    };
    // Each row starts from nothing held; "held" rows read 14.074 CW twice first.
    const struct {
        const char* name;
        bool held;
        std::vector<Answer> answers;
    } rows[] = {
        {"the first reading ever needs two", false,
         {{Both, 14.074f, "CW", Nothing}, {Both, 14.074f, "CW", Both}, {Both, 14.074f, "CW", Both}}},
        {"a repeat is taken at once", true, {{Both, 14.074f, "CW", Both}, {FrequencyOnly, 14.074f, "", FrequencyOnly}}},
        {"a change waits; the second answer within 1 kHz is taken, its value held", true,
         {{Both, 14.0745f, "CW", ModeOnly},
          {Both, 14.0752f, "CW", Both},
          {Both, 14.0752f, "CW", Both},
          {Both, 14.0745f, "CW", ModeOnly}}},
        {"a jump (1 kHz or more from what is held) agrees only with the same frequency, twice", true,
         {{FrequencyOnly, 14.080f, "", Nothing},
          {FrequencyOnly, 14.0805f, "", Nothing},
          {FrequencyOnly, 14.0805f, "", Nothing},
          {FrequencyOnly, 14.0805f, "", FrequencyOnly}}},
        {"a jump to another band", true,
         {{FrequencyOnly, 7.074f, "", Nothing},
          {FrequencyOnly, 7.074f, "", Nothing},
          {FrequencyOnly, 7.074f, "", FrequencyOnly}}},
        {"another mode with the frequency: the frequency does not agree", true,
         {{Both, 14.080f, "PH", Nothing},
          {Both, 14.080f, "CW", ModeOnly},
          {Both, 14.080f, "CW", ModeOnly},
          {Both, 14.080f, "CW", Both}}},
        {"a frequency read without a mode agrees with one read with it", true,
         {{Both, 14.080f, "CW", ModeOnly}, {FrequencyOnly, 14.080f, "", Nothing}, {FrequencyOnly, 14.080f, "", FrequencyOnly}}},
        {"another mode is taken once two answers more give it", true,
         {{ModeOnly, 0, "PH", Nothing}, {ModeOnly, 0, "CW", ModeOnly}, {ModeOnly, 0, "PH", Nothing},
          {ModeOnly, 0, "PH", Nothing}, {ModeOnly, 0, "PH", ModeOnly}}},
        {"a damaged answer, then the whole repeat: nothing new, the damage forgotten", true,
         {{Both, 15.074f, "PH", Nothing}, {Both, 14.074f, "CW", Both}, {Both, 15.074f, "PH", Nothing}}},
        {"an answer that read nothing leaves the change waiting", true,
         {{Both, 14.090f, "CW", ModeOnly}, {Nothing, 0, "", Nothing}, {Both, 14.090f, "CW", ModeOnly},
          {Both, 14.090f, "CW", Both}}},
    };
    EXPECT_FALSE(frequenciesAgree(13.9998f, 14.0003f)) << "within 1 kHz across a band's edge";
    EXPECT_TRUE(frequenciesAgree(14.0745f, 14.0752f));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RigAgreement agreement;
        if (row.held) {
            agreement.take(Both, 14.074f, QStringLiteral("CW"));
            agreement.take(Both, 14.074f, QStringLiteral("CW"));
            ASSERT_FALSE(agreement.waiting());
        }
        int n = 0;
        for (const Answer& answer : row.answers) {
            SCOPED_TRACE("answer " + std::to_string(n++));
            const RigReadings taken = agreement.take(answer.read, answer.frequency, QLatin1String(answer.mode));
            EXPECT_EQ(shown(taken), shown(answer.taken));
        }
    }
}

namespace {

// One of the radio's answers: to the request asked at `toggle`, decoded at `decodeToggle`
// (as the send tick left the toggle).
struct RadioAnswer {
    QByteArray whole;
    quint8 toggle;
    quint8 decodeToggle;
};

} // namespace

// Each radio read and held at 14.074 MHz in CW; then answers damaged in place as the scan
// draws them (a bit flipped; in a text reply, a byte lost and a digit added too), each one
// that reads another value coming alone between whole ones (the request asked again gets
// the whole answer). The log is handed 14.074 and CW, and nothing else, all along.
TEST_F(RigPolling, ADamagedAnswerBetweenWholeOnesHandsNothingOfIt)
{
    const auto hex = [](const char* pairs) { return QByteArray::fromHex(pairs); };
    const RigRequests faMd{QStringLiteral("FA;"), QStringLiteral("MD;")};
    const struct {
        const char* rig;
        RigRequests requests;
        std::vector<RadioAnswer> answers;
        bool text;
    } radios[] = {
        {"Kenwood", faMd, {{"FA00014074000;MD3;", 0, 0}}, true},
        {"Kenwood 2", {QStringLiteral("IF;"), {}}, {{FakeRadio::informationReply(14074000, '3', '0', 38), 0, 0}},
         true},
        {"Elecraft", faMd, {{"FA00014074000;MD3;", 0, 0}}, true},
        {"Icom",
         {QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")},
         {{hex("FEFEE064030040071400FD"), 0, 1}, {hex("FEFEE064040301FD"), 1, 0}},
         false},
        {"Yaesu FTdx9000",
         {QStringLiteral("FA;"), QStringLiteral("MD0;")},
         {{"FA14074000;", 0, 1}, {"MD03;", 1, 0}},
         true},
        {"Yaesu", {QStringLiteral("00 00 00 00 03"), {}}, {{hex("0140740002"), 0, 0}}, false},
        {"Ten Tec Orion", {QStringLiteral("?AF"), QStringLiteral("?RMM")}, {{"@AF14074000\r@RMM3\r", 0, 0}}, true},
    };
    constexpr int Draws = 60; // of each harm, for each answer
    for (const auto& radio : radios) {
        SCOPED_TRACE(radio.rig);
        startOver(radio.rig, radio.requests);
        const auto answerNow = [&] {
            for (const RadioAnswer& answer : radio.answers)
                if (answer.toggle == poller.RigRequestToggle)
                    return answer.whole;
            return radio.answers.front().whole;
        };
        // Read, held, and the information reply's form confirmed.
        for (int n = 0; n < Confirming + 2; ++n)
            poll(answerNow());
        ASSERT_FALSE(frequencies.empty());
        ASSERT_FLOAT_EQ(frequencies.back(), 14.074f);
        ASSERT_FALSE(modes.empty());
        ASSERT_EQ(modes.back(), "CW");
        const RigReport known = poller.report;

        std::mt19937 random(1);
        int cases = 0;
        for (const RadioAnswer& answer : radio.answers) {
            for (const FakeRadio::LineHarm harm : {FakeRadio::LineHarm::BitFlipped, FakeRadio::LineHarm::LostAndDigit}) {
                if (!radio.text && harm != FakeRadio::LineHarm::BitFlipped)
                    continue;
                for (int draw = 0; draw < Draws; ++draw) {
                    const QByteArray damaged =
                        radio.text ? FakeRadio::harmed(answer.whole, harm, random) : FakeRadio::flippedAnywhere(answer.whole, random);
                    RigReport read = known;
                    read.read = {};
                    poller.driver().decode(damaged, radio.requests, answer.decodeToggle, read);
                    if (!((read.read.frequency && read.frequency != 14.074f) || (read.read.mode && read.mode != "CW")))
                        continue; // reads nothing, or what the radio holds
                    ++cases;
                    SCOPED_TRACE("damaged: " + damaged.toHex(' ').toStdString());
                    for (int n = 0; n < 4 && poller.RigRequestToggle != answer.toggle; ++n)
                        poll(answerNow());
                    ASSERT_EQ(poller.RigRequestToggle, answer.toggle);
                    const size_t frequenciesBefore = frequencies.size();
                    const size_t modesBefore = modes.size();
                    poll(damaged, answer.whole);
                    clockMs += poller.answerTimeMs(16); // whatever of the damaged answer is due is over
                    for (size_t n = 0; n < radio.answers.size(); ++n)
                        poll(answerNow());
                    for (size_t i = frequenciesBefore; i < frequencies.size(); ++i)
                        EXPECT_FLOAT_EQ(frequencies[i], 14.074f);
                    for (size_t i = modesBefore; i < modes.size(); ++i)
                        EXPECT_EQ(modes[i], "CW");
                    EXPECT_GT(frequencies.size(), frequenciesBefore) << "the radio is still followed";
                    EXPECT_FLOAT_EQ(poller.report.frequency, 14.074f);
                    EXPECT_EQ(poller.report.mode, "CW");
                }
            }
        }
        EXPECT_GE(cases, 10) << "damaged answers that read another value";
    }
}

// The VFO an information reply names is held as the readings are: one answer naming the other
// VFO (its digit damaged) leaves a spot tuning the VFO the radio listens on, and two alike
// (the operator switched) move it.
TEST_F(RigPolling, TheVfoNamedChangesOnceASecondAnswerAgrees)
{
    startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
    const QByteArray onA = FakeRadio::informationReply(14074000, '3', '0', 38);
    const QByteArray onB = FakeRadio::informationReply(14074000, '3', '1', 38);
    for (int n = 0; n < Confirming + 2; ++n)
        poll(onA);
    ASSERT_EQ(poller.report.kenwoodVfoCode, 0);
    poll(onB, onA); // the request asked again is answered whole
    EXPECT_EQ(poller.report.kenwoodVfoCode, 0);
    EXPECT_EQ(kenwood2FrequencyCommand(14.1f, poller.report).value_or(""), "FA00014100000;");
    poll(onB); // asked again, and answered alike
    EXPECT_EQ(poller.report.kenwoodVfoCode, 1);
    EXPECT_EQ(kenwood2FrequencyCommand(14.1f, poller.report).value_or(""), "FB00014100000;");
}

namespace {

// A radio of each type, by what it answers to each of its requests at a frequency (Hz), in CW.
struct AnsweringRadio {
    const char* rig;
    RigRequests requests;
    std::vector<QByteArray> asked; // the requests it answers, as written
    std::function<QByteArray(const QByteArray& request, qint64 hertz)> answer;
    bool text;
};

QByteArray digits(qint64 value, int count) { return QByteArray::number(value).rightJustified(count, '0'); }

// The frequency in CI-V order: five BCD bytes, the lowest digits first.
QByteArray civFrequency(qint64 hertz)
{
    QByteArray bytes;
    for (int i = 0; i < 5; ++i, hertz /= 100)
        bytes += char((hertz / 10 % 10) << 4 | (hertz % 10));
    return bytes;
}

// The Yaesu block read by position: the frequency in tens of Hz as four BCD bytes, the
// highest first, then CW.
QByteArray yaesuBlock(qint64 hertz)
{
    const QByteArray d = digits(hertz / 10, 8);
    QByteArray bytes;
    for (int i = 0; i < 8; i += 2)
        bytes += char((d[i] - '0') << 4 | (d[i + 1] - '0'));
    return bytes + '\x02';
}

std::vector<AnsweringRadio> answeringRadios()
{
    const auto hex = [](const char* pairs) { return QByteArray::fromHex(pairs); };
    const RigRequests faMd{QStringLiteral("FA;"), QStringLiteral("MD;")};
    const auto kenwood = [](const QByteArray&, qint64 hertz) { return "FA" + digits(hertz, 11) + ";MD3;"; };
    return {
        {"Kenwood", faMd, {"FA;MD;"}, kenwood, true},
        {"Kenwood 2", {QStringLiteral("IF;"), {}}, {"IF;"},
         [](const QByteArray&, qint64 hertz) { return FakeRadio::informationReply(hertz, '3', '0', 38); }, true},
        {"Elecraft", faMd, {"FA;MD;"}, kenwood, true},
        {"Icom", {QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")},
         {hex("FEFE64E003FD"), hex("FEFE64E004FD")},
         [hex](const QByteArray& request, qint64 hertz) {
             return request == hex("FEFE64E003FD") ? hex("FEFEE06403") + civFrequency(hertz) + '\xFD'
                                                  : hex("FEFEE064040301FD");
         },
         false},
        {"Yaesu FTdx9000", {QStringLiteral("FA;"), QStringLiteral("MD0;")}, {"FA;", "MD0;"},
         [](const QByteArray& request, qint64 hertz) {
             return request == "FA;" ? "FA" + digits(hertz, 8) + ';' : QByteArray("MD03;");
         },
         true},
        {"Yaesu", {QStringLiteral("00 00 00 00 03"), {}}, {hex("0000000003")},
         [](const QByteArray&, qint64 hertz) { return yaesuBlock(hertz); }, false},
        {"Ten Tec Orion", {QStringLiteral("?AF"), QStringLiteral("?RMM")}, {"?AF\r?RMM\r"},
         [](const QByteArray&, qint64 hertz) { return "@AF" + digits(hertz, 8) + "\r@RMM3\r"; }, true},
    };
}

const char* harmName(FakeRadio::LineHarm harm)
{
    return harm == FakeRadio::LineHarm::BitFlipped ? "a bit flipped" : "a byte lost and a digit added";
}

} // namespace

// The poll of each radio type on its own timer at 4800 baud, the radio's answers as `hertz`
// gives its frequency at the time each request went, damaged in place where `damage` says.
class RadioAnswering : public RigPolling {
protected:
    void start(const AnsweringRadio& radio, int rateMs)
    {
        startOver(radio.rig, radio.requests);
        clockMs = 0;
        poller.beginPolling();
        poller.setPollInterval(rateMs, true);
        silences.clear();
        answeredAgain = 0;
        poller.radioSilent = [this](const QString& why) {
            silences.push_back(why);
            silentAt.push_back(clockMs);
        };
        silentAt.clear();
        handedAt.clear();
        readAt.clear();
        poller.bandFreqConversion = [this](float f) {
            frequencies.push_back(f);
            handedAt.push_back(clockMs);
            if (poller.report.read.frequency)
                readAt.push_back(clockMs);
        };
    }
    void run(const AnsweringRadio& radio, qint64 untilMs, const std::function<qint64(qint64 sentMs)>& hertz,
             const std::function<QByteArray(const QByteArray& whole)>& damage)
    {
        runOnTheTimer(untilMs, [&](qint64 sentMs) {
            for (const QByteArray& request : radio.asked)
                if (port.written.endsWith(request)) {
                    ++answers;
                    return damage(radio.answer(request, hertz(sentMs)));
                }
            return QByteArray();
        });
    }
    // The readings handed that the radio never had, as the log keeps them: a frequency a kHz
    // or more from `hertz` (or on another band), a mode not CW.
    size_t wrong(qint64 hertz, size_t fromFrequency = 0, size_t fromMode = 0) const
    {
        size_t count = 0;
        for (size_t i = fromFrequency; i < frequencies.size(); ++i)
            count += std::abs(double(frequencies[i]) * 1e6 - double(hertz)) >= 1000 ? 1 : 0;
        for (size_t i = fromMode; i < modes.size(); ++i)
            count += modes[i] != "CW" ? 1 : 0;
        return count;
    }

    std::vector<qint64> silentAt, handedAt;
    std::vector<qint64> readAt; // when a reply's frequency was taken (a repeat, or agreed)
    int answers = 0;
};

// Every radio type at every rate, on its own timer for ten minutes, one answer in three
// damaged in place: the log is handed no value the radio never had, beyond what the log
// keeps (a frequency within a kHz of the radio's, in its mode).
TEST_F(RadioAnswering, OneAnswerInThreeDamagedInPlaceHandsNothingTheRadioNeverHad)
{
    for (const AnsweringRadio& radio : answeringRadios()) {
        for (const FakeRadio::LineHarm harm : {FakeRadio::LineHarm::BitFlipped, FakeRadio::LineHarm::LostAndDigit}) {
            if (!radio.text && harm != FakeRadio::LineHarm::BitFlipped)
                continue;
            for (const int rateMs : {100, 500, 2000, 10000}) {
                SCOPED_TRACE(testing::Message() << radio.rig << ", " << harmName(harm) << ", every " << rateMs << " ms");
                start(radio, rateMs);
                std::mt19937 random(7);
                int damaged = 0;
                run(radio, 10 * 60 * 1000, [](qint64) { return 14074000; }, [&](const QByteArray& whole) {
                    if (std::uniform_int_distribution<int>(0, 2)(random) != 0)
                        return whole;
                    ++damaged;
                    return radio.text ? FakeRadio::harmed(whole, harm, random) : FakeRadio::flippedAnywhere(whole, random);
                });
                EXPECT_GT(damaged, 10);
                EXPECT_EQ(wrong(14074000), 0u);
                EXPECT_GT(frequencies.size(), size_t(damaged)) << "followed all along";
            }
        }
    }
}

// Every answer damaged in place once the radio is read: few agree, and those that do differ
// from the radio's by less than a kHz (damage in the last digits, which the log keeps as the
// radio's). The log is handed nothing else, and the radio is told silent within the span of
// the last answer agreed, every time no answer agrees for that long.
TEST_F(RadioAnswering, EveryAnswerDamagedInPlaceIsToldSilentAndHandsNothingWrong)
{
    for (const AnsweringRadio& radio : answeringRadios()) {
        for (const FakeRadio::LineHarm harm : {FakeRadio::LineHarm::BitFlipped, FakeRadio::LineHarm::LostAndDigit}) {
            if (!radio.text && harm != FakeRadio::LineHarm::BitFlipped)
                continue;
            int gaps = 0; // over every rate
            for (const int rateMs : {100, 500, 2000, 10000}) {
                SCOPED_TRACE(testing::Message() << radio.rig << ", " << harmName(harm) << ", every " << rateMs << " ms");
                start(radio, rateMs);
                std::mt19937 random(11);
                constexpr qint64 DamagedFromMs = 30000;
                const qint64 pollMs = qint64(radio.asked.size()) * 2 * rateMs;
                const qint64 boundMs = std::max(RigReadingWatch::SilenceMs, 2 * pollMs) + pollMs + poller.answerTimeMs(6);
                run(radio, DamagedFromMs + std::max<qint64>(120000, 6 * boundMs), [](qint64) { return 14074000; },
                    [&](const QByteArray& whole) {
                    if (clockMs < DamagedFromMs)
                        return whole;
                    return radio.text ? FakeRadio::harmed(whole, harm, random) : FakeRadio::flippedAnywhere(whole, random);
                });
                EXPECT_EQ(wrong(14074000), 0u) << [&] {
                    std::string text;
                    for (size_t i = 0; i < frequencies.size(); ++i)
                        if (std::abs(double(frequencies[i]) * 1e6 - 14074000.0) >= 1000)
                            text += std::to_string(frequencies[i]) + " at " + std::to_string(handedAt[i]) + "; ";
                    for (const QString& m : modes)
                        if (m != "CW")
                            text += m.toStdString() + " ";
                    return text;
                }();
                // Each time no frequency is taken (a repeat, or agreed) for longer than the span,
                // or two polls that asked for it (each of two ticks, every other one where the
                // mode is asked in turn) counted as the next poll goes, and an answer's time,
                // the radio is told silent within that time. A damaged answer may leave the
                // frequency whole (the damage in the mode), which is the radio's own.
                std::vector<qint64> reads;
                for (const qint64 at : readAt)
                    if (at >= DamagedFromMs - boundMs)
                        reads.push_back(at);
                ASSERT_FALSE(reads.empty());
                reads.push_back(clockMs); // the end: nothing read since the last
                for (size_t i = 0; i + 1 < reads.size(); ++i) {
                    if (reads[i + 1] - reads[i] <= boundMs)
                        continue;
                    ++gaps;
                    EXPECT_TRUE(std::any_of(silentAt.begin(), silentAt.end(),
                                            [&](qint64 at) { return at > reads[i] && at <= reads[i] + boundMs; }))
                        << "nothing taken from " << reads[i] << " ms to " << reads[i + 1] << " ms, and not told silent";
                }
            }
            EXPECT_GT(gaps, 0) << "the damaged answers were read all along";
        }
    }
}

// A radio that moves to another band is followed within the poll's interval and two answer
// times of its move; a dial turned 200 Hz every 0.1 s for 4 s is never told silent, and the
// log is on its final frequency within two answers of its rest. Every radio type, every rate.
TEST_F(RadioAnswering, AMoveIsFollowedAndATurnedDialNeverToldSilent)
{
    for (const AnsweringRadio& radio : answeringRadios()) {
        for (const int rateMs : {100, 500, 2000, 10000}) {
            SCOPED_TRACE(testing::Message() << radio.rig << ", every " << rateMs << " ms");
            start(radio, rateMs);
            constexpr qint64 MoveMs = 20037, TurnFromMs = 60011, TurnMs = 4000, StepHz = 200, StepMs = 100;
            const qint64 restMs = TurnFromMs + TurnMs;
            const auto hertz = [&](qint64 ms) -> qint64 {
                if (ms < MoveMs)
                    return 14074000;
                if (ms < TurnFromMs)
                    return 7030000;
                return 7030000 + std::min<qint64>(ms - TurnFromMs, TurnMs) / StepMs * StepHz;
            };
            std::vector<qint64> askedAfterRest; // when the frequency was asked after the dial's rest
            run(radio, restMs + 4 * qint64(radio.asked.size()) * 2 * rateMs + 2000, hertz, [&](const QByteArray& whole) {
                if (clockMs >= restMs && port.written.endsWith(radio.asked.front())) // the frequency's request
                    askedAfterRest.push_back(clockMs);
                return whole;
            });
            EXPECT_TRUE(silences.empty()) << "told silent at " << (silentAt.empty() ? 0 : silentAt.front());
            qint64 followedMs = -1;
            for (size_t i = 0; i < frequencies.size(); ++i)
                if (followedMs < 0 && frequencies[i] == 7.03f)
                    followedMs = handedAt[i];
            ASSERT_GE(followedMs, MoveMs) << "the move never followed";
            // A poll is two ticks; where the mode is asked in turn the frequency is asked
            // every other poll.
            const qint64 pollIntervalMs = qint64(radio.asked.size()) * 2 * rateMs;
            EXPECT_LE(followedMs - MoveMs, pollIntervalMs + 2 * poller.answerTimeMs(6));
            const float finalMhz = float(double(hertz(restMs)) / 1e6);
            ASSERT_FALSE(frequencies.empty());
            EXPECT_FLOAT_EQ(frequencies.back(), finalMhz);
            // On the final frequency by the second answer after the rest.
            ASSERT_GE(askedAfterRest.size(), 2u);
            qint64 onFinalMs = -1;
            for (size_t i = 0; i < frequencies.size(); ++i)
                if (onFinalMs < 0 && handedAt[i] >= restMs && frequencies[i] == finalMhz)
                    onFinalMs = handedAt[i];
            EXPECT_LE(onFinalMs, askedAfterRest[1] + poller.answerTimeMs(6))
                << "on the final frequency at " << onFinalMs << ", the second request after the rest at "
                << askedAfterRest[1];
        }
    }
}
