// brevant-if-scan: how often a line that does one harm to every answer, or garbles every
// answer, gets the form of the information reply confirmed. For each seed it feeds a fresh
// RigReport the answers of FakeRadio::harmed (its generator std::mt19937 seeded with the
// seed) made from the information reply of 14.074 MHz in CW through parseKenwoodIfReply, as
// the codec's test ALineThatGarblesEveryAnswerConfirmsNoForm does, and stops the seed at its
// first confirmation. Every answer is damaged, so every confirmation is of a damaged form;
// it also counts those whose confirming answer read a wrong frequency or mode (the form's
// later replies, the line damaging them all, may read wrong values either way).
// It prints the answers fed and the confirmations, and for each confirmation the seed, the
// answer's index (from 0) and the last sixteen answers fed as C++ string literals, for a
// test to replay, and whether those sixteen alone, fed to a fresh report, confirm a form
// too. The form counts only the answers it could read (an answer whose frequency lost a
// digit is none), so sixteen answers with some unreadable among them may not: then it
// prints the answers fed before them that a fresh report needs as well, the fewest that make
// the whole run confirm a form alone (from at most 64 answers back).
//
//   brevant-if-scan [--harm lost|digit|two-digits|three-lost|mix] [--length 29..38]
//                   [--vfo A|B] [--fields zero|set] [--seeds FIRST LAST | --seeds COUNT]
//                   [--answers N] [--threads N] [--quiet]
//
// The harm: a byte lost, a random digit added, two random digits added, three bytes lost,
// or the four at random (FakeRadio::garbled). The radio: its reply's length, its VFO, and
// its RIT offset, RIT switch and memory channel all zero or set ("+0120", on, channel 07,
// where the length reaches them). --quiet prints the count alone, not the answers.
// The start: the mix, 38 characters, VFO B, the fields zero, seeds 1 to 3000, 20000 answers
// a seed, 3 threads. Seeds are shared out among the threads; each report is fed on one
// thread. The output is the same whatever the threads.

#include "FakeRadio.h"
#include "rig/KenwoodCodec.h"
#include "rig/RigReport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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
    std::fputs("usage: brevant-if-scan [--harm lost|digit|two-digits|three-lost|mix] [--length 29..38]"
               " [--vfo A|B] [--fields zero|set] [--seeds FIRST LAST | --seeds COUNT] [--answers N]"
               " [--threads N] [--quiet]\n",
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

SeedScan scan(const QByteArray& whole, FakeRadio::LineHarm harm, quint32 seed, long long answers)
{
    std::mt19937 random(seed);
    RigReport report;
    std::deque<QByteArray> last;
    SeedScan result;
    for (long long n = 0; n < answers; ++n) {
        QByteArray reply = FakeRadio::harmed(whole, harm, random);
        report.read = {};
        parseKenwoodIfReply(reply, report);
        last.push_back(std::move(reply));
        if (last.size() > Kept)
            last.pop_front();
        ++result.answersFed;
        if (report.informationForm.confirmed) {
            result.confirmation.answer = n;
            Confirmation& found = result.confirmation;
            found.readWrong = (report.read.frequency && report.frequency != 14.074f)
                              || (report.read.mode && report.mode != QLatin1String("CW"));
            const auto windowAt = last.end() - qsizetype(std::min(Window, last.size()));
            found.window.assign(windowAt, last.end());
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
                 {"mix", FakeRadio::LineHarm::Mix}};
    const char* harmName = "mix";
    FakeRadio::LineHarm harm = FakeRadio::LineHarm::Mix;
    int length = 38;
    char vfo = '1';
    bool fieldsSet = false;
    bool quiet = false;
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
            harm = found->harm;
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
        } else if (!std::strcmp(argv[i], "--quiet")) {
            quiet = true;
        } else {
            usage();
        }
    }
    if (length < 29 || length > 38 || first > last || last > 0xFFFFFFFFLL || threads < 1)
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
                results[k] = scan(whole, harm, quint32(first + (long long)k), answers);
        });
    for (std::thread& worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    long long fed = 0, confirmations = 0, replaying = 0, wrong = 0;
    std::printf("information reply %s (%d characters), harm %s, seeds %lld to %lld, %lld answers a seed\n",
                literal(whole).c_str(), length, harmName, first, last, answers);
    for (size_t k = 0; k < seeds; ++k) {
        const SeedScan& result = results[k];
        fed += result.answersFed;
        if (result.confirmation.answer < 0)
            continue;
        ++confirmations;
        replaying += result.confirmation.replayConfirms ? 1 : 0;
        wrong += result.confirmation.readWrong ? 1 : 0;
        if (quiet)
            continue;
        std::printf("\nconfirmed: seed %lld, answer %lld (%s), the last %zu fed:\n", first + (long long)k,
                    result.confirmation.answer, result.confirmation.readWrong ? "read wrong" : "read right",
                    result.confirmation.window.size());
        for (const QByteArray& reply : result.confirmation.window)
            std::printf("    %s,\n", literal(reply).c_str());
        std::printf("  these %zu alone in a fresh report: %s\n", result.confirmation.window.size(),
                    result.confirmation.replayConfirms ? "confirm a form" : "confirm no form");
        if (!result.confirmation.before.empty()) {
            std::printf("  with these %zu fed before them, the %zu alone confirm a form:\n",
                        result.confirmation.before.size(),
                        result.confirmation.before.size() + result.confirmation.window.size());
            for (const QByteArray& reply : result.confirmation.before)
                std::printf("    %s,\n", literal(reply).c_str());
        }
    }
    std::printf("\n%d characters, harm %s: %lld starts, %lld answers scanned, %lld confirmations (%lld read a wrong "
                "frequency or mode, %lld of whose windows confirm alone), %.2f per 100 million answers; %.1f s on "
                "%lld threads\n",
                length, harmName, (long long)seeds, fed, confirmations, wrong, replaying,
                fed ? confirmations * 1e8 / double(fed) : 0.0, seconds, threads);
    return 0;
}
