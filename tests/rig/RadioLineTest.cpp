// The poll on the program's real serial port, with the fake radio at the far end of a
// pseudo-terminal: what the radio puts on the line besides its answers (lines it sends
// unasked, a line broken off) neither hurries nor holds up the next request, and is never
// handed to the log as the radio's mode; a radio read by position is read behind its
// request heard back.

#include "rig/RigSession.h"

#include "FakeRadio.h"
#include "core/QStringPrinter.h"
#include "platform/SerialPort.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <optional>
#include <gtest/gtest.h>

namespace {

constexpr int TickMs = 50;

class RadioOnALine : public ::testing::Test {
protected:
    RadioOnALine()
    {
        answer(radio);
        QObject::connect(&session, &RigSession::modeRead, [this](const QString& mode) { modes.push_back(mode); });
        QObject::connect(&session, &RigSession::frequencyRead, [this](float mhz) { frequencies.push_back(mhz); });
        QObject::connect(&session, &RigSession::replyRead, [this](const QByteArray& reply) { replies += reply + ' '; });
        // The poll's ticks are the test's, 50 ms apart as the program's timer runs them, and
        // the poll's clock moves a tick's time with each: however late a busy machine runs
        // them, the poll gives an answer up only after as many ticks as it would on time.
        ticker.setInterval(TickMs);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            ++ticks;
            session.tick();
        });
    }
    ~RadioOnALine() override { session.release(); }

    static void answer(FakeRadio& radio)
    {
        radio.replies["FA"] = "FA00014074000;";
        radio.replies["MD"] = "MD3;";
    }

    // A Kenwood asked "FA;MD;" every 100 ms (two ticks of 50 ms) on a line of that speed.
    void pollKenwood(const char* line) { poll("Kenwood", "FA;", "MD;", line); }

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

    // The queries the radio took, one for each poll.
    static qsizetype polls(const FakeRadio& radio)
    {
        return std::count(radio.commands.begin(), radio.commands.end(), "FA");
    }
    // The polls asked while answers to the one before were still going out.
    static qsizetype pollsOverAnswers(const FakeRadio& radio)
    {
        qsizetype over = 0;
        for (size_t i = 0; i < radio.commands.size(); ++i)
            over += radio.commands[i] == "FA" && radio.backlogAtCommand[i] > 0 ? 1 : 0;
        return over;
    }
    qsizetype phone() const { return std::count(modes.begin(), modes.end(), QStringLiteral("PH")); }

    FakeRadio radio{FakeRadio::Family::Kenwood};
    QString device = radio.name(); // the pseudo-terminal the port opens
    int ticks = 0;
    QTimer ticker;
    RigSession session{[this] { return std::make_unique<QtSerialPort>([this](int) { return device; }); },
                       RigTiming{[this] { return qint64(ticks) * TickMs; }, [] { QCoreApplication::processEvents(); }}};
    std::vector<QString> modes;
    std::vector<float> frequencies;
    QByteArray replies; // as the poll read them, for a failure's message
};

// A machine too busy to run the program in time: now and then the whole process (the
// program and the fake radio alike) stalls for a while, so the radio's bytes reach the
// program late and joined, and reads cut them anywhere.
class StallingMachine {
public:
    explicit StallingMachine(int everyMs, int forMs)
    {
        m_timer.setInterval(everyMs);
        QObject::connect(&m_timer, &QTimer::timeout, [forMs] {
            QElapsedTimer stalled;
            stalled.start();
            while (stalled.elapsed() < forMs) {
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// The next request goes out once both answers came, not once two lines did: asked faster
// than that, a line's answers pile up behind each other. The radio stays in CW throughout.
// A line that carries the queries back ("FA;" then its answer, "MD;" then its answer) shows
// where this request begins: an answer to an earlier one still on the line when it went out
// ("MD3;" before "MD;" was heard) answers nothing of it. The same holds on a machine that
// stalls the process: the bytes come late and joined, but a query heard back is never read
// as an answer and no answer is waited out.
TEST_F(RadioOnALine, OnlyTheAnswersAskedForLetTheNextRequestGo)
{
    const QByteArray unasked = "IF00014074000     +00000000003100000;";
    const struct {
        const char* name;
        const char* line;
        bool echo;
        QByteArray autoInformation;
        QByteArray lateAnswer; // on the line as the first request is taken
        qsizetype answers;     // the bytes one poll puts on the line
    } rows[] = {
        {"a line sent unasked before each answer", "4800,N,8,2", false, unasked, {}, 2 * unasked.size() + 14 + 4},
        {"the queries heard back before their answers", "1200,N,8,2", true, {}, {}, 6 + 14 + 4},
        {"an earlier answer behind the first query heard back", "1200,N,8,2", true, {}, "MD3;", 6 + 14 + 4},
    };
    constexpr int Ticks = 60;
    for (const bool stalling : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (stalling ? ", on a machine that stalls" : ""));
            const auto serial = parseSerialSettings(QLatin1String(row.line));
            ASSERT_TRUE(serial);
            FakeRadio line(FakeRadio::Family::Kenwood);
            answer(line);
            device = line.name();
            line.pace(serial->baud, serial->stopBits);
            line.echo = row.echo;
            line.autoInformation = row.autoInformation;
            line.taking = [&, late = row.lateAnswer](const QByteArray& command) mutable {
                if (command == "FA;" && !late.isEmpty())
                    line.send(std::exchange(late, {}));
            };
            modes.clear();
            frequencies.clear();
            replies.clear();
            std::optional<StallingMachine> machine;
            if (stalling)
                machine.emplace(70, 40);
            pollKenwood(row.line);
            runTicks(Ticks);
            session.stop();
            machine.reset();
            // A poll takes the request and its answers on the line, and the tick after the
            // last of them; the ticks come at least 50 ms apart however busy the machine.
            // Polls held up until an answer's time was up (half a second or more) would be
            // fewer than that allows.
            const qint64 characterUs = qint64(1 + serial->dataBits + serial->stopBits) * 1000000 / serial->baud;
            const qint64 pollMs = (6 + row.answers + row.lateAnswer.size()) * characterUs / 1000;
            const qsizetype ticksPerPoll = qsizetype(pollMs / (TickMs - 5)) + 2;
            EXPECT_GE(polls(line), Ticks / ticksPerPoll - 1) << "held up; " << ticksPerPoll << " ticks a poll";
            EXPECT_EQ(pollsOverAnswers(line), 0) << "asked before the answers came";
            EXPECT_LE(line.longestBacklog, row.answers + row.lateAnswer.size()) << "answers queued on the line";
            EXPECT_EQ(phone(), 0) << "a mode other than the radio's went to the log; read: " << replies.constData();
            ASSERT_FALSE(frequencies.empty());
            EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
        }
    }
}

// A line broken off after the answers (the start of one the radio sent unasked, noise):
// the next poll goes out in its time, and its answer is read as it came.
TEST_F(RadioOnALine, AnUnfinishedLineAfterTheAnswersNeitherHoldsUpNorSpoilsTheNextPoll)
{
    radio.answered = [this](const QByteArray& answer) {
        if (answer.endsWith("MD3;"))
            radio.send("MD");
    };
    pollKenwood("4800,N,8,2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frequencies.empty(); }, 5000));
    const qsizetype before = polls(radio);
    runTicks(40);
    // A poll's request and answers take 24 characters, 55 ms: a poll every two or three
    // ticks. Held up, a poll would wait for the time an answer may take (nearly half a
    // second, ten ticks).
    EXPECT_GE(polls(radio) - before, 40 / 3 - 1) << "polled every 100 ms";
    EXPECT_EQ(phone(), 0) << "a mode other than the radio's went to the log; read: " << replies.constData();
}

// The radios read by position behind a line that carries the request back: the block is
// read from its own first byte, not from the request's.
TEST_F(RadioOnALine, ARadioReadByPositionIsReadBehindItsRequestHeardBack)
{
    const struct {
        const char* rig;
        FakeRadio::Family family;
        FakeRadio::YaesuModel model;
        quint8 modeCode; // CW as the radio codes it
        const char* frequencyRequest;
        const char* modeRequest;
    } rows[] = {
        {"Yaesu", FakeRadio::Family::Yaesu, FakeRadio::YaesuModel::Newer, 2, "00 00 00 00 03", ""},
        {"Yaesu 890", FakeRadio::Family::Yaesu, FakeRadio::YaesuModel::Ft890, 2, "00 00 00 02 10", ""},
        {"Ten Tec Fnt Pnl", FakeRadio::Family::TenTecPanel, FakeRadio::YaesuModel::Newer, 3, "3F 41 0D", "3F 4D 0D"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rig);
        FakeRadio heard(row.family);
        heard.yaesuModel = row.model;
        heard.modeCode = row.modeCode;
        heard.echo = true;
        device = heard.name();
        modes.clear();
        frequencies.clear();
        replies.clear();
        poll(row.rig, row.frequencyRequest, row.modeRequest, "4800,N,8,2");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !frequencies.empty() && frequencies.back() == 14.074f && !modes.empty() && modes.back() == "CW"; },
            5000));
        session.stop();
        EXPECT_EQ(phone(), 0) << "read: " << replies.constData();
    }
}

} // namespace
