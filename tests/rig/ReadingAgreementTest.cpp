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
        {"more than 1 kHz apart: no agreement, the newer waits", true,
         {{FrequencyOnly, 14.080f, "", Nothing},
          {FrequencyOnly, 14.0812f, "", Nothing},
          {FrequencyOnly, 14.0815f, "", FrequencyOnly}}},
        {"within 1 kHz across a band's edge: no agreement", true,
         {{FrequencyOnly, 13.9998f, "", Nothing},
          {FrequencyOnly, 14.0003f, "", Nothing},
          {FrequencyOnly, 14.0004f, "", FrequencyOnly}}},
        {"another mode with the frequency: the frequency does not agree", true,
         {{Both, 14.080f, "PH", Nothing}, {Both, 14.0801f, "CW", ModeOnly}, {Both, 14.0801f, "CW", Both}}},
        {"a frequency read without a mode agrees with one read with it", true,
         {{Both, 14.080f, "CW", ModeOnly}, {FrequencyOnly, 14.0805f, "", FrequencyOnly}}},
        {"a mode changes on a second answer", true,
         {{ModeOnly, 0, "PH", Nothing}, {ModeOnly, 0, "CW", ModeOnly}, {ModeOnly, 0, "PH", Nothing},
          {ModeOnly, 0, "PH", ModeOnly}}},
        {"a damaged answer, then the whole repeat: nothing new, the damage forgotten", true,
         {{Both, 15.074f, "PH", Nothing}, {Both, 14.074f, "CW", Both}, {Both, 15.074f, "PH", Nothing}}},
        {"an answer that read nothing leaves the change waiting", true,
         {{Both, 14.090f, "CW", ModeOnly}, {Nothing, 0, "", Nothing}, {Both, 14.090f, "CW", Both}}},
    };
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

// One bit of any byte flipped, as the scan damages a binary answer.
QByteArray flippedAnywhere(QByteArray reply, std::mt19937& random)
{
    const auto at = qsizetype(std::uniform_int_distribution<int>(0, int(reply.size()) - 1)(random));
    reply[at] = char(quint8(reply[at]) ^ (1u << std::uniform_int_distribution<int>(0, 7)(random)));
    return reply;
}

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
                        radio.text ? FakeRadio::harmed(answer.whole, harm, random) : flippedAnywhere(answer.whole, random);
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

// A radio held at 14.074 MHz in CW, by what it answers to each of its requests.
struct HeldRadio {
    const char* rig;
    RigRequests requests;
    std::vector<std::pair<QByteArray, QByteArray>> answers; // request, whole answer
    bool text;
};

std::vector<HeldRadio> heldRadios()
{
    const auto hex = [](const char* pairs) { return QByteArray::fromHex(pairs); };
    const RigRequests faMd{QStringLiteral("FA;"), QStringLiteral("MD;")};
    return {
        {"Kenwood", faMd, {{"FA;MD;", "FA00014074000;MD3;"}}, true},
        {"Kenwood 2", {QStringLiteral("IF;"), {}}, {{"IF;", FakeRadio::informationReply(14074000, '3', '0', 38)}}, true},
        {"Elecraft", faMd, {{"FA;MD;", "FA00014074000;MD3;"}}, true},
        {"Icom",
         {QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")},
         {{hex("FEFE64E003FD"), hex("FEFEE064030040071400FD")}, {hex("FEFE64E004FD"), hex("FEFEE064040301FD")}},
         false},
        {"Yaesu FTdx9000",
         {QStringLiteral("FA;"), QStringLiteral("MD0;")},
         {{"FA;", "FA14074000;"}, {"MD0;", "MD03;"}},
         true},
        {"Yaesu", {QStringLiteral("00 00 00 00 03"), {}}, {{hex("0000000003"), hex("0140740002")}}, false},
        {"Ten Tec Orion", {QStringLiteral("?AF"), QStringLiteral("?RMM")}, {{"?AF\r?RMM\r", "@AF14074000\r@RMM3\r"}},
         true},
    };
}

} // namespace

// Each radio type at every rate, 4800 baud, on its own timer for ten minutes, one answer in
// three damaged in place: the log is handed no value the radio never had, beyond what the
// log keeps (a frequency within a kHz of the radio's, on its band, in its mode).
TEST_F(RigPolling, OneAnswerInThreeDamagedInPlaceHandsNothingTheRadioNeverHad)
{
    for (const HeldRadio& radio : heldRadios()) {
        for (const FakeRadio::LineHarm harm : {FakeRadio::LineHarm::BitFlipped, FakeRadio::LineHarm::LostAndDigit}) {
            if (!radio.text && harm != FakeRadio::LineHarm::BitFlipped)
                continue;
            for (const int rateMs : {100, 500, 2000, 10000}) {
                SCOPED_TRACE(testing::Message() << radio.rig << ", " << (harm == FakeRadio::LineHarm::BitFlipped ? "a bit flipped" : "a byte lost and a digit added") << ", every " << rateMs << " ms");
                startOver(radio.rig, radio.requests);
                clockMs = 0;
                poller.beginPolling();
                poller.setPollInterval(rateMs, true);
                std::mt19937 random(7);
                std::vector<std::string> trail;
                poller.replyRead = [&](const QByteArray& r) { trail.push_back(std::to_string(clockMs) + " " + r.toHex(' ').toStdString() + (poller.report.read.frequency ? " F" : "") + (poller.report.read.mode ? " M" : "")); };
                poller.bandFreqConversion = [&](float f) {
                    frequencies.push_back(f);
                    if (getenv("DBG2") && std::abs(double(f) - 14.074) >= 0.001) {
                        std::printf("   %s %d: wrong %.6f\n", radio.rig, rateMs, double(f));
                        for (size_t j = trail.size() > 5 ? trail.size() - 5 : 0; j < trail.size(); ++j)
                            std::printf("      %s\n", trail[j].c_str());
                    }
                };
                int damaged = 0;
                size_t wrongFrequencies = 0, wrongModes = 0;
                runOnTheTimer(10 * 60 * 1000, [&](qint64) {
                    QByteArray whole;
                    for (const auto& [request, answer] : radio.answers)
                        if (port.written.endsWith(request))
                            whole = answer;
                    if (whole.isEmpty() || std::uniform_int_distribution<int>(0, 2)(random) != 0)
                        return whole;
                    ++damaged;
                    return radio.text ? FakeRadio::harmed(whole, harm, random) : flippedAnywhere(whole, random);
                });
                for (const float f : frequencies)
                    wrongFrequencies += std::abs(double(f) - 14.074) >= 0.001 ? 1 : 0;
                for (const QString& m : modes)
                    wrongModes += m != "CW" ? 1 : 0;
                std::printf("[ agreed   ] %s %d ms: %d damaged, %zu frequencies (%zu wrong), %zu modes (%zu wrong), %zu silences\n", radio.rig, rateMs, damaged, frequencies.size(), wrongFrequencies, modes.size(), wrongModes, silences.size());
                EXPECT_EQ(wrongFrequencies, 0u);
                EXPECT_EQ(wrongModes, 0u);
                EXPECT_FALSE(frequencies.empty());
            }
        }
    }
}
