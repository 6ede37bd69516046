// The form of the information reply on the real poll, on its own timer at every rate, for an
// older radio (37 characters) and a newer one (38) in CW on 14.074 MHz, answering on a
// 4800-baud line whose damage comes in every way the form can be mistaken by: alike (a digit
// gained or lost before the mode, which slides the mode, or in the frequency, which slides
// it) in bursts at the start, in runs inside the first stretch, now and then for ten
// minutes; garbled every time; in runs of five, and at random. For each: nothing but the
// radio's own values reaches the log (the remainder aside: damage alike that outnumbers the
// radio's own answers over its first dozen is taken as its form), the radio is told silent
// whenever nothing is read (nor on its way to confirming its form) past the span and never
// before, it is followed soon after its answers come whole, and the hurry is bounded.

#include "RigPolling.h"

#include "rig/KenwoodCodec.h"
#include "rig/RigReadingWatch.h"

#include "FakeRadio.h"

#include <random>
#include <set>
#include <string>

namespace {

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
    all.push_back({"every answer garbled for 20 s", {}, 35000, Outcome::Followed, -2, 3000});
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
            poller.replyRead = [&](const QByteArray&) {
                if (poller.report.read.frequency || poller.report.heard.frequency)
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
