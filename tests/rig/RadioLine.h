#pragma once

// The poll on the program's real serial port, with a fake radio at the far end of a
// pseudo-terminal, and the test driving the poll's ticks itself: what the line tests of the
// poll share.

#include "rig/RigSession.h"

#include "FakeRadio.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

class RadioLine : public ::testing::Test {
protected:
    static constexpr int TickMs = 50;

    RadioLine()
    {
        QObject::connect(&session, &RigSession::modeRead, [this](const QString& mode) { modes.push_back(mode); });
        QObject::connect(&session, &RigSession::frequencyRead, [this](float mhz) { frequencies.push_back(mhz); });
        QObject::connect(&session, &RigSession::replyRead, [this](const QByteArray& reply) {
            replies += reply + ' ';
            reads.push_back(reply);
        });
        // The poll's ticks are the test's, 50 ms apart as the program's timer runs them, and
        // the poll's clock moves a tick's time with each: however late a busy machine runs
        // them, the poll gives an answer up only after as many ticks as it would on time.
        ticker.setInterval(TickMs);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            ++ticks;
            session.tick();
        });
    }
    ~RadioLine() override { session.release(); }

    // Polls the radio type with those requests every 100 ms (two ticks) on a line of that
    // setting ("4800,N,8,2"), the port on `device`.
    void poll(const char* rigName, const char* frequencyRequest, const char* modeRequest, const char* line)
    {
        ASSERT_FALSE(device.isEmpty()) << "no pseudo-terminal";
        RigSettings settings = session.settings();
        settings.RigName = QLatin1String(rigName);
        settings.RigFrequencyRequest = QLatin1String(frequencyRequest);
        settings.RigModeRequest = QLatin1String(modeRequest);
        settings.RigPortSettings = QLatin1String(line);
        settings.RigPollRate = QStringLiteral("F");
        session.setSettings(settings);
        ASSERT_TRUE(session.beginTest());
        ticks = 0;
        ASSERT_TRUE(session.startPolling());
        session.setPollInterval(3600 * 1000);
        ticker.start();
    }

    // Lets the poll run for that many of its ticks, however long the machine takes to give
    // them.
    void runTicks(int count)
    {
        const int until = ticks + count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= until; }, 60 * 1000));
    }

    void forgetReadings()
    {
        modes.clear();
        frequencies.clear();
        replies.clear();
        reads.clear();
    }
    qsizetype phone() const { return std::count(modes.begin(), modes.end(), QStringLiteral("PH")); }

    // The ticks a poll may take that keeps the line busy that long: its bytes over the line,
    // then the tick that sends the next request. The ticks come at least 45 ms apart
    // however busy the machine (a timer may run a little early, never much); on a busy
    // machine the fake radio, which runs on the same event loop, may hand over bytes due
    // before a tick only just after it, which costs the poll one tick more.
    static int ticksFor(qint64 ms) { return int(ms / (TickMs - 5)) + 3; }

    QString device; // the pseudo-terminal the port opens
    int ticks = 0;
    QTimer ticker;
    RigSession session{[this] { return std::make_unique<QtSerialPort>([this](int) { return device; }); },
                       RigTiming{[this] { return qint64(ticks) * TickMs; }, [] { QCoreApplication::processEvents(); }}};
    std::vector<QString> modes;
    std::vector<float> frequencies;
    QByteArray replies; // as the poll read them, for a failure's message
    std::vector<QByteArray> reads; // the same, one read each
};

// The requests the radio took that begin a poll (`isPoll`), one for each poll.
inline qsizetype pollsTaken(const FakeRadio& radio, const std::function<bool(const QByteArray&)>& isPoll)
{
    return std::count_if(radio.commands.begin(), radio.commands.end(), isPoll);
}

// The polls asked while answers to the one before were still going out (or still to come,
// the radio not yet done with its time to answer).
inline qsizetype pollsOverAnswers(const FakeRadio& radio, const std::function<bool(const QByteArray&)>& isPoll)
{
    qsizetype over = 0;
    for (size_t i = 0; i < radio.commands.size(); ++i)
        over += isPoll(radio.commands[i]) && radio.backlogAtCommand[i] > 0 ? 1 : 0;
    return over;
}

// One character on the line of that setting, in microseconds.
inline qint64 characterUs(const SerialSettings& line)
{
    return qint64(1 + line.dataBits + (line.parity == 'N' ? 0 : 1) + line.stopBits) * 1000000 / line.baud;
}
