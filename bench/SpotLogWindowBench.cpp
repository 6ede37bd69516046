// A burst of 500 cluster lines reaching the running log window, as the program runs it: the
// out-of-state or in-state window opened on its 11,000-contact log, the spotting window
// connected to a telnet cluster and its "Done" leaving the band map (or the list) shown,
// and the 500 lines arriving in one read; with the band map shown, also with the spectrum
// map open over the window. Every iteration sends 500 lines not sent before, with calls and
// frequencies of their own, so the labels move every time as they do on a busy cluster.
// Timed: from the read to the window idle again, the spots filed, the list and the maps
// redrawn and the windows repainted; the worst iteration is reported beside the mean (the
// counter worst_ms). Goal: within one 16 ms frame. And one spot arriving at a band map that
// already shows a full store.
//
// Beside the wall time, the window thread's own CPU time (cpu_ms its mean; worst_cpu_ms the
// CPU time of the iteration of the worst wall time, cpu_max_ms the most any iteration
// took) and what the system did to the thread in the worst iteration (worst_switches: the
// times it was put off the CPU for another; worst_faults: pages first touched): a worst
// wall time of small CPU time was the machine's, not the window's. With
// BREVANT_BENCH_SLOW_MS=N each iteration of more than N ms is told on the standard error,
// its phases (the read, the passes of events after it) and its start and end on
// CLOCK_MONOTONIC, to match with a profile taken with `perf record -k CLOCK_MONOTONIC`.
//
// The window runs on the display the environment names (QT_QPA_PLATFORM; offscreen when
// none is named), since only a real X server shows what moving widgets costs there:
//   ./build/bench/brevant_spot_display_bench                  (offscreen)
//   bench/on_xvfb.sh ./build/bench/brevant_spot_display_bench (its own Xvfb and window manager)
// The platform services are the test doubles, apart from the screen on a real display.

#include "support/FakeDevices.h"
#include "support/FullLogWindow.h"

#include "FakeCluster.h"
#include "spots/SpotSettings.h"
#include "spots/windows/BandMap.h"
#include "spots/windows/PacketSpotfrm.h"
#include "spots/windows/SpectrumMap.h"
#include "spots/windows/SpotAreaPanel.h"
#include "spots/windows/SpotLabelWidget.h"
#include "spots/windows/SpotListModel.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <utility>

namespace {

using SteadyClock = std::chrono::steady_clock;

enum class WindowKind { OutOfState, InState };
enum class Display { BandMap, List, SpectrumMap };

// What the window thread has used so far: its CPU time, the times it was switched off the
// CPU against its will and the pages it first touched.
struct ThreadUse {
    double cpuMs = 0;
    long switches = 0;
    long waits = 0; // the times it gave the CPU up to wait
    long faults = 0;
};

ThreadUse threadUse()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, usage.ru_nivcsw, usage.ru_nvcsw, usage.ru_minflt};
}

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The iterations of one benchmark: each timed from the read to the window idle again, with
// the thread's use beside it.
class IterationTimes {
public:
    IterationTimes(benchmark::State& bench, std::string name) : m_bench(bench), m_name(std::move(name))
    {
        if (const char* slow = std::getenv("BREVANT_BENCH_SLOW_MS"))
            m_slowMs = std::atof(slow);
    }

    // The read, and the window working off what it posted, timed.
    template <typename Read>
    void time(Read&& read)
    {
        const double startedAt = monotonicSeconds();
        const ThreadUse before = threadUse();
        const auto t0 = SteadyClock::now();
        read();
        const auto t1 = SteadyClock::now();
        SteadyClock::time_point passes[3];
        for (auto& passEnd : passes) {
            QCoreApplication::processEvents();
            passEnd = SteadyClock::now();
        }
        const ThreadUse after = threadUse();
        const double wall = milliseconds(passes[2] - t0);
        const double cpu = after.cpuMs - before.cpuMs;
        m_bench.SetIterationTime(wall / 1e3);
        ++m_count;
        m_cpuSum += cpu;
        m_cpuMax = std::max(m_cpuMax, cpu);
        if (wall > m_worst) {
            m_worst = wall;
            m_worstCpu = cpu;
            m_worstSwitches = after.switches - before.switches;
            m_worstFaults = after.faults - before.faults;
        }
        if (m_slowMs > 0 && (wall > m_slowMs || cpu > m_slowMs))
            std::fprintf(stderr,
                         "%s: iteration %d took %.2f ms (CPU %.2f ms, %ld switches, %ld waits, %ld faults): read %.2f, "
                         "passes %.2f %.2f %.2f ms; monotonic %.6f to %.6f\n",
                         m_name.c_str(), m_count, wall, cpu, after.switches - before.switches,
                         after.waits - before.waits, after.faults - before.faults, milliseconds(t1 - t0), milliseconds(passes[0] - t1),
                         milliseconds(passes[1] - passes[0]), milliseconds(passes[2] - passes[1]), startedAt,
                         startedAt + wall / 1e3);
    }

    void report()
    {
        m_bench.counters["worst_ms"] = m_worst;
        m_bench.counters["worst_cpu_ms"] = m_worstCpu;
        m_bench.counters["worst_switches"] = double(m_worstSwitches);
        m_bench.counters["worst_faults"] = double(m_worstFaults);
        m_bench.counters["cpu_ms"] = m_count > 0 ? m_cpuSum / m_count : 0;
        m_bench.counters["cpu_max_ms"] = m_cpuMax;
    }

private:
    benchmark::State& m_bench;
    const std::string m_name;
    double m_slowMs = 0;
    int m_count = 0;
    double m_cpuSum = 0;
    double m_cpuMax = 0;
    double m_worst = 0;
    double m_worstCpu = 0;
    long m_worstSwitches = 0;
    long m_worstFaults = 0;
};

// Spots all over 20 m (and, every fifth line, 40 m, for the spectrum map's other lines);
// line i of the run has a frequency and a call of its own, a call coming back every 260
// lines, so older spots of it are deleted. Bursts from different `first` differ.
QByteArray clusterBurst(int lines, int first = 0)
{
    QByteArray text;
    for (int i = first; i < first + lines; ++i) {
        const double khz = i % 5 == 4 ? 7000.5 + (i * 13) % 299 : 14000.5 + (i * 7) % 349 + (i / 500 % 10) * 0.1;
        text += clusterSpotLine(QStringLiteral("K5DX"), khz,
                                QStringLiteral("W%1A%2%3").arg(i % 10).arg(QChar(u'A' + i % 26)).arg(QChar(u'A' + i / 10 % 10)),
                                QStringLiteral("CQ TQP %1").arg(i));
    }
    return text;
}

// The log window of a station on its full log, with the spot area open on a telnet cluster.
class SpotWindowRig {
public:
    SpotWindowRig(WindowKind kind, Display display);
    SpotWindowRig(const SpotWindowRig&) = delete;
    SpotWindowRig& operator=(const SpotWindowRig&) = delete;

    const QString& error() const { return m_error; }
    MainForm& window() { return m_window.window(); }
    FakeTcpLink& cluster() { return *m_cluster; }
    int labelsShown() const;

private:
    QString openSpotArea(Display display);
    void restPointerOnTheSpotArea();

    FullLogWindow m_window;
    std::shared_ptr<std::vector<FakeTcpLink*>> m_links = m_window.testServices().tcpLinks;
    FakeTcpLink* m_cluster = nullptr;
    QString m_error;
};

SpotWindowRig::SpotWindowRig(WindowKind kind, Display display)
{
    FullLogWindow::Setup setup;
    setup.outOfState = kind == WindowKind::OutOfState;
    setup.then = [this, display] { return openSpotArea(display); };
    m_error = m_window.open(setup);
}

// As the operator does it: the spotting window's settings (a telnet cluster, the display
// chosen), its "Done", and the cluster answering.
QString SpotWindowRig::openSpotArea(Display display)
{
    SpotSettings settings;
    settings.TncBaud = QStringLiteral("9600");
    settings.TncParity = QStringLiteral("N");
    settings.TncDataBits = QStringLiteral("8");
    settings.TncStopBits = QStringLiteral("1");
    settings.TncPort = 1;
    settings.TncPower = QStringLiteral("N");
    settings.SpotTransport = QStringLiteral("Telnet");
    settings.TncHandshaking = 1;
    settings.listChosen = display == Display::List;
    settings.hexCharacter = QStringLiteral("03");
    settings.telnetPort = QStringLiteral("7300");
    settings.telnetHost = QStringLiteral("127.0.0.1");
    QFile file(m_window.filePath(QStringLiteral("PackSpot.txt")));
    if (!file.open(QIODevice::WriteOnly) || !writeSpotSettings(file, settings))
        return QStringLiteral("PackSpot.txt not written");
    file.close();

    m_window.app().showSpotting();
    PacketSpotfrm* spotting = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<PacketSpotfrm*>(widget))
            spotting = found;
    }
    if (spotting == nullptr)
        return QStringLiteral("no spotting window");
    spotting->cmdDone_Click();
    for (FakeTcpLink* link : *m_links) {
        if (link->state() == TcpLink::State::Connecting)
            m_cluster = link;
    }
    if (m_cluster == nullptr)
        return QStringLiteral("the spotting window did not connect to the cluster");
    m_cluster->accept();
    MainForm& w = m_window.window();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    workOffEvents();
    restPointerOnTheSpotArea();
    const SpotAreaPanel& area = *w.spotArea;
    const bool bandMap = display != Display::List;
    if (area.bandMap->isShown() != bandMap || area.txtDX->isHidden() == !bandMap)
        return QStringLiteral("the spot area does not show the display chosen");
    return {};
}

// The operator's pointer rests on the window, on the spot area under the band map's line,
// where no spot label goes; Qt then keeps track of the widget under it.
void SpotWindowRig::restPointerOnTheSpotArea()
{
    if (!onRealDisplay())
        return;
    MainForm& w = m_window.window();
    const QRect area = w.spotArea->txtDX->geometry();
    QCursor::setPos(w.mapToGlobal(QPoint(area.center().x(), area.bottom() - area.height() / 8)));
    QTest::qWait(100);
    workOffEvents();
}

int SpotWindowRig::labelsShown() const
{
    int shown = 0;
    for (const SpotLabelWidget* label : m_window.window().spotArea->bandMap->lblDXSpot)
        shown += label->isVisible() ? 1 : 0;
    return shown;
}

// The window under timing; one at a time.
std::unique_ptr<SpotWindowRig> g_rig;
std::pair<WindowKind, Display> g_rigKind;

SpotWindowRig* rigFor(WindowKind kind, Display display, benchmark::State& bench)
{
    if (!g_rig || g_rigKind != std::pair{kind, display}) {
        g_rig.reset();
        g_rig = std::make_unique<SpotWindowRig>(kind, display);
        g_rigKind = {kind, display};
    }
    if (!g_rig->error().isEmpty()) {
        bench.SkipWithError(qPrintable(g_rig->error()));
        return nullptr;
    }
    return g_rig.get();
}

int spectrumLabelsShown(const SpectrumMap& map)
{
    return int(std::count_if(map.lblDXSpot.begin(), map.lblDXSpot.end(),
                             [](const SpotLabelWidget* label) { return label->isVisible(); }));
}

// Bursts of new lines, each in one read, and the window idle again.
void timeBursts(benchmark::State& bench, SpotWindowRig& rig, const std::string& name)
{
    static int sent = 0; // lines sent in this run: every burst is new
    IterationTimes times(bench, name);
    for (auto _ : bench) {
        const QByteArray burst = clusterBurst(500, sent);
        sent += 500;
        times.time([&] { rig.cluster().send(burst); });
    }
    times.report();
}

void SpotBurst(benchmark::State& bench, WindowKind kind, Display display, const std::string& name)
{
    SpotWindowRig* rig = rigFor(kind, display, bench);
    if (!rig)
        return;
    MainForm& w = rig->window();
    SpotAreaPanel& area = *w.spotArea;
    if (display != Display::SpectrumMap) {
        timeBursts(bench, *rig, name);
    } else {
        // The map is modal, as the program shows it: the bursts run inside its showing, once
        // it is on the screen (its load lets events run before it is shown).
        int spectrumLabels = -1;
        QTimer shown;
        shown.setInterval(10);
        QObject::connect(&shown, &QTimer::timeout, &w, [&] {
            SpectrumMap* map = area.spectrumMap();
            if (!map || !map->isVisible())
                return;
            shown.stop();
            if (!QTest::qWaitForWindowExposed(map)) {
                bench.SkipWithError("the spectrum map did not show");
                for (auto _ : bench) {
                }
            } else {
                QCoreApplication::processEvents();
                timeBursts(bench, *rig, name);
                spectrumLabels = spectrumLabelsShown(*map);
            }
            map->hide();
        });
        shown.start();
        area.lblDX_DblClick();
        shown.stop();
        if (spectrumLabels == 0)
            bench.SkipWithError("the spectrum map shows no spot");
        bench.counters["map_labels"] = spectrumLabels;
    }
    if (area.spotRows->rowCount() != 200)
        bench.SkipWithError("the list does not hold the newest 200 spots");
    else if (display != Display::List && rig->labelsShown() == 0)
        bench.SkipWithError("the band map shows no spot");
    bench.counters["labels"] = rig->labelsShown();
}

// One spot at a band map showing a full store, as a quiet cluster sends them.
void OneSpot(benchmark::State& bench, WindowKind kind, const std::string& name)
{
    SpotWindowRig* rig = rigFor(kind, Display::BandMap, bench);
    if (!rig)
        return;
    rig->cluster().send(clusterBurst(50));
    workOffEvents();
    int next = 50;
    IterationTimes times(bench, name);
    for (auto _ : bench) {
        const QByteArray line = clusterBurst(1, next++);
        times.time([&] { rig->cluster().send(line); });
    }
    times.report();
    if (rig->labelsShown() == 0)
        bench.SkipWithError("the band map shows no spot");
    bench.counters["labels"] = rig->labelsShown();
}

void registerWindow(WindowKind kind)
{
    const std::string window = kind == WindowKind::OutOfState ? "Outfrm" : "Infrm";
    for (const Display display : {Display::BandMap, Display::List, Display::SpectrumMap}) {
        const std::string name = window
            + (display == Display::BandMap ? "/SpotBurst500_BandMap"
               : display == Display::List  ? "/SpotBurst500_List"
                                           : "/SpotBurst500_BandMapAndSpectrumMap");
        benchmark::RegisterBenchmark(name.c_str(), [kind, display, name](benchmark::State& s) { SpotBurst(s, kind, display, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    const std::string oneSpot = window + "/OneSpot_BandMap";
    benchmark::RegisterBenchmark(oneSpot.c_str(), [kind, oneSpot](benchmark::State& s) { OneSpot(s, kind, oneSpot); })
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
}

} // namespace

int main(int argc, char* argv[])
{
    return runWindowBenchmarks(
        argc, argv,
        [] {
            registerWindow(WindowKind::OutOfState);
            registerWindow(WindowKind::InState);
        },
        [] { g_rig.reset(); });
}
