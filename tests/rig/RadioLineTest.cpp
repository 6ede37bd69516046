// The poll on the program's real serial port, with the fake radio at the far end of a
// pseudo-terminal: what the radio puts on the line besides its answers (lines it sends
// unasked, a line broken off) neither hurries nor holds up the next request, and is never
// handed to the log as the radio's mode; a radio read by position is read behind its
// request heard back.

#include "RadioLine.h"

#include "core/QStringPrinter.h"

#include <QElapsedTimer>
#include <optional>

namespace {

class RadioOnALine : public RadioLine {
protected:
    RadioOnALine()
    {
        answer(radio);
        device = radio.name();
    }

    static void answer(FakeRadio& radio)
    {
        radio.replies["FA"] = "FA00014074000;";
        radio.replies["MD"] = "MD3;";
    }

    // A Kenwood asked "FA;MD;" every 100 ms (two ticks of 50 ms) on a line of that speed.
    void pollKenwood(const char* line) { poll("Kenwood", "FA;", "MD;", line); }

    // The polls the radio took, and those asked over the answers to the one before.
    static bool isPoll(const QByteArray& command) { return command == "FA"; }
    static qsizetype polls(const FakeRadio& radio) { return pollsTaken(radio, isPoll); }
    static qsizetype pollsOverAnswers(const FakeRadio& radio) { return ::pollsOverAnswers(radio, isPoll); }

    // The ticks a poll takes on the paced line: the request of six characters, then what
    // comes back, the radio's time to answer before it.
    static int ticksPerPoll(const FakeRadio& line, qsizetype backChars)
    {
        return ticksFor((6 + backChars) * line.characterUs() / 1000 + line.answerDelayMs);
    }

    FakeRadio radio{FakeRadio::Family::Kenwood};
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
// as an answer and no answer is waited out. A radio slow to answer, on a line fast enough
// that the time its answer takes is nearly all its own, is waited for and never asked over
// its answer.
TEST_F(RadioOnALine, OnlyTheAnswersAskedForLetTheNextRequestGo)
{
    const QByteArray unasked = "IF00014074000     +000000000031000000;";
    const struct {
        const char* name;
        const char* line;
        bool echo;
        QByteArray autoInformation;
        QByteArray lateAnswer; // on the line as the first request is taken
        qsizetype answers;     // the bytes one poll puts on the line
        int answerDelayMs;     // the radio's time to answer
    } rows[] = {
        {"a line sent unasked before each answer", "4800,N,8,2", false, unasked, {}, 2 * unasked.size() + 14 + 4, 30},
        {"the queries heard back before their answers", "1200,N,8,2", true, {}, {}, 6 + 14 + 4, 30},
        {"an earlier answer behind the first query heard back", "1200,N,8,2", true, {}, "MD3;", 6 + 14 + 4, 30},
        {"a radio slow to answer", "38400,N,8,1", false, {}, {}, 14 + 4, 200},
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
            line.answerDelayMs = row.answerDelayMs;
            line.echo = row.echo;
            line.autoInformation = row.autoInformation;
            line.taking = [&, late = row.lateAnswer](const QByteArray& command) mutable {
                if (command == "FA;" && !late.isEmpty())
                    line.send(std::exchange(late, {}));
            };
            forgetReadings();
            std::optional<StallingMachine> machine;
            if (stalling)
                machine.emplace(70, 40);
            pollKenwood(row.line);
            runTicks(Ticks);
            session.stop();
            machine.reset();
            // A poll takes the request, the radio's time to answer and its answers on the
            // line, and the tick after the last of them. Polls held up until an answer's time
            // was up (half a second or more) would be fewer than that allows.
            const int perPoll = ticksPerPoll(line, row.answers + row.lateAnswer.size());
            EXPECT_GE(polls(line), Ticks / perPoll - 1) << "held up; " << perPoll << " ticks a poll";
            EXPECT_EQ(pollsOverAnswers(line), 0) << "asked before the answers came";
            EXPECT_LE(line.longestBacklog, row.answers + row.lateAnswer.size()) << "answers queued on the line";
            EXPECT_EQ(phone(), 0) << "a mode other than the radio's went to the log; read: " << replies.constData();
            ASSERT_FALSE(frequencies.empty());
            EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
        }
    }
}

// A line broken off after the answers (the start of one the radio sent unasked, noise):
// the next poll goes out in its time, and its answer is read as it came, whether the broken
// line reached the program before the next request went or only after it (the answers
// ended just before a tick); on a line that carries the queries back too.
TEST_F(RadioOnALine, AnUnfinishedLineAfterTheAnswersNeitherHoldsUpNorSpoilsTheNextPoll)
{
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "the queries heard back" : "no query heard back");
        FakeRadio line(FakeRadio::Family::Kenwood);
        answer(line);
        device = line.name();
        line.pace(4800, 2);
        line.echo = echo;
        // The line hands its bytes over as they cross, an answer in pieces or with others.
        line.answered = [&line, last = QByteArray()](const QByteArray& out) mutable {
            last = (last + out).right(4);
            if (last == "MD3;")
                line.send("MD");
        };
        forgetReadings();
        pollKenwood("4800,N,8,2");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frequencies.empty(); }, 5000));
        const qsizetype before = polls(line);
        runTicks(40);
        session.stop();
        // A poll's request, answers and the line broken off take 26 characters (32 with the
        // queries heard back) and the radio's time to answer. Held up, a poll would wait for
        // the time an answer may take (nearly half a second, ten ticks).
        const int perPoll = ticksPerPoll(line, 14 + 4 + 2 + (echo ? 6 : 0));
        EXPECT_GE(polls(line) - before, 40 / perPoll - 1) << "held up; " << perPoll << " ticks a poll";
        EXPECT_EQ(phone(), 0) << "a mode other than the radio's went to the log; read: " << replies.constData();
        const auto spoilt = std::count_if(reads.begin(), reads.end(), [echo](const QByteArray& read) {
            const QList<QByteArray> lines = read.split(';');
            return std::any_of(lines.begin(), lines.end(), [echo](const QByteArray& reply) {
                return !reply.isEmpty() && reply != "FA00014074000" && reply != "MD3"
                       && !(echo && (reply == "FA" || reply == "MD"));
            });
        });
        EXPECT_EQ(spoilt, 0) << "the line broken off read with the answer behind it; read: " << replies.constData();
    }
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
        heard.pace(4800, 2);
        device = heard.name();
        forgetReadings();
        poll(row.rig, row.frequencyRequest, row.modeRequest, "4800,N,8,2");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !frequencies.empty() && frequencies.back() == 14.074f && !modes.empty() && modes.back() == "CW"; },
            5000));
        session.stop();
        EXPECT_EQ(phone(), 0) << "read: " << replies.constData();
    }
}

} // namespace
