// A band change from the radio on the running log window, as the program runs it: the
// out-of-state or in-state window opened on its 11,000-contact log, the radio's reading
// handed to Form1.BandFreqConversion as the rig session hands it (20 m and 40 m in turn, so
// every reading changes band), the window's change of band, its reload of the log, its
// repaint, and the preferences' delayed write (made here at once, with no delay, so that the
// window thread's part of it, making the file's bytes and handing them to the file writer, is
// inside every iteration; the writer syncs the file on its own thread). Timed: from the
// reading to the window idle again. The worst iteration is reported beside the mean (the
// counter worst_ms); writes_ms is the writer's own time for a write, which the window no
// longer waits for. Goal: within one 16 ms frame.
//
// The window runs on the display the environment names (offscreen when none), with the
// real file writer, and the real screen on a real display:
//   bench/on_xvfb.sh ./build/bench/brevant_band_change_bench

#include "support/FullLogWindow.h"

#include "core/forms/Form1.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The window on 20 m CW, active, with the preferences' write made as soon as the change is
// worked off, not half a second later, so that each iteration holds its hand-over.
class BandChangeRig {
public:
    explicit BandChangeRig(bool outOfState);

    const QString& error() const { return m_error; }
    App& app() { return m_window.app(); }
    QString prefPath() const { return m_window.filePath(QStringLiteral("QSOpref.txt")); }

private:
    FullLogWindow m_window;
    QString m_error;
};

BandChangeRig::BandChangeRig(bool outOfState)
{
    Services& services = m_window.testServices().services;
    services.fileWriter = std::make_unique<FileWriter>();
    services.delayedWrites = std::make_unique<DelayedWrites>(services.fileWriter.get(), std::chrono::milliseconds(0));
    FullLogWindow::Setup setup;
    setup.outOfState = outOfState;
    setup.adjust = [](AppState& s) {
        s.station.CurrentBand = QStringLiteral("20");
        s.station.CurrentMode = QStringLiteral("CW");
    };
    setup.then = [this] {
        MainForm& w = m_window.window();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        workOffEvents();
        return QString();
    };
    m_error = m_window.open(setup);
}

void BandChangeFromRadio(benchmark::State& bench, bool outOfState)
{
    BandChangeRig rig(outOfState);
    if (!rig.error().isEmpty()) {
        bench.SkipWithError(qPrintable(rig.error()));
        return;
    }
    Form1& form1 = rig.app().form1();
    FileWriter& writer = *rig.app().services().fileWriter;
    double worst = 0;
    double writes = 0;
    int changes = 0;
    for (auto _ : bench) {
        const float mhz = changes % 2 == 0 ? 7.1f : 14.025f;
        const auto t0 = SteadyClock::now();
        form1.BandFreqConversion(mhz);
        workOffEvents();
        const auto t1 = SteadyClock::now();
        bench.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        worst = std::max(worst, milliseconds(t1 - t0));
        ++changes;
        // The write, made on the writer's thread while the window is idle again, ends
        // before the next reading so that writes do not pile up.
        bench.PauseTiming();
        writer.waitForAll();
        writes += milliseconds(SteadyClock::now() - t1);
        bench.ResumeTiming();
    }
    const QString band = rig.app().state().station.CurrentBand;
    if (band != QLatin1String(changes % 2 == 0 ? "20" : "40"))
        bench.SkipWithError("the window did not follow the radio");
    QFile pref(rig.prefPath());
    if (!pref.open(QIODevice::ReadOnly) || pref.readAll().split('\n').value(9) != "\"" + band.toLatin1() + "\"\r")
        bench.SkipWithError("QSOpref.txt does not hold the band the radio reported");
    bench.counters["worst_ms"] = worst;
    bench.counters["writes_ms"] = changes ? writes / changes : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return runWindowBenchmarks(argc, argv, [] {
        for (const bool outOfState : {true, false}) {
            const std::string name = std::string(outOfState ? "Outfrm" : "Infrm") + "/BandChangeFromRadio";
            benchmark::RegisterBenchmark(name.c_str(), [outOfState](benchmark::State& s) {
                BandChangeFromRadio(s, outOfState);
            })->Unit(benchmark::kMillisecond)->UseManualTime();
        }
    });
}
