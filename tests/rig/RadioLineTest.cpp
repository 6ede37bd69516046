// The poll on the program's real serial port, with the fake radio at the far end of a
// pseudo-terminal: what the radio puts on the line besides its answers (lines it sends
// unasked, a line broken off) neither hurries nor holds up the next request, and is never
// handed to the log as the radio's mode; a radio read by position is read behind its
// request heard back.

#include "rig/RigSession.h"

#include "FakeRadio.h"
#include "core/QStringPrinter.h"
#include "platform/SerialPort.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class RadioOnALine : public ::testing::Test {
protected:
    RadioOnALine()
    {
        radio.replies["FA"] = "FA00014074000;";
        radio.replies["MD"] = "MD3;";
        QObject::connect(&session, &RigSession::modeRead, [this](const QString& mode) { modes.push_back(mode); });
        QObject::connect(&session, &RigSession::frequencyRead, [this](float mhz) { frequencies.push_back(mhz); });
    }
    ~RadioOnALine() override { session.release(); }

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
        ASSERT_TRUE(session.startPolling());
    }

    // The queries the radio took, one for each poll.
    qsizetype polls() const { return std::count(radio.commands.begin(), radio.commands.end(), "FA"); }
    // The polls asked while answers to the one before were still going out.
    qsizetype pollsOverAnswers() const
    {
        qsizetype over = 0;
        for (size_t i = 0; i < radio.commands.size(); ++i)
            over += radio.commands[i] == "FA" && radio.backlogAtCommand[i] > 0 ? 1 : 0;
        return over;
    }

    FakeRadio radio{FakeRadio::Family::Kenwood};
    QString device = radio.name(); // the pseudo-terminal the port opens
    RigSession session{[this] { return std::make_unique<QtSerialPort>([this](int) { return device; }); }};
    std::vector<QString> modes;
    std::vector<float> frequencies;
};

// The next request goes out once both answers came, not once two lines did: asked faster
// than that, a line's answers pile up behind each other. The radio stays in CW throughout.
// A line that carries the queries back ("FA;" then its answer, "MD;" then its answer) shows
// where this request begins: an answer to an earlier one still on the line when it went out
// ("MD3;" before "MD;" was heard) answers nothing of it.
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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        radio.pace(QByteArray(row.line).split(',').first().toInt(), row.line[9] - '0');
        radio.echo = row.echo;
        radio.autoInformation = row.autoInformation;
        radio.taking = [&, late = row.lateAnswer](const QByteArray& command) mutable {
            if (command == "FA;" && !late.isEmpty())
                radio.send(std::exchange(late, {}));
        };
        radio.longestBacklog = 0;
        modes.clear();
        frequencies.clear();
        pollKenwood(row.line);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frequencies.empty(); }, 5000));
        QTest::qWait(2000);
        session.stop();
        QTest::qWait(300); // what the line still carries goes out before the next row
        EXPECT_GE(polls(), 3);
        EXPECT_EQ(pollsOverAnswers(), 0) << "asked before the answers came";
        EXPECT_LE(radio.longestBacklog, row.answers) << "answers queued on the line";
        EXPECT_EQ(std::count(modes.begin(), modes.end(), QStringLiteral("PH")), 0)
            << "a mode other than the radio's went to the log";
        EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
        radio.commands.clear();
        radio.backlogAtCommand.clear();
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
    const qsizetype before = polls();
    QTest::qWait(2000);
    // Held up, a poll would wait for the time an answer may take (nearly half a second).
    EXPECT_GE(polls() - before, 8) << "polled every 100 ms";
    EXPECT_EQ(std::count(modes.begin(), modes.end(), QStringLiteral("PH")), 0)
        << "a mode other than the radio's went to the log";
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
        poll(row.rig, row.frequencyRequest, row.modeRequest, "4800,N,8,2");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !frequencies.empty() && frequencies.back() == 14.074f && !modes.empty() && modes.back() == "CW"; },
            5000));
        session.stop();
        EXPECT_EQ(std::count(modes.begin(), modes.end(), QStringLiteral("PH")), 0);
    }
}

} // namespace
