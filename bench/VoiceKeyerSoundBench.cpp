// How long push-to-talk stays up against a message's length, on a real audio output (a
// private sound server's null output): F1 of the voice keyer with a real wave file of
// 0.3 s and 1 s (30 presses each) and 3 s, the real player process and the real watch, the
// port a FakeSerialPort that records when RTS rose and fell. A recorder on the null
// output's monitor hears when the sound really began and ended.
// Counters: the file's length; push-to-talk's time up (mean and worst); how much longer than
// the file it stayed up (mean, worst, least: a message cut short would show below 0); from
// RTS up to the first sound heard (mean, worst); from the last sound heard to RTS down
// (mean, worst; below 0 when the sound outlasted push-to-talk); when the player reported
// the end, and what the keyer added after that report.
// Run by hand:
//   ./build/bench/brevant_sound_bench                     (the null output at a sound card's pace)
//   ./build/bench/brevant_sound_bench --bare-null-output  (the null output left alone but for
//                                                         the monitor's 5 ms)
//   ./build/bench/brevant_sound_bench --bare-null-output --no-monitor  (left wholly alone)

#include "core/forms/Form1.h"
#include "keying/windows/PhoneFrm.h"
#include "support/LoneKeyerSession.h"
#include "support/SoundServer.h"
#include "support/WaveSamples.h"

#include <QApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QtEndian>
#include <QTest>
#include <chrono>
#include <optional>
#include <cstring>
#include <benchmark/benchmark.h>

namespace {

// The monitor's own stream asks the null output for 5 ms, which keeps a bare null output
// at that pace too; --no-monitor leaves it alone (start and tail then go unmeasured).
bool listening = true;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Records the null output's monitor (16-bit mono at 8000 frames a second, as the test tone)
// and notes when a sample louder than the silence was heard: the first after since(), and
// the last. A block's samples are placed back from the moment it arrived, one frame per
// 125 us; the null output renders a little ahead of its clock, so a time may be early by
// up to its latency (about 20 ms at a sound card's pace).
class OutputMonitor {
public:
    OutputMonitor()
    {
        QObject::connect(&m_recorder, &QProcess::readyReadStandardOutput, [this] { heard(); });
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("--device=null.monitor"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=8000"), QStringLiteral("--channels=1"),
                          QStringLiteral("--latency-msec=5"), QStringLiteral("--process-time-msec=5")});
        m_recorder.waitForStarted(5000);
    }
    ~OutputMonitor()
    {
        m_recorder.kill();
        m_recorder.waitForFinished(2000);
    }
    bool recording() const { return m_recorder.state() == QProcess::Running; }
    // Forgets what was heard: the next sound is a new message's.
    void since()
    {
        m_firstNs = 0;
        m_lastNs = 0;
    }
    qint64 firstNs() const { return m_firstNs; }
    qint64 lastNs() const { return m_lastNs; }

private:
    void heard()
    {
        const qint64 at = steadyNs();
        m_pending += m_recorder.readAllStandardOutput();
        const qsizetype frames = m_pending.size() / 2;
        for (qsizetype i = 0; i < frames; ++i) {
            const qint16 sample = qFromLittleEndian<qint16>(m_pending.constData() + 2 * i);
            if (sample > 1000 || sample < -1000) {
                const qint64 when = at - (frames - i) * 125'000;
                if (!m_firstNs)
                    m_firstNs = when;
                m_lastNs = when + 125'000;
            }
        }
        m_pending.remove(0, frames * 2);
    }

    QProcess m_recorder;
    QByteArray m_pending;
    qint64 m_firstNs = 0;
    qint64 m_lastNs = 0;
};

void BM_PushToTalkAgainstTheMessage(benchmark::State& state)
{
    const int lengthMs = int(state.range(0));
    TestFolders folders;
    LoneWindowContext lone;
    folders.applyTo(lone.state);
    lone.running.makeWavePlayer = [] { return std::make_unique<ProcessWavePlayer>(QStringLiteral(BREVANT_PLAYER)); };
    lone.running.clock = std::make_unique<SystemClock>();
    const QString file = folders.path(QStringLiteral("work/cq.wav"));
    writeBytes(file, toneWave(lengthMs));
    LoneKeyerSession keyer(lone);
    PhoneFrm phone(lone.context());
    auto& port = static_cast<FakeSerialPort&>(keyer.session.pttPort());
    phone.Text1->setText(file);
    phone.Text10->setText(QStringLiteral("1"));
    std::optional<OutputMonitor> monitor;
    if (listening)
        monitor.emplace();
    if (monitor && !monitor->recording()) {
        state.SkipWithError("parec could not record the null output's monitor");
        return;
    }
    QTest::qWait(300); // the recorder's stream settled

    double keyedMs = 0, worstKeyedMs = 0, reportedMs = 0, addedMs = 0, worstAddedMs = 0, givenUp = 0;
    double overMs = 0, worstOverMs = -1e9, leastOverMs = 1e9;
    double startMs = 0, worstStartMs = -1e9, tailMs = 0, worstTailMs = -1e9, leastTailMs = 1e9, unheard = 0;
    for (auto _ : state) {
        port.lineChanges.clear();
        if (monitor)
            monitor->since();
        phone.FKeyPhone(112);
        while (!port.rts && phone.lblSound->text().isEmpty())
            QTest::qWait(1);
        const qint64 keyedAt = port.lineChanges.empty() ? steadyNs() : port.lineChanges.back().atNs;
        qint64 reportedAt = 0;
        while (port.rts) {
            if (!reportedAt && keyer.voicePlayer().mode() != WavePlayer::ModePlaying)
                reportedAt = steadyNs();
            QTest::qWait(1);
        }
        const qint64 releasedAt = port.lineChanges.empty() ? steadyNs() : port.lineChanges.back().atNs;
        if (!reportedAt)
            reportedAt = releasedAt;
        QTest::qWait(200); // the last of the sound recorded, and the stream gone before the next
        const double up = double(releasedAt - keyedAt) / 1e6;
        const double added = double(releasedAt - reportedAt) / 1e6;
        state.SetIterationTime(up / 1000);
        keyedMs += up;
        worstKeyedMs = std::max(worstKeyedMs, up);
        overMs += up - lengthMs;
        worstOverMs = std::max(worstOverMs, up - lengthMs);
        leastOverMs = std::min(leastOverMs, up - lengthMs);
        reportedMs += double(reportedAt - keyedAt) / 1e6;
        addedMs += added;
        worstAddedMs = std::max(worstAddedMs, added);
        givenUp += phone.lblSound->text().isEmpty() ? 0 : 1;
        if (monitor && monitor->firstNs()) {
            const double start = double(monitor->firstNs() - keyedAt) / 1e6;
            const double tail = double(releasedAt - monitor->lastNs()) / 1e6;
            startMs += start;
            worstStartMs = std::max(worstStartMs, start);
            tailMs += tail;
            worstTailMs = std::max(worstTailMs, tail);
            leastTailMs = std::min(leastTailMs, tail);
        } else {
            ++unheard;
        }
    }
    const double n = double(state.iterations());
    const double heardN = std::max(1.0, n - unheard);
    state.counters["file_ms"] = lengthMs;
    state.counters["ptt_up_ms"] = keyedMs / n;
    state.counters["ptt_up_worst_ms"] = worstKeyedMs;
    state.counters["over_mean_ms"] = overMs / n;
    state.counters["over_worst_ms"] = worstOverMs;
    state.counters["over_least_ms"] = leastOverMs;
    state.counters["start_ms"] = startMs / heardN;
    state.counters["start_worst_ms"] = worstStartMs;
    state.counters["tail_ms"] = tailMs / heardN;
    state.counters["tail_worst_ms"] = worstTailMs;
    state.counters["tail_least_ms"] = leastTailMs;
    state.counters["unheard"] = unheard;
    state.counters["player_end_ms"] = reportedMs / n;
    state.counters["keyer_added_ms"] = addedMs / n;
    state.counters["worst_added_ms"] = worstAddedMs;
    state.counters["given_up"] = givenUp;
}
BENCHMARK(BM_PushToTalkAgainstTheMessage)->Arg(300)->Arg(1000)->Iterations(30)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushToTalkAgainstTheMessage)->Arg(3000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication application(argc, argv);
    bool bare = false;
    for (int i = 1; i < argc; ++i) {
        bare = bare || std::strcmp(argv[i], "--bare-null-output") == 0;
        listening = listening && std::strcmp(argv[i], "--no-monitor") != 0;
    }
    PrivateSoundServer server(bare ? PrivateSoundServer::Pace::BareNullOutput : PrivateSoundServer::Pace::SoundCard);
    if (!server.start()) {
        fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--bare-null-output") != 0 && std::strcmp(argv[i], "--no-monitor") != 0)
            args.push_back(argv[i]);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
