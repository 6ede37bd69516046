// Each family's replies and commands, byte for byte, and the conversions they share.

#include "InformationReplies.h"

#include "rig/IcomCodec.h"
#include "rig/KenwoodCodec.h"
#include "rig/RigTypes.h"
#include "rig/RigText.h"
#include "rig/TenTecCodec.h"
#include "rig/YaesuCodec.h"

#include "core/QStringPrinter.h"
#include "FakeRadio.h"

#include <QTemporaryDir>
#include <limits>
#include <random>
#include <type_traits>
#include <gtest/gtest.h>

namespace {

const RigRequests kenwood{QStringLiteral("FA;"), QStringLiteral("MD;")};
const RigRequests ftdx{QStringLiteral("FA;"), QStringLiteral("MD0;")};
const RigRequests icom{QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")};

// "FE FE E0 64" to its bytes.
QByteArray bytes(const char* hexPairs) { return *hexPairsToBytes(QLatin1String(hexPairs)); }

// A report that a decoder has already written, so that "nothing changes" shows.
RigReport earlier()
{
    RigReport report;
    report.frequency = 3.5f;
    report.mode = QStringLiteral("XX");
    return report;
}

TEST(RigText, HexConversions)
{
    EXPECT_EQ(bytesToHexPairs(QByteArray("\xFE\x03", 2)), "FE 03 ");
    EXPECT_EQ(bytesToHexDigits(QByteArray("\x2A\x41\x00", 3)), "2A4100");
    EXPECT_EQ(hexPairsToBytes(QStringLiteral("FE-fe 64")), QByteArray("\xFE\xFE\x64"));
    EXPECT_EQ(hexPairsToBytes(QStringLiteral("FE FG")), std::nullopt);
    EXPECT_EQ(hexPairsToBytes(QStringLiteral("FE F")), std::nullopt) << "a pair cut short";
    EXPECT_EQ(hexPairsToBytes(QStringLiteral("FE FE 64 E0 03 FD"), 6), QByteArray("\xFE\xFE\x64\xE0\x03\xFD"));
    EXPECT_EQ(hexPairsToBytes(QStringLiteral("FE FE"), 3), std::nullopt);
    EXPECT_EQ(hexDigitsToBytes(QStringLiteral("2A410D")), QByteArray("*A\r"));
    EXPECT_EQ(nibbleToHexDigit(11), QLatin1Char('B'));
}

TEST(RigText, HertzRoundToTenHertzHalvesToEven)
{
    EXPECT_FLOAT_EQ(*hertzDigitsToMhz("00014074000"), 14.074f);
    EXPECT_FLOAT_EQ(*hertzDigitsToMhz("14074005"), 14.07400f) << "5 Hz goes to the even 10 Hz";
    EXPECT_FLOAT_EQ(*hertzDigitsToMhz("14074015"), 14.07402f);
    EXPECT_EQ(hertzDigitsToMhz("0001407X000"), std::nullopt);
    EXPECT_EQ(hertzDigitsToMhz(""), std::nullopt);
    // Blanks in place of leading zeros, as some radios pad the field; nowhere else.
    EXPECT_FLOAT_EQ(*hertzDigitsToMhz(" 7030000"), 7.03f);
    EXPECT_FLOAT_EQ(*hertzDigitsToMhz("   14074000"), 14.074f);
    EXPECT_EQ(hertzDigitsToMhz("   "), std::nullopt);
    EXPECT_EQ(hertzDigitsToMhz("7 030000"), std::nullopt);
    EXPECT_EQ(hertzDigitsToMhz("7030000 "), std::nullopt);
    EXPECT_EQ(hertzDigits(14.074f, 11), "00014074000");
    EXPECT_EQ(hertzDigits(7.03f, 8), "07030000");
    EXPECT_EQ(hertzDigits(1296.125f, 8), "1296125000") << "a wider number keeps every digit";
}

// What no radio field carries is refused, never converted: 1e35 MHz once sent
// "FA-9223372036854775808;".
TEST(RigText, AFrequencyTheFieldCannotCarryIsRefusedWithoutOverflow)
{
    EXPECT_EQ(mhzToHertz(14.074f, HighestRadioHertz), 14074000);
    EXPECT_EQ(mhzToHertz(300000.0f, HighestRadioHertz), HighestRadioHertz);
    EXPECT_EQ(mhzToHertz(99999.99f, largestOfDigits(11)), 99999992188) << "as single precision holds it";
    EXPECT_EQ(mhzToHertz(99999.999f, largestOfDigits(11)), std::nullopt) << "100000 MHz in single precision";
    for (const float mhz : {0.0f, -7.03f, 1e-9f, 300001.0f, 1e10f, 1e35f, 3.4e38f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(mhz);
        EXPECT_EQ(mhzToHertz(mhz, HighestRadioHertz), std::nullopt);
        EXPECT_EQ(hertzDigits(mhz, 11), std::nullopt);
        EXPECT_EQ(kenwoodFrequencyCommand(mhz, {QStringLiteral("FA;"), {}}, {}), std::nullopt);
        EXPECT_EQ(icomFrequencyCommand(mhz, {QStringLiteral("FE FE 64 E0 03 FD"), {}}), std::nullopt);
        EXPECT_EQ(yaesuFrequencyCommand(mhz, YaesuCommandSet::Newer), std::nullopt);
        EXPECT_EQ(tenTecPanelFrequencyCommand(mhz), std::nullopt);
        EXPECT_EQ(orionFrequencyCommand(mhz), std::nullopt);
    }
    // Each family up to what its field holds.
    EXPECT_EQ(elecraftFrequencyCommand(99999.99f), "FA99999992188;");
    EXPECT_EQ(elecraftFrequencyCommand(100000.0f), std::nullopt) << "twelve digits";
    EXPECT_EQ(icomFrequencyCommand(9999.0f, {QStringLiteral("FE FE 64 E0 03 FD"), {}}).value_or("").size(), 11);
    EXPECT_EQ(icomFrequencyCommand(10000.0f, {QStringLiteral("FE FE 64 E0 03 FD"), {}}), std::nullopt)
        << "eleven BCD digits";
    EXPECT_TRUE(yaesuFrequencyCommand(999.9999f, YaesuCommandSet::Older));
    EXPECT_EQ(yaesuFrequencyCommand(1000.0f, YaesuCommandSet::Older), std::nullopt) << "nine digits of tens of hertz";
    EXPECT_TRUE(tenTecPanelFrequencyCommand(4294.0f));
    EXPECT_EQ(tenTecPanelFrequencyCommand(4295.0f), std::nullopt) << "past four bytes";
}

// Each decoder reads one reply, and only in its whole form; a reply the line damaged (cut,
// run into the next, a byte lost, added or replaced) changes nothing.
TEST(KenwoodCodec, Replies)
{
    const struct {
        const char* name;
        QByteArray reply;
        float frequency;
        const char* mode;
    } rows[] = {
        {"frequency", "FA00014074000;", 14.074f, "XX"},
        {"CW", "MD3;", 3.5f, "CW"},
        {"CW reverse", "MD7;", 3.5f, "CW"},
        {"FSK is phone here", "MD6;", 3.5f, "PH"},
        {"padded with blanks", "FA   14074000;", 14.074f, "XX"},
        {"after a line end an interface adds", "\r\nFA00014074000;", 14.074f, "XX"},
        {"field not followed by its end", "FA00014074000", 3.5f, "XX"},
        {"field followed by another character", "FA00014074000M", 3.5f, "XX"},
        {"a digit lost", "FA0001407400;", 3.5f, "XX"},
        {"a digit added", "FA000140740000;", 3.5f, "XX"},
        {"a digit replaced", "FA0001407x000;", 3.5f, "XX"},
        {"the mode cut off", "MD", 3.5f, "XX"},
        {"the mode digit lost", "MD;", 3.5f, "XX"},
        {"the mode digit replaced", "MDx;", 3.5f, "XX"},
        {"a broken-off mode in front", "MDFA00014074000;", 3.5f, "XX"},
        {"noise in front", "#FA00014074000;", 3.5f, "XX"},
        {"two replies run together", "FA00014074000MD3;", 3.5f, "XX"},
        {"noise", "\xFF\x00\x13;", 3.5f, "XX"},
    };
    for (const auto& row : rows) {
        RigReport report = earlier();
        const bool read = parseKenwoodFrequency(row.reply, kenwood, report) || parseKenwoodMode(row.reply, report);
        EXPECT_EQ(read, row.frequency != 3.5f || row.mode != QByteArray("XX")) << row.name;
        EXPECT_FLOAT_EQ(report.frequency, row.frequency) << row.name;
        EXPECT_EQ(report.mode, QLatin1String(row.mode)) << row.name;
    }
}

TEST(KenwoodCodec, TheFrequencyMarkerFollowsTheRequest)
{
    const RigRequests vfoB{QStringLiteral("FB;"), QStringLiteral("MD;")};
    RigReport report;
    EXPECT_FALSE(parseKenwoodFrequency("FA00014074000;", vfoB, report));
    EXPECT_TRUE(parseKenwoodFrequency("FB00007030000;", vfoB, report));
    EXPECT_FLOAT_EQ(report.frequency, 7.03f);
    EXPECT_EQ(kenwoodFrequencyCommand(14.074f, vfoB, report), "FB00014074000;");
    EXPECT_EQ(kenwoodFrequencyCommand(14.074f, kenwood, report), "FA00014074000;");
}

const RigRequests kenwood2{QStringLiteral("IF;"), {}};
// Replies of one form that confirm the radio's form, the last of them the first read.
constexpr int Confirming = 12;


// The first things, then the others.
template <class T>
std::vector<T> then(std::vector<T> first, const std::type_identity_t<std::vector<T>>& others)
{
    first.insert(first.end(), others.begin(), others.end());
    return first;
}

// Each radio answers "IF;" at its own length, which is read once a dozen replies have
// confirmed it, the newer radios' 38 characters as any other. The frequency always, the mode and the
// VFO where the reply reaches offsets 29 and 30.
TEST(KenwoodCodec, TheInformationReplyIsReadAtTheRadiosOwnLength)
{
    const struct {
        int length;
        const char* mode;
        quint8 vfo;
    } rows[] = {{38, "CW", 1}, {37, "CW", 1}, {32, "CW", 1}, {31, "CW", 10}, {29, "XX", 10}, {14, "XX", 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        const QByteArray reply = FakeRadio::informationReply(14074000, '3', '1', row.length);
        ASSERT_EQ(reply.size(), row.length);
        RigReport report = earlier();
        std::vector<bool> read(Confirming, false);
        read.back() = true;
        EXPECT_EQ(readInTurn(times(reply, Confirming), report), read);
        EXPECT_FLOAT_EQ(report.frequency, 14.074f);
        EXPECT_EQ(report.mode, QLatin1String(row.mode));
        EXPECT_EQ(report.kenwoodVfoCode, row.vfo);
        EXPECT_EQ(kenwood2FrequencyCommand(7.03f, report), row.vfo == 1 ? "FB00007030000;" : "FA00007030000;");
        // Once known, the form reads each reply as it comes: the radio moved.
        EXPECT_TRUE(parseKenwoodIfReply(FakeRadio::informationReply(7030000, '2', '0', row.length), report));
        EXPECT_FLOAT_EQ(report.frequency, 7.03f);
    }
}

// The radio's mode digit at offset 29, as it names it in its mode reply too: 3 CW and 7 CW
// reversed are CW, every other mode phone. Where the mode reply is asked as well (the
// Kenwood asking "IF;" and "MD;"), it alone decides the mode: the information reply gives
// the frequency and the VFO, so one poll never sets two modes.
TEST(KenwoodCodec, TheModeIsReadAsTheRadioNamesIt)
{
    const auto kenwood = rigDriverFor(QStringLiteral("Kenwood"));
    const auto kenwoodTwo = rigDriverFor(QStringLiteral("Kenwood 2"));
    const RigRequests informationAndMode{QStringLiteral("IF;"), QStringLiteral("MD;")};
    for (const char digit : {'3', '7', '1', '2', '4', '5', '6', '9'}) {
        SCOPED_TRACE(digit);
        const char* mode = digit == '3' || digit == '7' ? "CW" : "PH";
        const QByteArray information = FakeRadio::informationReply(14074000, digit, '1');
        RigReport two = earlier();
        for (int i = 0; i < Confirming; ++i)
            EXPECT_TRUE(kenwoodTwo->decode(information, kenwood2, 0, two));
        EXPECT_EQ(two.mode, QLatin1String(mode)) << "Kenwood 2";

        RigReport one = earlier();
        for (int i = 0; i < Confirming; ++i)
            EXPECT_TRUE(kenwood->decode(information, informationAndMode, 0, one));
        EXPECT_EQ(one.mode, "XX") << "the information reply leaves the mode to the mode reply";
        EXPECT_EQ(one.kenwoodVfoCode, 1);
        EXPECT_TRUE(kenwood->decode(information + "MD" + digit + ';', informationAndMode, 0, one));
        EXPECT_EQ(one.mode, QLatin1String(mode)) << "Kenwood asking IF; and MD;";
        // The replies of one poll disagreeing (an information reply that lags behind the
        // radio): the mode reply's mode stands.
        EXPECT_TRUE(kenwood->decode(FakeRadio::informationReply(14074000, '2', '1') + "MD" + digit + ';',
                                    informationAndMode, 0, one));
        EXPECT_EQ(one.mode, QLatin1String(mode));
    }
    // Asked the information reply alone, the Kenwood reads its mode from it.
    RigReport alone = earlier();
    for (int i = 0; i < Confirming; ++i)
        EXPECT_TRUE(kenwood->decode(FakeRadio::informationReply(14074000, '7', '1'),
                                    {QStringLiteral("IF;"), QString()}, 0, alone));
    EXPECT_EQ(alone.mode, "CW");
    EXPECT_TRUE(asksModeReply(informationAndMode));
    EXPECT_TRUE(asksModeReply({QStringLiteral("IF;MD;"), QString()}));
    EXPECT_FALSE(asksModeReply(kenwood2));
}

// Damage leaves a reply of another form than the radio's, or no information reply at all:
// it changes nothing, whatever length the radio answers at, once the radio's form is
// confirmed.
TEST(KenwoodCodec, AnInformationReplyOfAnotherFormChangesNothing)
{
    //                        freq (11)    step  rit   r x mem t m v s s t tn
    const QByteArray ifCw = "IF00014074000     +000000000031000000;";
    ASSERT_EQ(ifCw, FakeRadio::informationReply(14074000, '3', '1'));
    const QByteArray short29 = FakeRadio::informationReply(14074000, '3', '1', 29);
    const auto lost = [](QByteArray reply, qsizetype at) { return reply.remove(at, 1); };
    const auto replaced = [](QByteArray reply, qsizetype at, char by) {
        reply[at] = by;
        return reply;
    };
    const struct {
        const char* name;
        QByteArray radio; // the radio's own reply, read first
        QByteArray damaged;
    } rows[] = {
        {"a frequency digit lost", ifCw, lost(ifCw, 6)},
        {"a field lost before the mode, the VFO in its place", ifCw, lost(ifCw, 20)},
        {"a byte lost after the VFO", ifCw, lost(ifCw, 33)},
        {"a byte added", ifCw, ifCw.left(20) + '0' + ifCw.mid(20)},
        {"cut", ifCw, ifCw.left(20) + ';'},
        {"cut before its end", ifCw, ifCw.chopped(1)},
        {"the mode replaced by a byte no field holds", ifCw, replaced(ifCw, 29, 'x')},
        {"the mode replaced by a blank", ifCw, replaced(ifCw, 29, ' ')},
        {"the step replaced by a byte no field holds", ifCw, replaced(ifCw, 15, '\x7F')},
        {"run into the next reply", ifCw, ifCw.left(20) + ifCw},
        {"a frequency digit lost from a short reply", short29, lost(short29, 6)},
        {"a short reply cut", short29, short29.left(25) + ';'},
        {"a short reply with a byte added", short29, short29.left(20) + '0' + short29.mid(20)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RigReport report;
        readInTurn(times(row.radio, Confirming), report);
        report.frequency = 3.5f;
        report.mode = QStringLiteral("XX");
        report.kenwoodVfoCode = 10;
        EXPECT_EQ(readInTurn(times(row.damaged, 2), report), (std::vector<bool>{false, false}));
        EXPECT_FLOAT_EQ(report.frequency, 3.5f);
        EXPECT_EQ(report.mode, "XX");
        EXPECT_EQ(report.kenwoodVfoCode, 10);
        EXPECT_TRUE(mayBeKenwoodIfReply(row.radio, report));
        EXPECT_FALSE(mayBeKenwoodIfReply(row.damaged, report));
    }
}

// Nothing is read until a dozen of the last sixteen replies have one form; from then on the
// form is kept. A byte lost anywhere in the run of digits before the mode (offsets 19 to 28
// of a 38-character reply) leaves replies of 37 characters whose fields are all of the same
// kinds, an older radio's form: read as the radio's, they would give the VFO digit for the
// mode. And a byte added before the mode of an older radio's reply makes one that looks like
// the newer radios'. So damage in the first replies, at the start or inside the first dozen,
// only delays the confirmation, up to eleven answers of it alike: the radio's own form is
// confirmed by a dozen of its whole replies among the last sixteen. Damage alike that
// outnumbers them is taken as the radio's form (the remainder no rule can tell from an
// older radio's own whose first answers gained a digit).
TEST(KenwoodCodec, TheRadiosFormIsConfirmedByADozenOfItsRepliesAndKept)
{
    const QByteArray usual = FakeRadio::informationReply(14074000, '3', '1');
    const auto lostAt = [&](qsizetype at) { return QByteArray(usual).remove(at, 1); };
    const QByteArray lostByte = lostAt(20);
    const QByteArray addedByte = QByteArray(usual).insert(22, '5');
    const QByteArray reply37 = FakeRadio::informationReply(14074000, '3', '1', 37);
    const QByteArray lost37 = QByteArray(reply37).remove(22, 1);
    const QByteArray added37 = QByteArray(reply37).insert(22, '5');
    const QByteArray reply29 = FakeRadio::informationReply(14074000, '3', '1', 29);
    const auto none = [](int n) { return std::vector<bool>(size_t(n), false); };
    const auto all = [](int n) { return std::vector<bool>(size_t(n), true); };
    const std::vector<bool> confirmed = then(none(Confirming - 1), {true});
    // `own`: the form the radio's replies confirmed; 0 where it is the damage's.
    const struct {
        const char* name;
        std::vector<QByteArray> replies;
        std::vector<bool> read;
        qsizetype own;
    } rows[] = {
        {"read from the twelfth, as every form", times(usual, 14), then(confirmed, all(2)), 38},
        {"an older radio's, from the twelfth", times(reply37, 13), then(confirmed, all(1)), 37},
        {"a newer radio's first reply lost a byte", then(times(lostByte, 1), times(usual, 13)),
         then(none(1), then(confirmed, all(1))), 38},
        {"a start burst of four that lost a byte: the twelfth whole reply",
         then(times(lostByte, 4), times(usual, 13)), then(none(4), then(confirmed, all(1))), 38},
        {"a start burst of eleven", then(times(lostByte, 11), times(usual, 13)), then(none(11), then(confirmed, all(1))),
         38},
        {"a newer radio's start burst that gained a digit", then(times(addedByte, 6), times(usual, 12)),
         then(none(6), confirmed), 38},
        {"an older radio's first four gained a digit, the newer radios' form", then(times(added37, 4), times(reply37, 13)),
         then(none(4), then(confirmed, all(1))), 37},
        {"a run of seven inside the stretch, from the fifth: a dozen whole after it",
         then(times(usual, 4), then(times(lostByte, 7), times(usual, 13))),
         then(none(11), then(confirmed, all(1))), 38},
        {"a run of eleven from the second", then(times(usual, 1), then(times(lostByte, 11), times(usual, 12))),
         then(none(12), confirmed), 38},
        {"an older radio's run of five that gained a digit, from the twelfth answer: nothing read of it",
         then(times(reply37, 11), then(times(added37, 5), times(reply37, 12))), then(none(16), confirmed), 37},
        {"one reply in four lost a byte, from the first: the twelfth whole among the last sixteen",
         [&] {
             std::vector<QByteArray> r;
             for (int n = 0; n < 18; ++n)
                 r.push_back(n % 4 == 0 ? lost37 : reply37);
             return r;
         }(),
         then(none(15), {true, false, true}), 37},
        {"two forms that never outnumber one another", [&] {
             std::vector<QByteArray> r;
             for (int n = 0; n < 40; ++n)
                 r.push_back(n % 3 == 0 ? reply29 : reply37);
             return r;
         }(), none(40), 0},
        {"a line that damages every reply after the radio's own, however long",
         then(times(usual, Confirming), then(times(lostByte, 60), {usual})), then(confirmed, then(none(60), {true})),
         38},
        {"another radio's shorter form after the radio's own, however long", then(times(usual, Confirming), times(reply29, 60)),
         then(confirmed, none(60)), 38},
        {"a confirmed short form: no longer one takes over, however long",
         then(times(reply29, Confirming), then(times(usual, 60), {reply29})), then(confirmed, then(none(60), {true})),
         29},
        {"the remainder: twelve damaged alike at the start are taken as the radio's form",
         then(times(lostByte, 12), times(usual, 20)), then(confirmed, none(20)), 0},
        {"the remainder: every answer damaged alike once four came whole",
         then(times(usual, 4), times(lostByte, 20)), then(none(15), all(9)), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RigReport report;
        report.kenwoodVfoCode = 10;
        std::vector<quint8> vfos;
        std::vector<bool> read;
        for (const QByteArray& reply : row.replies) {
            read.push_back(parseKenwoodIfReply(reply, report));
            if (read.back())
                vfos.push_back(report.kenwoodVfoCode);
        }
        EXPECT_EQ(read, row.read);
        if (row.own > 0) {
            EXPECT_TRUE(report.informationForm.confirmed);
            EXPECT_EQ(report.informationForm.fields.size(), row.own - 14) << "the radio's own form";
            if (row.own >= 31) {
                EXPECT_TRUE(std::all_of(vfos.begin(), vfos.end(), [](quint8 v) { return v == 1; }))
                    << "VFO B, as the radio's own reply says";
            }
        }
    }
}

// What a reply tells before the form is confirmed: on its way to confirming its form while
// that form outnumbers the others among the last replies three to one (the radio answering,
// though nothing is read), stray otherwise; how many replies in a row are alike up to it,
// and whether its length is new since the learning began. Damaged replies are none of
// these, and say that the answer came damaged.
TEST(KenwoodCodec, BeforeTheFormIsConfirmedAReplyIsOnItsWayOrStray)
{
    const auto none = [](int n) { return std::vector<bool>(size_t(n), false); };
    const QByteArray reply37 = FakeRadio::informationReply(14074000, '3', '1', 37);
    const QByteArray reply29 = FakeRadio::informationReply(14074000, '3', '1', 29);
    using R = InformationReply;
    RigReport report;
    const auto take = [&](const QByteArray& reply) {
        report.heard = {};
        report.alikeInARow = 0;
        report.newLengthHeard = false;
        report.answerDamaged = false;
        return readKenwoodIfReply(reply, report);
    };
    EXPECT_EQ(take(reply37), R::Confirming);
    EXPECT_TRUE(report.heard.frequency);
    EXPECT_EQ(report.alikeInARow, 1);
    EXPECT_TRUE(report.newLengthHeard);
    EXPECT_EQ(take(reply37), R::Confirming);
    EXPECT_FALSE(report.newLengthHeard);
    EXPECT_EQ(take(reply37), R::Confirming);
    EXPECT_EQ(report.alikeInARow, 3);
    EXPECT_EQ(take(reply29), R::Stray) << "one against three";
    EXPECT_TRUE(report.newLengthHeard);
    EXPECT_FALSE(report.heard.frequency);
    EXPECT_EQ(report.alikeInARow, 1);
    EXPECT_FALSE(report.answerDamaged) << "a form of its own, not yet the radio's";
    EXPECT_EQ(take(reply29), R::Stray) << "two against three";
    EXPECT_EQ(take(reply37), R::Stray) << "four against two";
    EXPECT_EQ(take(reply37), R::Stray) << "five against two";
    EXPECT_EQ(take(reply37), R::Confirming) << "six against two";
    EXPECT_EQ(take(QByteArray(reply37).replace(20, 1, " ")), R::Stray) << "a blank for a digit: another form";
    EXPECT_EQ(report.alikeInARow, 1);
    EXPECT_EQ(take("IF0001407400x     +000000000031000000;"), R::None) << "damaged: no form";
    EXPECT_TRUE(report.answerDamaged);
    EXPECT_EQ(report.alikeInARow, 0);
    EXPECT_FALSE(report.read.any());
    EXPECT_FLOAT_EQ(report.frequency, 0);
    EXPECT_EQ(take(reply37), R::Stray) << "seven against three";
    EXPECT_EQ(report.alikeInARow, 1) << "a damaged reply breaks no run, the other form did";
    EXPECT_EQ(take(QByteArray(reply37).replace(29, 1, "2")), R::Stray) << "another mode agrees with none";
    EXPECT_EQ(report.alikeInARow, 1);
    // A length new since the learning began, every time until a few more than a garbling
    // line makes were heard.
    int newLengths = 0;
    for (int length = 15; length < 40; ++length) {
        take(FakeRadio::informationReply(14074000, '3', '1', length));
        newLengths += report.newLengthHeard ? 1 : 0;
    }
    EXPECT_EQ(newLengths, 16 - 2);
    report.learnRadioAnew();
    take(reply37);
    EXPECT_TRUE(report.newLengthHeard) << "learnt anew";

    // Learnt anew (the poll says when), the form and the VFO are forgotten.
    report.learnRadioAnew();
    readInTurn(times(reply37, Confirming), report);
    EXPECT_EQ(report.kenwoodVfoCode, 1);
    EXPECT_TRUE(report.informationForm.confirmed);
    report.learnRadioAnew();
    EXPECT_EQ(report.kenwoodVfoCode, 10);
    EXPECT_FALSE(report.informationForm.confirmed);
    EXPECT_EQ(readInTurn(times(reply29, Confirming), report), then(none(Confirming - 1), {true}));
    EXPECT_TRUE(report.informationForm.confirmed);
}

// Runs of answers damaged alike into a form its own replies confirmed, a digit gained or
// lost in the frequency or before the mode: an older radio's answer that gained a digit
// before the mode looks like the newer radios', a newer radio's that lost one like an older
// radio's. However long the run, nothing of it is read and the form stays; the radio's first
// whole answer after it is read.
TEST(KenwoodCodec, AConfirmedFormOutlastsAnyRunOfDamage)
{
    for (const int length : {38, 37}) {
        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
        const QByteArray moved = FakeRadio::informationReply(7030000, '3', '1', length);
        for (const bool gained : {true, false}) {
            for (const qsizetype at : {6, 20, 27}) {
                for (const int run : {4, 6, 9, 12, 20, 40, 100}) {
                    SCOPED_TRACE(testing::Message() << length << " characters, " << run << " answers "
                                                    << (gained ? "gaining" : "losing") << " a digit at " << at);
                    RigReport report;
                    readInTurn(times(whole, Confirming), report);
                    const QByteArray form = report.informationForm.fields;
                    const QByteArray damaged = gained ? QByteArray(moved).insert(at, '7') : QByteArray(moved).remove(at, 1);
                    report.frequency = 3.5f;
                    report.mode = QStringLiteral("XX");
                    EXPECT_EQ(readInTurn(times(damaged, run), report), std::vector<bool>(size_t(run), false));
                    EXPECT_FLOAT_EQ(report.frequency, 3.5f);
                    EXPECT_EQ(report.mode, "XX");
                    EXPECT_EQ(report.informationForm.fields, form);
                    EXPECT_TRUE(parseKenwoodIfReply(moved, report)) << "the first whole answer after";
                    EXPECT_FLOAT_EQ(report.frequency, 7.03f);
                    EXPECT_EQ(report.mode, "CW");
                }
            }
        }
    }
}

// A line that garbles every answer at random places, a digit added, a byte lost, two
// digits added or three bytes lost, gets no form confirmed here: replies of one length with
// digits at the mode and the VFO come a third of the time, and replies of the same kinds
// place by place one in eight (a digit added anywhere in a run of digits), fewer with the
// same mode and VFO digits too. (tools/if_scan counts the rare confirmations over 5,000
// starts of 20,000 answers, by harm and by the radio's length.)
TEST(KenwoodCodec, ALineThatGarblesEveryAnswerConfirmsNoForm)
{
    for (const int length : {38, 37}) {
        const QByteArray whole = FakeRadio::informationReply(14074000, '3', '1', length);
        for (quint32 seed = 1; seed <= 200; ++seed) {
            std::mt19937 random(seed);
            RigReport report;
            int read = 0;
            for (int n = 0; n < 20000 && read == 0; ++n)
                read += parseKenwoodIfReply(FakeRadio::garbled(whole, random), report) ? 1 : 0;
            ASSERT_EQ(read, 0) << length << " characters, seed " << seed;
            EXPECT_FALSE(report.informationForm.confirmed);
        }
    }
}

// Sixteen answers of a newer radio (38 characters, CW on VFO B) as a line that garbles every
// answer left them, twice: a dozen of each sixteen have fields of the same kinds place by
// place (a digit added or lost in the runs of digits, the mode and the VFO slid about),
// which is no agreement: no form is confirmed and nothing is read.
TEST(KenwoodCodec, GarbledRepliesOfTheSameKindsWithTheModeAndVfoSlidConfirmNoForm)
{
    const std::vector<QByteArray> garbled[] = {
        {"IF00014074000 5 8   +000000000031000000;", "IF00014074000     +0000000000310005000;",
         "IF0014074000     +0000000001000000;",     "IF00014074000     +0000000000310000500;",
         "IF00014074000     +0000000005031000000;", "IF00014074000     +0000500000031000000;",
         "IF00014074000     +0000005000031000000;", "IF00014074000     +0000000050031000000;",
         "IF000140574000     +000000000031000000;", "IF00014074000     +0000000000531000000;",
         "IF00014074000     +0050000000031000000;", "IF00014074000     +0005000000031000000;",
         "IF00014074000     +0000000500031000000;", "IF00014074000 5    +000000000031000000;",
         "IF00014074000     +0500000000031000000;", "IF00014074000     +0500000000031000000;"},
        {"IF00014074000     +0000000000310000050;", "IF0001407400     +0000000000300000;",
         "IF00014074000    +0000000031000000;",     "IF00014074000     +0000000000315000000;",
         "IF00014074000     +0000000000315000000;", "IF00014074000     +0000000000310000500;",
         "IF00014074000     +0000000000310500000;", "IF00014074000     +0050000000031000000;",
         "IF00014074000     +0000000000310000050;", "IF00014074000     +00000000031000000;",
         "IF00014074000     +0000000005031000000;", "IF0001407400     +000000000031000000;",
         "IF00014074000     +0000500000031000000;", "IF00014074000     +0000000000310050000;",
         "IF00014074000     +0000000000310000500;", "IF00014074000     +0500000000031000000;"},
    };
    for (const auto& replies : garbled) {
        RigReport report;
        EXPECT_EQ(readInTurn(replies, report), std::vector<bool>(replies.size(), false));
        EXPECT_FALSE(report.informationForm.confirmed);
        EXPECT_FLOAT_EQ(report.frequency, 0);
    }
}

// A radio whose values change while its replies confirm their form, after its first, its
// sixth or its eleventh reply: its RIT offset, the RIT turned on, another memory channel,
// split, a tuning leave the dozen on time; the mode or the VFO changed delays the
// confirmation until a dozen replies of the new have come (the replies before the change
// are of the same length, and do not count against the new kind, which came after them),
// and nothing is read meanwhile. The first read gives the radio's values as they are then.
TEST(KenwoodCodec, ARadioChangedWhileItsRepliesConfirmTheirForm)
{
    const QByteArray whole = FakeRadio::informationReply(14074000, '3', '0');
    const auto changed = [&](qsizetype at, const QByteArray& to) { return QByteArray(whole).replace(at, to.size(), to); };
    const auto none = [](int n) { return std::vector<bool>(size_t(n), false); };
    const struct {
        const char* name;
        QByteArray reply;
        bool delays;
        float frequency;
        const char* mode;
        quint8 vfo;
    } rows[] = {
        {"a RIT offset", changed(18, "-00150"), false, 14.074f, "CW", 0},
        {"the RIT on", changed(24, "1"), false, 14.074f, "CW", 0},
        {"another memory channel", changed(26, "123"), false, 14.074f, "CW", 0},
        {"split", changed(32, "1"), false, 14.074f, "CW", 0},
        {"tuned to 14.030", FakeRadio::informationReply(14030000, '3', '0'), false, 14.03f, "CW", 0},
        {"VFO B", changed(30, "1"), true, 14.074f, "CW", 1},
        {"the mode turned to USB", changed(29, "2"), true, 14.074f, "PH", 0},
    };
    for (const int before : {1, Confirming / 2, Confirming - 1}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << " after " << before);
            RigReport report;
            ASSERT_EQ(readInTurn(times(whole, before), report), none(before));
            const int after = row.delays ? Confirming : Confirming - before;
            EXPECT_EQ(readInTurn(times(row.reply, after), report), then(none(after - 1), {true}));
            EXPECT_FLOAT_EQ(report.frequency, row.frequency);
            EXPECT_EQ(report.mode, QLatin1String(row.mode));
            EXPECT_EQ(report.kenwoodVfoCode, row.vfo);
        }
    }
}

// Once confirmed, the form is read by its length and the digits at the mode and the VFO: a
// radio whose other fields change after confirmation (its RIT offset and sign, its memory
// channel, split, the mode itself) stays read.
TEST(KenwoodCodec, AConfirmedRadioWhoseOtherFieldsChangeStaysRead)
{
    QByteArray whole = FakeRadio::informationReply(14074000, '3', '0');
    RigReport report;
    readInTurn(times(whole, Confirming), report);
    ASSERT_TRUE(report.informationForm.confirmed);
    const auto changed = [&](qsizetype at, const QByteArray& to) { return QByteArray(whole).replace(at, to.size(), to); };
    const struct {
        const char* name;
        QByteArray reply;
        const char* mode;
        quint8 vfo;
    } rows[] = {
        {"a RIT offset", changed(18, "-00150"), "CW", 0},
        {"the RIT on", changed(24, "1"), "CW", 0},
        {"another memory channel", changed(26, "123"), "CW", 0},
        {"split", changed(32, "1"), "CW", 0},
        {"VFO B", changed(30, "1"), "CW", 1},
        {"the mode turned to USB", changed(29, "2"), "PH", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        report.mode.clear();
        EXPECT_TRUE(parseKenwoodIfReply(row.reply, report));
        EXPECT_EQ(report.mode, QLatin1String(row.mode));
        EXPECT_EQ(report.kenwoodVfoCode, row.vfo);
        EXPECT_FLOAT_EQ(report.frequency, 14.074f);
    }
}

TEST(KenwoodCodec, AFrequencyRequestAskingForTheInformationReplyReadsIt)
{
    const RigRequests information{QStringLiteral("IF;"), QStringLiteral("MD;")};
    const QByteArray reply32 = FakeRadio::informationReply(21025000, '2', '1', 32);
    RigReport report = earlier();
    for (int i = 1; i < Confirming; ++i)
        EXPECT_FALSE(parseKenwoodFrequency(reply32, information, report));
    EXPECT_TRUE(parseKenwoodFrequency(reply32, information, report));
    EXPECT_FLOAT_EQ(report.frequency, 21.025f);
    EXPECT_EQ(report.mode, "XX");
    EXPECT_TRUE(parseKenwoodMode("MD3;", report));
    EXPECT_EQ(report.mode, "CW");
    EXPECT_FALSE(parseKenwoodFrequency("IF00014074000;", kenwood, report)) << "FA is asked";
    EXPECT_EQ(kenwoodFrequencyCommand(14.074f, information, report), "FB00014074000;");
    report.kenwoodVfoCode = 0;
    EXPECT_EQ(kenwoodFrequencyCommand(14.074f, information, report), "FA00014074000;");
}

TEST(KenwoodCodec, Ftdx9000)
{
    const struct {
        const char* name;
        QByteArray reply;
        float frequency;
        const char* mode;
    } rows[] = {{"seven digits", "FA1407400;", 0, ""},
                {"eight digits without their end", "FA14074000", 0, ""},
                {"frequency", "FA14074000;", 14.074f, ""},
                {"CW", "MD03;", 0, "CW"},
                {"CW reverse", "MD07;", 0, "CW"},
                {"USB", "MD02;", 0, "PH"},
                {"other", "MD0C;", 0, "PH"},
                {"a mode code no radio sends", "MD0x;", 0, ""},
                {"mode marker at the end", "MD0", 0, ""},
                {"mode code without its end", "MD03", 0, ""}};
    for (const auto& row : rows) {
        RigReport report;
        parseFtdx9000Reply(row.reply, ftdx, report);
        EXPECT_FLOAT_EQ(report.frequency, row.frequency) << row.name;
        EXPECT_EQ(report.mode, QLatin1String(row.mode)) << row.name;
    }
    EXPECT_EQ(ftdx9000FrequencyCommand(14.074f, ftdx), "FA14074000;");
    EXPECT_EQ(ftdx9000ModeCommand(QStringLiteral("CW"), ftdx), QByteArray("MD03;"));
    EXPECT_EQ(ftdx9000ModeCommand(QStringLiteral("CW-R"), ftdx), QByteArray("MD07;"));
    EXPECT_EQ(ftdx9000ModeCommand(QStringLiteral("FSK"), ftdx), std::nullopt);
}

TEST(KenwoodCodec, ModeCommands)
{
    EXPECT_EQ(kenwoodModeCommand(QStringLiteral("CW")), QByteArray("MD3;"));
    EXPECT_EQ(kenwoodModeCommand(QStringLiteral("LSB")), QByteArray("MD1;"));
    EXPECT_EQ(kenwoodModeCommand(QStringLiteral("FSK")), QByteArray("MD6;"));
    EXPECT_EQ(kenwoodModeCommand(QStringLiteral("CW-R")), std::nullopt);
    EXPECT_EQ(kenwoodModeCommand(QStringLiteral("DIG")), std::nullopt);
    EXPECT_EQ(elecraftFrequencyCommand(14.074f), "FA00014074000;");
}

TEST(TenTecCodec, Orion)
{
    RigReport report;
    EXPECT_TRUE(parseOrionFrequency("@AF14074000\r", report));
    EXPECT_FLOAT_EQ(report.frequency, 14.074f);
    EXPECT_TRUE(parseOrionMode("@RMM3\r", report));
    EXPECT_EQ(report.mode, "CW");
    EXPECT_TRUE(parseOrionMode("@RMM0\r", report));
    EXPECT_EQ(report.mode, "PH");
    EXPECT_TRUE(parseOrionFrequency("@AF 7030000\r", report));
    EXPECT_FLOAT_EQ(report.frequency, 7.03f) << "below 10 MHz the radio pads with a blank";
    for (const QByteArray& damaged : {QByteArray("@RMM"), QByteArray("@RMM3"), QByteArray("@RMMx\r"),
                                      QByteArray("@RMM\r"), QByteArray("@AF14074000"), QByteArray("@AF140x4000\r"),
                                      QByteArray("@AF1407400\r"), QByteArray("@AF140740000\r"),
                                      QByteArray("@RM@AF14074000\r")}) {
        RigReport kept = earlier();
        EXPECT_FALSE(parseOrionFrequency(damaged, kept) || parseOrionMode(damaged, kept)) << damaged.constData();
        EXPECT_FLOAT_EQ(kept.frequency, 3.5f) << damaged.constData();
        EXPECT_EQ(kept.mode, "XX") << damaged.constData();
    }
    EXPECT_EQ(orionFrequencyCommand(7.03f), "*AF7.03\r");
    EXPECT_EQ(orionFrequencyCommand(14.074f), "*AF14.074\r");
}

TEST(TenTecCodec, PegasusExchangeFiles)
{
    QTemporaryDir folder;
    RigReport report;
    readPegasusFile(folder.path(), report);
    EXPECT_EQ(report.frequency, 0) << "no file, nothing changes";

    const auto write = [&](const QByteArray& text) {
        QFile out(folder.filePath(QStringLiteral("PEGASUS.OUT")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    write("14.074,\"USB\"\r\n");
    readPegasusFile(folder.path(), report);
    EXPECT_FLOAT_EQ(report.frequency, 14.074f);
    EXPECT_EQ(report.mode, "PH");
    write("7.03,\"CW\"\r\n");
    readPegasusFile(folder.path(), report);
    EXPECT_EQ(report.mode, "CW");

    // The other program still writing the file: only a whole record counts.
    for (const QByteArray& cut : {QByteArray("14.0"), QByteArray("14.074,"), QByteArray("14.074,\"US"),
                                  QByteArray("14.074,\"USB\""), QByteArray("\r\n"), QByteArray("x,\"USB\"\r\n"),
                                  QByteArray("0,\"USB\"\r\n")}) {
        write(cut);
        EXPECT_FALSE(readPegasusFile(folder.path(), report)) << cut.constData();
        EXPECT_FLOAT_EQ(report.frequency, 7.03f) << cut.constData();
        EXPECT_EQ(report.mode, "CW") << cut.constData();
    }

    writePegasusFile(folder.path(), 7.03f, QStringLiteral(" CW "));
    QFile in(folder.filePath(QStringLiteral("PEGASUS.IN")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), "7.03\r\nCW\r\n");
}

TEST(IcomCodec, FrequencyReplies)
{
    const struct {
        const char* name;
        const char* reply;
        int dataBytes;
        float frequency;
    } rows[] = {
        {"the answer", "FE FE E0 64 03 00 40 07 14 00 FD", 5, 14.074f},
        {"the request's echo first", "FE FE 64 E0 03 FD FE FE E0 64 03 00 40 07 14 00 FD", 5, 14.074f},
        {"the newest of two answers", "FE FE E0 64 03 00 40 07 14 00 FD FE FE E0 64 03 00 30 02 07 00 FD", 5, 7.023f},
        {"a frame cut before FD", "FE FE 64 E0 03 FD FE FE E0 64 03 00 40 07", 5, 3.5f},
        {"a cut frame after a whole one", "FE FE E0 64 03 00 40 07 14 00 FD FE FE E0 64 03 00 30", 5, 14.074f},
        {"a whole frame after a cut one", "FE FE E0 64 03 00 40 FE FE E0 64 03 00 30 02 07 00 FD", 5, 7.023f},
        {"digits that are not decimal", "FE FE E0 64 03 00 1A 07 14 00 FD", 5, 3.5f},
        {"too few data bytes", "FE FE E0 64 03 40 07 14 00 FD", 5, 3.5f},
        {"the mode's answer", "FE FE E0 64 04 03 01 FD", 5, 3.5f},
        {"the 735's four bytes", "FE FE E0 64 03 00 40 07 14 FD", 4, 14.074f},
        {"five bytes to the 735", "FE FE E0 64 03 00 40 07 14 00 FD", 4, 3.5f},
        {"below 1 MHz", "FE FE E0 64 03 00 00 50 00 00 FD", 5, 0.5f},
        {"23 cm", "FE FE E0 64 03 00 50 12 96 12 FD", 5, 1296.125f},
    };
    for (const auto& row : rows) {
        RigReport report = earlier();
        parseIcomFrequency(bytes(row.reply), row.dataBytes, report);
        EXPECT_FLOAT_EQ(report.frequency, row.frequency) << row.name;
        EXPECT_EQ(report.mode, "XX") << row.name;
    }
}

TEST(IcomCodec, ModeReplies)
{
    const struct {
        const char* name;
        const char* reply;
        const char* mode;
    } rows[] = {
        {"CW", "FE FE 64 E0 04 FD FE FE E0 64 04 03 01 FD", "CW"},
        {"CW reverse is CW too", "FE FE E0 64 04 07 01 FD", "CW"},
        {"RTTY", "FE FE E0 64 04 04 01 FD", "PH"},
        {"mode byte alone", "FE FE E0 64 04 01 FD", "PH"},
        {"the echo alone", "FE FE 64 E0 04 FD", "XX"},
        {"a mode byte that is no BCD", "FE FE E0 64 04 0A 01 FD", "XX"},
        {"a filter byte that is no BCD", "FE FE E0 64 04 03 C1 FD", "XX"},
        {"cut before FD", "FE FE E0 64 04 03 01", "XX"},
        {"the frequency's answer", "FE FE E0 64 03 00 40 07 14 00 FD", "XX"},
    };
    for (const auto& row : rows) {
        RigReport report = earlier();
        parseIcomMode(bytes(row.reply), report);
        EXPECT_EQ(report.mode, QLatin1String(row.mode)) << row.name;
        EXPECT_FLOAT_EQ(report.frequency, 3.5f) << row.name;
    }
}

// Two radios on one CI-V line: only what ours (64) says to the program (E0) is read.
TEST(IcomCodec, OnlyOurRadiosFramesToTheProgramAreRead)
{
    const struct {
        const char* name;
        const char* read;
        const char* kept;
    } rows[] = {
        {"our answer", "FE FE E0 64 03 00 40 07 14 00 FD", "FE FE E0 64 03 00 40 07 14 00 FD"},
        {"another radio's answer", "FE FE E0 76 03 00 00 53 03 00 FD", ""},
        {"ours among others", "FE FE E0 76 03 00 00 53 03 00 FD FE FE E0 64 04 03 01 FD FE FE E0 76 04 01 01 FD",
         "FE FE E0 64 04 03 01 FD"},
        {"our request heard back", "FE FE 64 E0 03 FD", ""},
        {"ours to another station", "FE FE 00 64 03 00 00 53 03 00 FD", ""},
        {"a cut frame, then ours", "FE FE E0 76 03 00 FE FE E0 64 04 03 01 FD", "FE FE E0 64 04 03 01 FD"},
        {"a long preamble", "FE FE FE E0 64 04 03 01 FD", "FE FE E0 64 04 03 01 FD"},
        {"not yet ended", "FE FE E0 64 04 03", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(icomFramesFromTo(bytes(row.read), 0x64, IcomController), bytes(row.kept)) << row.name;
    EXPECT_EQ(icomRadioAddress(QStringLiteral("FE FE 76 E0 03 FD")), quint8(0x76));
    EXPECT_EQ(icomRadioAddress(QStringLiteral("FE FE")), std::nullopt);

    // The driver reads the address from the request: another radio's 3.530 MHz is not ours.
    const auto icom = rigDriverFor(QStringLiteral("Icom"));
    const RigRequests requests{QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")};
    RigReport report;
    EXPECT_TRUE(icom->decode(bytes("FE FE E0 64 03 00 40 07 14 00 FD FE FE E0 76 03 00 00 53 03 00 FD"), requests, 1,
                             report));
    EXPECT_FLOAT_EQ(report.frequency, 14.074f);
    EXPECT_FALSE(icom->decode(bytes("FE FE E0 76 03 00 00 53 03 00 FD"), requests, 1, report));
    EXPECT_FLOAT_EQ(report.frequency, 14.074f);
}

TEST(IcomCodec, DigitsToMhzText)
{
    EXPECT_EQ(icomDigitsToMhzText(QStringLiteral("0014074000")), "14.074000");
    EXPECT_EQ(icomDigitsToMhzText(QStringLiteral("0000500000")), "0.500000");
    EXPECT_EQ(icomDigitsToMhzText(QStringLiteral("1296125000")), "1296.125000");
    EXPECT_EQ(icomDigitsToMhzText(QStringLiteral("14074000")), "1407.4000");
}

TEST(IcomCodec, Commands)
{
    EXPECT_EQ(icomFrequencyCommand(14.074f, icom), bytes("FE FE 64 E0 05 00 40 07 14 00 FD"));
    EXPECT_EQ(icomFrequencyCommand(1296.125f, icom), bytes("FE FE 64 E0 05 00 50 12 96 12 FD"));
    const RigRequests omni{QStringLiteral("FE FE 04 E0 03 FD"), {}};
    EXPECT_EQ(icomModeCommand(QStringLiteral("CW"), omni), bytes("FE FE 04 E0 06 03 FD"));
    EXPECT_EQ(icomModeCommand(QStringLiteral("RTTY-R"), icom), bytes("FE FE 64 E0 06 08 FD"));
    for (const char* mode : {"FSK", "DIG", "PKT", ""})
        EXPECT_EQ(icomModeCommand(QLatin1String(mode), icom), std::nullopt) << mode;
    EXPECT_EQ(icomFrequencyCommand(14.074f, {QStringLiteral("FE FE"), {}}), std::nullopt) << "no address";
    EXPECT_EQ(icomFrequencyCommand(14.074f, {QStringLiteral("FE FE XY E0 03 FD"), {}}), std::nullopt);
}

TEST(YaesuCodec, FiveByteReply)
{
    const struct {
        const char* name;
        const char* reply;
        float frequency;
        const char* mode;
    } rows[] = {
        {"CW", "01 40 74 00 02", 14.074f, "CW"},
        {"CW narrow", "01 40 74 00 82", 14.074f, "CW"},
        {"AM narrow", "01 40 74 00 84", 14.074f, "PH"},
        {"FM", "14 61 20 00 08", 146.12f, "PH"},
        {"a letter in the mode byte", "01 40 74 00 0A", 3.5f, "XX"},
        {"a mode without a name", "01 40 74 00 06", 14.074f, "XX"},
        {"a letter in the frequency", "01 4B 74 00 02", 3.5f, "XX"},
        {"four bytes", "01 40 74 00", 3.5f, "XX"},
        {"more than five", "00 05 00 00 01 FF FF", 0.5f, "PH"},
    };
    for (const auto& row : rows) {
        RigReport report = earlier();
        parseYaesuReply(bytes(row.reply), report);
        EXPECT_FLOAT_EQ(report.frequency, row.frequency) << row.name;
        EXPECT_EQ(report.mode, QLatin1String(row.mode)) << row.name;
    }
}

TEST(YaesuCodec, StatusBlocks)
{
    using Decoder = bool (*)(const QByteArray&, RigReport&);
    const struct {
        const char* name;
        Decoder decoder;
        const char* block;
        float frequency;
        const char* mode;
    } rows[] = {
        {"757 CW", parseYaesu757Status, "11 22 33 44 55 00 74 40 01 02", 14.074f, "CW"},
        {"757 AM", parseYaesu757Status, "11 22 33 44 55 00 74 40 01 04 FF", 14.074f, "AM"},
        {"757 FM", parseYaesu757Status, "11 22 33 44 55 00 74 40 01 05", 14.074f, "FM"},
        {"757 mode 0A reads as 0", parseYaesu757Status, "11 22 33 44 55 00 74 40 01 0A", 14.074f, "PH"},
        {"757 mode without a name", parseYaesu757Status, "11 22 33 44 55 00 74 40 01 09", 14.074f, "XX"},
        {"757 ending before the mode", parseYaesu757Status, "11 22 33 44 55 00 74 40 01", 14.074f, "XX"},
        {"757 ending in the frequency", parseYaesu757Status, "11 22 33 44 55 00 74 40", 3.5f, "XX"},
        {"757 a letter in the frequency", parseYaesu757Status, "11 22 33 44 55 00 7C 40 01 02", 3.5f, "XX"},
        {"890", parseYaesu890Status, "00 00 15 BE 68 00 00 02", 14.25f, "CW"},
        {"890 five bytes keep the mode", parseYaesu890Status, "00 00 15 BE 68", 14.25f, "XX"},
        {"890 four bytes", parseYaesu890Status, "00 00 15 BE", 3.5f, "XX"},
        {"890 mode 4", parseYaesu890Status, "00 00 15 BE 68 00 00 04", 14.25f, "PH"},
        {"890 mode 8 keeps it", parseYaesu890Status, "00 00 15 BE 68 00 00 F8", 14.25f, "XX"},
        {"1000", parseYaesu1000Status, "00 01 5B E6 80 00 00 01", 14.25f, "PH"},
        {"990", parseYaesu990Status, "00 15 BE 68 00 00 00 32", 14.25f, "CW"},
        {"920", parseYaesu920Status, "00 00 D6 C0 90 00 00 01", 14.074f, "CW"},
        {"920 other mode", parseYaesu920Status, "00 00 D6 C0 90 00 00 02", 14.074f, "PH"},
        {"920 five bytes", parseYaesu920Status, "00 00 D6 C0 90", 14.074f, "XX"},
    };
    for (const auto& row : rows) {
        RigReport report = earlier();
        EXPECT_EQ(row.decoder(bytes(row.block), report), row.frequency != 3.5f) << row.name;
        EXPECT_FLOAT_EQ(report.frequency, row.frequency) << row.name;
        EXPECT_EQ(report.mode, QLatin1String(row.mode)) << row.name;
    }
}

TEST(YaesuCodec, Commands)
{
    EXPECT_EQ(yaesuFrequencyCommand(14.074f, YaesuCommandSet::Newer), bytes("01 40 74 00 01"));
    EXPECT_EQ(yaesuFrequencyCommand(14.074f, YaesuCommandSet::Older), bytes("00 74 40 01 0A"));
    EXPECT_EQ(yaesuFrequencyCommand(7.03f, YaesuCommandSet::Older), bytes("00 30 70 00 0A"));
    EXPECT_EQ(yaesuDigitsToMhz(QStringLiteral("00050000")), 0.5f);
    const struct {
        const char* mode;
        std::optional<QByteArray> newer;
        std::optional<QByteArray> older;
    } rows[] = {
        {"LSB", bytes("00 00 00 00 07"), bytes("00 00 00 00 0C")},
        {"CW", bytes("02 00 00 00 07"), bytes("00 00 00 02 0C")},
        {"CW-R", std::nullopt, bytes("00 00 00 03 0C")},
        {"FM", bytes("08 00 00 00 07"), bytes("00 00 00 06 0C")},
        {"RTTY", bytes("0A 00 00 00 07"), bytes("00 00 00 08 0C")},
        {"DIG", bytes("0A 00 00 00 07"), std::nullopt},
        {"PKT", bytes("0C 00 00 00 07"), bytes("00 00 00 0A 0C")},
        {"FSK", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(yaesuModeCommand(QLatin1String(row.mode), YaesuCommandSet::Newer), row.newer) << row.mode;
        EXPECT_EQ(yaesuModeCommand(QLatin1String(row.mode), YaesuCommandSet::Older), row.older) << row.mode;
    }
}

TEST(TenTecCodec, FrontPanel)
{
    RigReport report = earlier();
    parseTenTecPanelFrequency(bytes("41 00 D6 C0"), report);
    EXPECT_FLOAT_EQ(report.frequency, 3.5f) << "four bytes change nothing";
    parseTenTecPanelFrequency(bytes("41 00 D6 C0 90 0D"), report);
    EXPECT_FLOAT_EQ(report.frequency, 14.074f);
    EXPECT_EQ(report.mode, "XX");

    for (const char* damaged : {"41 00 D6 C0 90 0E", "42 00 D6 C0 90 0D", "41 00 D6 C0 0D"}) {
        RigReport kept = earlier();
        EXPECT_FALSE(parseTenTecPanelFrequency(bytes(damaged), kept)) << damaged;
        EXPECT_FLOAT_EQ(kept.frequency, 3.5f) << damaged;
    }

    const struct {
        const char* reply;
        const char* mode;
    } modes[] = {{"4D 33 0D", "CW"}, {"4D 31 31 0D", "PH"}, {"4D 34 0D", "PH"}, {"4D 39 0D", "XX"}, {"4D 33", "XX"},
                 {"4D 33 33", "XX"}, {"4D 0D", "XX"}, {"4D 78 0D", "XX"}, {"41 33 0D", "XX"}, {"4D 33 33 33 0D", "XX"}};
    for (const auto& row : modes) {
        RigReport m = earlier();
        parseTenTecPanelMode(bytes(row.reply), m);
        EXPECT_EQ(m.mode, QLatin1String(row.mode)) << row.reply;
        EXPECT_FLOAT_EQ(m.frequency, 3.5f) << row.reply;
    }
    EXPECT_EQ(tenTecPanelFrequencyCommand(14.074f), bytes("2A 41 00 D6 C0 90 0D"));
    EXPECT_EQ(tenTecPanelFrequencyCommand(18.068001f), bytes("2A 41 01 13 B2 20 0D"))
        << "whole hertz as single precision holds them";
}

TEST(RigDriver, PollRequestsByType)
{
    const struct {
        const char* rig;
        RigRequests requests;
        QByteArray first;
        QByteArray second;
    } rows[] = {
        {"Kenwood", kenwood, "FA;MD;", "FA;MD;"},
        {"Kenwood 2", {QStringLiteral("IF;"), {}}, "IF;", "IF;"},
        {"Yaesu FTdx9000", ftdx, "FA;", "MD0;"},
        {"Ten Tec Orion", {QStringLiteral("?AF"), QStringLiteral("?RMM")}, "?AF\r?RMM\r", "?AF\r?RMM\r"},
        {"Icom", {QStringLiteral("FE FE 64 E0 03 FD"), QStringLiteral("FE FE 64 E0 04 FD")},
         "\xFE\xFE\x64\xE0\x03\xFD", "\xFE\xFE\x64\xE0\x04\xFD"},
        {"Yaesu 990", {QStringLiteral("00 00 00 02 10"), {}}, QByteArray("\0\0\0\x02\x10", 5),
         QByteArray("\0\0\0\x02\x10", 5)},
        {"Yaesu", {QStringLiteral("00 00 00 00 03"), QStringLiteral("00 00 00 00 10")}, QByteArray("\0\0\0\0\x03", 5),
         QByteArray("\0\0\0\0\x03", 5)},
        {"Yaesu 757 GX II", {QStringLiteral("00 00 00 00 1"), {}}, "", ""},
        {"Ten Tec Omni VI", {QStringLiteral("FE FE 04 E0 03 FD"), QStringLiteral("FE FE 04 E0 04 F")},
         "\xFE\xFE\x04\xE0\x03\xFD", ""},
        {"Ten Tec Fnt Pnl", {QStringLiteral("3F 41 0D"), QStringLiteral("3F 4D")}, "?A\r", ""},
        {"Other", {QStringLiteral("41 42"), QStringLiteral("43"), true}, "ABC", "ABC"},
        {"Other", {QStringLiteral("41 42"), {}, false}, "41 42", "41 42"},
        {"None", kenwood, "", ""},
        {"", kenwood, "", ""},
    };
    for (const auto& row : rows) {
        const auto driver = rigDriverFor(QLatin1String(row.rig));
        quint8 toggle = 0;
        EXPECT_EQ(driver->pollRequest(row.requests, toggle), row.first) << row.rig;
        EXPECT_EQ(driver->pollRequest(row.requests, toggle), row.second) << row.rig;
    }
}

TEST(RigDriver, ARequestThatIsNotHexFailsAndKeepsTheToggle)
{
    const auto icom = rigDriverFor(QStringLiteral("Icom"));
    quint8 toggle = 0;
    EXPECT_EQ(icom->pollRequest({QStringLiteral("FE FE 64 E0 03 FX"), {}}, toggle), std::nullopt);
    EXPECT_EQ(toggle, 0);
}

TEST(RigDriver, TuningByType)
{
    const struct {
        const char* rig;
        std::vector<int> pauses;
        bool modeCommand;
        bool byPosition;
    } rows[] = {
        {"Icom", {140}, true, false},
        {"Ten Tec Omni VI", {140, 220}, true, false},
        {"Icom 735", {140}, false, false},
        {"Yaesu", {205}, true, true},
        {"Yaesu 757 GX II", {205}, true, true},
        {"Yaesu 1000", {10}, true, true},
        {"Ten Tec Fnt Pnl", {205}, false, true},
        {"Kenwood", {205}, true, false},
    };
    for (const auto& row : rows) {
        const auto driver = rigDriverFor(QLatin1String(row.rig));
        EXPECT_EQ(driver->frequencyPausesMs(), row.pauses) << row.rig;
        EXPECT_EQ(driver->modeCommand(QStringLiteral("CW"), icom).has_value(), row.modeCommand) << row.rig;
        EXPECT_EQ(driver->readsByPosition(), row.byPosition) << row.rig;
    }
    const auto icom735 = rigDriverFor(QStringLiteral("Icom 735"));
    EXPECT_EQ(icom735->frequencyCommand(14.074f, icom, {}), bytes("FE FE 64 E0 05 00 40 07 14 00 FD"))
        << "the five-byte form goes to the 735 too";
    RigReport report;
    icom735->decode(bytes("FE FE E0 64 03 00 40 07 14 FD"), icom, 1, report);
    EXPECT_FLOAT_EQ(report.frequency, 14.074f);
    icom735->decode(bytes("FE FE E0 64 04 03 01 FD"), icom, 0, report);
    EXPECT_EQ(report.mode, "CW") << "toggle 0: the mode was asked";
}

// What each family takes as whole from a read (the rest waits for the next read), and
// whether those whole replies held an answer.
TEST(RigDriver, WholeRepliesAndAnswers)
{
    const struct {
        const char* rig;
        quint8 toggle;
        QByteArray read;
        qsizetype whole;
        bool answered;
    } rows[] = {
        {"Kenwood", 1, "FA00014074000;M", 14, true},
        {"Kenwood", 1, "MD3;FA000140", 4, true},
        {"Kenwood", 1, "FA0001407", 0, false},
        {"Kenwood", 1, "?;", 2, true}, // refused: the radio answers, nothing read
        {"Kenwood 2", 1, "IF00014074000     +0000", 0, false},
        {"Yaesu FTdx9000", 0, "MD03;FA", 5, true},
        {"Ten Tec Orion", 1, "@AF14074000\r@RM", 12, true},
        {"Ten Tec Orion", 1, "@RMM", 0, false},
        {"Icom", 1, bytes("FE FE E0 64 03 00 40 07 14 00 FD FE FE E0 64 04"), 11, true},
        {"Icom", 1, bytes("FE FE 64 E0 03 FD FE FE E0 64 03 00 40"), 6, false},
        {"Icom", 0, bytes("FE FE E0 64 03 00 40 07 14 00 FD"), 11, true},
        {"Icom", 1, bytes("FE FE E0 64 04 03 01 FD"), 8, true},
        {"Icom", 1, bytes("07 14 00 FD 11 FE"), 5, false},
        {"Icom 735", 1, bytes("12 FD 34"), 3, false},
        {"Yaesu", 1, bytes("01 40 74 00"), 0, false},
        {"Yaesu", 1, bytes("01 40 74 00 02"), 5, true},
        {"Yaesu 757 GX II", 1, bytes("11 22 33 44 55 00 74 40"), 0, false},
        {"Yaesu 757 GX II", 1, bytes("11 22 33 44 55 00 74 40 01"), 0, false},
        {"Yaesu 757 GX II", 1, bytes("11 22 33 44 55 00 74 40 01 02"), 10, true},
        {"Yaesu 890", 1, bytes("00 00 15 BE 68 00"), 0, false},
        {"Yaesu 890", 1, bytes("00 00 15 BE 68 00 00 02"), 8, true},
        {"Ten Tec Fnt Pnl", 1, bytes("41 00 D6 C0"), 0, false},
        {"Ten Tec Fnt Pnl", 1, bytes("41 00 D6 C0 90"), 0, false},
        {"Ten Tec Fnt Pnl", 1, bytes("41 00 D6 C0 90 0D"), 6, true},
        {"Ten Tec Fnt Pnl", 1, bytes("41 00 D6 C0 90 0E"), 6, false},
        {"Ten Tec Fnt Pnl", 0, bytes("4D 33 33"), 0, false},
        {"Ten Tec Fnt Pnl", 0, bytes("4D 33 33 0D"), 4, true},
        {"Ten Tec Fnt Pnl", 0, bytes("4D 33"), 0, false},
        {"Ten Tec Fnt Pnl", 0, bytes("4D 33 0D"), 3, true},
        {"Other", 1, "x", 1, true},
        {"None", 1, "FA00014074000;", 14, false},
    };
    for (const auto& row : rows) {
        const auto driver = rigDriverFor(QLatin1String(row.rig));
        const RigRequests& requests = QByteArray(row.rig).startsWith("Icom") ? icom : kenwood;
        EXPECT_EQ(driver->wholeReplies(row.read, row.toggle), row.whole) << row.rig << " " << row.read.toHex(' ').data();
        RigReport report;
        EXPECT_EQ(driver->decode(row.read.left(row.whole), row.rig == QByteArray("Yaesu FTdx9000") ? ftdx : requests,
                                 row.toggle, report),
                  row.answered)
            << row.rig << " " << row.read.toHex(' ').data();
    }
}

TEST(RigDriver, PegasusUsesNoPort)
{
    EXPECT_FALSE(rigDriverFor(QStringLiteral("Ten Tec Pegasus"))->usesPort());
    EXPECT_TRUE(rigDriverFor(QStringLiteral("Kenwood"))->usesPort());
    EXPECT_EQ(rigDriverFor(QStringLiteral("Elecraft"))->frequencyPausesMs(), (std::vector<int>{205, 1000}));
}

// What a family needs of its port besides the poll: the wake-up bytes after opening, the
// bytes on the way out, and RTS/CTS handshaking.
TEST(RigDriver, PortOpeningAndClosing)
{
    const QByteArray zeros(5, '\0');
    const QByteArray signOff("\0\0\0\0\x80", 5);
    const struct {
        const char* rig;
        QByteArray opening;
        QByteArray closing;
        bool handshaking;
    } rows[] = {
        {"Yaesu", zeros, signOff, false},
        {"Yaesu 757 GX II", zeros, signOff, false},
        {"Yaesu 1000", zeros, signOff, false},
        {"Yaesu 1000 MP", zeros, signOff, false}, // not in the list: the name's first five letters count
        {"Yaesu FTdx9000", {}, {}, false},
        {"Ten Tec Orion", "X\r", {}, true},
        {"Ten Tec Fnt Pnl", {}, {}, true},
        {"Kenwood", {}, {}, false},
        {"Icom", {}, {}, false},
        {"None", {}, {}, false},
    };
    for (const auto& row : rows) {
        const auto driver = rigDriverFor(QLatin1String(row.rig));
        EXPECT_EQ(driver->openingBytes(), row.opening) << row.rig;
        EXPECT_EQ(driver->closingBytes(), row.closing) << row.rig;
        EXPECT_EQ(driver->hardwareHandshaking(), row.handshaking) << row.rig;
    }
}

} // namespace
