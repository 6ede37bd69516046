// brevant-if-scan: how often a line that does one harm to every answer, or garbles every
// answer, gets the form of the information reply confirmed; and how soon the radio's own
// replies confirm theirs on a line that damages only a share of the answers, or that heals.
// For each seed it feeds a fresh RigReport the answers of FakeRadio::harmed (its generator
// std::mt19937 seeded with the seed) made from the information reply of 14.074 MHz in CW
// through parseKenwoodIfReply, as the codec's test ALineThatGarblesEveryAnswerConfirmsNoForm
// does, and stops the seed at its first confirmation. A confirmation is of the radio's own
// form when the form confirmed has the kinds of the radio's own fields and the confirming
// answer the radio's mode and VFO digits; any other is of a damaged form. It also counts
// those whose confirming answer read a wrong frequency or mode (the form's later replies,
// the line damaging them all, may read wrong values either way).
// It prints the answers fed and the confirmations, and for each confirmation of a damaged
// form the seed, the answer's index (from 0) and the last sixteen answers fed as C++ string
// literals, for a test to replay, and whether those sixteen alone, fed to a fresh report,
// confirm a form too. The form counts only the answers it could read (an answer whose
// frequency lost a digit is none), so sixteen answers with some unreadable among them may
// not: then it prints the answers fed before them that a fresh report needs as well, the
// fewest that make the whole run confirm a form alone (from at most 64 answers back).
//
//   brevant-if-scan [--harm lost|digit|two-digits|three-lost|mix|flip|lost-and-digit]
//                   [--share K] [--heal N] [--length 29..38] [--vfo A|B]
//                   [--fields zero|set] [--seeds FIRST LAST | --seeds COUNT]
//                   [--answers N] [--threads N] [--quiet]
//
// The harm: a byte lost, a random digit added, two random digits added, three bytes lost,
// or the four at random (FakeRadio::garbled); or one that keeps the length: one bit of a
// byte flipped, or a byte lost and a random digit added at another place.
// --share K damages one answer in K at random (each answer by a draw of its own), the rest
// going whole; the start damages every one. --heal N damages the first N answers (all, or
// the share), every answer after them whole. With either, the radio's own replies come
// among the damage or after it, and it prints for the starts that confirmed the radio's
// own form how many answers that took (with --heal: how many whole answers after the Nth;
// one that confirmed during the damage counts apart): the median, 90 % of the starts (the
// starts that confirmed nothing counted as never) and the most; and every start that
// confirmed a damaged form, as above.
// The radio: its reply's length, its VFO, and its RIT offset, RIT switch and memory channel
// all zero or set ("+0120", on, channel 07, where the length reaches them). --quiet prints
// the counts alone, not the answers.
// The start: the mix, every answer, 38 characters, VFO B, the fields zero, seeds 1 to 3000,
// 20000 answers a seed, 3 threads. Seeds are shared out among the threads; each report is
// fed on one thread. The output is the same whatever the threads.
//
// --runs N: what answers damaged in place still hand the log through the agreement of
// changed readings (RigAgreement), fed as the poll feeds it. For each answer of the radios
// (the information reply at each of its lengths, its form confirmed; "FA;MD;"; the
// FTdx9000's, the Orion's, the CI-V frames, the Yaesu block, the Ten-Tec front panel's), the
// radio held at 14.074 MHz in CW, it feeds N answers, each damaged (every one, then one in
// three at random; text replies as --harm flip and lost-and-digit do, in their fields, binary
// ones by one bit of any byte flipped), decoded through the radio type's driver: the answer
// to a poll, the request asked again at once while a change waits (up to four times, anew
// for a new change), then the next poll, which gives up a change still waiting. It counts the
// values handed that the radio never had, as each replaces the one the log held: another MHz
// or band, 1 kHz or more off in the same MHz, within 1 kHz (which the log keeps as the
// radio's), another mode, another VFO named; and prints them per damaged answer and as a
// count for ten minutes at "100 ms" (a poll each 0.2 s; a request asked in turn with the
// other, in every second one). The runs are shared out among --threads (3 unless given);
// --seed the generator's seed (1).

#include "FakeRadio.h"
#include "core/AmateurBands.h"
#include "rig/KenwoodCodec.h"
#include "rig/RigAgreement.h"
#include "rig/RigReport.h"
#include "rig/RigTypes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t Window = 16;
constexpr size_t Kept = 64;

[[noreturn]] void usage()
{
    std::fputs("usage: brevant-if-scan [--harm lost|digit|two-digits|three-lost|mix|flip|lost-and-digit]"
               " [--share K] [--heal N] [--length 29..38] [--vfo A|B] [--fields zero|set]"
               " [--seeds FIRST LAST | --seeds COUNT] [--answers N] [--threads N] [--quiet]\n"
               "       brevant-if-scan --runs N [--seed SEED] [--threads N]\n",
               stderr);
    std::exit(2);
}

std::optional<long long> number(const char* text)
{
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

struct Confirmation {
    long long answer = -1; // its index; -1 none
    bool own = false; // the radio's own form
    bool readWrong = false; // the confirming answer read a wrong frequency or mode
    std::vector<QByteArray> window;
    bool replayConfirms = false;
    // When the window alone confirms no form: the fewest answers fed before it that confirm
    // one with it, the earliest first (none found: empty).
    std::vector<QByteArray> before;
};

struct SeedScan {
    long long answersFed = 0;
    Confirmation confirmation;
};

template<typename Iterator>
bool confirmsAlone(Iterator begin, Iterator end)
{
    RigReport report;
    for (Iterator reply = begin; reply != end; ++reply)
        parseKenwoodIfReply(*reply, report);
    return report.informationForm.confirmed;
}

// What a line does to the answers: the harm, to one answer in `share` (1 every one), for
// the first `heal` answers (-1 for ever).
struct Line {
    FakeRadio::LineHarm harm = FakeRadio::LineHarm::Mix;
    long long share = 1;
    long long heal = -1;
};

// The kinds of an information reply's fields after the frequency, as the codec keeps a
// form's: a digit '9', a blank ' ', a sign '+'.
QByteArray kindsOf(const QByteArray& reply)
{
    QByteArray kinds = reply.mid(13, reply.size() - 14);
    for (char& c : kinds)
        c = c >= '0' && c <= '9' ? '9' : c == '-' ? '+' : c;
    return kinds;
}

// The mode and VFO digits of a reply, where its length reaches them.
QByteArray modeAndVfo(const QByteArray& reply) { return reply.mid(29, std::min<qsizetype>(2, reply.size() - 30)); }

SeedScan scan(const QByteArray& whole, const Line& line, quint32 seed, long long answers)
{
    std::mt19937 random(seed);
    RigReport report;
    std::deque<QByteArray> last;
    SeedScan result;
    for (long long n = 0; n < answers; ++n) {
        const bool damaging = (line.heal < 0 || n < line.heal)
                              && (line.share <= 1
                                  || std::uniform_int_distribution<long long>(0, line.share - 1)(random) == 0);
        QByteArray reply = damaging ? FakeRadio::harmed(whole, line.harm, random) : whole;
        report.read = {};
        parseKenwoodIfReply(reply, report);
        last.push_back(std::move(reply));
        if (last.size() > Kept)
            last.pop_front();
        ++result.answersFed;
        if (report.informationForm.confirmed) {
            result.confirmation.answer = n;
            Confirmation& found = result.confirmation;
            found.own = report.informationForm.fields == kindsOf(whole)
                        && modeAndVfo(last.back()) == modeAndVfo(whole);
            found.readWrong = (report.read.frequency && report.frequency != 14.074f)
                              || (report.read.mode && report.mode != QLatin1String("CW"));
            const auto windowAt = last.end() - qsizetype(std::min(Window, last.size()));
            found.window.assign(windowAt, last.end());
            if (found.own)
                break; // no replay asked for the radio's own
            found.replayConfirms = confirmsAlone(windowAt, last.end());
            for (auto from = windowAt; !found.replayConfirms && from != last.begin();) {
                --from;
                if (confirmsAlone(from, last.end())) {
                    found.before.assign(from, windowAt);
                    break;
                }
            }
            break;
        }
    }
    return result;
}

// The median, the 90th percentile (the fewest answers within which 90 % of all `starts`
// confirmed: -1 where fewer than that many did) and the most of the answers taken.
struct Spread {
    long long median = -1, ninety = -1, most = -1;
};
Spread spreadOf(std::vector<long long> taken, size_t starts)
{
    Spread spread;
    if (taken.empty())
        return spread;
    std::sort(taken.begin(), taken.end());
    const auto rank = [&](double share) -> long long {
        const size_t needed = size_t(std::ceil(share * double(starts)));
        return needed >= 1 && needed <= taken.size() ? taken[needed - 1] : -1;
    };
    spread.median = rank(0.5);
    spread.ninety = rank(0.9);
    spread.most = taken.back();
    return spread;
}
std::string shown(long long answers) { return answers < 0 ? std::string("never") : std::to_string(answers); }

// A reply as a C++ string literal, every byte as it is (the blanks count).
std::string literal(const QByteArray& bytes)
{
    std::string text = "\"";
    for (const char c : bytes) {
        if (c == '"' || c == '\\' || c < 0x20 || c > 0x7e) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(quint8(c)));
            text += escaped;
        } else {
            text += c;
        }
    }
    return text + '"';
}


// --runs: what answers damaged in place still hand the log, fed to the agreement as the
// poll feeds it (RigAgreement), the radio held at 14.074 MHz in CW.
struct RunRadio {
    const char* name;
    const char* rig;
    RigRequests requests;
    quint8 toggle; // as the send tick leaves it (1: the frequency was asked, where in turn)
    QByteArray whole;
    bool text; // damaged in its fields as FakeRadio::harmed does; else one bit of any byte
    bool inTurn; // asked in turn with the radio's other request: every second poll
};

struct Reading {
    RigReadings read;
    float frequency = 0;
    QString mode;
    quint8 vfo = 0;
};

Reading decoded(const RigDriver& driver, const RunRadio& radio, const RigReport& known, const QByteArray& reply)
{
    RigReport report = known;
    report.read = {};
    driver.decode(reply, radio.requests, radio.toggle, report);
    return {report.read, report.frequency, report.mode, report.kenwoodVfoCode};
}

// The poll's answers to one request, and what the agreement handed of them that the radio
// never had (each value counted once, as it replaced the one the log held).
struct RunTally {
    long long answers = 0, damaged = 0, polls = 0, readsOther = 0;
    long long megahertz = 0; // another MHz or band
    long long kilohertz = 0; // the same MHz and band, 1 kHz or more off
    long long within = 0; // within 1 kHz: the log keeps it as the radio's
    long long mode = 0, vfo = 0;
    long long heldWrong = 0; // answers after which the log held another MHz, kHz, mode or VFO
    long long wrong() const { return megahertz + kilohertz + mode + vfo; }
};

constexpr int MostConfirmAsks = 4; // as RigPoller asks again at once while a change waits

// `answers` answers, each damaged with a chance of one in `share`: the answer to a poll,
// then, while a change waits, the request asked again at once (up to four times in the
// poll), then the next poll, which gives up a change still waiting.
RunTally runOf(const RigDriver& driver, const RunRadio& radio, const RigReport& known, const Reading& held,
               FakeRadio::LineHarm harm, long long share, long long answers, quint32 seed)
{
    std::mt19937 random(seed);
    RigAgreement agreement;
    agreement.take(held.read, held.frequency, held.mode);
    agreement.take(held.read, held.frequency, held.mode);
    Reading log = held;
    RunTally tally;
    int asks = 0;
    bool askAgain = false;
    for (long long n = 0; n < answers; ++n) {
        if (!askAgain) {
            ++tally.polls;
            if (agreement.waiting())
                agreement.dropChanges();
            asks = 0; // each poll asks again at once afresh
        }
        const bool hit = share <= 1 || std::uniform_int_distribution<long long>(0, share - 1)(random) == 0;
        Reading r = held;
        if (hit) {
            ++tally.damaged;
            r = decoded(driver, radio, known,
                        radio.text ? FakeRadio::harmed(radio.whole, harm, random)
                                   : FakeRadio::flippedAnywhere(radio.whole, random));
            if ((r.read.frequency && r.frequency != held.frequency) || (r.read.mode && r.mode != held.mode)
                || (r.read.frequency && r.vfo != held.vfo))
                ++tally.readsOther;
        }
        ++tally.answers;
        if (r.read.frequency) {
            const quint8 vfo = agreement.takeVfo(log.vfo, r.vfo);
            if (vfo != log.vfo && vfo != held.vfo)
                ++tally.vfo;
            log.vfo = vfo;
        }
        const RigReadings taken = agreement.take(r.read, r.frequency, r.mode);
        if (taken.frequency && r.frequency != log.frequency && r.frequency != held.frequency) {
            if (frequenciesAgree(r.frequency, held.frequency))
                ++tally.within;
            else if (std::floor(r.frequency) != std::floor(held.frequency) || amateurBandIndexOf(r.frequency) != amateurBandIndexOf(held.frequency))
                ++tally.megahertz;
            else
                ++tally.kilohertz;
        }
        if (taken.frequency)
            log.frequency = r.frequency;
        if (taken.mode && r.mode != log.mode && r.mode != held.mode)
            ++tally.mode;
        if (taken.mode)
            log.mode = r.mode;
        if (!frequenciesAgree(log.frequency, held.frequency) || log.mode != held.mode || log.vfo != held.vfo)
            ++tally.heldWrong;
        if (!agreement.waiting()) {
            asks = 0;
            askAgain = false;
        } else if (asks < MostConfirmAsks) {
            ++asks;
            askAgain = true;
        } else {
            askAgain = false;
        }
    }
    return tally;
}

// "1 in 56,000": the ratio to two figures past a thousand, the thousands marked.
std::string odds(long long part, long long whole)
{
    if (part == 0)
        return "none";
    double ratio = double(whole) / double(part);
    if (ratio >= 1000) {
        const double step = std::pow(10.0, std::floor(std::log10(ratio)) - 1);
        ratio = std::round(ratio / step) * step;
    }
    std::string digits = std::to_string((long long)std::llround(ratio));
    for (auto at = qsizetype(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), ",");
    return "1 in " + digits;
}

// Ten minutes at "100 ms": a poll each 0.2 s, half of them for a request asked in turn.
double inTenMinutes(long long count, const RunTally& tally, bool inTurn)
{
    return tally.polls ? double(count) / double(tally.polls) * (inTurn ? 1500.0 : 3000.0) : 0.0;
}

int runRuns(long long answers, quint32 seed, long long threads)
{
    const auto hex = [](const char* pairsText) { return QByteArray::fromHex(pairsText); };
    const RigRequests kenwood{QStringLiteral("FA;"), QStringLiteral("MD;")};
    const RigRequests information{QStringLiteral("IF;"), {}};
    const RigRequests ftdx{QStringLiteral("FA;"), QStringLiteral("MD0;")};
    const RigRequests icom{QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")};
    const RigRequests yaesu{QStringLiteral("00 00 00 00 03"), {}};
    const RigRequests orion{QStringLiteral("?AF"), QStringLiteral("?RMM")};
    const RigRequests panel{QStringLiteral("3F 41 0D"), QStringLiteral("3F 4D 0D")};
    const RunRadio radios[] = {
        {"IF 38", "Kenwood 2", information, 0, FakeRadio::informationReply(14074000, '3', '0', 38), true, false},
        {"IF 37", "Kenwood 2", information, 0, FakeRadio::informationReply(14074000, '3', '0', 37), true, false},
        {"IF 32", "Kenwood 2", information, 0, FakeRadio::informationReply(14074000, '3', '0', 32), true, false},
        {"IF 29", "Kenwood 2", information, 0, FakeRadio::informationReply(14074000, '3', '0', 29), true, false},
        {"FA;MD;", "Kenwood", kenwood, 0, "FA00014074000;MD3;", true, false},
        {"FTdx9000 FA", "Yaesu FTdx9000", ftdx, 1, "FA14074000;", true, true},
        {"FTdx9000 MD0", "Yaesu FTdx9000", ftdx, 0, "MD03;", true, true},
        {"Orion", "Ten Tec Orion", orion, 0, "@AF14074000\r@RMM3\r", true, false},
        {"CI-V 03", "Icom", icom, 1, hex("FEFEE064030040071400FD"), false, true},
        {"CI-V 04", "Icom", icom, 0, hex("FEFEE064040301FD"), false, true},
        {"Yaesu block", "Yaesu", yaesu, 0, hex("0140740002"), false, false},
        {"Panel A", "Ten Tec Fnt Pnl", panel, 1, hex("4100D6C0900D"), false, true},
        {"Panel M", "Ten Tec Fnt Pnl", panel, 0, hex("4D33330D"), false, true},
    };
    struct Job {
        const RunRadio* radio;
        FakeRadio::LineHarm harm;
        long long share;
        RunTally tally;
        bool readsFrequency = false; // the whole answer gives a frequency
    };
    std::vector<Job> jobs;
    for (const RunRadio& radio : radios)
        for (const FakeRadio::LineHarm harm : {FakeRadio::LineHarm::BitFlipped, FakeRadio::LineHarm::LostAndDigit})
            if (radio.text || harm == FakeRadio::LineHarm::BitFlipped)
                for (const long long share : {1LL, 3LL})
                    jobs.push_back({&radio, harm, share, {}, false});
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> failed{false};
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (long long t = 0; t < std::max<long long>(1, threads); ++t)
        workers.emplace_back([&] {
            for (size_t k = nextJob++; k < jobs.size(); k = nextJob++) {
                Job& job = jobs[k];
                const auto driver = rigDriverFor(QLatin1String(job.radio->rig));
                RigReport known;
                for (int n = 0; n < 40; ++n) { // confirms the information reply's form
                    known.read = {};
                    driver->decode(job.radio->whole, job.radio->requests, job.radio->toggle, known);
                }
                const Reading held = decoded(*driver, *job.radio, known, job.radio->whole);
                if (!held.read.any()) {
                    failed = true;
                    continue;
                }
                job.readsFrequency = held.read.frequency;
                job.tally = runOf(*driver, *job.radio, known, held, job.harm, job.share, answers, seed + quint32(k));
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    if (failed) {
        std::puts("a whole answer reads nothing");
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("the radio held at 14.074 MHz CW; %lld answers a run, each damaged (p = 1) or one in three at random "
                "(p = 1/3), fed as the poll asks; seed %u; %.1f s on %lld threads\n\n",
                answers, seed, seconds, threads);
    std::printf("%-12s %-14s %4s %9s %9s %7s %6s %6s %6s %6s %6s %6s %8s\n", "answer", "harm", "p", "damaged",
                "polls", "reads", "MHz", "kHz", "<1kHz", "mode", "VFO", "wrong", "held");
    for (const Job& job : jobs) {
        const RunTally& t = job.tally;
        std::printf("%-12s %-14s %4s %9lld %9lld %6.2f%% %6lld %6lld %6lld %6lld %6lld %6lld %7.4f%%\n",
                    job.radio->name, job.harm == FakeRadio::LineHarm::BitFlipped ? "flip" : "lost-and-digit",
                    job.share == 1 ? "1" : "1/3", t.damaged, t.polls, 100.0 * double(t.readsOther) / double(t.damaged),
                    t.megahertz, t.kilohertz, t.within, t.mode, t.vfo, t.wrong(),
                    100.0 * double(t.heldWrong) / double(t.answers));
    }
    std::printf("\nreads: damaged answers that read another value; MHz: values taken in another MHz or band; kHz: "
                "in the same MHz 1 kHz or more off; <1kHz: within 1 kHz (kept as the radio's); wrong: all but "
                "those within 1 kHz; held: answers after which the log held a wrong value (but within 1 kHz)\n\n");
    std::printf("| Answer | Harm | Every answer damaged: wrong / within 1 kHz, per damaged answer | One in three: "
                "wrong / within 1 kHz, per damaged answer | Ten minutes at \"100 ms\", one in three: wrong / within 1 kHz |\n");
    std::printf("|---|---|---|---|---|\n");
    for (size_t k = 0; k + 1 < jobs.size(); k += 2) {
        const Job& every = jobs[k];
        const Job& third = jobs[k + 1];
        char tenMinutes[64];
        std::snprintf(tenMinutes, sizeof tenMinutes, "%.2f", inTenMinutes(third.tally.wrong(), third.tally, third.radio->inTurn));
        std::string within = "-";
        if (every.readsFrequency) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", inTenMinutes(third.tally.within, third.tally, third.radio->inTurn));
            within = text;
        }
        const auto withinOdds = [](const Job& job) {
            return job.readsFrequency ? odds(job.tally.within, job.tally.damaged) : std::string("-");
        };
        std::printf("| %s | %s | %s / %s | %s / %s | %s / %s |\n", every.radio->name,
                    every.harm == FakeRadio::LineHarm::BitFlipped ? "bit flipped" : "lost and digit",
                    odds(every.tally.wrong(), every.tally.damaged).c_str(), withinOdds(every).c_str(),
                    odds(third.tally.wrong(), third.tally.damaged).c_str(), withinOdds(third).c_str(), tenMinutes,
                    within.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    static const struct {
        const char* name;
        FakeRadio::LineHarm harm;
    } harms[] = {{"lost", FakeRadio::LineHarm::ByteLost},
                 {"digit", FakeRadio::LineHarm::DigitAdded},
                 {"two-digits", FakeRadio::LineHarm::TwoDigitsAdded},
                 {"three-lost", FakeRadio::LineHarm::ThreeLost},
                 {"mix", FakeRadio::LineHarm::Mix},
                 {"flip", FakeRadio::LineHarm::BitFlipped},
                 {"lost-and-digit", FakeRadio::LineHarm::LostAndDigit}};
    const char* harmName = "mix";
    Line line;
    int length = 38;
    char vfo = '1';
    bool fieldsSet = false;
    bool quiet = false;
    long long runs = 0, runSeed = 1;
    long long first = 1, last = 3000, answers = 20000, threads = 3;
    for (int i = 1; i < argc; ++i) {
        const auto next = [&] {
            if (i + 1 >= argc)
                usage();
            const auto value = number(argv[++i]);
            if (!value)
                usage();
            return *value;
        };
        const auto word = [&] {
            if (i + 1 >= argc)
                usage();
            return argv[++i];
        };
        if (!std::strcmp(argv[i], "--harm")) {
            const char* name = word();
            const auto found = std::find_if(std::begin(harms), std::end(harms),
                                            [name](const auto& h) { return !std::strcmp(h.name, name); });
            if (found == std::end(harms))
                usage();
            harmName = found->name;
            line.harm = found->harm;
        } else if (!std::strcmp(argv[i], "--share")) {
            line.share = next();
        } else if (!std::strcmp(argv[i], "--heal")) {
            line.heal = next();
        } else if (!std::strcmp(argv[i], "--length")) {
            length = int(next());
        } else if (!std::strcmp(argv[i], "--vfo")) {
            const char* name = word();
            if (std::strcmp(name, "A") && std::strcmp(name, "B"))
                usage();
            vfo = name[0] == 'A' ? '0' : '1';
        } else if (!std::strcmp(argv[i], "--fields")) {
            const char* name = word();
            if (std::strcmp(name, "zero") && std::strcmp(name, "set"))
                usage();
            fieldsSet = !std::strcmp(name, "set");
        } else if (!std::strcmp(argv[i], "--seeds")) {
            first = next();
            if (i + 1 < argc && number(argv[i + 1])) {
                last = next();
            } else {
                last = first;
                first = 1;
            }
        } else if (!std::strcmp(argv[i], "--answers")) {
            answers = next();
        } else if (!std::strcmp(argv[i], "--threads")) {
            threads = next();
        } else if (!std::strcmp(argv[i], "--runs")) {
            runs = next();
        } else if (!std::strcmp(argv[i], "--seed")) {
            runSeed = next();
        } else if (!std::strcmp(argv[i], "--quiet")) {
            quiet = true;
        } else {
            usage();
        }
    }
    if (runs > 0)
        return runRuns(runs, quint32(runSeed), threads);
    if (length < 29 || length > 38 || first > last || last > 0xFFFFFFFFLL || threads < 1 || line.share < 1)
        usage();

    QByteArray whole = FakeRadio::informationReply(14074000, '3', vfo, length);
    if (fieldsSet) {
        // RIT offset +0120 (from 18), RIT on (23), memory channel 07 (26), as far as the
        // length reaches.
        const QByteArray set = "+012010007";
        for (qsizetype i = 0; i < set.size() && 18 + i < whole.size() - 1; ++i)
            whole[18 + i] = set[i];
    }
    const size_t seeds = size_t(last - first + 1);
    std::vector<SeedScan> results(seeds);
    std::atomic<size_t> nextSeed{0};
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (long long t = 0; t < std::min<long long>(threads, (long long)seeds); ++t)
        workers.emplace_back([&] {
            for (size_t k = nextSeed++; k < seeds; k = nextSeed++)
                results[k] = scan(whole, line, quint32(first + (long long)k), answers);
        });
    for (std::thread& worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The damage as words: "harm lost", ", one answer in 3", ", for the first 200 answers".
    std::string damage = std::string("harm ") + harmName;
    if (line.share > 1)
        damage += ", one answer in " + std::to_string(line.share);
    if (line.heal >= 0)
        damage += ", for the first " + std::to_string(line.heal) + " answers";
    long long fed = 0, confirmations = 0, replaying = 0, wrong = 0, own = 0, ownDuringDamage = 0;
    std::vector<long long> taken; // the radio's own form: answers (whole ones after a heal)
    std::printf("information reply %s (%d characters), %s, seeds %lld to %lld, %lld answers a seed\n",
                literal(whole).c_str(), length, damage.c_str(), first, last, answers);
    for (size_t k = 0; k < seeds; ++k) {
        const SeedScan& result = results[k];
        fed += result.answersFed;
        const Confirmation& found = result.confirmation;
        if (found.answer < 0)
            continue;
        ++confirmations;
        wrong += found.readWrong ? 1 : 0;
        if (found.own) {
            ++own;
            if (line.heal >= 0 && found.answer < line.heal)
                ++ownDuringDamage;
            else
                taken.push_back(found.answer + 1 - std::max(0LL, line.heal));
            continue;
        }
        replaying += found.replayConfirms ? 1 : 0;
        if (quiet)
            continue;
        std::printf("\nconfirmed a damaged form: seed %lld, answer %lld (%s), the last %zu fed:\n",
                    first + (long long)k, found.answer, found.readWrong ? "read wrong" : "read right",
                    found.window.size());
        for (const QByteArray& reply : found.window)
            std::printf("    %s,\n", literal(reply).c_str());
        std::printf("  these %zu alone in a fresh report: %s\n", found.window.size(),
                    found.replayConfirms ? "confirm a form" : "confirm no form");
        if (!found.before.empty()) {
            std::printf("  with these %zu fed before them, the %zu alone confirm a form:\n", found.before.size(),
                        found.before.size() + found.window.size());
            for (const QByteArray& reply : found.before)
                std::printf("    %s,\n", literal(reply).c_str());
        }
    }
    const long long damaged = confirmations - own;
    std::printf("\n%d characters, %s: %lld starts, %lld answers scanned, %lld confirmations: %lld of the radio's own "
                "form, %lld of a damaged form (%lld read a wrong frequency or mode, %lld of whose windows confirm "
                "alone), %.2f damaged per 100 million answers; %.1f s on %lld threads\n",
                length, damage.c_str(), (long long)seeds, fed, confirmations, own, damaged, wrong, replaying,
                fed ? damaged * 1e8 / double(fed) : 0.0, seconds, threads);
    if (line.share > 1 || line.heal >= 0) {
        const Spread spread = spreadOf(taken, seeds);
        std::printf("the radio's own form: %lld of %lld starts%s; %s to confirm it: median %s, 90 %% %s, most %s; "
                    "a damaged form: %lld; nothing in %lld answers: %lld\n",
                    own, (long long)seeds,
                    line.heal >= 0 ? (", " + std::to_string(ownDuringDamage) + " of them during the damage").c_str()
                                   : "",
                    line.heal >= 0 ? "whole answers after the damage" : "answers", shown(spread.median).c_str(),
                    shown(spread.ninety).c_str(), shown(spread.most).c_str(), damaged, answers,
                    (long long)seeds - confirmations);
    }
    return 0;
}
