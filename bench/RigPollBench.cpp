// The radio's reply reaching the log window on the real path: the program as it runs (App
// with the program's serial port on the fake radio's pseudo-terminal, its files and the
// preferences' delayed write on the disk; the start's questions are answered by a double),
// the out-of-state or the in-state window on a full log of 11,000 contacts, a Kenwood polled
// at the fastest rate on its 4800-baud line (the fake radio paced at it, with its time to
// answer). Each iteration turns the radio to the other band
// (20 m and 40 m CW in turn) and times from the last byte of the first answer that
// carries the new band to the band display painted with it (goal: 10 ms; the poll's own
// cadence is the operator's wait and the program must add little to it). The iteration
// then waits for the preferences' delayed write and lets the window settle. Reported: the
// mean (the time), the worst iteration, and the window thread's longest stall over the
// run, the delayed writes included (the gaps of a 1 ms beat). And the window's worst
// stall while polled at the fastest rate, the radio staying on one band or tuned to
// another band at every poll. And, for a Kenwood 2 asked "IF;" at each rate of the rig
// window: how soon the log follows the radio after "Test", and after the radio is switched
// on; and how soon a newer radio whose first answers each lost a byte is followed once its
// answers come whole, and once a line that left its form unconfirmed heals; and how soon a
// radio followed and then switched off is told silent. Every wait runs the event loop as
// the program runs it, woken by what comes (see runEvents); the stalls
// include the window's round trips to the X server, whose answers a loaded machine delays.
// On a real X display (Xvfb and a window manager):
//   bench/on_xvfb.sh ./build/bench/brevant_window_bench --benchmark_filter='Rig|Polling|Radio'

#include "support/FakeDevices.h"
#include "support/FullLogWindow.h"
#include "support/ProgramClose.h"
#include "support/SampleLog.h"
#include "support/TestLog.h"
#include "support/TestServices.h"

#include "app/App.h"
#include "core/Tables.h"
#include "mainwindow/MainForm.h"
#include "rig/RigReadingWatch.h"
#include "rig/RigSession.h"
#include "rig/RigSettings.h"
#include "rig/windows/RigControlfrm.h"
#include "platform/DelayedWrites.h"
#include "platform/SerialPort.h"

#include "FakeRadio.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <optional>
#include <algorithm>
#include <chrono>
#include <functional>
#include <benchmark/benchmark.h>

namespace {

// log.txt holding the 11,000 contacts of the sample log; the tables it is made from are
// those the window loads.
bool writeFullLog(AppState& s, const QString& path)
{
    if (!LoadCountyTable(s) || !LoadPrefixTable(s.tables, shippedDataFile(QStringLiteral("arrlpre2.txt"))))
        return false;
    return writeLogFile(path, makeSampleLog(MaxLogEntries, s.tables));
}

// The out-of-state or the in-state window opened as the program opens it on the full log,
// a Kenwood (or the radio type named, with its requests) named in RigCntrl.txt polled at the
// rate letter on a line of that speed (8N2); null when the window or the radio did not
// start.
std::unique_ptr<App> openWithRadio(TestServices& ts, const QTemporaryDir& dir, const char* rate, bool outOfState,
                                   const std::function<void(Services&)>& ports = {}, const char* rig = "Kenwood",
                                   const char* frequencyRequest = "FA;", const char* modeRequest = "MD;",
                                   int baud = 4800)
{
    auto app = std::make_unique<App>(std::move(ts.services));
    if (ports)
        ports(app->services());
    AppState& s = app->state();
    placeFolders(s.folders, dir);
    setUpStation(s.station);
    s.station.OutOfState = outOfState ? 1 : 0;
    s.station.OwnCounty = QStringLiteral("TRAV");
    s.station.RigName = QLatin1String(rig);
    QFile::copy(shippedDataFile(QStringLiteral("county2.txt")), dir.filePath(QStringLiteral("county2.txt")));
    if (!writeFullLog(s, dir.filePath(QStringLiteral("log.txt"))))
        return nullptr;
    const QByteArray speed = QByteArray::number(baud);
    writeBytes(dir.filePath(QStringLiteral("RigCntrl.txt")),
               "\"" + speed + " \"\r\n\"N\"\r\n\"8\"\r\n\"2\"\r\n\"" + modeRequest + "\"\r\n\"" + frequencyRequest
                   + "\"\r\n\"" + speed + ",N,8,2\"\r\n1\r\n\"N\"\r\n\"" + rate + "\"\r\n\"" + rig
                   + "\"\r\n0\r\n1\r\n1\r\n");
    app->showMainWindow();
    if (!app->mainWindow() || !app->rigSession().polling()
        || s.log.QsoCount != MaxLogEntries)
        return nullptr;
    // The clocks would tick in the middle of a timing.
    app->mainWindow()->clocks->stop();
    return app;
}

// The program's own serial ports (COM n as the environment double names it), in place of
// the doubles; the preferences' delayed write and the files are the program's own already.
std::function<void(Services&)> realSerialPorts(TestServices& ts)
{
    return [environment = ts.environment, settings = ts.settings](Services& s) {
        s.makeSerialPort = [environment, settings] {
            return std::make_unique<QtSerialPort>(
                [environment, settings](int com) { return comPortDevice(com, *environment, *settings); });
        };
    };
}

const char* windowName(benchmark::State& state) { return state.range(0) == 1 ? "Outfrm" : "Infrm"; }

// Runs the event loop as the program's own loop runs: asleep until something comes, woken by
// it at once. (QTest's waits process what is there, then sleep 10 ms before they look again:
// a reply arriving during the sleep would wait for its end, and the wait would be timed as
// the window's; a 1 ms beat would see each sleep as a stall.) Until loop.quit(), `done` holds
// (asked every millisecond) or `ms` have passed; false when the time ran out.
bool runEvents(QEventLoop& loop, int ms, const std::function<bool()>& done = {})
{
    if (done && done())
        return true;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    deadline.start(ms);
    if (done)
        check.start();
    loop.exec();
    return !timedOut;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    return runEvents(loop, ms, done);
}

// Waits as waitFor does; when it gives up, the benchmark ends with the error.
bool waitOrSkip(benchmark::State& state, const std::function<bool()>& done, int ms, const char* error)
{
    if (waitFor(done, ms))
        return true;
    state.SkipWithError(error);
    return false;
}

void letEventsRunFor(int ms)
{
    QEventLoop loop;
    runEvents(loop, ms);
}

// Marks the first paint of the label once it shows the text.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QLabel& label) : m_label(label) { label.installEventFilter(this); }
    QString want;
    std::optional<std::chrono::steady_clock::time_point> paintedAt;
    std::function<void()> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !paintedAt && m_label.text() == want) {
            paintedAt = std::chrono::steady_clock::now();
            if (painted)
                painted();
        }
        return false;
    }

private:
    QLabel& m_label;
};

void BM_RigReplyToLogWindow(benchmark::State& state)
{
    FakeRadio radio(FakeRadio::Family::Kenwood);
    radio.pace(4800, 2); // the line RigCntrl.txt names
    radio.replies["FA"] = "FA00014074000;";
    radio.replies["MD"] = "MD3;";
    TestServices ts;
    ts.environment->variables["BREVANT_COM1"] = radio.name();
    QTemporaryDir dir;
    auto app = openWithRadio(ts, dir, "F", state.range(0) == 1, realSerialPorts(ts));
    if (!app) {
        state.SkipWithError("the window, the log or the radio did not start");
        return;
    }
    MainForm* w = app->mainWindow();
    PaintWatch watch(*w->Label24);
    QByteArray carrying;
    QByteArray sent; // since the radio was turned, as the line carried it
    std::optional<std::chrono::steady_clock::time_point> lastByteAt;
    QEventLoop shown;
    const auto quitWhenShown = [&] {
        if (watch.paintedAt && lastByteAt)
            shown.quit();
    };
    watch.painted = quitWhenShown;
    radio.answered = [&](const QByteArray& bytes) {
        sent += bytes;
        if (!lastByteAt && sent.contains(carrying)) {
            lastByteAt = std::chrono::steady_clock::now();
            quitWhenShown();
        }
    };
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    auto lastBeat = std::chrono::steady_clock::now();
    double worstStallMs = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        worstStallMs = std::max(worstStallMs, std::chrono::duration<double, std::milli>(now - lastBeat).count());
        lastBeat = now;
    });
    letEventsRunFor(300);
    lastBeat = std::chrono::steady_clock::now();
    beat.start();
    int n = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const bool to40 = n++ % 2 == 0;
        carrying = to40 ? "FA00007030000;" : "FA00014074000;";
        watch.want = QLatin1String(to40 ? "40" : "20");
        watch.paintedAt.reset();
        lastByteAt.reset();
        sent.clear();
        radio.replies["FA"] = carrying;
        if (!runEvents(shown, 5000) || app->state().log.QsoCount != MaxLogEntries) {
            state.SkipWithError("the window did not follow the radio");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(*watch.paintedAt - *lastByteAt).count();
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        // The preferences' delayed write, then a moment for the window to settle.
        if (!waitOrSkip(state, [&] { return !app->services().delayedWrites->pending(); }, 5000,
                        "the preferences were not written within 5 s"))
            break;
        letEventsRunFor(100);
    }
    beat.stop();
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_stall_ms"] = worstStallMs;
    state.SetLabel(windowName(state));
    closeProgram(app);
}
BENCHMARK(BM_RigReplyToLogWindow)->Arg(1)->Arg(0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The window's responsiveness while a radio on a real port (the fake radio on a
// pseudo-terminal) is polled at the fastest rate: a 1 ms timer runs beside the poll for a
// second and the longest gap between its ticks is the worst stall an operator's key would
// wait (goal < 16 ms). Argument 1: the radio is tuned to another band before every poll
// (every 100 ms), so each poll changes band, reloads the log and asks for the preferences to
// be saved.
void BM_PollingAtTheFastestRateStallsNothing(benchmark::State& state)
{
    const bool tuning = state.range(0) == 1;
    FakeRadio radio(FakeRadio::Family::Kenwood);
    radio.pace(4800, 2); // the line RigCntrl.txt names
    const QByteArray frequencies[] = {"FA00014074000;", "FA00007030000;"};
    radio.replies["FA"] = frequencies[0];
    radio.replies["MD"] = "MD3;";
    TestServices ts;
    ts.environment->variables["BREVANT_COM1"] = radio.name();
    QTemporaryDir dir;
    auto app = openWithRadio(ts, dir, "F", true, realSerialPorts(ts));
    if (!app) {
        state.SkipWithError("the window, the log or the radio did not start");
        return;
    }
    const QString& band = app->state().station.CurrentBand;
    double worstMs = 0;
    int bandChanges = 0;
    for (auto _ : state) {
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        auto last = std::chrono::steady_clock::now();
        QString lastBand = band;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const auto now = std::chrono::steady_clock::now();
            worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            if (band != lastBand) {
                ++bandChanges;
                lastBand = band;
            }
        });
        QTimer tune;
        int turn = 0;
        QObject::connect(&tune, &QTimer::timeout, [&] { radio.replies["FA"] = frequencies[++turn % 2]; });
        beat.start();
        if (tuning)
            tune.start(300);
        letEventsRunFor(1000);
    }
    state.counters["worst_gap_ms"] = worstMs;
    state.counters["polls"] = double(std::count(radio.commands.begin(), radio.commands.end(), "FA"));
    state.counters["band_changes"] = bandChanges;
    if (tuning ? bandChanges < 2 : band != QLatin1String("20"))
        state.SkipWithError("the window did not follow the radio");
    closeProgram(app);
}
BENCHMARK(BM_PollingAtTheFastestRateStallsNothing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The radio of the benchmarks below: a Kenwood 2 asked "IF;" whose information reply is
// `informationLength` characters (an older radio's 37, a newer one's 38), on its line of
// `baud` (4800 unless told; the fake radio paced at it, with its time to answer), and the
// program on the full log polling it at the rate the benchmark's argument names (F, M, S,
// R).
struct KenwoodTwoPolled {
    KenwoodTwoPolled(benchmark::State& state, int informationLength, char fortyMetreMode, int baud = 4800)
        : rate(Rates[state.range(0)]), baud(baud), modeOn40(fortyMetreMode)
    {
        radio.pace(baud, 2); // the line RigCntrl.txt names
        radio.informationLength = informationLength;
        radio.holdKenwood(14074000, '3');
        open(state);
    }
    // The program closed and started again on the same radio and line, as the operator
    // restarts it: it knows nothing of the radio's replies and learns their form anew (a
    // "Test" keeps what they confirmed). `beforeStart` runs once the line is quiet, just
    // before the program opens its port (the line's damage set there counts the answers
    // from the new program's first request); `started` once it runs, before any event is
    // let run. False (the run ends) when it did not start.
    bool restart(benchmark::State& state, const std::function<void()>& beforeStart,
                 const std::function<void(App&)>& started)
    {
        closeProgram(app);
        // The closed program's last request reaches the radio, answered as it was before.
        letEventsRunFor(300);
        if (beforeStart)
            beforeStart();
        if (!open(state))
            return false;
        if (started)
            started(*app);
        return true;
    }
    // Turns the radio to the other band, 40 m and 20 m in turn (CW on 20 m); the frequency it
    // is on.
    float turn()
    {
        const bool to40 = turns++ % 2 == 0;
        radio.holdKenwood(to40 ? 7030000 : 14074000, to40 ? modeOn40 : '3');
        return to40 ? 7.03f : 14.074f;
    }

    // One press timed: `ms` as the iteration's time, the polls it took; then the wait for the
    // preferences' delayed write. False (the run ends) when that did not come.
    bool timed(benchmark::State& state, double ms, qsizetype polls)
    {
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        pollsTaken += polls;
        ++timedCount;
        return preferencesWritten(state);
    }
    // Waits for the preferences' delayed write, so that it falls in no timing. False (the
    // run ends) when it did not come.
    bool preferencesWritten(benchmark::State& state)
    {
        return waitOrSkip(state, [&] { return !app->services().delayedWrites->pending(); }, 5000,
                          "the preferences were not written within 5 s");
    }
    // The worst press, the polls of a press, the rate (and what else `label` says); the
    // program closed.
    void report(benchmark::State& state, const std::string& label = {})
    {
        state.counters["worst_ms"] = worstMs;
        state.counters["polls_each"] = double(pollsTaken) / double(std::max(timedCount, 1));
        state.SetLabel(std::string("rate ") + rate + ", " + std::to_string(baud) + " baud"
                       + (label.empty() ? "" : ", " + label));
        closeProgram(app);
    }

    static constexpr const char* Rates[] = {"F", "M", "S", "R"};
    const char* rate;
    const int baud;
    const char modeOn40;
    double worstMs = 0;
    qsizetype pollsTaken = 0;
    int timedCount = 0;
    FakeRadio radio{FakeRadio::Family::Kenwood};
    std::unique_ptr<TestServices> ts; // the running program's
    QTemporaryDir dir;
    std::unique_ptr<App> app;
    int turns = 0;
    std::optional<float> handed; // the frequency last handed to the log window
    QObject context;

private:
    // The program on the full log polling the radio, the frequencies it hands the log
    // window noted in `handed`.
    bool open(benchmark::State& state)
    {
        ts = std::make_unique<TestServices>();
        ts->environment->variables["BREVANT_COM1"] = radio.name();
        app = openWithRadio(*ts, dir, rate, true, realSerialPorts(*ts), "Kenwood 2", "IF;", "", baud);
        if (!app) {
            state.SkipWithError("the window, the log or the radio did not start");
            return false;
        }
        QObject::connect(&app->rigSession(), &RigSession::frequencyRead, &context,
                         [this](float mhz) { handed = mhz; });
        return true;
    }
};

// An older radio (37 characters), in LSB on 40 m.
struct OlderRadioPolled : KenwoodTwoPolled {
    explicit OlderRadioPolled(benchmark::State& state, int baud = 4800) : KenwoodTwoPolled(state, 37, '1', baud) {}
};

// A newer radio (38 characters), in CW on both bands.
struct NewerRadioPolled : KenwoodTwoPolled {
    explicit NewerRadioPolled(benchmark::State& state) : KenwoodTwoPolled(state, 38, '3') {}
};

// How soon the log follows a radio after "Test" (the rig window's button, as the operator
// presses it) on a program started anew, which has its radio's form to learn (a "Test" on
// a program that confirmed it keeps it): the older radio polled at each rate of the window
// (F, M, S, R). Timed from the press to the
// frequency handed to the log window on its full log; the radio is turned to the other band
// before each press, so the reading is the new one. Reported: the mean, the worst press and
// the polls asked meanwhile. Goal: 2 s or less at every rate: nothing is read until a dozen
// answers have confirmed the reply's form, and meanwhile the poll asks at its fastest rate,
// each request as soon as the last is answered, whatever rate is chosen.
void BM_RadioFollowedAfterTest(benchmark::State& state)
{
    OlderRadioPolled polled(state);
    FakeRadio& radio = polled.radio;
    std::unique_ptr<App>& app = polled.app;
    if (!app)
        return;
    std::optional<float>& handed = polled.handed;
    for (auto _ : state) {
        if (!polled.restart(state, {}, {}))
            break;
        RigControlfrm& rig = app->rigControlfrm();
        const float want = polled.turn();
        handed.reset();
        const qsizetype asked = radio.commands.size();
        const auto pressed = std::chrono::steady_clock::now();
        rig.Command1_Click();
        if (!waitOrSkip(state, [&] { return handed && *handed == want; }, 20000,
                        "the log did not follow the radio within 20 s"))
            break;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
        if (!polled.timed(state, ms, radio.commands.size() - asked))
            break;
        letEventsRunFor(200);
    }
    polled.report(state);
}
BENCHMARK(BM_RadioFollowedAfterTest)->DenseRange(0, 3)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// The same radio switched off as "Test" is pressed on a program started anew, and switched
// on once the silence is told, a little later at each iteration (0.7 s more each, so that it comes at every point
// of the poll's cycle): timed from the radio's first answer (its request taken) to its
// frequency handed to the log window, at each rate, on a 4800-baud line and on a 1200-baud
// one (the second argument). Reported as above; the polls are those from the first answer.
// Goal: 2 s or less at every rate on the 4800-baud line, 8 s on the 1200-baud one, whenever
// the radio comes on.
void BM_RadioFollowedAfterSwitchedOn(benchmark::State& state)
{
    OlderRadioPolled polled(state, int(state.range(1)));
    FakeRadio& radio = polled.radio;
    std::unique_ptr<App>& app = polled.app;
    if (!app)
        return;
    std::optional<float>& handed = polled.handed;
    bool told = false;
    std::optional<std::chrono::steady_clock::time_point> firstAnswer;
    qsizetype askedAtFirst = 0;
    // Each program started anew tells its silence.
    const auto hook = [&](App& a) {
        QObject::connect(&a.rigSession(), &RigSession::radioSilent, &polled.context, [&] { told = true; });
    };
    radio.taking = [&](const QByteArray&) {
        if (!radio.silent && !firstAnswer) {
            firstAnswer = std::chrono::steady_clock::now();
            askedAtFirst = qsizetype(radio.commands.size());
        }
    };
    for (auto _ : state) {
        if (!polled.restart(state, {}, hook))
            break;
        RigControlfrm& rig = app->rigControlfrm();
        const float want = polled.turn();
        radio.silent = true;
        told = false;
        rig.Command1_Click();
        if (!waitOrSkip(state, [&] { return told; }, 20000, "the radio switched off was not told silent within 20 s"))
            break;
        letEventsRunFor(700 * ((polled.turns - 1) % 8));
        handed.reset();
        firstAnswer.reset();
        radio.silent = false;
        if (!waitOrSkip(state, [&] { return handed && *handed == want; }, 30000,
                        "the log did not follow the radio within 30 s of its switching on"))
            break;
        const auto since = std::chrono::steady_clock::now() - *firstAnswer;
        const double ms = std::chrono::duration<double, std::milli>(since).count();
        if (!polled.timed(state, ms, qsizetype(radio.commands.size()) - askedAtFirst))
            break;
    }
    polled.report(state);
}
BENCHMARK(BM_RadioFollowedAfterSwitchedOn)
    ->ArgsProduct({{0, 1, 2, 3}, {4800, 1200}})
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// The same radio followed at each rate (its form confirmed, its frequency handed to the log
// window), then switched off: it takes the requests and answers none. Switched off the
// moment its frequency is handed on, just after an answer; the fake radio makes its answer
// as it takes a request, so wherever in the poll's cycle it goes off, its first unanswered
// request is the next one the poll sends, and the time is counted from there. Timed from
// the radio taking that request to the program telling it silent (the main window's "No
// Response from the radio on COM1", the frequency handed to the log taken back), at each
// rate, on a 4800-baud line and on a 1200-baud one (the second argument). The radio is
// then switched on and followed again before the next iteration, on one program: its form
// stays confirmed and the poll asks at the rate chosen throughout. Reported: the mean, the
// worst, the requests taken from the first unanswered one to the telling (polls_each), how
// long after the first unanswered request the radio was asked again (ask_again_ms), the
// worst time from the last byte of the radio's last answer to the telling
// (worst_after_answer_ms), and the goal (goal_ms); on a line that carries each request back
// (the third argument 1, as a line that hears the program's output) and on one that does
// not. Goal: 3 s or less at every rate and speed, echo or not: a request that gets not a byte
// of the radio's back is asked again at once, and the radio is told silent once a request
// has gone 2.5 s without one (RigReadingWatch::QuietMs), longer than a late radio takes.
void BM_RadioToldSilentAfterItGoesQuiet(benchmark::State& state)
{
    OlderRadioPolled polled(state, int(state.range(1)));
    FakeRadio& radio = polled.radio;
    radio.echo = state.range(2) == 1;
    std::unique_ptr<App>& app = polled.app;
    if (!app)
        return;
    using Clock = std::chrono::steady_clock;
    constexpr double goalMs = 3000;
    RigSession& session = app->rigSession();
    const QLabel& silenceShown = *app->mainWindow()->lblRadioSilent;
    const QString& frequencyForLog = app->state().RigFrequencyText;
    std::optional<float>& handed = polled.handed;
    // A poll is two of the timer's ticks; an answer comes within two polls and its time on
    // the line, and a silence is told by the third poll after the radio's last answer and
    // the span at the latest.
    const int pollMs = 2 * pollIntervalMs(QLatin1String(polled.rate)).value_or(5000);
    const int followedWithinMs = 2 * pollMs + 5000;
    const int toldWithinMs = 3 * pollMs + int(RigReadingWatch::SilenceMs) + 5000;
    std::optional<Clock::time_point> lastAnswer, firstUnanswered, askedAgain, toldAt;
    qsizetype askedAtFirst = 0, askedAtTold = 0;
    bool shownAsTold = false;
    radio.taking = [&](const QByteArray&) {
        if (!radio.silent)
            return;
        const auto now = Clock::now();
        if (!firstUnanswered) {
            firstUnanswered = now;
            askedAtFirst = qsizetype(radio.commands.size());
        } else if (!askedAgain) {
            askedAgain = now;
        }
    };
    radio.answered = [&](const QByteArray& bytes) {
        if (bytes.endsWith(';'))
            lastAnswer = Clock::now();
    };
    QObject::connect(&session, &RigSession::radioSilent, &polled.context, [&] {
        if (!radio.silent || toldAt)
            return;
        toldAt = Clock::now();
        askedAtTold = qsizetype(radio.commands.size());
        // The main window's own reaction to the signal ran before this one.
        shownAsTold = silenceShown.isVisible()
                      && silenceShown.text() == QLatin1String("No Response from the radio on COM1")
                      && frequencyForLog.isEmpty();
    });
    const auto followed = [&] { return handed.has_value() && !session.silent(); };
    // Learnt and followed, then read once more at the rate chosen, as after each iteration.
    bool ready = waitOrSkip(state, followed, 20000, "the log did not follow the radio within 20 s of the start");
    handed.reset();
    ready = ready
            && waitOrSkip(state, followed, followedWithinMs,
                          "the log was not handed the frequency again at the rate chosen");
    double askedAgainMs = 0; // summed over the iterations where it came before the telling
    int askedAgainCount = 0;
    double worstAfterAnswerMs = 0;
    for (auto _ : state) {
        if (!ready || !polled.preferencesWritten(state))
            break;
        firstUnanswered.reset();
        askedAgain.reset();
        toldAt.reset();
        radio.silent = true;
        if (!waitOrSkip(state, [&] { return toldAt.has_value(); }, toldWithinMs,
                        "the radio switched off was not told silent in time"))
            break;
        if (!firstUnanswered || !lastAnswer || !shownAsTold) {
            state.SkipWithError(shownAsTold ? "the radio was told silent before it answered and left a request unanswered"
                                            : "the main window did not show the silence, or kept the frequency");
            break;
        }
        if (askedAgain && *askedAgain <= *toldAt) {
            askedAgainMs += milliseconds(*askedAgain - *firstUnanswered);
            ++askedAgainCount;
        }
        worstAfterAnswerMs = std::max(worstAfterAnswerMs, milliseconds(*toldAt - *lastAnswer));
        if (!polled.timed(state, milliseconds(*toldAt - *firstUnanswered), askedAtTold - askedAtFirst))
            break;
        handed.reset();
        radio.silent = false;
        if (!waitOrSkip(state, followed, followedWithinMs,
                        "the log did not follow the radio again within two polls of its switching on"))
            break;
    }
    radio.taking = {};
    radio.answered = {};
    state.counters["goal_ms"] = goalMs;
    state.counters["ask_again_ms"] = askedAgainMs / std::max(askedAgainCount, 1);
    state.counters["worst_after_answer_ms"] = worstAfterAnswerMs;
    polled.report(state, radio.echo ? "the requests heard back" : "");
}
BENCHMARK(BM_RadioToldSilentAfterItGoesQuiet)
    ->ArgsProduct({{0, 1, 2, 3}, {4800, 1200}, {0, 1}})
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// How often a radio followed at each rate is asked when it answers a second late (the second
// argument, in ms: a radio reached over a network link, a slow converter) against one that
// answers at once, on the 4800-baud line with the full log: the requests it takes over
// 30 s once followed. Reported as requests_per_minute, with the requests that went while an
// answer was still going out (asked_over_answers) and the silences told (silences, which
// must stay 0: a late radio is never told silent).
void BM_RequestsToARadioAnsweringLate(benchmark::State& state)
{
    OlderRadioPolled polled(state);
    FakeRadio& radio = polled.radio;
    std::unique_ptr<App>& app = polled.app;
    if (!app)
        return;
    RigSession& session = app->rigSession();
    int silences = 0;
    QObject::connect(&session, &RigSession::radioSilent, &polled.context, [&] { ++silences; });
    const auto followed = [&] { return polled.handed.has_value() && !session.silent(); };
    bool ready = waitOrSkip(state, followed, 20000, "the log did not follow the radio within 20 s of the start");
    radio.answerDelayMs = int(state.range(1)) + 30;
    // The first answers as late let the poll learn the radio's delay: two polls at the rate
    // chosen.
    letEventsRunFor(2 * 2 * pollIntervalMs(QLatin1String(polled.rate)).value_or(5000) + 2000);
    silences = 0;
    constexpr int watchedMs = 30000;
    double perMinute = 0;
    qsizetype over = 0;
    for (auto _ : state) {
        if (!ready)
            break;
        const size_t before = radio.commands.size();
        const size_t backlogBefore = radio.backlogAtCommand.size();
        const auto start = std::chrono::steady_clock::now();
        letEventsRunFor(watchedMs);
        const double ms = milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(ms / 1000);
        perMinute = double(radio.commands.size() - before) * 60000 / ms;
        over = std::count_if(radio.backlogAtCommand.begin() + qsizetype(backlogBefore), radio.backlogAtCommand.end(),
                             [](qsizetype backlog) { return backlog > 0; });
    }
    state.counters["requests_per_minute"] = perMinute;
    state.counters["asked_over_answers"] = double(over);
    state.counters["silences"] = silences;
    polled.report(state, "answers " + std::to_string(state.range(1)) + " ms late");
}
BENCHMARK(BM_RequestsToARadioAnsweringLate)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1000}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The newer radio, whose first four answers after "Test" on a program started anew each
// lose a byte in the run of digits before the mode, alike (RF on the line, or an interface that drops a byte): read,
// they would give an older radio's 37 characters with the mode slid, CW as phone. Nothing
// is read until the radio's own whole answers have confirmed their form, a dozen of the
// last sixteen. Timed from the radio taking the request of its first whole answer to the
// mode "CW" handed to the log window, at each rate; the radio is turned to the other band
// before each press, so the reading is the new one. Reported: the mean, the worst press,
// the polls from the first whole answer, and the presses after which the log was handed
// "PH" (none, or a damaged answer was read). Goal: 2 s or less at every rate: the poll asks
// at its fastest rate until the form is confirmed.
void BM_RadioOwnFormBackAfterADamagedStart(benchmark::State& state)
{
    NewerRadioPolled polled(state);
    FakeRadio& radio = polled.radio;
    std::unique_ptr<App>& app = polled.app;
    if (!app)
        return;
    // A request goes out at a tick once the last answer has come: an answer comes within
    // three ticks of the rate chosen and its time on the line, whatever the poll was doing.
    const int askedWithinMs = 3 * pollIntervalMs(QLatin1String(polled.rate)).value_or(5000) + 1000;
    using Clock = std::chrono::steady_clock;
    bool answerDone = false;
    bool pressed = false;
    size_t damagedAtPress = 0;
    bool phone = false;
    std::optional<Clock::time_point> firstWhole, backToCw;
    qsizetype askedAtFirst = 0, askedAtCw = 0;
    radio.answered = [&](const QByteArray& bytes) {
        if (bytes.endsWith(';'))
            answerDone = true;
    };
    radio.taking = [&](const QByteArray&) {
        if (pressed && !firstWhole && radio.damaged.size() - damagedAtPress == 4) {
            firstWhole = Clock::now();
            askedAtFirst = qsizetype(radio.commands.size());
        }
    };
    // Each program started anew hands its modes.
    const auto hook = [&](App& a) {
        QObject::connect(&a.rigSession(), &RigSession::modeRead, &polled.context, [&](const QString& mode) {
            if (!pressed)
                return;
            if (mode == QLatin1String("PH")) {
                phone = true;
            } else if (mode == QLatin1String("CW") && firstWhole && !backToCw) {
                backToCw = Clock::now();
                askedAtCw = qsizetype(radio.commands.size());
            }
        });
    };
    int phoneHanded = 0;
    for (auto _ : state) {
        if (!polled.restart(state, {}, hook))
            break;
        RigControlfrm& rig = app->rigControlfrm();
        polled.turn();
        pressed = false;
        // Pressed as an answer has come whole, so the line is quiet both ways (the next
        // request waits for a tick): the four damaged answers are those to the test's own
        // first requests, and none is lost to the port opened again.
        answerDone = false;
        if (!waitOrSkip(state, [&] { return answerDone; }, askedWithinMs,
                        "the radio was not polled at the rate chosen"))
            break;
        damagedAtPress = radio.damaged.size();
        phone = false;
        firstWhole.reset();
        backToCw.reset();
        // The answers are counted from the press.
        radio.damage(FakeRadio::informationAlike(FakeRadio::Harm::Drop, [](qsizetype answer) { return answer < 4; }));
        pressed = true;
        rig.Command1_Click();
        if (!waitOrSkip(state, [&] { return firstWhole.has_value(); }, 20000,
                        "the radio was not asked for a fifth answer within 20 s of the press"))
            break;
        if (!waitOrSkip(state, [&] { return backToCw.has_value(); }, 20000,
                        "the log was not handed CW within 20 s of the radio's first whole answer"))
            break;
        const double ms = std::chrono::duration<double, std::milli>(*backToCw - *firstWhole).count();
        if (phone)
            ++phoneHanded;
        if (!polled.timed(state, ms, askedAtCw - askedAtFirst))
            break;
        letEventsRunFor(200);
    }
    state.counters["ph_handed"] = phoneHanded;
    polled.report(state);
}
BENCHMARK(BM_RadioOwnFormBackAfterADamagedStart)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// The newer radio in CW on 14.074 MHz at the program's start, on a line that damages its
// first two answers and every second one after alike (a byte lost before the mode), so that
// no dozen of the last sixteen replies agree and no form is confirmed, for the number of
// answers the second argument gives, then heals: 20, while the poll still hurries for the
// radio's first answers; 36, once that hurry has lapsed and the poll asks at the rate chosen
// again. Each iteration starts the program anew (a "Test" would keep what the replies
// confirmed). Timed from the radio taking the request of its first whole answer after the
// heal to CW and 14.074 handed to the log window, at each rate. Reported: the mean, the
// worst, the polls from the first whole answer, how often the log was handed "PH" over the
// runs (none, or a damaged answer was read), the time between the radio taking the last
// damaged answer's request and the first whole one's (the poll's pace as the line heals),
// and the goal (goal_ms). Goal: within two polls at the rate chosen and 3 s (a poll is two of
// the timer's ticks: 100 ms to 10 s): the replies agreeing again hurry the poll from the
// third whole answer in a row, and a dozen of the last sixteen confirm the form.
void BM_RadioFollowedAfterAHealedLine(benchmark::State& state)
{
    NewerRadioPolled polled(state);
    FakeRadio& radio = polled.radio;
    if (!polled.app)
        return;
    const qsizetype damagedAnswers = state.range(1);
    const int intervalMs = pollIntervalMs(QLatin1String(polled.rate)).value_or(5000);
    const double goalMs = 2.0 * (2 * intervalMs) + 3000;
    using Clock = std::chrono::steady_clock;
    qsizetype informationAsked = 0; // since the program started
    std::optional<Clock::time_point> lastAsked, firstWhole, followedAt;
    double pollBeforeMs = 0; // summed over the iterations
    qsizetype askedAtFirst = 0, askedAtFollowed = 0;
    std::optional<QString> mode; // the mode last handed to the log window
    int phoneHanded = 0;
    radio.taking = [&](const QByteArray& command) {
        if (command != "IF;")
            return;
        const auto now = Clock::now();
        if (informationAsked++ == damagedAnswers) {
            firstWhole = now;
            askedAtFirst = qsizetype(radio.commands.size());
            if (lastAsked)
                pollBeforeMs += std::chrono::duration<double, std::milli>(now - *lastAsked).count();
        }
        lastAsked = now;
    };
    const auto followed = [&] {
        if (!firstWhole || followedAt || !mode || *mode != QLatin1String("CW") || !polled.handed
            || *polled.handed != 14.074f)
            return;
        followedAt = Clock::now();
        askedAtFollowed = qsizetype(radio.commands.size());
    };
    const auto lineDamaged = [&] {
        informationAsked = 0;
        lastAsked.reset();
        firstWhole.reset();
        followedAt.reset();
        mode.reset();
        polled.handed.reset();
        radio.damage(FakeRadio::informationAlike(FakeRadio::Harm::Drop, [damagedAnswers](qsizetype answer) {
            return answer < damagedAnswers && (answer < 2 || answer % 2 == 1);
        }));
    };
    const auto watched = [&](App& app) {
        QObject::connect(&app.rigSession(), &RigSession::modeRead, &polled.context, [&](const QString& read) {
            mode = read;
            if (read == QLatin1String("PH"))
                ++phoneHanded;
            followed();
        });
        QObject::connect(&app.rigSession(), &RigSession::frequencyRead, &polled.context, [&](float) { followed(); });
    };
    // Long enough for the damaged answers at the rate chosen, and the heal's.
    const int damagedWithinMs = int(damagedAnswers) * (intervalMs + 500) + 10000;
    for (auto _ : state) {
        if (!polled.restart(state, lineDamaged, watched))
            break;
        if (!waitOrSkip(state, [&] { return firstWhole.has_value(); }, damagedWithinMs,
                        "the radio was not asked for its first whole answer in time"))
            break;
        if (!waitOrSkip(state, [&] { return followedAt.has_value(); }, 30000,
                        "the log was not handed CW on 14.074 within 30 s of the radio's first whole answer"))
            break;
        const double ms = std::chrono::duration<double, std::milli>(*followedAt - *firstWhole).count();
        if (!polled.timed(state, ms, askedAtFollowed - askedAtFirst))
            break;
    }
    radio.taking = {};
    state.counters["ph_handed"] = phoneHanded;
    state.counters["goal_ms"] = goalMs;
    state.counters["poll_before_ms"] = pollBeforeMs / std::max(polled.timedCount, 1);
    polled.report(state, "healed after " + std::to_string(damagedAnswers) + " answers");
}
BENCHMARK(BM_RadioFollowedAfterAHealedLine)
    ->ArgsProduct({{0, 1, 2, 3}, {20, 36}})
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// What the log window was handed that the newer radio never had, over a run: a frequency
// other than the two it is turned between, a mode other than its CW.
struct WrongHanded {
    void watch(RigSession& session, QObject& context)
    {
        QObject::connect(&session, &RigSession::frequencyRead, &context, [this](float mhz) {
            if (mhz != 14.074f && mhz != 7.03f)
                ++count;
        });
        QObject::connect(&session, &RigSession::modeRead, &context, [this](const QString& mode) {
            if (mode != QLatin1String("CW"))
                ++count;
        });
    }
    int count = 0;
};

// The newer radio on a line that flips one bit of every answer, at a random byte of its
// fields (its letters and ";" aside), from the second answer after the program's start for
// 20 s, then none: RF on the line as the program starts, then quiet. The radio is turned to
// the other band before each start, so the log's band is the old one until the radio is
// followed. Timed from the radio taking the request of its first whole answer after the
// 20 s to the main window's band display painted with the radio's band, at each rate. Each
// iteration starts the program anew (a "Test" would keep what the replies confirmed).
// Reported: the mean, the worst, the polls from the first whole answer, the values handed
// to the log window that the radio never had (wrong_handed, over the runs), and the goal
// (goal_ms): 8 s at "100 ms", "500 ms" and "2 Sec", 15 s at "10 Sec": the radio's own
// whole replies confirm their form within two dozen whatever came before, and hurry the
// poll as they agree.
void BM_RadioFollowedAfterFlippedAnswers(benchmark::State& state)
{
    NewerRadioPolled polled(state);
    FakeRadio& radio = polled.radio;
    if (!polled.app)
        return;
    constexpr qint64 flippedMs = 20000;
    const int intervalMs = pollIntervalMs(QLatin1String(polled.rate)).value_or(5000);
    const double goalMs = polled.rate == std::string("R") ? 15000 : 8000;
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> firstAsked, firstWhole;
    qsizetype askedAtFirst = 0;
    std::unique_ptr<PaintWatch> band;
    WrongHanded wrong;
    radio.taking = [&](const QByteArray&) {
        if (!firstAsked)
            firstAsked = Clock::now();
    };
    const auto lineFlips = [&] {
        firstAsked.reset();
        firstWhole.reset();
        radio.damage(FakeRadio::inPlace(
            FakeRadio::Harm::FlipBit,
            [&](qsizetype answer) {
                // Asked as each request is taken.
                if (answer == 0 || !firstAsked)
                    return false;
                if (Clock::now() - *firstAsked < std::chrono::milliseconds(flippedMs))
                    return true;
                if (!firstWhole) {
                    firstWhole = Clock::now();
                    askedAtFirst = qsizetype(radio.commands.size());
                }
                return false;
            },
            quint32(polled.turns)));
    };
    const auto watched = [&](App& app) {
        band = std::make_unique<PaintWatch>(*app.mainWindow()->Label24);
        band->want = QLatin1String(polled.turns % 2 == 1 ? "40" : "20");
        wrong.watch(app.rigSession(), polled.context);
    };
    const int healedWithinMs = int(flippedMs) + 2 * intervalMs + 10000;
    for (auto _ : state) {
        polled.turn();
        if (!polled.restart(state, lineFlips, watched))
            break;
        if (!waitOrSkip(state, [&] { return firstWhole.has_value(); }, healedWithinMs,
                        "the radio was not asked for its first whole answer in time"))
            break;
        if (!waitOrSkip(state, [&] { return band->paintedAt.has_value(); }, 60000,
                        "the main window was not on the radio's band within 60 s of its first whole answer"))
            break;
        const double ms = std::max(0.0, milliseconds(*band->paintedAt - *firstWhole));
        if (!polled.timed(state, ms, qsizetype(radio.commands.size()) - askedAtFirst))
            break;
    }
    radio.taking = {};
    band.reset();
    state.counters["wrong_handed"] = wrong.count;
    state.counters["goal_ms"] = goalMs;
    polled.report(state, "a bit flipped in every answer for 20 s");
}
BENCHMARK(BM_RadioFollowedAfterFlippedAnswers)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// The newer radio followed at each rate, then moved: turned to the other band (40 m and
// 20 m in turn, CW on both) at a point of the poll's cycle that moves on by an eighth of a
// poll at each iteration. Timed from the move to the main window's band display painted
// with the radio's band, on one program whose form stays confirmed. Reported: the mean,
// the worst, the polls from the move, the time from the radio taking the first request
// after the move (the first answer that carries the new band) to the display painted
// (after_answer_ms, the mean), and the goal (goal_ms): within the poll interval and two
// answer times on the line.
void BM_RadioMoveToLogWindow(benchmark::State& state)
{
    NewerRadioPolled polled(state);
    FakeRadio& radio = polled.radio;
    std::unique_ptr<App>& app = polled.app;
    if (!app)
        return;
    using Clock = std::chrono::steady_clock;
    const int pollMs = 2 * pollIntervalMs(QLatin1String(polled.rate)).value_or(5000);
    // A request of 3 characters and an answer of 38, with the radio's time to answer.
    const double answerMs = double(3 + 38) * double(radio.characterUs()) / 1000 + radio.answerDelayMs;
    const double goalMs = pollMs + 2 * answerMs;
    PaintWatch band(*app->mainWindow()->Label24);
    std::optional<Clock::time_point> movedAt, firstAsked;
    qsizetype askedAtMove = 0;
    radio.taking = [&](const QByteArray&) {
        if (movedAt && !firstAsked)
            firstAsked = Clock::now();
    };
    WrongHanded wrong;
    wrong.watch(app->rigSession(), polled.context);
    const auto followed = [&] { return polled.handed.has_value() && !app->rigSession().silent(); };
    bool ready = waitOrSkip(state, followed, 20000, "the log did not follow the radio within 20 s of the start");
    double afterAnswerMs = 0;
    for (auto _ : state) {
        if (!ready || !polled.preferencesWritten(state))
            break;
        letEventsRunFor(200 + pollMs * ((polled.turns) % 8) / 8);
        band.want = QLatin1String(polled.turns % 2 == 0 ? "40" : "20");
        band.paintedAt.reset();
        firstAsked.reset();
        askedAtMove = qsizetype(radio.commands.size());
        movedAt = Clock::now();
        polled.turn();
        if (!waitOrSkip(state, [&] { return band.paintedAt.has_value(); }, 2 * pollMs + 10000,
                        "the main window was not on the radio's band within two polls of its move"))
            break;
        if (firstAsked)
            afterAnswerMs += milliseconds(*band.paintedAt - *firstAsked);
        if (!polled.timed(state, milliseconds(*band.paintedAt - *movedAt),
                          qsizetype(radio.commands.size()) - askedAtMove))
            break;
        movedAt.reset();
    }
    radio.taking = {};
    state.counters["after_answer_ms"] = afterAnswerMs / std::max(polled.timedCount, 1);
    state.counters["wrong_handed"] = wrong.count;
    state.counters["goal_ms"] = goalMs;
    polled.report(state);
}
BENCHMARK(BM_RadioMoveToLogWindow)->DenseRange(0, 3)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace
