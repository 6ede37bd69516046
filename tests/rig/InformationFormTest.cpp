// The form of the information reply, first through the codec alone: a kind of agreeing
// replies is judged against every information reply of its length since the learning began,
// so a line that does one harm to every answer confirms nothing and the radio's own replies
// are not held back by damage of other lengths before them; two dozen of them in a row
// confirm their form whatever came before (after any harm, one that keeps the length too),
// a line that damages one answer in three or five in place has the radio's own form
// confirmed, and a mode changed and back during the learning is followed within two dozen.
// Then on the real poll, on its own timer at every rate, for an older radio (37 characters)
// and a newer one (38) in CW on 14.074 MHz, answering on a 4800-baud line whose damage comes
// in every way the form can be mistaken by: alike (a digit gained or lost before the mode,
// which slides the mode, or in the frequency, which slides it) in bursts at the start, in
// runs inside the first stretch, now and then for ten minutes; garbled every time; in runs
// of five, and at random. For each: nothing but the radio's own values reaches the log (the
// remainder aside: damage alike that outnumbers the radio's own answers over its first
// dozen is taken as its form), the radio is told silent whenever nothing is read (nor on
// its way to confirming its form) past the span and never before, it is followed soon
// after its answers come whole, and the hurry is bounded.

#include "InformationReplies.h"
#include "RigPolling.h"

#include "rig/KenwoodCodec.h"
#include "rig/RigReadingWatch.h"

#include "FakeRadio.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace {

// Information replies of one kind in a row, no other among them, that confirm its form
// whatever came before.
constexpr int RepliesInARow = 2 * Confirming;

// Runs of answers of a line that does one harm to every answer, as brevant-if-scan printed
// them when a dozen of the last sixteen alike was enough to confirm a form: each of these
// runs alone confirmed one, slid (the VFO digit read as the mode, or the frequency ten times
// over). Now neither the run alone nor the seed's first 20,000 answers (FakeRadio::harmed
// from that seed) confirm anything: the kind that agrees comes among other replies of its
// length, read or not.
TEST(InformationForm, OneHarmRunsThatADozenAloneConfirmedConfirmNothing)
{
    const struct {
        const char* name;
        FakeRadio::LineHarm harm;
        int length;
        quint32 seed;
        std::vector<QByteArray> run;
    } rows[] = {
        {"a byte lost, 38 characters, seed 2 (confirmed at its 34th answer)",
         FakeRadio::LineHarm::ByteLost,
         38,
         2,
         {"IF00014074000     +00000000031000000;", "IF00014074000     +00000000031000000;",
          "IF0001074000     +000000000031000000;",  "IF0001407400     +000000000031000000;",
          "IF00014074000     000000000031000000;",  "IF0001407400     +000000000031000000;",
          "IF00014074000     +00000000031000000;", "IF00014074000     +00000000031000000;",
          "IF00014074000     +00000000003000000;", "IF00014074000     +00000000031000000;",
          "IF00014074000     +00000000031000000;", "IF0001074000     +000000000031000000;",
          "IF00014074000     +00000000031000000;", "IF00014074000     +00000000031000000;",
          "IF00014074000     +00000000031000000;", "IF0001404000     +000000000031000000;",
          "IF00014074000     +00000000031000000;", "IF00014074000     +00000000001000000;",
          "IF0001407400     +000000000031000000;",  "IF00014074000     +00000000003100000;",
          "IF00014074000     +00000000031000000;"}},
        {"a random digit added, 37 characters, seed 2 (confirmed at its 341st answer)",
         FakeRadio::LineHarm::DigitAdded,
         37,
         2,
         {"IF700014074000     +00000000003100000;", "IF000140743000     +00000000003100000;",
          "IF000140747000     +00000000003100000;", "IF000145074000     +00000000003100000;",
          "IF000140740003     +00000000003100000;", "IF000140274000     +00000000003100000;",
          "IF008014074000     +00000000003100000;", "IF000714074000     +00000000003100000;",
          "IF00014074000     7+00000000003100000;", "IF001014074000     +00000000003100000;",
          "IF00014074000     +000000000031006000;", "IF000140734000     +00000000003100000;",
          "IF00014074000    9 +00000000003100000;", "IF00014074000   3  +00000000003100000;",
          "IF000140740600     +00000000003100000;", "IF000140740020     +00000000003100000;"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RigReport report;
        EXPECT_EQ(readInTurn(row.run, report), std::vector<bool>(row.run.size(), false));
        EXPECT_FALSE(report.informationForm.confirmed);
        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', row.length);
        std::mt19937 random(row.seed);
        RigReport fromTheSeed;
        int read = 0;
        for (int n = 0; n < 20000; ++n)
            read += parseKenwoodIfReply(FakeRadio::harmed(whole, row.harm, random), fromTheSeed) ? 1 : 0;
        EXPECT_EQ(read, 0);
        EXPECT_FALSE(fromTheSeed.informationForm.confirmed);
    }
}

// A kind of replies that is a third of its length's over 200 answers, a third of them from
// the start and the rest in runs of a dozen alike (each of which a dozen of the last sixteen
// would confirm), is never confirmed, whether the other replies of its length are read (a
// byte lost at the VFO or after it, two kinds in turn) or not (a byte lost in the
// frequency). The radio's own replies after them, of their own length, confirm at the
// twelfth. (The others are two kinds in turn, as a line's damage is: one kind two dozen
// times in a row would confirm its own form, whatever came before.)
TEST(InformationForm, AKindThatIsAThirdOfItsLengthsRepliesIsNeverConfirmed)
{
    const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1');
    const QByteArray kind = QByteArray(whole).remove(22, 1); // the VFO digit at the mode
    const struct {
        const char* name;
        QByteArray others[2];
    } rows[] = {
        {"the others read", {QByteArray(whole).remove(30, 1), QByteArray(whole).remove(31, 1)}},
        {"the others unread", {QByteArray(whole).remove(6, 1), QByteArray(whole).remove(7, 1)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QByteArray& other : row.others)
            ASSERT_EQ(other.size(), kind.size());
        std::vector<QByteArray> replies;
        int others = 0;
        const auto other = [&] { return row.others[others++ % 2]; };
        for (int n = 0; n < 24; ++n)
            replies.push_back(n % 3 == 2 ? kind : other());
        while (replies.size() < 200) {
            for (int n = 0; n < 36 && replies.size() < 200; ++n)
                replies.push_back(n < Confirming ? kind : other());
        }
        const auto kinds = std::count(replies.begin(), replies.end(), kind);
        EXPECT_GE(kinds * 3, 200);
        EXPECT_LE(kinds * 3, 210);
        RigReport report;
        EXPECT_EQ(readInTurn(replies, report), std::vector<bool>(replies.size(), false));
        EXPECT_FALSE(report.informationForm.confirmed);
        std::vector<bool> twelfth(size_t(Confirming), false);
        twelfth.back() = true;
        EXPECT_EQ(readInTurn(times(whole, Confirming), report), twelfth) << "the radio's own";
        EXPECT_EQ(report.informationForm.fields.size(), whole.size() - 14);
        EXPECT_EQ(report.mode, "CW");
    }
}

// The radio's own replies after eleven answers damaged alike, or each its own way, into
// other lengths (read or not) are confirmed at their twelfth, for a newer radio and an older
// one: the damage is outnumbered among the last sixteen and there is none of their length.
TEST(InformationForm, TheRadiosOwnRepliesAfterElevenDamagedConfirmAtTheTwelfth)
{
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray& whole, std::mt19937& random)> harm;
    } rows[] = {
        {"a byte lost before the mode", [](const QByteArray& w, std::mt19937&) { return QByteArray(w).remove(22, 1); }},
        {"a digit added before the mode",
         [](const QByteArray& w, std::mt19937&) { return QByteArray(w).insert(22, '7'); }},
        {"a byte lost in the frequency (unread)",
         [](const QByteArray& w, std::mt19937&) { return QByteArray(w).remove(6, 1); }},
        {"a digit added in the frequency",
         [](const QByteArray& w, std::mt19937&) { return QByteArray(w).insert(6, '7'); }},
        {"garbled each its own way", [](const QByteArray& w, std::mt19937& random) { return FakeRadio::garbled(w, random); }},
    };
    for (const int length : {38, 37}) {
        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << length << " characters, " << row.name);
            std::mt19937 random{quint32(length)};
            std::vector<QByteArray> replies;
            for (int n = 0; n < Confirming - 1; ++n)
                replies.push_back(row.harm(whole, random));
            replies.insert(replies.end(), size_t(Confirming), whole);
            std::vector<bool> read(replies.size(), false);
            read.back() = true;
            RigReport report;
            EXPECT_EQ(readInTurn(replies, report), read);
            EXPECT_EQ(report.informationForm.fields.size(), length - 14);
        }
    }
}

// The harms of brevant-if-scan: those of a line that does one harm to every answer (88's),
// and those that keep the reply's length, as noise on a line does.
const struct {
    const char* name;
    FakeRadio::LineHarm harm;
} LineHarms[] = {
    {"a byte lost", FakeRadio::LineHarm::ByteLost},
    {"a digit added", FakeRadio::LineHarm::DigitAdded},
    {"two digits added", FakeRadio::LineHarm::TwoDigitsAdded},
    {"three bytes lost", FakeRadio::LineHarm::ThreeLost},
    {"the four at random", FakeRadio::LineHarm::Mix},
    {"a bit flipped", FakeRadio::LineHarm::BitFlipped},
    {"a byte lost and a digit added", FakeRadio::LineHarm::LostAndDigit},
};

// A line's answer as brevant-if-scan makes it: harmed, for one answer in `share` (each by a
// draw of its own; 1 every one) of the first `heal` (-1 all), else whole.
QByteArray lineAnswer(const QByteArray& whole, FakeRadio::LineHarm harm, int share, int heal, int n,
                      std::mt19937& random)
{
    const bool damaging =
        (heal < 0 || n < heal) && (share <= 1 || std::uniform_int_distribution<long long>(0, share - 1)(random) == 0);
    return damaging ? FakeRadio::harmed(whole, harm, random) : whole;
}

// Whether the form confirmed is the radio's own, read right: its length, and the radio's
// frequency and mode (the VFO digit at the mode would read PH).
void expectOwnFormRead(const RigReport& report, int length)
{
    EXPECT_TRUE(report.informationForm.confirmed);
    EXPECT_EQ(report.informationForm.fields.size(), length - 14);
    EXPECT_FLOAT_EQ(report.frequency, 14.074f);
    EXPECT_EQ(report.mode, "CW");
}

// After 200 answers each harmed by a line that keeps the length or one of 88's, the radio's
// own whole replies confirm their form within two dozen, however many damaged replies of
// their length came before (two dozen in a row of one kind, no other among them), and
// nothing is read during the damage: 100 starts each, for a newer radio and an older one.
// (brevant-if-scan --heal 200: 300 starts, every one at the 24th whole answer at the most.)
TEST(InformationForm, AfterAnyHarmTheRadiosOwnRepliesConfirmWithinTwoDozen)
{
    constexpr int Damaged = 200;
    for (const int length : {38, 37}) {
        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
        for (const auto& row : LineHarms) {
            int most = 0;
            for (quint32 seed = 1; seed <= 100; ++seed) {
                SCOPED_TRACE(testing::Message() << length << " characters, " << row.name << ", seed " << seed);
                std::mt19937 random(seed);
                RigReport report;
                int read = 0;
                for (int n = 0; n < Damaged; ++n)
                    read += parseKenwoodIfReply(lineAnswer(whole, row.harm, 1, Damaged, n, random), report) ? 1 : 0;
                ASSERT_EQ(read, 0) << "read during the damage";
                int wholeAnswers = 0;
                while (!report.informationForm.confirmed && wholeAnswers < 100) {
                    ++wholeAnswers;
                    read += parseKenwoodIfReply(whole, report) ? 1 : 0;
                }
                EXPECT_LE(wholeAnswers, RepliesInARow);
                EXPECT_EQ(read, 1);
                expectOwnFormRead(report, length);
                most = std::max(most, wholeAnswers);
            }
            RecordProperty(std::to_string(length) + " characters, " + row.name, most);
        }
    }
}

// A line that damages one answer in three or in five in place (a bit flipped; a byte lost
// and a digit added), from the start: the radio's own form is confirmed in every start, 90 %
// of them within 120 answers and every one within 400, and no damaged form in any. 300
// starts each, for a newer radio and an older one. The answer that confirms may be one the
// line damaged in place that kept the kinds (a digit flipped into another digit): its
// frequency may read wrong (the other issue: a changed reading taken once a second answer
// agrees), never its mode.
TEST(InformationForm, OneAnswerInThreeOrFiveDamagedInPlaceHasTheRadiosOwnFormConfirmed)
{
    const struct {
        const char* name;
        FakeRadio::LineHarm harm;
        int share;
    } rows[] = {
        {"a bit flipped in one answer in three", FakeRadio::LineHarm::BitFlipped, 3},
        {"a byte lost and a digit added in one answer in three", FakeRadio::LineHarm::LostAndDigit, 3},
        {"a bit flipped in one answer in five", FakeRadio::LineHarm::BitFlipped, 5},
        {"a byte lost and a digit added in one answer in five", FakeRadio::LineHarm::LostAndDigit, 5},
    };
    constexpr int Starts = 300;
    constexpr int AllWithin = 400;
    constexpr int MostWithin = 120;
    for (const int length : {38, 37}) {
        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << length << " characters, " << row.name);
            std::vector<int> taken;
            for (quint32 seed = 1; seed <= Starts; ++seed) {
                std::mt19937 random(seed);
                RigReport report;
                int answers = 0;
                while (!report.informationForm.confirmed && answers < AllWithin)
                    parseKenwoodIfReply(lineAnswer(whole, row.harm, row.share, -1, answers++, random), report);
                EXPECT_TRUE(report.informationForm.confirmed) << "seed " << seed;
                EXPECT_EQ(report.informationForm.fields.size(), length - 14) << "seed " << seed;
                EXPECT_EQ(report.mode, "CW") << "seed " << seed;
                EXPECT_EQ(report.kenwoodVfoCode, 1) << "seed " << seed;
                taken.push_back(answers);
            }
            std::sort(taken.begin(), taken.end());
            EXPECT_LE(taken[size_t(Starts * 9 / 10 - 1)], MostWithin) << "90 % of the starts";
            RecordProperty(std::to_string(length) + " characters, " + row.name + ": 90 %",
                           taken[size_t(Starts * 9 / 10 - 1)]);
            RecordProperty(std::to_string(length) + " characters, " + row.name + ": most", taken.back());
        }
    }
}

// A mode or VFO changed and changed back by the operator during the learning: the replies
// of the change are a kind of their own, and those before it count against the radio's
// replies after it; the radio's own replies confirm their form within two dozen of the
// change back (two dozen in a row), read in the radio's own mode, and nothing is read before.
TEST(InformationForm, AModeChangedAndBackDuringTheLearningIsFollowedWithinTwoDozen)
{
    const struct {
        const char* name;
        int changedAt; // the answers from 0 in the other mode or on the other VFO: from it
        int backAt;    // up to this one
        char mode;
        char vfo;
    } rows[] = {
        {"USB from the 7th answer to the 9th", 6, 9, '2', '1'},
        {"CW reversed from the 7th answer to the 9th", 6, 9, '7', '1'},
        {"VFO A from the 7th answer to the 9th", 6, 9, '3', '0'},
        {"USB for the first three answers", 0, 3, '2', '1'},
        {"USB for the 2nd answer to the 12th", 1, 12, '2', '1'},
        {"USB for the 12th answer alone", 11, 12, '2', '1'},
        {"USB from the 4th answer to the 14th", 3, 14, '2', '1'},
        {"USB from the 11th answer to the 21st", 10, 21, '2', '1'},
    };
    for (const int length : {38, 37}) {
        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << length << " characters, " << row.name);
            const QByteArray changed = FakeRadio::informationReply(14074000, row.mode, row.vfo, length);
            std::vector<QByteArray> replies;
            for (int n = 0; n < row.backAt + RepliesInARow; ++n)
                replies.push_back(n >= row.changedAt && n < row.backAt ? changed : whole);
            RigReport report;
            const std::vector<bool> read = readInTurn(replies, report);
            const auto first = std::find(read.begin(), read.end(), true);
            ASSERT_NE(first, read.end()) << "not confirmed within two dozen of the change back";
            EXPECT_GE(first - read.begin(), row.backAt) << "read before the change back";
            RecordProperty(std::to_string(length) + " characters, " + row.name,
                           int(first - read.begin()) - row.backAt + 1);
            expectOwnFormRead(report, length);
            EXPECT_EQ(report.kenwoodVfoCode, 1);
        }
    }
}

// A digit gained or lost before the mode, or in the frequency: what a line that damages
// answers alike does to each.
struct Shape {
    const char* name;
    std::function<QByteArray(QByteArray)> harm;
};
const Shape Shapes[] = {
    {"gaining a digit before the mode", [](QByteArray r) { return r.insert(22, '7'); }},
    {"losing a digit before the mode", [](QByteArray r) { return r.remove(22, 1); }},
    {"gaining a digit in the frequency", [](QByteArray r) { return r.insert(6, '7'); }},
    {"losing a digit in the frequency", [](QByteArray r) { return r.remove(6, 1); }},
};

// What the run should come to: the radio followed in its own form, never confirmed (told
// silent, nothing handed), or the remainder (a damaged form taken as the radio's).
enum class Outcome { Followed, NeverConfirmed, Remainder };

struct Row {
    std::string name;
    // The answer to the n-th request (from 0) given the radio's whole one.
    std::function<QByteArray(qsizetype n, const QByteArray& whole)> answer;
    qint64 runMs;
    Outcome outcome;
    // The answer from which every answer is whole, and how soon after its request the log
    // follows the radio; -1 where no time is asked.
    qsizetype wholeFrom = -1;
    qint64 followWithinMs = 2000;
};

// Whether a reply the damage left is an information reply of any form (one that lost a
// digit in the frequency is none: its frequency field runs into the blanks after it).
bool hasForm(const QByteArray& reply)
{
    return mayBeKenwoodIfReply(reply, RigReport{});
}

// One byte harmed at random, never twice alike: lost, added (a digit, a blank or a sign) or
// replaced by a byte no field holds or by a blank. (A digit turned into another digit is a
// whole reply of another value, which no protocol without a check can tell.)
class OneByteHarm {
public:
    explicit OneByteHarm(quint32 seed) : m_random(seed) {}
    QByteArray operator()(QByteArray reply)
    {
        for (;;) {
            const int harm = std::uniform_int_distribution<int>(0, 5)(m_random);
            const auto at = qsizetype(std::uniform_int_distribution<int>(2, int(reply.size()) - 2)(m_random));
            if (!m_done.insert({harm, at}).second)
                continue;
            switch (harm) {
            case 0:
                return reply.remove(at, 1);
            case 1:
                return reply.insert(at, '4');
            case 2:
                return reply.insert(at, ' ');
            case 3:
                return reply.insert(at, '-');
            case 4:
                reply[at] = 'x';
                return reply;
            default:
                reply[at] = ' ';
                return reply;
            }
        }
    }

private:
    std::mt19937 m_random;
    std::set<std::pair<int, qsizetype>> m_done;
};

std::vector<Row> rows(int rateMs)
{
    // Long enough for that many damaged answers at the rate chosen and the radio's own
    // answers after them, two polls that go unread and the span.
    const auto runFor = [rateMs](int damaged) { return 10000 + qint64(damaged + 4) * (2 * rateMs + 400); };
    std::vector<Row> all;
    for (const Shape& shape : Shapes) {
        const bool formed = hasForm(shape.harm(FakeRadio::informationReply(14074000, '3', '1')));
        const auto alike = [&shape](std::function<bool(qsizetype)> hit) {
            return [hit, harm = shape.harm](qsizetype n, const QByteArray& whole) { return hit(n) ? harm(whole) : whole; };
        };
        const std::string named = std::string(", ") + shape.name;
        for (int burst = 1; burst <= 20; ++burst) {
            const bool remainder = formed && burst >= Confirming;
            all.push_back({"the first " + std::to_string(burst) + " answers" + named,
                           alike([burst](qsizetype n) { return n < burst; }), runFor(burst),
                           remainder ? Outcome::Remainder : Outcome::Followed, remainder ? -1 : burst});
        }
        for (int from = 1; from <= 15; ++from) {
            for (int run = 5; run <= 11; ++run) {
                all.push_back({"a run of " + std::to_string(run) + " from answer " + std::to_string(from + 1) + named,
                               alike([from, run](qsizetype n) { return n >= from && n < from + run; }), runFor(run),
                               Outcome::Followed, from + run});
            }
        }
        const qint64 tenMinutes = 600 * 1000;
        all.push_back({"every third answer for ten minutes" + named, alike([](qsizetype n) { return n % 3 == 0; }),
                       tenMinutes, formed ? Outcome::NeverConfirmed : Outcome::Followed});
        all.push_back({"the first four, then every third" + named,
                       alike([](qsizetype n) { return n < 4 || n % 3 == 0; }), tenMinutes,
                       formed ? Outcome::NeverConfirmed : Outcome::Followed});
        all.push_back({"every fifth answer for ten minutes" + named, alike([](qsizetype n) { return n % 5 == 0; }),
                       tenMinutes, Outcome::Followed});
        all.push_back({"the first four, then every fifth" + named,
                       alike([](qsizetype n) { return n < 4 || n % 5 == 0; }), tenMinutes, Outcome::Followed});
        for (const int inEvery : {3, 5}) {
            auto random = std::make_shared<std::mt19937>(quint32(inEvery * 7 + 1));
            all.push_back({"one answer in " + std::to_string(inEvery) + " at random for ten minutes" + named,
                           alike([random, inEvery](qsizetype) {
                               return std::uniform_int_distribution<int>(0, inEvery - 1)(*random) == 0;
                           }),
                           tenMinutes, Outcome::Followed});
        }
        all.push_back({"runs of five damaged and five whole in turn for two minutes" + named,
                       alike([](qsizetype n) { return n / 5 % 2 == 0; }), 120 * 1000,
                       formed ? Outcome::NeverConfirmed : Outcome::Followed});
    }
    // Every answer garbled for the first 20 s: the answer from which they come whole is
    // found by the run (-2: from the first asked after 20 s).
    all.push_back({"every answer garbled for 20 s", {}, 35000, Outcome::Followed, -2, 2000});
    for (const int percent : {10, 20, 30}) {
        auto harm = std::make_shared<OneByteHarm>(quint32(percent));
        auto random = std::make_shared<std::mt19937>(quint32(percent + 100));
        all.push_back({"one byte harmed at random in " + std::to_string(percent) + " % of the answers",
                       [harm, random, percent](qsizetype, const QByteArray& whole) {
                           return std::uniform_int_distribution<int>(1, 100)(*random) <= percent ? (*harm)(whole)
                                                                                                  : whole;
                       },
                       60000, Outcome::Followed});
    }
    return all;
}

class InformationFormOnThePoll : public RigPolling, public ::testing::WithParamInterface<int> {};

TEST_P(InformationFormOnThePoll, NothingButTheRadiosOwnValuesReachesTheLog)
{
    const int rateMs = GetParam();
    for (const int length : {38, 37}) {
        for (const Row& row : rows(rateMs)) {
            SCOPED_TRACE(testing::Message() << "ticks of " << rateMs << " ms, " << length << " characters, " << row.name);
            startKenwood2OnTheTimer(rateMs);
            const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
            std::mt19937 garbling{quint32(length)};
            // The times of the answers asked, of the replies that read a value or were on their
            // way to confirming the form (signs of the radio answering), and of the silences
            // told and ended.
            std::vector<qint64> askedAt;
            std::vector<qint64> signs{0};
            std::vector<std::pair<qint64, bool>> silence; // (when, told)
            qsizetype wholeFrom = row.wholeFrom;
            qint64 followedMs = -1;
            int hurried = 0;
            std::vector<float> wrongFrequencies;
            std::vector<QString> wrongModes;
            poller.bandFreqConversion = [&](float f) {
                if (f != 14.074f)
                    wrongFrequencies.push_back(f);
                if (followedMs < 0 && wholeFrom >= 0 && qsizetype(askedAt.size()) > wholeFrom
                    && clockMs >= askedAt[size_t(wholeFrom)])
                    followedMs = clockMs;
            };
            poller.modeSelection = [&](const QString& m) {
                if (m != QLatin1String("CW"))
                    wrongModes.push_back(m);
            };
            // A reply on its way to confirming the form is a sign only once a value was read:
            // a radio not yet read is told silent as the span ends.
            bool readOnce = false;
            poller.replyRead = [&](const QByteArray&) {
                readOnce = readOnce || poller.report.read.frequency;
                if (poller.report.read.frequency || (readOnce && poller.report.heard.frequency))
                    signs.push_back(clockMs);
            };
            poller.radioSilent = [&](const QString&) { silence.emplace_back(clockMs, true); };
            poller.radioAnswering = [&] { silence.emplace_back(clockMs, false); };
            runOnTheTimer(row.runMs, [&](qint64 sentMs) {
                const qsizetype n = qsizetype(askedAt.size());
                askedAt.push_back(sentMs);
                hurried += poller.hurrying() ? 1 : 0;
                if (!row.answer) { // the garbling line
                    if (sentMs < 20000)
                        return FakeRadio::garbled(whole, garbling);
                    if (wholeFrom < 0)
                        wholeFrom = n;
                    return whole;
                }
                return row.answer(n, whole);
            });

            const InformationForm& form = poller.report.informationForm;
            const bool ownForm = form.confirmed && form.fields.size() == length - 14;
            switch (row.outcome) {
            case Outcome::Followed:
                EXPECT_TRUE(ownForm) << "the radio's own form confirmed";
                if (wholeFrom >= 0) {
                    EXPECT_FALSE(poller.silent()) << "whole at the end";
                }
                break;
            case Outcome::NeverConfirmed:
                EXPECT_FALSE(form.confirmed);
                EXPECT_TRUE(poller.silent());
                EXPECT_FALSE(silence.empty());
                break;
            case Outcome::Remainder:
                EXPECT_TRUE(form.confirmed && !ownForm) << "the damage taken as the radio's form";
                EXPECT_TRUE(poller.silent()) << "the line healed: told silent until a new test";
                break;
            }
            if (row.outcome != Outcome::Remainder) {
                EXPECT_TRUE(wrongFrequencies.empty()) << wrongFrequencies.size() << " wrong, the first "
                                                      << wrongFrequencies.front();
                EXPECT_TRUE(wrongModes.empty()) << wrongModes.size() << " modes handed wrong";
            }
            if (row.outcome == Outcome::Followed && wholeFrom >= 0) {
                EXPECT_GT(qsizetype(askedAt.size()), wholeFrom);
                EXPECT_GE(followedMs, 0) << "not followed after its answers came whole";
                if (followedMs >= 0) {
                    EXPECT_LE(followedMs - askedAt[size_t(wholeFrom)], row.followWithinMs)
                        << "followed " << followedMs - askedAt[size_t(wholeFrom)] << " ms after the first whole answer";
                }
            }
            // Told silent whenever nothing was read nor on its way past the span (and two polls
            // that asked, with their time to be answered), and never before the span.
            const qint64 spanMs = RigReadingWatch::SilenceMs;
            const qint64 slackMs = 5 * qint64(rateMs) + 1500;
            const auto silentAt = [&](qint64 t) {
                bool silent = false;
                for (const auto& [when, told] : silence)
                    if (when <= t)
                        silent = told;
                return silent;
            };
            for (size_t i = 0; i < signs.size(); ++i) {
                const qint64 next = i + 1 < signs.size() ? signs[i + 1] : clockMs;
                if (next - signs[i] > spanMs + slackMs) {
                    EXPECT_TRUE(silentAt(signs[i] + spanMs + slackMs))
                        << "nothing read from " << signs[i] << " to " << next << " ms, untold";
                }
            }
            for (const auto& [when, told] : silence) {
                if (!told)
                    continue;
                const auto last = std::upper_bound(signs.begin(), signs.end(), when) - 1;
                EXPECT_GE(when - *last, spanMs - 5) << "told silent at " << when << " ms, " << when - *last
                                                     << " ms after the radio last answered";
            }
            EXPECT_EQ(askedOverAnswers, 0) << "asked while an answer was on its way";
            askedOverAnswers = 0;
            // The hurry: bounded, and over by the end.
            EXPECT_LE(hurried, 8 * RigPollPace::HurriedAnswers);
            EXPECT_FALSE(poller.hurrying());
            EXPECT_EQ(poller.tmrGetData.interval(), rateMs);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRate, InformationFormOnThePoll, ::testing::Values(50, 250, 1000, 5000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "ticks_of_" + std::to_string(info.param) + "_ms";
                         });

} // namespace
