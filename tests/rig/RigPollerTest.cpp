// The poll: what each tick sends and reads, what reaches the log, and the tuning commands
// with their order, on a serial port double.

#include "RigPolling.h"

#include "core/QStringPrinter.h"
#include "FakeRadio.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST_F(RigPolling, SendThenReadAndHandOverTheCurrentReadingsAtEveryReply)
{
    poll("FA00014074000;MD3;");
    EXPECT_EQ(port.written, "FA;MD;FA;MD;") << "the first readings asked again at once, to be confirmed";
    ASSERT_EQ(frequencies.size(), 1u) << "handed once the second answer agreed";
    EXPECT_FLOAT_EQ(frequencies[0], 14.074f);
    EXPECT_EQ(modes, std::vector<QString>{"CW"});
    poll("FA00014074000;MD3;");
    EXPECT_EQ(frequencies.size(), 2u) << "each reading goes over, unchanged as it is";
    EXPECT_EQ(port.written, "FA;MD;FA;MD;FA;MD;") << "a reading that repeats is taken at once";
    poll("garbage;");
    EXPECT_EQ(frequencies.size(), 3u) << "a reply that read nothing hands over the readings still current";
    EXPECT_EQ(modes.size(), 3u);
    clockMs += poller.answerTimeMs(6); // the garbled answer's time is over
    poll("FA00014074000;MD2;");
    EXPECT_EQ(frequencies.size(), 6u) << "the mode changed: its reply and the two asked again each hand the frequency";
    EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
    EXPECT_EQ(modes, (std::vector<QString>{"CW", "CW", "CW", "CW", "CW", "PH"})) << "the mode once two answers more agreed";
    poll("");
    EXPECT_EQ(frequencies.size(), 6u) << "no reply, nothing handed over";
    EXPECT_EQ(poller.RigPollPhase, 0);
    EXPECT_EQ(takenBack, 0);
}

TEST_F(RigPolling, NoFrequencyIsHandedOverUntilOneDecodes)
{
    poll("MD2;");
    poll("MD2;");
    EXPECT_TRUE(frequencies.empty());
    EXPECT_EQ(modes, std::vector<QString>{"PH"});
}

TEST_F(RigPolling, ASendWhileOutputIsQueuedSendsNothingButStillReads)
{
    port.queued = 3;
    poll("FA00007030000;MD3;");
    EXPECT_TRUE(frequencies.empty()) << "a first reading waits for a second answer";
    poll("FA00007030000;MD3;");
    EXPECT_EQ(port.written, "");
    ASSERT_EQ(frequencies.size(), 1u);
    EXPECT_FLOAT_EQ(frequencies[0], 7.03f);
}

TEST_F(RigPolling, ModeSources)
{
    poller.modeSource = ModeSource::Frequency;
    poll("FA00014200000;MD3;");
    EXPECT_EQ(modes.back(), "PH");
    poller.modeSource = ModeSource::DontUse;
    poller.useFrequency = false;
    poll("FA00014074000;MD3;");
    EXPECT_EQ(modes.size(), 1u);
    EXPECT_EQ(frequencies.size(), 1u);
}

TEST_F(RigPolling, AFailedSendKeepsThePhase)
{
    port.close();
    poller.tmrGetData_Timer();
    EXPECT_EQ(poller.RigPollPhase, 0);
}

TEST_F(RigPolling, TogglingTypesAskInTurn)
{
    poller.setRigName(QStringLiteral("Yaesu FTdx9000"));
    poller.setRequests({QStringLiteral("FA;"), QStringLiteral("MD0;")});
    poll("FA14074000;");
    poll("MD03;");
    EXPECT_EQ(port.written, "FA;FA;MD0;MD0;") << "each first reading asked again at once";
    EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
    EXPECT_EQ(modes.back(), "CW");
}

// A slow radio is not asked again while its answer may still come: the next request waits
// for the answer, or for the time the answer may take on the line.
TEST_F(RigPolling, ASlowAnswerIsWaitedForBeforeTheNextQuestion)
{
    poller.setLine({1200, 'N', 8, 1});
    EXPECT_GE(poller.answerTimeMs(6), (6 + 80) * 10 * 1000 / 1200) << "a request and a long answer at 1200 baud";
    poll("FA00014");
    poll({});
    clockMs += poller.answerTimeMs(6) - 50;
    poll({});
    EXPECT_EQ(port.written, "FA;MD;") << "held while the answer may still come";
    poll("074000;MD3;", "FA00014074000;MD3;");
    ASSERT_EQ(frequencies.size(), 1u);
    EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
    EXPECT_EQ(modes.back(), "CW");
    EXPECT_EQ(port.written, "FA;MD;FA;MD;") << "the answer came: its first readings asked again at once, to be confirmed";
    poll({});
    const QByteArray asked = port.written;
    poll({});
    EXPECT_EQ(port.written, asked) << "held for its answer";
    clockMs += poller.answerTimeMs(6);
    poll({});
    EXPECT_EQ(port.written, asked + "FA;MD;") << "a radio that does not answer is asked again after the answer's time";
}

// A request of two commands is answered by its second reply, not its first: the next request
// would otherwise go out while the second answer is still on the line, and on a slow line
// the answers would queue up. A reply the radio refuses ("?;") is a reply all the same.
// A request of two commands is asked again only once both replies have come. On a line
// that carries the queries back, an answer counts only behind its own query heard back:
// one left from an earlier request ("MD3;" before "MD;") answers nothing, for Kenwood and
// Orion alike, and neither does the query heard back itself. What is left of a line broken
// off ("MD") that reaches the program only after the request went, in front of the first
// answer or the first query heard back, is no part of either.
TEST_F(RigPolling, ARequestOfTwoCommandsWaitsForBothReplies)
{
    const struct {
        const char* rig;
        RigRequests requests;
        QByteArray request, first, second;
        const char* mode; // the mode read, where the replies carry one
    } cases[] = {
        {"Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")}, "FA;MD;", "FA00014074000;", "MD3;", "CW"},
        {"Elecraft", {QStringLiteral("FA;"), QStringLiteral("MD;")}, "FA;MD;", "FA00014074000;", "?;", nullptr},
        {"Ten Tec Orion", {QStringLiteral("?AF"), QStringLiteral("?RMM")}, "?AF\r?RMM\r", "@AF14074000\r", "@RMM3\r",
         "CW"},
        {"Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")}, "FA;MD;", "MD3;FA;FA00014074000;", "MD;MD3;", "CW"},
        {"Ten Tec Orion", {QStringLiteral("?AF"), QStringLiteral("?RMM")}, "?AF\r?RMM\r",
         "@RMM3\r?AF\r@AF14074000\r", "?RMM\r@RMM3\r", "CW"},
        {"Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")}, "FA;MD;", "MDFA00014074000;", "MD3;", "CW"},
        {"Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")}, "FA;MD;", "MDFA;FA00014074000;", "MD;MD3;", "CW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rig) + " answering " + c.first.toStdString() + c.second.toStdString());
        port.written.clear();
        poller.report.mode.clear();
        clockMs += 5000; // the last case's request is long over
        poller.setRigName(QString::fromLatin1(c.rig));
        poller.setRequests(c.requests);
        poller.setLine({1200, 'N', 8, 1});
        poller.tmrGetData.start(3600 * 1000);
        poller.beginPolling();
        poller.RigPollPhase = 0;
        poller.tmrGetData_Timer(); // the request
        ASSERT_EQ(port.written, c.request);
        port.arrive(c.first);
        poller.tmrGetData_Timer(); // the read tick
        poller.tmrGetData_Timer();
        poller.tmrGetData_Timer();
        EXPECT_EQ(port.written, c.request) << "the second answer is still on the line";
        port.arrive(c.second);
        poller.tmrGetData_Timer();
        EXPECT_EQ(port.written, c.request + c.request) << "both came: asked again";
        port.arrive(c.first + c.second); // the same answers confirm the first readings
        poller.tmrGetData_Timer();
        poller.tmrGetData.stop();
        if (c.mode) {
            EXPECT_EQ(poller.report.mode, c.mode);
        }
    }
    ASSERT_FALSE(frequencies.empty());
    EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
}

// A CI-V request is answered by our radio's frame with the command asked: the request heard
// back and a late answer to the other command (read all the same) leave it waiting.
TEST_F(RigPolling, AnIcomRequestIsAnsweredOnlyByItsOwnCommand)
{
    poller.setRigName(QStringLiteral("Icom"));
    poller.setRequests({QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")});
    poller.setLine({1200, 'N', 8, 1});
    poller.tmrGetData.start(3600 * 1000);
    poller.tmrGetData_Timer(); // the frequency asked
    const QByteArray asked("\xFE\xFE\x64\xE0\x03\xFD", 6);
    ASSERT_EQ(port.written, asked);
    port.arrive(asked + QByteArray("\xFE\xFE\xE0\x64\x04\x03\x01\xFD", 8));
    EXPECT_EQ(poller.report.mode, "") << "read all the same, and waiting for a second answer to agree";
    poller.tmrGetData_Timer();
    poller.tmrGetData_Timer();
    EXPECT_EQ(port.written, asked) << "the frequency's answer is still on the line";
    const QByteArray frequency("\xFE\xFE\xE0\x64\x03\x00\x40\x07\x14\x00\xFD", 11);
    port.arrive(frequency);
    EXPECT_EQ(port.written, asked + asked) << "answered: the first frequency asked again at once, to be confirmed";
    port.arrive(frequency);
    EXPECT_EQ(port.written, asked + asked + QByteArray("\xFE\xFE\x64\xE0\x04\xFD", 6))
        << "the frequency confirmed: the mode, read from a late answer, asked at once to be confirmed";
    EXPECT_FLOAT_EQ(poller.report.frequency, 14.074f);
    poller.tmrGetData.stop();
}

// The answer is read as its bytes arrive, not at the next read tick, and of answers that
// queued up only the newest counts.
TEST_F(RigPolling, AnAnswerIsReadAsItArrives)
{
    poller.tmrGetData.start(3600 * 1000);
    poller.tmrGetData_Timer(); // the request
    port.arrive("FA00007030");
    EXPECT_TRUE(frequencies.empty());
    port.arrive("000;MD3;");
    EXPECT_TRUE(frequencies.empty()) << "a first reading waits for a second answer";
    EXPECT_EQ(port.written, "FA;MD;FA;MD;") << "asked again as the answer came";
    port.arrive("FA00007030000;MD3;");
    ASSERT_EQ(frequencies.size(), 1u) << "handed over as the answer that agrees came";
    EXPECT_FLOAT_EQ(frequencies[0], 7.03f);
    port.arrive("MD3;FA00014074000;MD3;FA00021074000;MD2;");
    ASSERT_EQ(frequencies.size(), 2u) << "answers read together are handed over once";
    EXPECT_FLOAT_EQ(frequencies.back(), 7.03f) << "the newest of them, a change, waits for a second answer";
    port.arrive("FA00021074000;MD2;");
    EXPECT_EQ(frequencies.size(), 3u) << "a move to another band: one answer more";
    port.arrive("FA00021074000;MD2;");
    ASSERT_EQ(frequencies.size(), 4u);
    EXPECT_FLOAT_EQ(frequencies.back(), 21.074f);
    EXPECT_EQ(modes.back(), "PH");
    poller.tmrGetData.stop();
    port.arrive("FA00014074000;");
    EXPECT_EQ(frequencies.size(), 4u) << "nothing is read while the poll is stopped";
}

// A reply cut anywhere by the read tick is read whole at the next read, with its rest (the
// information reply once eleven before it are on their way to confirming its form).
TEST_F(RigPolling, RepliesCutAtAnyByteAreReadWhole)
{
    const struct {
        const char* rig;
        RigRequests requests;
        QByteArray replies;
        float frequency;
        const char* mode;
        QByteArray before = {};
    } rows[] = {
        {"Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")}, "FA00007030000;MD3;", 7.03f, "CW"},
        {"Kenwood 2", {QStringLiteral("IF;"), {}}, "IF00021074000     +000000000020000000;", 21.074f, "PH",
         "IF00014074000     +000000000020000000;"},
        {"Ten Tec Orion", {QStringLiteral("?AF"), QStringLiteral("?RMM")}, "@AF 7030000\r@RMM3\r", 7.03f, "CW"},
        // The echo of the request on the line, then the answers to both questions.
        {"Icom", {QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")},
         QByteArray("\xFE\xFE\x64\xE0\x03\xFD\xFE\xFE\xE0\x64\x03\x00\x30\x07\x21\x00\xFD"
                    "\xFE\xFE\xE0\x64\x04\x03\x01\xFD",
                    25),
         21.073f, "CW"},
    };
    for (const auto& row : rows) {
        for (qsizetype cut = 1; cut < row.replies.size(); ++cut) {
            SCOPED_TRACE(std::string(row.rig) + " cut after " + std::to_string(cut));
            poller.setRigName(QLatin1String(row.rig));
            poller.setRequests(row.requests);
            poller.report = {};
            for (int n = 0; n < Confirming - 1 && !row.before.isEmpty(); ++n)
                poll(row.before);
            poll(row.replies.left(cut));
            poll(row.replies.mid(cut), row.replies); // the request asked again is answered whole
            EXPECT_FLOAT_EQ(poller.report.frequency, row.frequency);
            EXPECT_EQ(poller.report.mode, QLatin1String(row.mode));
        }
    }
}

TEST_F(RigPolling, IcomReadsEveryWholeFrameWhicheverWasAsked)
{
    poller.setRigName(QStringLiteral("Icom"));
    poller.setRequests({QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")});
    // The frequency was asked; a late answer to the mode came along with its answer.
    poll(QByteArray("\xFE\xFE\xE0\x64\x04\x03\x01\xFD\xFE\xFE\xE0\x64\x03\x00\x40\x07\x14\x00\xFD", 19));
    EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
    EXPECT_EQ(modes.back(), "CW");
    EXPECT_EQ(port.written, QByteArray("\xFE\xFE\x64\xE0\x03\xFD", 6).repeated(2))
        << "the frequency asked, and asked again at once to confirm the first readings";
}

TEST_F(RigPolling, AnUnfinishedReplyIsDroppedOncePastAFewReplies)
{
    std::vector<QByteArray> read;
    poller.replyRead = [&](const QByteArray& reply) { read.push_back(reply); };
    poll(QByteArray(150, 'x')); // noise at the wrong speed, no ";" in it
    poll("FA00014074000;");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], "FA00014074000;");
}

TEST_F(RigPolling, ABlockReadByPositionWaitsForItsRest)
{
    poller.setRigName(QStringLiteral("Yaesu"));
    poller.setRequests({QStringLiteral("00 00 00 00 03"), {}});
    poll(QByteArray("\x01\x40", 2)); // the tick came while the block was on its way
    EXPECT_TRUE(frequencies.empty());
    poll(QByteArray("\x74\x00\x02", 3));
    EXPECT_EQ(port.written, QByteArray("\0\0\0\0\x03", 5)) << "no new question while the block is unfinished";
    EXPECT_TRUE(frequencies.empty()) << "a first reading waits for a second answer";
    poll(QByteArray("\x01\x40\x74\x00\x02", 5));
    EXPECT_EQ(port.written, QByteArray("\0\0\0\0\x03", 5).repeated(2)) << "asked again once the line was quiet";
    EXPECT_EQ(frequencies, std::vector<float>{14.074f});
    EXPECT_EQ(modes, std::vector<QString>{"CW"});

    // A block whose rest still comes after the read: the next question waits until the
    // line is quiet, so that the rest is not read as the next block.
    clockMs += poller.answerTimeMs(5); // the last question's time is over
    poller.setRigName(QStringLiteral("Yaesu 757 GX II"));
    poller.setRequests({QStringLiteral("00 00 00 00 10"), {}});
    port.written.clear();
    const QByteArray block = QByteArray::fromHex("1122334455003070000200000000000000000000");
    poll(block.left(12));
    EXPECT_EQ(frequencies.size(), 1u) << "another radio type: its first reading waits for a second answer";
    port.received = block.mid(12, 4);
    poller.tmrGetData_Timer();
    port.received = block.mid(16);
    poller.tmrGetData_Timer();
    EXPECT_EQ(port.written, QByteArray("\0\0\0\0\x10", 5)) << "held while the rest came";
    poller.tmrGetData_Timer();
    EXPECT_EQ(port.written, QByteArray("\0\0\0\0\x10", 5).repeated(2));
    EXPECT_EQ(poller.RigPollPhase, 1);
    port.received = block;
    poller.tmrGetData_Timer();
    ASSERT_EQ(frequencies.size(), 2u);
    EXPECT_FLOAT_EQ(frequencies[1], 7.03f);

    // A block that never ends is given up after two held sends.
    clockMs += poller.answerTimeMs(5);
    poller.setRigName(QStringLiteral("Ten Tec Fnt Pnl"));
    poller.setRequests({QStringLiteral("3F 41 0D"), QStringLiteral("3F 4D 0D")});
    poller.RigPollPhase = 0;
    poller.RigRequestToggle = 0;
    port.written.clear();
    poll(QByteArray("A\x00", 2));
    poll({});
    clockMs += poller.answerTimeMs(3);
    poll({});
    poll("M33\r");
    EXPECT_EQ(port.written, "?A\r?M\r") << "asked again once the answer's time is over";
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), "CW") << "the cut frequency block is not read as a mode reply";
}

// A block read by position that the line damaged (a frequency digit that is no BCD) is read
// as nothing, and so is the rest of it still coming: it is no block of its own (zeros read
// as a block would hand the log phone).
TEST_F(RigPolling, TheRestOfADamagedBlockIsNoBlockOfItsOwn)
{
    poller.setRigName(QStringLiteral("Yaesu 757 GX II"));
    poller.setRequests({QStringLiteral("00 00 00 00 10"), {}});
    poll(QByteArray::fromHex("000000000000AB40010200"));
    port.received = QByteArray(20, '\0');
    poller.tmrGetData_Timer();
    port.received = QByteArray(20, '\0');
    poller.tmrGetData_Timer();
    EXPECT_TRUE(frequencies.empty());
    EXPECT_TRUE(std::all_of(modes.begin(), modes.end(), [](const QString& m) { return m.isEmpty(); }));
    EXPECT_EQ(port.written, QByteArray("\0\0\0\0\x10", 5)) << "held while the rest came";
}

// What a burst of noise leaves of a reply is read as nothing: it sets neither frequency nor
// mode, whatever stands before or after it. Bytes of a reply broken off before a request
// (`before`, read while the request before it was answered) never join the replies that
// follow the request (`after`): a whole answer behind them is read as it is, and a query
// heard back stays a query.
TEST_F(RigPolling, DamagedRepliesChangeNothing)
{
    const RigRequests kenwood{QStringLiteral("FA;"), QStringLiteral("MD;")};
    const RigRequests icom{QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")};
    const RigRequests yaesu{QStringLiteral("00 00 00 00 03"), {}};
    const RigRequests orion{QStringLiteral("?AF"), QStringLiteral("?RMM")};
    const RigRequests panel{QStringLiteral("3F 41 0D"), QStringLiteral("3F 4D 0D")};
    const auto hex = [](const char* pairs) { return QByteArray::fromHex(pairs); };
    const struct {
        const char* name;
        const char* rig;
        RigRequests requests;
        QByteArray before, after;
        float frequency; // 0: none handed over
    } rows[] = {
        {"a mode cut off", "Kenwood", kenwood, "FA00014074000", "MD", 0},
        {"a mode digit replaced", "Kenwood", kenwood, "MDx;", {}, 0},
        {"a mode digit lost", "Kenwood", kenwood, "MD;", {}, 0},
        {"a frequency digit lost", "Kenwood", kenwood, "FA0001407400;MD", {}, 0},
        {"a broken-off mode before an answer", "Kenwood", kenwood, "MD", "FA00014074000;", 14.074f},
        {"a broken-off mode before a query heard back", "Kenwood", kenwood, "MD", "FA;MD;", 0},
        {"an information reply cut", "Kenwood 2", {QStringLiteral("IF;"), {}}, "IF00014074000     +0000", ";", 0},
        {"an Orion mode digit replaced", "Ten Tec Orion", orion, "@RMMx\r", {}, 0},
        {"an Orion frequency digit lost", "Ten Tec Orion", orion, "@AF1407400\r", {}, 0},
        {"a CI-V frequency with a digit that is no BCD", "Icom", icom, hex("FEFEE064030040071A00FD"), {}, 0},
        {"a CI-V mode that is no BCD", "Icom", icom, hex("FEFEE064040A01FD"), {}, 0},
        {"a CI-V frame from another address", "Icom", icom, hex("FEFEE076030040071400FD"), {}, 0},
        {"a CI-V frame that lost its end", "Icom", icom, hex("FEFEE06403004007"), hex("FEFEE06404"), 0},
        {"a Yaesu block cut short", "Yaesu", yaesu, hex("01407400"), {}, 0},
        {"a Yaesu digit that is no BCD", "Yaesu", yaesu, hex("014B740002"), {}, 0},
        {"a front panel reply that lost its end", "Ten Tec Fnt Pnl", panel, hex("4100D6C0900E"), {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver(row.rig, row.requests);
        poll(row.before);
        clockMs += poller.answerTimeMs(16); // the answer's time is over: the next request goes
        poll(row.after);
        clockMs += poller.answerTimeMs(16);
        poll(row.after); // the same again: what the first read is confirmed
        EXPECT_EQ(poller.report.mode, "");
        EXPECT_TRUE(std::all_of(modes.begin(), modes.end(), [](const QString& m) { return m.isEmpty(); }));
        if (row.frequency == 0) {
            EXPECT_TRUE(frequencies.empty());
        } else {
            ASSERT_FALSE(frequencies.empty());
            EXPECT_FLOAT_EQ(frequencies.back(), row.frequency);
        }
    }
}

// The information reply at each radio's own length, on the poll: what a poll hands over
// after each answer. A radio is followed once a dozen of its answers have confirmed their
// form, the newer radios' 38 characters as any other; an answer that lost a byte reads nothing and
// hands over what is still current, in CW or wherever the radio is.
TEST_F(RigPolling, InformationRepliesAtTheRadiosOwnLength)
{
    const auto reply = [](qint64 hertz, char mode, int length) {
        return FakeRadio::informationReply(hertz, mode, '0', length);
    };
    const auto lost = [](QByteArray answer, qsizetype at) { return answer.remove(at, 1); };
    const auto added = [](QByteArray answer, qsizetype at) { return answer.insert(at, '5'); };
    const auto times = [](const QByteArray& answer, int n) { return std::vector<QByteArray>(size_t(n), answer); };
    const auto then = [](std::vector<QByteArray> first, const std::vector<QByteArray>& others) {
        first.insert(first.end(), others.begin(), others.end());
        return first;
    };
    const QByteArray cw38 = reply(14074000, '3', 38);
    const RigRequests kenwood2{QStringLiteral("IF;"), {}};
    const struct {
        const char* name;
        const char* rig;
        RigRequests requests;
        std::vector<QByteArray> answers;
        std::vector<float> frequencies;
        std::vector<QString> modes;
    } rows[] = {
        {"a 38-character radio in CW whose answers lose a byte",
         "Kenwood 2",
         kenwood2,
         then(times(cw38, Confirming), {lost(cw38, 20), lost(cw38, 6), lost(cw38, 33), cw38}),
         std::vector<float>(5, 14.074f),
         std::vector<QString>(5, "CW")},
        {"a 38-character radio whose first answer lost a byte",
         "Kenwood 2",
         kenwood2,
         then({lost(cw38, 20)}, times(cw38, Confirming)),
         {14.074f},
         {"CW"}},
        {"a 29-character radio that moves",
         "Kenwood 2",
         kenwood2,
         then(times(reply(14074000, '3', 29), Confirming),
              {reply(7030000, '2', 29), lost(reply(7030000, '2', 29), 6), reply(21025000, '2', 29)}),
         {14.074f, 14.074f, 14.074f, 7.03f, 7.03f, 7.03f, 7.03f, 21.025f}, // a move: what was held twice, then the move agreed
         {}},
        {"a 37-character radio with a byte added before the mode of one answer, then moving",
         "Kenwood 2",
         kenwood2,
         then(times(reply(14074000, '3', 37), Confirming),
              {added(reply(14074000, '3', 37), 22), reply(14074000, '3', 37), reply(7030000, '1', 37)}),
         {14.074f, 14.074f, 14.074f, 14.074f, 14.074f, 7.03f},
         {"CW", "CW", "CW", "CW", "CW", "PH"}},
        {"a 37-character radio that moves, its first answer a byte short",
         "Kenwood 2",
         kenwood2,
         then({lost(reply(14074000, '3', 37), 20)}, then(times(reply(14074000, '3', 37), Confirming), {reply(7030000, '2', 37)})),
         {14.074f, 14.074f, 14.074f, 7.03f},
         {"CW", "CW", "CW", "PH"}},
        {"the Kenwood asked IF; and MD;, the mode from its mode reply",
         "Kenwood",
         {QStringLiteral("IF;"), QStringLiteral("MD;")},
         then(times(reply(14074000, '3', 32) + "MD3;", Confirming), {reply(7030000, '2', 32) + "MD2;"}),
         {14.074f, 14.074f, 14.074f, 14.074f, 7.03f},
         [] {
             // Its first mode and its first frequency asked again once, its move twice.
             std::vector<QString> modes(Confirming + 3, QStringLiteral("CW"));
             modes.push_back(QStringLiteral("PH"));
             return modes;
         }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver(row.rig, row.requests);
        for (const QByteArray& answer : row.answers) {
            poll(answer);
            clockMs += poller.answerTimeMs(6); // a damaged answer's time is over too
        }
        ASSERT_EQ(frequencies.size(), row.frequencies.size()) << ::testing::PrintToString(frequencies);
        for (size_t i = 0; i < frequencies.size(); ++i)
            EXPECT_FLOAT_EQ(frequencies[i], row.frequencies[i]) << "handed over " << i;
        EXPECT_EQ(modes, row.modes);
    }
    EXPECT_EQ(port.written.right(6), "IF;MD;");
}

// A radio of an older interface on a line that takes a byte from one answer in four, from
// the first, before the mode: its form is confirmed all the same, by the twelfth whole
// answer among the last sixteen, and it is followed as it moves, its mode never taken from a
// damaged answer, nothing told silent.
TEST_F(RigPolling, ALineThatDamagesOneAnswerInFourIsFollowed)
{
    for (const int length : {37, 32, 29}) {
        SCOPED_TRACE(length);
        startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
        silences.clear();
        for (int n = 0; n < 24; ++n) {
            const bool moved = n >= 18;
            QByteArray answer = FakeRadio::informationReply(moved ? 7030000 : 14074000, moved ? '1' : '3', '1', length);
            if (n % 4 == 0)
                answer.remove(19 + n % 7, 1);
            poll(answer);
            clockMs += 100; // hurried: a request and its answer at 9600 baud
            if (n == 15) {
                EXPECT_FALSE(frequencies.empty()) << "not read by the sixteenth answer";
            }
        }
        // Read from the sixteenth answer; each answer after it hands over what is current: the
        // damaged ones what was read before them.
        std::vector<float> expected(5, 14.074f); // the move's answer and the one after it hand what was held
        expected.insert(expected.end(), 6, 7.03f);
        EXPECT_EQ(frequencies, expected);
        if (length >= 31) {
            std::vector<QString> modes_(5, QStringLiteral("CW"));
            modes_.insert(modes_.end(), 6, QStringLiteral("PH"));
            EXPECT_EQ(modes, modes_);
        } else {
            EXPECT_TRUE(modes.empty()) << "a 29-character reply carries no mode";
        }
        EXPECT_TRUE(silences.empty());
    }
}

// A radio counts as answering only while each reading its poll asks for is read. The radio
// moves to 7.030 MHz LSB once a dozen polls came whole, and from then on one of its readings
// goes unread while the other still comes: the log is handed the reading that went unread
// (as it was last read) only until the radio is told silent, within 3 s and a poll of its
// last reading, and a frequency so gone is taken back; the radio is read again once its
// replies come whole.
TEST_F(RigPolling, ARadioWhoseReadingGoesUnreadIsToldSilent)
{
    const QByteArray before = FakeRadio::informationReply(14074000, '3', '0');
    const QByteArray after = FakeRadio::informationReply(7030000, '1', '0');
    const QByteArray lost = QByteArray(after).remove(22, 1);
    const QByteArray older = FakeRadio::informationReply(7030000, '1', '0', 37);
    const RigRequests ifAndMd{QStringLiteral("IF;"), QStringLiteral("MD;")};
    const RigRequests faAndMd{QStringLiteral("FA;"), QStringLiteral("MD;")};
    const struct {
        const char* name;
        const char* rig;
        RigRequests requests;
        QByteArray whole, unread, again; // again: empty where only a new test reads the radio
        std::vector<float> frequencies;  // handed over while one reading went unread
        std::vector<QString> modes;
        bool frequencyTakenBack;
    } rows[] = {
        {"IF and MD, every information answer a byte short before the mode", "Kenwood", ifAndMd, before + "MD3;",
         lost + "MD1;", after + "MD1;", {14.074f}, {"CW", "PH"}, true},
        {"IF and MD, a radio of another length put on the open port", "Kenwood", ifAndMd, before + "MD3;",
         older + "MD1;", {}, {14.074f}, {"CW", "PH"}, true},
        {"FA and MD, every mode answer garbled", "Elecraft", faAndMd, "FA00014074000;MD3;", "FA00007030000;MDx;",
         "FA00007030000;MD1;", {14.074f, 7.03f}, {"CW"}, false},
    };
    const qint64 pollMs = poller.answerTimeMs(6);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver(row.rig, row.requests);
        silences.clear();
        answeredAgain = 0;
        takenBack = 0;
        for (int n = 0; n < Confirming; ++n) {
            poll(row.whole);
            clockMs += 100; // hurried: a request and its answer at 9600 baud
        }
        EXPECT_TRUE(silences.empty());
        const qint64 lastWholeMs = clockMs;
        frequencies.clear();
        modes.clear();
        qint64 toldMs = -1;
        size_t handedWhenTold = 0;
        for (int n = 0; n < 30; ++n) {
            poll(row.unread);
            if (toldMs < 0 && !silences.empty()) {
                toldMs = clockMs;
                handedWhenTold = row.frequencyTakenBack ? frequencies.size() : modes.size();
            }
            clockMs += pollMs;
        }
        EXPECT_EQ(silences, std::vector<QString>{"No Response from the radio on COM1"});
        EXPECT_LE(toldMs - lastWholeMs, 3000 + 2 * pollMs) << "told within the span";
        EXPECT_TRUE(poller.silent());
        EXPECT_EQ(row.frequencyTakenBack ? frequencies.size() : modes.size(), handedWhenTold)
            << "the reading gone unread is handed over no more once the radio is told silent";
        EXPECT_EQ(takenBack, row.frequencies.empty() ? 0 : 1) << "taken back as the radio is told silent";
        std::vector<float> handed = frequencies;
        handed.erase(std::unique(handed.begin(), handed.end()), handed.end());
        std::vector<QString> modesHanded = modes;
        modesHanded.erase(std::unique(modesHanded.begin(), modesHanded.end()), modesHanded.end());
        EXPECT_EQ(handed, row.frequencies);
        EXPECT_EQ(modesHanded, row.modes);
        if (row.again.isEmpty()) {
            EXPECT_EQ(answeredAgain, 0);
            continue;
        }
        poll(row.again);
        EXPECT_EQ(answeredAgain, 1) << "every reading read again";
        EXPECT_FALSE(poller.silent());
        ASSERT_FALSE(frequencies.empty());
        EXPECT_FLOAT_EQ(frequencies.back(), 7.03f);
        EXPECT_EQ(modes.back(), "PH");
    }
}

// A radio in CW on VFO B whose answers lose a byte before the mode (offsets 19 to 28), on a
// line that damages its first two answers and then every fourth, or every second one, or
// every answer for 20 s once its form is confirmed, polled at the fastest rate on a
// 4800-baud line: the log is never handed phone, the VFO stays B (a spot tunes FB), a line
// that damages everything (or too much for a form to be confirmed) is shown as a radio that
// does not answer, and the radio's whole answers are read again once the line recovers.
TEST_F(RigPolling, ALineThatDamagesTheInformationReplyAlikeTeachesNothing)
{
    const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1');
    const struct {
        const char* name;
        std::function<bool(int answer)> damaged;
        bool silent;
        bool confirmed;
    } rows[] = {
        {"the first two answers, then every fourth", [](int n) { return n < 2 || n % 4 == 3; }, false, true},
        {"the first two answers, then every second: no form confirmed",
         [](int n) { return n < 2 || n % 2 == 1; }, true, false},
        {"every answer for 20 s after a dozen whole",
         [](int n) { return n >= Confirming && n < Confirming + 150; }, true, true},
    };
    constexpr int Answers = Confirming + 150 + 4;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
        silences.clear();
        answeredAgain = 0;
        std::vector<quint8> vfos;
        for (int n = 0; n < Answers; ++n) {
            QByteArray answer = whole;
            if (row.damaged(n))
                answer.remove(19 + n % 10, 1);
            poll(answer);
            vfos.push_back(poller.report.kenwoodVfoCode);
            clockMs += 135; // the request and the answer on the line, the radio's time to answer
        }
        EXPECT_EQ(modes.empty(), !row.confirmed);
        EXPECT_TRUE(std::all_of(modes.begin(), modes.end(), [](const QString& m) { return m == "CW"; }));
        EXPECT_TRUE(std::all_of(frequencies.begin(), frequencies.end(), [](float f) { return f == 14.074f; }));
        EXPECT_TRUE(std::all_of(vfos.begin(), vfos.end(), [](quint8 v) { return v == 10 || v == 1; }));
        EXPECT_EQ(poller.driver().frequencyCommand(21.025f, poller.requests(), poller.report),
                  row.confirmed ? "FB00021025000;" : "FA00021025000;");
        EXPECT_EQ(silences.size(), row.silent ? 1u : 0u);
        EXPECT_EQ(answeredAgain, row.silent && row.confirmed ? 1 : 0) << "the whole answers read again";
        EXPECT_EQ(poller.report.informationForm.confirmed, row.confirmed);
        if (row.confirmed) {
            EXPECT_EQ(poller.report.informationForm.fields.size(), 24) << "the radio's own form";
        }
    }
}

// A radio not yet read is told silent as the span ends, also while its answers are on their
// way to confirming the form of its information reply: on a slow poll the log has nothing of
// it until the form is confirmed. The silence ends with the values read; a damaged answer,
// once the form is known, is no answer.
TEST_F(RigPolling, ARadioNotYetReadIsToldSilentWhileItsFormIsUnconfirmed)
{
    startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
    for (int answer = 0; answer < Confirming; ++answer) {
        poll(FakeRadio::informationReply(7030000, '2', '0', 29));
        EXPECT_EQ(silences.size(), answer == 0 ? 0u : 1u) << "after answer " << answer;
        EXPECT_EQ(answeredAgain, answer + 1 == Confirming ? 1 : 0) << "after answer " << answer;
        clockMs += 10000; // a poll every ten seconds
    }
    ASSERT_FALSE(frequencies.empty());
    EXPECT_FLOAT_EQ(frequencies.back(), 7.03f);
    for (int answer = 0; answer < 3; ++answer) {
        poll(FakeRadio::informationReply(7030000, '2', '0', 28));
        clockMs += 10000;
    }
    EXPECT_EQ(silences, std::vector<QString>(2, "No Response from the radio on COM1"));
}

// What the radio's replies confirmed of their form is kept through "Test" (and "Done",
// which tests), "End Test" then "Test", and a port opened again after it failed, all on the
// same radio type, requests and line: a line damaging every answer alike meanwhile teaches
// nothing, the VFO stays known, and the radio's whole answers are read at once. Another
// radio type, other requests, or another port or other settings of it may be another radio
// (one of another length put on the line): its form is learnt anew, and its VFO.
TEST_F(RigPolling, TheFormIsKeptThroughATestAndLearntAnewForAnotherRadioOrLine)
{
    const QByteArray radio = FakeRadio::informationReply(14074000, '3', '1');
    const QByteArray lost = QByteArray(radio).remove(22, 1);
    const QByteArray other = FakeRadio::informationReply(7030000, '2', '0', 29);
    const SerialSettings line{4800, 'N', 8, 2};
    const struct {
        const char* name;
        std::function<void()> change;
        bool anew;
    } rows[] = {
        {"Test", [&] { poller.beginPolling(); }, false},
        {"End Test, then Test",
         [&] {
             poller.pollStopped();
             poller.beginPolling();
         },
         false},
        {"the same type chosen again, then Test",
         [&] {
             poller.setRigName(QStringLiteral("Kenwood 2"));
             poller.setLine(line, 1);
             poller.beginPolling();
         },
         false},
        {"the port opened again after it failed",
         [&] {
             port.fail(QStringLiteral("COM1 (/dev/ttyUSB0) failed: Input/output error"));
             clockMs += 3000;
             poller.tmrGetData_Timer(); // the reopening send tick
         },
         false},
        {"another radio type", [&] { poller.setRigName(QStringLiteral("Kenwood")); }, true},
        {"other requests", [&] { poller.setRequests({poller.requests().frequency, QStringLiteral("MD;")}); }, true},
        {"the requests edited and put back",
         [&] {
             const RigRequests typed = poller.requests();
             poller.setRequests({typed.frequency, QStringLiteral("MD;")});
             poller.setRequests(typed);
         },
         true},
        {"another port", [&] { poller.setLine(line, 2); }, true},
        {"another speed", [&] { poller.setLine({9600, 'N', 8, 2}, 1); }, true},
        {"another parity", [&] { poller.setLine({4800, 'E', 8, 2}, 1); }, true},
        {"other data bits", [&] { poller.setLine({4800, 'N', 7, 2}, 1); }, true},
        {"other stop bits", [&] { poller.setLine({4800, 'N', 8, 1}, 1); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
        poller.setLine(line, 1);
        for (int answer = 0; answer < Confirming; ++answer)
            poll(radio);
        ASSERT_EQ(poller.report.kenwoodVfoCode, 1);
        frequencies.clear();
        modes.clear();
        row.change();
        if (!row.anew) {
            EXPECT_EQ(poller.report.kenwoodVfoCode, 1);
            EXPECT_TRUE(poller.report.informationForm.confirmed);
            // The damage alike taught nothing; the radio's own answer is read at once.
            for (int answer = 0; answer < 2 * Confirming; ++answer)
                poll(lost);
            EXPECT_TRUE(frequencies.empty());
            EXPECT_TRUE(modes.empty());
            poll(radio);
            ASSERT_EQ(frequencies.size(), 1u);
            EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
            EXPECT_EQ(modes, std::vector<QString>{"CW"});
            continue;
        }
        const QByteArray answer = poller.requests().mode.isEmpty() ? other : other + "MD2;";
        for (int n = 0; n < Confirming; ++n)
            poll(answer);
        ASSERT_FALSE(frequencies.empty()) << "the other radio read";
        EXPECT_FLOAT_EQ(frequencies.back(), 7.03f);
        EXPECT_EQ(poller.report.kenwoodVfoCode, 10) << "its reply names no VFO";
    }
}

// Noise adds a byte as easily as it drops one. A digit, a blank or a sign added at any place
// of any one of the first five answers after a start, a "Test" or a port opened again is
// never read, whatever the radio's length: an older radio's reply with a byte added may
// have the newer radios' length with digits where their mode and VFO are, and read, it
// would slide the frequency and mode by a place. The radio's own form is confirmed all the
// same and the radio followed as it moves, its VFO known.
TEST_F(RigPolling, NoReplyIsReadBeforeTheRadiosRepliesConfirmTheirForm)
{
    enum class Begin { Start, Test, Reopen };
    const RigRequests kenwood2{QStringLiteral("IF;"), {}};
    int cases = 0;
    for (const int length : {38, 37, 32, 29}) {
        const QByteArray radio = FakeRadio::informationReply(14074000, '3', '1', length);
        const QByteArray moved = FakeRadio::informationReply(7030000, '1', '1', length);
        const bool withMode = length > 29;
        const bool withVfo = length > 30;
        for (const Begin begin : {Begin::Start, Begin::Test, Begin::Reopen}) {
            for (int damagedAnswer = 0; damagedAnswer < 5; ++damagedAnswer) {
                for (qsizetype at = 2; at < length - 1; ++at) {
                    for (const char added : {'2', ' ', '+'}) {
                        SCOPED_TRACE(testing::Message() << length << " characters, answer " << damagedAnswer
                                                        << " gaining '" << added << "' at " << at << ", begun by "
                                                        << int(begin));
                        ++cases;
                        startOver("Kenwood 2", kenwood2);
                        if (begin != Begin::Start) {
                            // Another radio was read before.
                            for (int n = 0; n < 5; ++n) {
                                poll(FakeRadio::informationReply(21025000, '2', '0', 29));
                                clockMs += 100;
                            }
                            if (begin == Begin::Test) {
                                poller.beginPolling();
                            } else {
                                port.fail();
                                clockMs += 3000;
                            }
                            frequencies.clear();
                            modes.clear();
                        }
                        for (int n = 0; n < Confirming + 4; ++n) {
                            QByteArray answer = n < Confirming + 2 ? radio : moved;
                            if (n == damagedAnswer)
                                answer.insert(at, added);
                            poll(answer);
                            clockMs += 100; // the fastest poll
                        }
                        ASSERT_FALSE(frequencies.empty());
                        EXPECT_FLOAT_EQ(frequencies.back(), 7.03f);
                        for (const float f : frequencies)
                            ASSERT_TRUE(f == 14.074f || f == 7.03f) << f;
                        if (withMode) {
                            ASSERT_FALSE(modes.empty());
                            EXPECT_EQ(modes.back(), "PH");
                            const auto phone = std::find(modes.begin(), modes.end(), QStringLiteral("PH"));
                            ASSERT_TRUE(std::all_of(modes.begin(), phone, [](const QString& m) { return m == "CW"; }))
                                << "phone before the radio moved";
                        } else {
                            EXPECT_TRUE(modes.empty());
                        }
                        EXPECT_EQ(poller.report.kenwoodVfoCode, withVfo ? 1 : 10);
                        EXPECT_FALSE(poller.silent());
                    }
                }
            }
        }
    }
    EXPECT_GT(cases, 4000);
}

// Every reply hands the log the readings still current, whatever it read itself: a Kenwood
// whose frequency answers come damaged while its mode answers come whole goes on handing
// over the frequency last read, for as long as that has not gone unread past the span;
// after that it hands it over no more, takes it back from the log and is told silent, and
// hands it over again once it is read.
TEST_F(RigPolling, AReadingIsHandedOverUntilItGoesUnreadPastTheSpan)
{
    poll("FA00014074000;MD3;");
    const qint64 readMs = clockMs;
    std::vector<qint64> handedAt;
    poller.bandFreqConversion = [&](float f) {
        frequencies.push_back(f);
        handedAt.push_back(clockMs);
    };
    for (int n = 0; n < 40; ++n) {
        clockMs += 100;
        poll("FA0001407400x;MD3;");
    }
    ASSERT_FALSE(handedAt.empty());
    EXPECT_TRUE(std::all_of(frequencies.begin(), frequencies.end(), [](float f) { return f == 14.074f; }));
    EXPECT_GE(handedAt.size(), 27u) << "every reply within the span";
    EXPECT_GE(handedAt.back() - readMs, 3000 - 200) << "handed until the span";
    EXPECT_LT(handedAt.back() - readMs, 3000 + 200);
    EXPECT_EQ(takenBack, 1);
    EXPECT_EQ(silences, std::vector<QString>{"No Response from the radio on COM1"});
    EXPECT_EQ(modes.size(), 41u) << "the mode read all along";
    const size_t handed = handedAt.size();
    poll("FA00014074000;MD3;");
    EXPECT_EQ(answeredAgain, 1);
    EXPECT_EQ(handedAt.size(), handed + 1);
}

// A type that asks frequency and mode in turn reads the frequency every other poll: at the
// slowest poll, 20 s apart. The mode answer between two frequency answers hands over the
// frequency read before it, so a contact stored then carries it.
TEST_F(RigPolling, AReplyBetweenTwoFrequencyReadsHandsOverTheFrequency)
{
    startOver("Yaesu FTdx9000", {QStringLiteral("FA;"), QStringLiteral("MD0;")});
    for (int n = 0; n < 6; ++n) {
        poll(n % 2 == 0 ? "FA14074000;" : "MD03;");
        // The first mode's answer and the one asked again to confirm it both hand it.
        EXPECT_EQ(frequencies.size(), size_t(n == 0 ? 1 : n + 2)) << "poll " << n;
        clockMs += 10000; // the slowest poll
    }
    EXPECT_TRUE(std::all_of(frequencies.begin(), frequencies.end(), [](float f) { return f == 14.074f; }));
    EXPECT_EQ(modes.size(), 5u);
    EXPECT_TRUE(silences.empty());
    EXPECT_EQ(takenBack, 0);
}

// Only the readings the log uses are watched: a radio that has no mode command ("?;") is
// not told silent when the log takes no mode from it, nor one whose frequency goes unread
// while "Use Frequency" is unticked. Where the log uses neither, any answer, a refusal too,
// is the radio answering, and only no answer at all tells it silent.
TEST_F(RigPolling, AReadingTheLogDoesNotUseIsNotWatched)
{
    const struct {
        const char* name;
        ModeSource modeSource;
        bool useFrequency;
        QByteArray answer;
        bool silent;
        size_t frequencies, modes; // handed over in all
    } rows[] = {
        {"Don't Use, the mode refused", ModeSource::DontUse, true, "FA00014074000;?;", false, 20, 0},
        {"the mode from the frequency, the mode refused", ModeSource::Frequency, true, "FA00014074000;?;", false, 20,
         20},
        {"the frequency unused and refused", ModeSource::Rig, false, "?;MD3;", false, 0, 20},
        {"the mode from the radio, refused: the frequency until told silent", ModeSource::Rig, true,
         "FA00014074000;?;", true, 6, 0},
        {"neither used, both refused", ModeSource::DontUse, false, "?;?;", false, 0, 0},
        {"neither used, no answer", ModeSource::DontUse, false, "", true, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver("Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")});
        poller.modeSource = row.modeSource;
        poller.useFrequency = row.useFrequency;
        silences.clear();
        for (int n = 0; n < 20; ++n) {
            poll(row.answer);
            clockMs += 500;
        }
        EXPECT_EQ(silences.size(), row.silent ? 1u : 0u);
        EXPECT_EQ(frequencies.size(), row.frequencies);
        EXPECT_EQ(modes.size(), row.modes);
        poller.modeSource = ModeSource::Rig;
        poller.useFrequency = true;
    }
}

// Until the radio's form is confirmed the poll's timer ticks at the fastest rate, whatever
// rate was chosen, and each request goes as soon as the last is answered; the rate chosen is
// back once the form is confirmed, and after a bounded number of answers when it never is,
// or once the span passes without an answer. The rate chosen is what the window sees all
// along. Driven ticks (a test's) are never hurried.
TEST_F(RigPolling, TheFormIsConfirmedAtTheFastestRate)
{
    startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
    poller.setPollInterval(1000, true);
    poller.tmrGetData.start(); // never runs: the ticks are the test's
    const QByteArray reply = FakeRadio::informationReply(14074000, '3', '1', 37);
    poller.tmrGetData_Timer(); // the request
    EXPECT_EQ(poller.tmrGetData.interval(), 50) << "hurried from the start";
    EXPECT_EQ(poller.pollInterval(), 1000);
    // An answer is in: the next request goes at once.
    port.written.clear();
    port.received += reply;
    port.onReadyRead();
    EXPECT_EQ(port.written, "IF;");
    for (int n = 1; n < Confirming; ++n) {
        EXPECT_TRUE(frequencies.empty());
        port.received += reply;
        port.onReadyRead();
    }
    EXPECT_EQ(poller.tmrGetData.interval(), 1000) << "confirmed: the rate chosen";
    EXPECT_EQ(port.written.count("IF;"), Confirming) << "the twelfth answer's reading asked again at once";
    port.received += reply;
    port.onReadyRead();
    EXPECT_EQ(frequencies.size(), 1u) << "followed from the answer that agrees with the twelfth";
    EXPECT_EQ(port.written.count("IF;"), Confirming) << "no request at once once confirmed and agreed";

    // A radio whose replies never confirm a form (two lengths in turn, never three alike in
    // a row): hurried for 32 answers from the last length new to the line.
    startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
    poller.tmrGetData_Timer();
    poller.setPollInterval(250, true); // the operator chooses another rate meanwhile
    EXPECT_EQ(poller.pollInterval(), 250);
    const QByteArray other = FakeRadio::informationReply(14074000, '3', '1', 29);
    int hurried = 0;
    for (int n = 0; n < 60; ++n) {
        hurried += poller.tmrGetData.interval() == 50 ? 1 : 0;
        port.received += n % 2 ? other : reply;
        port.onReadyRead();
        poller.tmrGetData_Timer();
        clockMs += 20;
    }
    EXPECT_EQ(hurried, 2 + RigPollPace::HurriedAnswers) << "for 32 answers after the second length's first";
    EXPECT_EQ(poller.tmrGetData.interval(), 250);
    EXPECT_TRUE(frequencies.empty());

    // Nothing answered: hurried until the span passes.
    poller.beginPolling();
    poller.tmrGetData_Timer();
    EXPECT_EQ(poller.tmrGetData.interval(), 50);
    clockMs += 2900;
    poller.tmrGetData_Timer();
    EXPECT_EQ(poller.tmrGetData.interval(), 50);
    clockMs += 200;
    poller.tmrGetData_Timer();
    EXPECT_EQ(poller.tmrGetData.interval(), 250);

    poller.setPollInterval(3600 * 1000, false);
    poller.beginPolling();
    poll(reply);
    EXPECT_EQ(poller.tmrGetData.interval(), 3600 * 1000);

    // A Kenwood 2 asked anything but the information reply learns no form: never hurried.
    startOver("Kenwood 2", {QStringLiteral("FA;"), {}});
    poller.setPollInterval(1000, true);
    poll("FA00014074000;");
    EXPECT_EQ(poller.tmrGetData.interval(), 1000);
}

// A radio switched off as the poll starts, and switched on at some moment: inside the
// first 3 s or after them, before the silence is told or after (a radio not yet read 3 s
// after the first request is told, its answers on their way to confirming its form or not). At every rate, the poll
// asks at its fastest rate from the radio's first answer until the form of its reply is
// confirmed, and the log follows the radio within 2 s of that answer on its 4800-baud line
// (8 s on a 1200-baud one). A silence told before is said until the log has the radio's
// values: no reply heard while the form is unconfirmed ends it.
TEST_F(RigPolling, ARadioSwitchedOnAtAnyTimeIsFollowedWithinTwoSecondsOfItsFirstAnswer)
{
    for (const int baud : {4800, 1200}) {
        for (const int rateMs : {50, 250, 1000, 5000}) {
            for (const int length : {38, 37}) {
                for (const qint64 onAtMs : {1000, 4000, 7000, 31000}) {
                    SCOPED_TRACE(testing::Message() << baud << " baud, ticks of " << rateMs << " ms, " << length
                                                    << " characters, switched on at " << onAtMs << " ms");
                    startKenwood2OnTheTimer(rateMs);
                    qint64 firstAnswerMs = -1;
                    qint64 followedMs = -1;
                    bool answeringWithValues = true;
                    poller.bandFreqConversion = [&](float f) {
                        frequencies.push_back(f);
                        if (followedMs < 0)
                            followedMs = clockMs;
                    };
                    poller.radioAnswering = [&] {
                        ++answeredAgain;
                        answeringWithValues = answeringWithValues && poller.report.read.frequency;
                    };
                    const QByteArray reply = FakeRadio::informationReply(14074000, '3', '0', length);
                    runOnTheTimer(
                        onAtMs + 25000,
                        [&](qint64 sentMs) {
                            if (sentMs < onAtMs)
                                return QByteArray();
                            if (firstAnswerMs < 0)
                                firstAnswerMs = sentMs;
                            return reply;
                        },
                        baud);
                    ASSERT_GE(firstAnswerMs, 0);
                    ASSERT_GE(followedMs, 0) << "never followed";
                    // and a second answer's time, which confirms the first reading
                    EXPECT_LE(followedMs - firstAnswerMs, (baud == 4800 ? 2000 : 8000) + poller.answerTimeMs(3))
                        << "followed " << followedMs - firstAnswerMs << " ms after the first answer";
                    ASSERT_FALSE(modes.empty());
                    EXPECT_EQ(modes.front(), "CW");
                    // Told silent once the span and two polls went unanswered; a poll at 1200
                    // baud waits a second for its answer. A radio not yet read is told as the
                    // span from the first request ends: one switched on at 1 s whose dozen
                    // answers are not all in by then too, for a moment.
                    const bool toldBefore = !silences.empty();
                    if (onAtMs > 5000) {
                        EXPECT_TRUE(toldBefore) << "the first answer at " << firstAnswerMs;
                    }
                    EXPECT_EQ(answeredAgain, toldBefore ? 1 : 0);
                    EXPECT_TRUE(answeringWithValues) << "the silence ended before the log had the radio's values";
                    EXPECT_FALSE(poller.silent());
                    EXPECT_EQ(poller.tmrGetData.interval(), rateMs) << "back at the rate chosen once confirmed";
                }
            }
        }
    }
}

// A radio whose replies never confirm a form (every second one a byte short) is asked at the
// fastest rate for a bounded number of answers each time it starts answering: at the start,
// and again when it answers after a silence, not for as long as it goes on answering, nor
// again as it is told silent for want of values.
TEST_F(RigPolling, TheHurryIsBoundedEachTimeTheRadioStartsAnswering)
{
    startKenwood2OnTheTimer(1000);
    const QByteArray whole = FakeRadio::informationReply(14074000, '3', '0', 37);
    const QByteArray shortened = QByteArray(whole).remove(22, 1);
    int answers = 0;
    std::vector<qint64> askedAt;
    const auto askedBetween = [&](qint64 fromMs, qint64 toMs) {
        return std::count_if(askedAt.begin(), askedAt.end(), [&](qint64 t) { return t >= fromMs && t < toMs; });
    };
    const auto radio = [&](qint64 offUntilMs, qint64 offFromMs) {
        return [&, offUntilMs, offFromMs](qint64 sentMs) {
            askedAt.push_back(sentMs);
            if (sentMs < offUntilMs || sentMs >= offFromMs)
                return QByteArray();
            return ++answers % 2 ? shortened : whole;
        };
    };
    // An answer every 135 ms while hurried: 32 answers in about 4.5 s.
    runOnTheTimer(30000, radio(0, 20000));
    EXPECT_TRUE(frequencies.empty());
    EXPECT_GE(askedBetween(0, 4000), 25) << "hurried at the start";
    EXPECT_LE(askedBetween(6000, 20000), 8) << "at the rate chosen after 32 answers";
    EXPECT_EQ(poller.tmrGetData.interval(), 1000);
    // Back after 10 s of silence: hurried again, for 32 answers.
    const qint64 backMs = clockMs;
    runOnTheTimer(backMs + 20000, radio(backMs, std::numeric_limits<qint64>::max()));
    EXPECT_GE(askedBetween(backMs + 2000, backMs + 4000), 10) << "hurried once the radio answers again";
    EXPECT_LE(askedBetween(backMs + 7000, backMs + 20000), 8);
    EXPECT_EQ(poller.tmrGetData.interval(), 1000);

    // At the slowest rate every answer comes more than the span after the last, and the
    // radio is told silent while it goes on answering: neither is the radio starting to
    // answer. Hurried once, then asked every 10 s for the rest of the minute.
    startKenwood2OnTheTimer(5000);
    askedAt.clear();
    runOnTheTimer(60000, radio(0, std::numeric_limits<qint64>::max()));
    EXPECT_FALSE(silences.empty());
    EXPECT_GE(askedBetween(0, 4000), 25) << "hurried at the start";
    EXPECT_LE(askedBetween(10000, 60000), 6) << "at the rate chosen";
    EXPECT_EQ(poller.tmrGetData.interval(), 5000);
}

// "Test" pressed while a request is on its way: the first request after it waits for that
// answer (or its time), as any request waits for the last one's. Asked over it, the poll
// would take each answer for the next request's, and ask every request while the answer
// before was still on the line, hurried or at the fastest rate, from then on.
TEST_F(RigPolling, ATestWhileARequestIsOnItsWayWaitsForItsAnswer)
{
    for (const int rateMs : {50, 1000}) {
        SCOPED_TRACE(rateMs);
        startKenwood2OnTheTimer(rateMs);
        const QByteArray reply = FakeRadio::informationReply(14074000, '3', '1', 38);
        qint64 testAtMs = -1;
        runOnTheTimer(20000, [&](qint64 sentMs) {
            if (testAtMs < 0 && sentMs >= 5000) {
                // The request just went: "Test" before its answer comes.
                testAtMs = sentMs;
                poller.beginPolling();
                const qsizetype written = port.written.size();
                poller.tmrGetData_Timer(); // the test's first tick
                EXPECT_EQ(port.written.size(), written) << "asked over the answer on its way";
            }
            return reply;
        });
        EXPECT_EQ(askedOverAnswers, 0);
        askedOverAnswers = 0;
        EXPECT_TRUE(poller.report.informationForm.confirmed);
        EXPECT_FALSE(poller.silent());
    }
}

// Types that ask frequency and mode in turn, on the slowest poll: the radio switched off is
// told silent as its mode goes unread past the span, perhaps a poll before its frequency
// does; the frequency is taken back at that very moment, so no contact stored while the
// radio is told silent carries one.
TEST_F(RigPolling, TheFrequencyIsTakenBackAsTheRadioIsToldSilent)
{
    const struct {
        const char* rig;
        RigRequests requests;
        QByteArray frequency, mode, frequencyRequest;
    } rows[] = {
        {"Yaesu FTdx9000", {QStringLiteral("FA;"), QStringLiteral("MD0;")}, "FA14074000;", "MD03;", "FA;"},
        {"Icom", {QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")},
         QByteArray::fromHex("fefee064030040071400fd"), QByteArray::fromHex("fefee0640403fd"),
         QByteArray::fromHex("fefe64e003fd")},
        {"Ten Tec Fnt Pnl", {QStringLiteral("3F 41 0D"), QStringLiteral("3F 4D 0D")},
         QByteArray::fromHex("4100d6c0900d"), QByteArray::fromHex("4d330d"), QByteArray::fromHex("3f410d")},
    };
    for (const auto& row : rows) {
        for (const quint8 lastAnswer : {0, 1}) {
            SCOPED_TRACE(testing::Message() << row.rig << ", the last answer "
                                            << (lastAnswer ? "the mode's" : "the frequency's"));
            startOver(row.rig, row.requests);
            silences.clear();
            takenBack = 0;
            int takenBackWhenTold = -1;
            poller.radioSilent = [&](const QString& why) {
                silences.push_back(why);
                takenBackWhenTold = takenBack;
            };
            for (int n = 0; n < 4 + lastAnswer; ++n) {
                pollAnswering([&](const QByteArray& request) {
                    return request.isEmpty()                   ? QByteArray()
                           : request == row.frequencyRequest ? row.frequency
                                                               : row.mode;
                });
                clockMs += 10000;
            }
            ASSERT_FALSE(frequencies.empty());
            // A radio read by position confirms its first readings a tick later each, held
            // for a quiet line: it may be told silent for a moment at the start.
            ASSERT_FALSE(poller.silent());
            silences.clear();
            takenBack = 0;
            const size_t handed = frequencies.size();
            for (int n = 0; n < 6; ++n) {
                poll({});
                clockMs += 10000;
            }
            EXPECT_EQ(silences.size(), 1u);
            EXPECT_EQ(takenBackWhenTold, 1) << "taken back as the silence was told";
            EXPECT_EQ(frequencies.size(), handed);
        }
    }
}

// Runs of information answers damaged alike into a form the radio's own answers confirmed,
// at every rate: each gains a digit or loses one in the frequency or before the mode (an
// older radio's answer that gained a digit before the mode looks like the newer radios'
// with its mode slid by a place, a newer radio's that lost one like an older radio's).
// However long the run, no damaged answer is read and the form stays; the radio is told
// silent once it goes unread past the span, and its first whole answer after the run is
// read at once, the move it made meanwhile followed, without a new test.
TEST_F(RigPolling, ARunOfDamagedAnswersNeverChangesAConfirmedForm)
{
    constexpr int Whole = 24; // answers before the run: the form confirmed
    for (const int rateMs : {50, 250, 1000, 5000}) {
        for (const int length : {38, 37}) {
            for (const bool gained : {true, false}) {
                for (const qsizetype at : {6, 22}) {
                    for (const int run : {4, 6, 9, 12, 20, 40, 100}) {
                        SCOPED_TRACE(testing::Message()
                                     << "ticks of " << rateMs << " ms, " << length << " characters, a run of " << run
                                     << " answers " << (gained ? "gaining" : "losing") << " a digit at " << at);
                        startKenwood2OnTheTimer(rateMs);
                        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
                        const QByteArray moved = FakeRadio::informationReply(7030000, '3', '1', length);
                        QByteArray damaged = moved;
                        if (gained)
                            damaged.insert(at, '7');
                        else
                            damaged.remove(at, 1);
                        int answers = 0;
                        qint64 wholeAgainMs = -1;
                        qint64 followedMs = -1;
                        poller.bandFreqConversion = [&](float f) {
                            frequencies.push_back(f);
                            if (f == 7.03f && followedMs < 0)
                                followedMs = clockMs;
                        };
                        const auto radio = [&](qint64 sentMs) {
                            const int n = answers++;
                            if (n < Whole)
                                return whole;
                            if (n < Whole + run)
                                return damaged;
                            if (wholeAgainMs < 0)
                                wholeAgainMs = sentMs;
                            return moved;
                        };
                        // The answers before the run, then the run itself, then a few whole ones,
                        // each damaged answer waited for its answer's time.
                        runOnTheTimer(qint64(Whole + run + 3) * (2 * rateMs + 500), radio);
                        ASSERT_GE(answers, Whole + run + 1);
                        EXPECT_EQ(poller.report.informationForm.fields.size(), length - 14) << "the radio's own form";
                        for (const float f : frequencies)
                            EXPECT_TRUE(f == 14.074f || f == 7.03f) << f;
                        for (const QString& m : modes)
                            EXPECT_EQ(m, "CW");
                        ASSERT_GE(followedMs, 0) << "not followed after the run";
                        EXPECT_LE(followedMs - wholeAgainMs, 500) << "followed from the first whole answer after";
                        EXPECT_EQ(poller.report.kenwoodVfoCode, 1);
                        EXPECT_FALSE(poller.silent());
                        EXPECT_EQ(answeredAgain, int(silences.size()));
                        EXPECT_EQ(poller.tmrGetData.interval(), rateMs) << "no hurry for a confirmed form";
                    }
                }
            }
        }
    }
}

// Another radio type chosen while the radio is told silent: the silence stays told through
// the replies heard while the new type's form is unconfirmed, and ends with its first values.
TEST_F(RigPolling, AChangeOfRadioTypeEndsAToldSilenceOnlyWithValues)
{
    poll("FA00014074000;MD3;");
    for (int n = 0; n < 5; ++n) {
        clockMs += 1000;
        poll({});
    }
    ASSERT_EQ(silences.size(), 1u);
    poller.setRigName(QStringLiteral("Kenwood 2"));
    poller.setRequests({QStringLiteral("IF;"), {}});
    const QByteArray reply = FakeRadio::informationReply(7030000, '3', '0');
    for (int n = 0; n < Confirming - 1; ++n) {
        poll(reply);
        EXPECT_TRUE(poller.silent()) << "reply " << n + 1 << ", heard while the form is unconfirmed";
    }
    EXPECT_EQ(answeredAgain, 0);
    poll(reply);
    EXPECT_TRUE(poller.silent()) << "the twelfth answer's reading waits for a second answer";
    clockMs += poller.answerTimeMs(3); // the requests asked again while silent are over
    poll(reply);
    EXPECT_FALSE(poller.silent());
    EXPECT_EQ(answeredAgain, 1);
    EXPECT_FLOAT_EQ(frequencies.back(), 7.03f);
}

TEST_F(RigPolling, ASilentRadioIsToldAfterThreeSecondsAndBackWhenItAnswers)
{
    poll("FA00014074000;MD3;");
    for (int second = 0; second < 3; ++second) {
        EXPECT_TRUE(silences.empty()) << "after " << second << " s";
        clockMs += 1000;
        poll({});
    }
    clockMs += 1000;
    poll({});
    EXPECT_EQ(silences, std::vector<QString>{"No Response from the radio on COM1"});
    EXPECT_TRUE(poller.silent());
    const qsizetype asked = port.written.size();
    clockMs += 1000;
    poll({});
    EXPECT_EQ(port.written.size(), asked + 6) << "the poll keeps asking, once in each answer's time";
    poll("FA0001407");
    EXPECT_EQ(silences.size(), 1u) << "told once";
    EXPECT_EQ(answeredAgain, 0) << "half a reply is no answer";
    poll("4000;MD3;");
    EXPECT_EQ(answeredAgain, 1);
    EXPECT_FALSE(poller.silent());
    EXPECT_FLOAT_EQ(frequencies.back(), 14.074f);
}

TEST_F(RigPolling, AFailedPortIsToldAtOnceAndOpenedAgainNowAndThen)
{
    poll("FA00014074000;MD3;");
    port.fail(QStringLiteral("COM1 (/dev/ttyUSB0) failed: Input/output error"));
    EXPECT_EQ(silences, std::vector<QString>{"No Response: COM1 (/dev/ttyUSB0) failed: Input/output error"});
    port.refuseOpen = true;
    port.written.clear();
    for (int tick = 0; tick < 40; ++tick) {
        clockMs += 100;
        poller.tmrGetData_Timer();
    }
    EXPECT_EQ(reopenings, 1) << "once in the first 3 s, not at every tick";
    EXPECT_EQ(port.written, "");
    port.refuseOpen = false;
    clockMs += 3000;
    poll("FA00007030000;MD3;");
    EXPECT_EQ(reopenings, 2);
    EXPECT_EQ(port.written, "FA;MD;FA;MD;FA;MD;") << "the move asked again at once, twice, to be confirmed";
    EXPECT_EQ(answeredAgain, 1);
    EXPECT_FLOAT_EQ(frequencies.back(), 7.03f);
}

TEST_F(RigPolling, ChangeFrequencySendsTheBandPlanModeThenTheFrequency)
{
    poller.tmrGetData.start(250);
    port.received = "stale";
    float frequency = 7.03f;
    poller.ChangeFrequency(frequency);
    EXPECT_EQ(port.written, "MD3;FA00007030000;");
    EXPECT_EQ(frequency, 7.03f);
    EXPECT_TRUE(port.received.isEmpty()) << "what waited on the port is dropped";
    EXPECT_TRUE(poller.polling());
    EXPECT_GE(clockMs, 99 + 205);
}

// A tuning drops what waits on the port, the answer to the request in hand among it: the
// radio answered, and nothing is told silent for it, however slow the poll; where nothing of
// the radio's was dropped, the request's quiet time runs on.
TEST_F(RigPolling, ATuningThatDropsTheAnswerInFlightTellsNoSilence)
{
    for (const bool answerWaits : {true, false}) {
        SCOPED_TRACE(answerWaits ? "its answer waiting on the port" : "no answer yet");
        startOver("Kenwood", {QStringLiteral("FA;"), QStringLiteral("MD;")});
        silences.clear();
        poller.tmrGetData.start(10000);
        poll("FA00014074000;MD3;");
        poll("FA00014074000;MD3;");
        poller.tmrGetData_Timer(); // the next request goes
        if (answerWaits)
            port.received += "FA00014074000;MD3;";
        poller.ChangeFrequency(14.03f);
        clockMs += RigReadingWatch::QuietMs;
        poller.checkSpan();
        EXPECT_EQ(silences.empty(), answerWaits);
        poller.tmrGetData.stop();
    }
}

TEST_F(RigPolling, ChangeFrequencyOnlyWhilePolling)
{
    poller.ChangeFrequency(7.03f);
    EXPECT_EQ(port.written, "");
    poller.tmrGetData.start(250);
    poller.ChangeFrequency(1.83f);
    EXPECT_EQ(port.written, "FA00001830000;") << "no mode on 160 m";
}

TEST_F(RigPolling, ChangeFrequencySendsNothingForAFrequencyNoRadioTakes)
{
    poller.tmrGetData.start(250);
    for (const float mhz : {1e35f, 1e7f, 300000.1f, 0.0f, -14.074f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(mhz);
        errors.clear();
        poller.ChangeFrequency(mhz);
        EXPECT_EQ(port.written, "");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].startsWith("Error Changing Frequency: ")) << errors[0].toStdString();
        EXPECT_TRUE(poller.polling());
    }
    poller.ChangeFrequency(250000.0f);
    EXPECT_EQ(port.written, "") << "past the eleven digits of the Kenwood field: no command";
    poller.ChangeFrequency(14.074f);
    EXPECT_EQ(port.written, "MD3;FA00014074000;");
}

TEST_F(RigPolling, ElecraftWaitsASecondBeforeTheFrequency)
{
    poller.setRigName(QStringLiteral("Elecraft"));
    poller.tmrGetData.start(250);
    poller.ChangeFrequency(14.074f);
    EXPECT_EQ(port.written, "MD3;FA00014074000;");
    EXPECT_GE(clockMs, 99 + 205 + 1000);
}

TEST_F(RigPolling, TheDrainWaitGivesUpAfterTwoSeconds)
{
    port.queued = 5;
    const qint64 start = clockMs;
    EXPECT_FALSE(poller.WaitForRigOutput());
    EXPECT_GE(clockMs - start, 2000);
    EXPECT_LT(clockMs - start, 2010);
    port.queued = 0;
    EXPECT_TRUE(poller.WaitForRigOutput());
}

// A tune that cannot reach the radio ends at once with one message, and polling goes on.
TEST_F(RigPolling, ATuneTheRadioDoesNotTakeEndsWithAMessage)
{
    const struct {
        const char* name;
        std::function<void()> radio;
        QByteArray sent;
        const char* error;
    } rows[] = {
        {"the output does not drain", [this] { port.queued = 5; }, "",
         "Error Changing Frequency: The radio on COM1 took nothing for 2 seconds: is it on and connected?"},
        {"the port failed", [this] { port.fail(QStringLiteral("COM1 (/dev/pts/9) failed: the line hung up")); }, "",
         "Error Changing Frequency: No Response: COM1 (/dev/pts/9) failed: the line hung up"},
        {"the port is closed", [this] { port.close(); }, "",
         "Error Changing Frequency: The radio's port COM1 is not open."},
        {"the radio does not answer",
         [this] {
             for (int i = 0; i < 4; ++i) {
                 clockMs += 2000;
                 poll({});
             }
         },
         "MD3;FA00007030000;",
         "Error Changing Frequency: No Response from the radio on COM1: the frequency was sent, but the radio is not "
         "answering."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        port.open();
        port.queued = 0;
        poller.beginPolling();
        row.radio();
        port.written.clear();
        errors.clear();
        poller.tmrGetData.start(250);
        const qint64 start = clockMs;
        poller.ChangeFrequency(7.03f);
        EXPECT_EQ(port.written, row.sent);
        EXPECT_EQ(errors, std::vector<QString>{QLatin1String(row.error)});
        EXPECT_LT(clockMs - start, 2400) << "no more than one drain wait";
        EXPECT_TRUE(poller.polling());
    }
    port.queued = 5;
    errors.clear();
    QString mode = QStringLiteral("USB");
    poller.ChangeMode(14.2f, mode);
    EXPECT_EQ(errors, std::vector<QString>{"Error Changing Mode: The radio on COM1 took nothing for 2 seconds: is it on "
                                           "and connected? USB"});
}

TEST_F(RigPolling, AModeErrorNamesTheMode)
{
    port.close();
    QString mode = QStringLiteral("USB");
    poller.ChangeMode(14.2f, mode);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Error Changing Mode: ")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(" USB"));
}

TEST_F(RigPolling, ChangeModeTakesTheBandPlanModeIntoTheCallersText)
{
    QString mode;
    poller.ChangeMode(7.2f, mode);
    EXPECT_EQ(mode, "LSB");
    EXPECT_EQ(port.written, "MD1;");
    mode = QStringLiteral("CW-R");
    poller.ChangeMode(7.2f, mode);
    EXPECT_EQ(port.written, "MD1;") << "no Kenwood command for CW-R";
}

TEST_F(RigPolling, PegasusPollsTheExchangeFileWithoutThePort)
{
    port.close();
    poller.setRigName(QStringLiteral("Ten Tec Pegasus"), {QStringLiteral("/nonexistent")});
    poll("");
    EXPECT_EQ(poller.RigPollPhase, 0);
    EXPECT_TRUE(frequencies.empty());
    EXPECT_TRUE(modes.empty()) << "no file, nothing read";
    for (int i = 0; i < 10; ++i) {
        clockMs += 1000;
        poll("");
    }
    EXPECT_TRUE(silences.empty()) << "a missing exchange file is not reported";
}

} // namespace
