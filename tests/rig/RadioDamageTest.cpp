// Every radio type on a paced line whose answers RF damages now and then and in bursts
// (seeded, the same pattern each run): the log takes only a frequency and a mode the radio
// held, whether the radio stays on one frequency in CW or moves, and the poll keeps the
// pace the line allows, less the polls that met damage. Each family's answers meet only
// the damage its form tells from a whole answer: a digit turned into another digit, or a
// byte of a binary number changed, is a whole answer of another value that no protocol
// without a check can tell, and a block without marks tells only by its length.

#include "RadioLine.h"

#include "core/QStringPrinter.h"
#include "rig/RigPoller.h"
#include "support/FakeDevices.h"

#include <cstdio>
#include <set>

namespace {

using Harm = FakeRadio::Harm;

// What the radio holds; the moving radio goes through them in turn. No two frequencies are
// one digit (or one byte) apart, so no damaged answer reads as another of them.
struct Held {
    qint64 hertz;
    bool cw;
};
constexpr Held Holds[] = {{14074000, true}, {7030000, false}, {21025000, false}, {3550000, true}};

QByteArray digits(qint64 value, int width, char pad = '0')
{
    return QByteArray::number(value).rightJustified(width, pad);
}

struct RadioType {
    const char* rig;
    FakeRadio::Family family;
    const char* frequencyRequest;
    const char* modeRequest;
    const char* line;
    // The command (as the radio records it) that each poll begins with.
    std::function<bool(const QByteArray& command)> beginsPoll;
    qsizetype requestBytes;  // the longest request a poll sends
    qsizetype answerBytes;   // what the radio sends back to the longest poll
    // Puts the radio on the frequency in CW or in phone.
    std::function<void(FakeRadio&, const Held&)> hold;
    FakeRadio::Damage damage;
    const char* leftOut; // the damage left out, and why
    FakeRadio::YaesuModel yaesuModel = FakeRadio::YaesuModel::Newer;
    quint8 civAddress = 0x64;
    int civFrequencyBytes = 5;
    // How the row is named where one radio type has several: the radio's reply length.
    std::string name = rig;
    // Whether the radio is told silent: one of its readings goes unread for good.
    bool silent = false;
};

std::ostream& operator<<(std::ostream& out, const RadioType& type) { return out << type.name; }

// The radios whose commands end with a terminator, which the fake radio records without it.
bool textual(const RadioType& type)
{
    return type.family == FakeRadio::Family::Kenwood || type.family == FakeRadio::Family::Orion;
}

const std::vector<Harm> EveryHarm = {Harm::Cut, Harm::Drop, Harm::Replace, Harm::BreakOff, Harm::Noise};

// Now and then (one answer in twenty begins a burst) or in bursts of up to three answers.
FakeRadio::Damage pattern(std::vector<Harm> harms, QByteArray replacements = {}, QByteArray noise = {},
                          std::function<bool(Harm, const QByteArray&, qsizetype)> mayLand = {})
{
    FakeRadio::Damage damage;
    damage.harms = std::move(harms);
    damage.chance = 0.05;
    damage.longestBurst = 3;
    damage.replacements = std::move(replacements);
    damage.noise = std::move(noise);
    damage.mayLand = std::move(mayLand);
    return damage;
}

FakeRadio::Damage withChance(FakeRadio::Damage damage, double chance)
{
    damage.chance = chance;
    return damage;
}

// The text radios: no byte of a reply is a 'x' or a DEL.
const QByteArray NotText("x\x7F", 2);
// The binary radios read decimal digits: AB is no BCD byte.
const QByteArray NotBcd("\xAB", 1);

void holdKenwood(FakeRadio& radio, const Held& held) { radio.holdKenwood(held.hertz, held.cw ? '3' : '2'); }

bool isCommand(const QByteArray& command, const char* name) { return command == name; }

const char* const TextLeftOut = "a digit turned into another digit (a whole reply of another value)";

std::vector<RadioType> radioTypes()
{
    const auto kenwood = [](const char* rig) {
        return RadioType{rig, FakeRadio::Family::Kenwood, "FA;", "MD;", "4800,N,8,2",
                         [](const QByteArray& c) { return isCommand(c, "FA"); }, 6, 14 + 4, holdKenwood,
                         pattern(EveryHarm, NotText, NotText), TextLeftOut};
    };
    const auto icom = [](const char* rig, const char* frequencyRequest, const char* modeRequest, quint8 address,
                         int frequencyBytes) {
        return RadioType{rig, FakeRadio::Family::Icom, frequencyRequest, modeRequest, "9600,N,8,1",
                         [](const QByteArray& c) { return c.size() > 4 && (c[4] == '\x03' || c[4] == '\x04'); }, 6,
                         6 + frequencyBytes,
                         [](FakeRadio& radio, const Held& held) {
                             radio.hertz = held.hertz;
                             radio.modeCode = held.cw ? 0x03 : 0x01;
                         },
                         // A mode byte dropped leaves the filter byte in its place, a valid mode
                         // to a radio that sends no filter.
                         pattern(EveryHarm, NotBcd, QByteArray("\xAB\x11", 2),
                                 [](Harm harm, const QByteArray& answer, qsizetype at) {
                                     return harm != Harm::Drop || answer.at(4) != '\x04' || at != 5;
                                 }),
                         "a BCD digit turned into another digit; the mode byte dropped (the filter byte takes "
                         "its place, a whole frame of a radio that sends no filter)",
                         FakeRadio::YaesuModel::Newer, address, frequencyBytes};
    };
    const auto olderYaesu = [](const char* rig, FakeRadio::YaesuModel model, const char* request, qsizetype block,
                               quint8 cw, quint8 phone) {
        const auto yaesuHold = [cw, phone](FakeRadio& radio, const Held& held) {
            radio.hertz = held.hertz;
            radio.modeCode = held.cw ? cw : phone;
        };
        const bool bcd = model == FakeRadio::YaesuModel::Ft757;
        return RadioType{rig, FakeRadio::Family::Yaesu, request, "", "4800,N,8,2",
                         [](const QByteArray& c) { return c.size() == 5 && c[4] == '\x10'; }, 5, block, yaesuHold,
                         // The 757 GX II's frequency is BCD, bytes 6 to 9. Its long block leaves
                         // few polls in a run: about one block in three is damaged.
                         bcd ? withChance(pattern({Harm::Cut, Harm::Replace}, NotBcd, {},
                                                  [](Harm harm, const QByteArray&, qsizetype at) {
                                                      return harm != Harm::Replace || (at >= 5 && at <= 8);
                                                  }),
                                          0.3)
                             : pattern({Harm::Cut}),
                         bcd ? "a byte dropped, noise, a block broken off (no marks: only the block's length and "
                               "when its bytes come tell them); a byte replaced outside the BCD frequency (any "
                               "byte is a mode)"
                             : "a byte dropped or replaced, noise, a block broken off (binary numbers and no marks: "
                               "only the block's length and when its bytes come tell them)",
                         model};
    };
    // A radio asked "IF;" (and the mode request, when there is one), whose information reply
    // is `length` characters long: the newer radios' 38, or fewer on the older ones, which
    // carry no mode (29) or carry it as the newer ones do (37). Its long answers leave fewer
    // polls in a run: one answer in ten begins a burst.
    const auto information = [](const char* rig, const char* modeRequest, int length) {
        const bool mode = *modeRequest != '\0';
        RadioType type{rig, FakeRadio::Family::Kenwood, "IF;", modeRequest, "4800,N,8,2",
                       [](const QByteArray& c) { return isCommand(c, "IF"); }, mode ? 6 : 3, length + (mode ? 4 : 0),
                       [length](FakeRadio& radio, const Held& held) {
                           radio.informationLength = length;
                           radio.vfo = '1';
                           holdKenwood(radio, held);
                       },
                       withChance(pattern(EveryHarm, NotText, NotText), 0.1), TextLeftOut};
        type.name = std::string(rig) + (mode ? " asking IF and MD, " : ", ") + std::to_string(length) + " characters";
        return type;
    };
    // An information reply on a line that damages a fixed pattern of answers alike: each
    // loses a byte in the run of digits before the mode (offsets 19 to 28), which leaves
    // replies one shorter that agree with one another, or gains a digit there, which leaves
    // one longer that looks whole. The answers are counted from 0, a mode answer too where
    // one is asked (it is left whole).
    const auto damagedAlike = [information](const char* rig, const char* modeRequest, int length, Harm harm,
                                            const char* pattern, std::function<bool(qsizetype answer)> hits,
                                            bool silent = false) {
        RadioType type = information(rig, modeRequest, length);
        type.damage = FakeRadio::informationAlike(harm, std::move(hits));
        type.name += std::string(", ") + pattern;
        type.silent = silent;
        return type;
    };
    const auto everyFourth = [](qsizetype n) { return n % 4 == 0; };
    return {
        kenwood("Kenwood"),
        information("Kenwood 2", "", 38),
        information("Kenwood 2", "", 37),
        information("Kenwood 2", "", 32),
        information("Kenwood 2", "", 29),
        information("Kenwood", "MD;", 29),
        damagedAlike("Kenwood 2", "", 38, Harm::Drop,
                     "its first two answers and every fourth one losing a byte before the mode",
                     [](qsizetype n) { return n < 2 || n % 4 == 3; }),
        damagedAlike("Kenwood 2", "", 38, Harm::Drop, "every answer losing a byte before the mode once a dozen came whole",
                     [](qsizetype n) { return n >= 12; }, true),
        damagedAlike("Kenwood", "MD;", 38, Harm::Drop,
                     "every information answer losing a byte before the mode once a dozen came whole",
                     [](qsizetype n) { return n >= 24; }, true),
        damagedAlike("Kenwood 2", "", 37, Harm::Insert, "its second answer gaining a digit before the mode",
                     [](qsizetype n) { return n == 1; }),
        damagedAlike("Kenwood 2", "", 37, Harm::Insert, "its sixth answer gaining a digit before the mode",
                     [](qsizetype n) { return n == 5; }),
        damagedAlike("Kenwood 2", "", 37, Harm::Drop, "every fourth answer losing a byte before the mode", everyFourth),
        damagedAlike("Kenwood 2", "", 32, Harm::Drop, "every fourth answer losing a byte before the mode", everyFourth),
        damagedAlike("Kenwood 2", "", 29, Harm::Drop, "every fourth answer losing a byte before the mode", everyFourth),
        kenwood("Elecraft"),
        RadioType{"Yaesu FTdx9000", FakeRadio::Family::Kenwood, "FA;", "MD0;", "4800,N,8,2",
                  [](const QByteArray& c) { return isCommand(c, "FA") || isCommand(c, "MD0"); }, 4, 11,
                  [](FakeRadio& radio, const Held& held) {
                      radio.replies["FA"] = "FA" + digits(held.hertz, 8) + ';';
                      radio.replies["MD0"] = held.cw ? "MD03;" : "MD02;";
                  },
                  pattern(EveryHarm, NotText, NotText), TextLeftOut},
        RadioType{"Ten Tec Orion", FakeRadio::Family::Orion, "?AF", "?RMM", "56000,N,8,1",
                  [](const QByteArray& c) { return isCommand(c, "?AF"); }, 9, 12 + 6,
                  [](FakeRadio& radio, const Held& held) {
                      radio.replies["AF"] = "@AF" + digits(held.hertz, 8, ' ') + '\r';
                      radio.replies["RMM"] = held.cw ? "@RMM3\r" : "@RMM0\r";
                  },
                  pattern(EveryHarm, NotText, NotText), TextLeftOut},
        icom("Icom", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", 0x64, 5),
        icom("Icom 735", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", 0x64, 4),
        icom("Ten Tec Omni VI", "FE FE 04 E0 03 FD", "FE FE 04 E0 04 FD", 0x04, 5),
        RadioType{"Yaesu", FakeRadio::Family::Yaesu, "00 00 00 00 03", "", "4800,N,8,2",
                  [](const QByteArray& c) { return c.size() == 5 && c[4] == '\x03'; }, 5, 5,
                  [](FakeRadio& radio, const Held& held) {
                      radio.hertz = held.hertz;
                      radio.modeCode = held.cw ? 0x02 : 0x01;
                  },
                  pattern({Harm::Cut, Harm::Drop, Harm::Replace, Harm::Noise}, NotBcd, NotBcd),
                  "a BCD digit turned into another digit; a block broken off (a whole block's start, "
                  "told from a block only by when it comes)"},
        olderYaesu("Yaesu 757 GX II", FakeRadio::YaesuModel::Ft757, "00 00 00 00 10", 75, 0x02, 0x01),
        olderYaesu("Yaesu 890", FakeRadio::YaesuModel::Ft890, "00 00 00 02 10", 18, 0x02, 0x01),
        olderYaesu("Yaesu 920", FakeRadio::YaesuModel::Ft920, "00 00 00 02 10", 28, 0x01, 0x02),
        olderYaesu("Yaesu 990", FakeRadio::YaesuModel::Ft990, "00 00 00 02 10", 32, 0x02, 0x01),
        olderYaesu("Yaesu 1000", FakeRadio::YaesuModel::Ft1000, "00 00 00 02 10", 16, 0x02, 0x01),
        RadioType{"Ten Tec Fnt Pnl", FakeRadio::Family::TenTecPanel, "3F 41 0D", "3F 4D 0D", "56000,N,8,1",
                  [](const QByteArray& c) { return c == "?A\r" || c == "?M\r"; }, 3, 6,
                  [](FakeRadio& radio, const Held& held) {
                      radio.hertz = held.hertz;
                      radio.modeCode = held.cw ? 3 : 1;
                  },
                  // The frequency's four bytes are a binary number: only its marks are replaced.
                  pattern(EveryHarm, NotText, NotText,
                          [](Harm harm, const QByteArray& answer, qsizetype at) {
                              return harm != Harm::Replace || answer.at(0) != 'A' || at == 0 || at == 5;
                          }),
                  "a byte of the binary frequency replaced (a whole reply of another value)"},
    };
}

// How many answers met each harm: "2 cut, 1 noise".
std::string harmsMet(const FakeRadio& radio)
{
    static const char* const names[] = {"cut", "dropped", "replaced", "broken off", "noise", "added"};
    std::string text;
    for (const Harm harm : {Harm::Cut, Harm::Drop, Harm::Replace, Harm::BreakOff, Harm::Noise, Harm::Insert}) {
        const auto n = std::count_if(radio.damaged.begin(), radio.damaged.end(),
                                     [harm](const FakeRadio::Damaged& d) { return d.harm == harm; });
        if (n > 0)
            text += (text.empty() ? "" : ", ") + std::to_string(n) + ' ' + names[int(harm)];
    }
    return text;
}

// The values the radio held, in the order it held them: a reading is one of them, and
// never one the radio held before the value last read (readings follow the answers in
// the order they came), unless the radio came back to it.
template <class T>
class HeldInTurn {
public:
    void hold(T value) { m_values.push_back(value); }
    bool read(const T& value)
    {
        for (size_t i = m_read; i < m_values.size(); ++i) {
            if (same(m_values[i], value)) {
                m_read = i;
                return true;
            }
        }
        return false;
    }

private:
    static bool same(float a, float b) { return std::abs(a - b) < 0.000005f; }
    static bool same(const QString& a, const QString& b) { return a == b; }
    std::vector<T> m_values;
    size_t m_read = 0;
};

class DamagedLine : public RadioLine, public ::testing::WithParamInterface<RadioType> {};

TEST_P(DamagedLine, TheLogTakesOnlyWhatTheRadioHeldAndThePollKeepsThePaceOfTheLine)
{
    const RadioType& type = GetParam();
    const auto serial = parseSerialSettings(QLatin1String(type.line));
    ASSERT_TRUE(serial);
    // What a poll whose answer is damaged waits for before it asks again: the program's own
    // time for an answer, on this line.
    FakeSerialPort unused;
    RigPoller poller(unused, RigTiming::real());
    poller.setLine(*serial);
    const qint64 answerWaitMs = poller.answerTimeMs(type.requestBytes);
    constexpr int Ticks = 120;
    for (const bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "a radio that moves" : "a radio on one frequency in CW");
        FakeRadio radio(type.family);
        radio.yaesuModel = type.yaesuModel;
        radio.civAddress = type.civAddress;
        radio.civFrequencyBytes = type.civFrequencyBytes;
        radio.pace(serial->baud, serial->stopBits);
        // A pattern of its own for each radio type and run, the same on every run of the test.
        FakeRadio::Damage damage = type.damage;
        damage.seed = moving ? 102 : 101;
        for (const char c : type.name)
            damage.seed = damage.seed * 31 + quint8(c);
        radio.damage(damage);
        device = radio.name();
        forgetReadings();

        HeldInTurn<float> frequenciesHeld;
        HeldInTurn<QString> modesHeld;
        const auto hold = [&](const Held& held) {
            type.hold(radio, held);
            frequenciesHeld.hold(float(double(held.hertz) / 1e6));
            modesHeld.hold(held.cw ? QStringLiteral("CW") : QStringLiteral("PH"));
        };
        hold(Holds[0]);
        // The moving radio turns to the next frequency and mode every fourth poll, before it
        // answers that poll.
        qsizetype pollsTakenSoFar = 0;
        if (moving) {
            radio.taking = [&](const QByteArray& command) {
                if (type.beginsPoll(textual(type) ? command.chopped(1) : command) && ++pollsTakenSoFar % 4 == 0)
                    hold(Holds[pollsTakenSoFar / 4 % std::size(Holds)]);
            };
        }
        std::vector<std::string> wrong;
        qsizetype readings = 0;
        bool toldSilent = false;
        QObject context;
        QObject::connect(&session, &RigSession::radioSilent, &context, [&] { toldSilent = true; });
        // A radio whose information reply carries its VFO is on VFO B (the fake's '1') all
        // along: no reading may name another, and a spot tunes VFO B.
        const bool vfoB = type.rig == std::string("Kenwood 2") && radio.informationLength >= 31;
        QObject::connect(&session, &RigSession::frequencyRead, &context, [&](float mhz) {
            ++readings;
            if (!frequenciesHeld.read(mhz))
                wrong.push_back(QByteArray::number(double(mhz), 'f', 5).toStdString() + " MHz");
        });
        QObject::connect(&session, &RigSession::modeRead, &context, [&](const QString& mode) {
            if (mode.isEmpty())
                return; // no mode read yet
            ++readings;
            if (!modesHeld.read(mode))
                wrong.push_back(mode.toStdString());
        });

        QObject::connect(&session, &RigSession::replyRead, &context, [&](const QByteArray&) {
            const quint8 vfo = session.report().kenwoodVfoCode;
            if (vfoB && vfo != 1 && vfo != 10)
                wrong.push_back("VFO " + std::to_string(vfo));
        });

        poll(type.rig, type.frequencyRequest, type.modeRequest, type.line);
        runTicks(Ticks);
        session.stop();
        if (vfoB) {
            const RigRequests requests{QLatin1String(type.frequencyRequest), QLatin1String(type.modeRequest)};
            EXPECT_EQ(session.driver().frequencyCommand(21.025f, requests, session.report()), "FB00021025000;")
                << "a spot tunes the VFO the radio listens on";
        }

        const qsizetype polls = pollsTaken(radio, type.beginsPoll);
        // The polls that met damage: those whose own answer was spoiled (cut, a byte dropped
        // or replaced), which wait out the time an answer may take; and those after an
        // answer broken off or followed by noise, which read those bytes first and cost a
        // whole poll with them in front of its answers.
        std::set<qsizetype> spoiled, trailed;
        for (const FakeRadio::Damaged& d : radio.damaged) {
            const auto first = radio.commands.begin();
            const qsizetype poll = std::count_if(first, first + qsizetype(d.command) + 1, type.beginsPoll);
            if (d.harm == Harm::BreakOff || d.harm == Harm::Noise)
                trailed.insert(poll + 1);
            else
                spoiled.insert(poll);
        }
        std::erase_if(trailed, [&](qsizetype poll) { return spoiled.contains(poll); });
        const auto metDamage = [&](qsizetype poll) { return spoiled.contains(poll) || trailed.contains(poll); };
        const auto met = qsizetype(spoiled.size() + trailed.size());
        // A whole poll: the request, the radio's time to answer and its answers, then the
        // tick after; a radio read by position may wait two more ticks for a quiet line. One
        // after a broken-off answer or noise: those bytes too (no more than an answer). A
        // spoiled poll: the time an answer may take, in the poll's ticks, and those two.
        const bool byPosition = type.family == FakeRadio::Family::Yaesu || type.family == FakeRadio::Family::TenTecPanel;
        const auto pollTicks = [&](qsizetype bytes) {
            return ticksFor(bytes * radio.characterUs() / 1000 + radio.answerDelayMs) + (byPosition ? 2 : 0);
        };
        const int wholeTicks = pollTicks(type.requestBytes + type.answerBytes);
        const int trailedTicks = pollTicks(type.requestBytes + 2 * type.answerBytes);
        const int spoiledTicks = int((answerWaitMs + TickMs - 1) / TickMs) + 2;
        const qsizetype least =
            (Ticks - qsizetype(spoiled.size()) * spoiledTicks - qsizetype(trailed.size()) * trailedTicks) / wholeTicks - 1;

        std::printf("[ damaged  ] %s, %s: %zu answers damaged (%s) in %zu of %zu polls (%zu spoiled), %zu "
                    "readings, %zu wrong; %zu whole polls, at least %zu (ticks a poll: %d whole, %d after noise, %d "
                    "spoiled); left out: %s\n",
                    type.name.c_str(), moving ? "moving" : "fixed", radio.damaged.size(), harmsMet(radio).c_str(), size_t(met),
                    size_t(polls), spoiled.size(), size_t(readings), wrong.size(), size_t(polls - met),
                    size_t(std::max<qsizetype>(least, 0)), wholeTicks, trailedTicks, spoiledTicks, type.leftOut);
        const auto shown = [text = textual(type)](const QByteArray& bytes) {
            return (text ? QByteArray(bytes).replace('\r', "\\r") : bytes.toHex(' ')).toStdString();
        };
        const auto list = [&](const auto& items, const auto& bytesOf) {
            std::string text;
            for (const auto& item : items)
                text += ' ' + shown(bytesOf(item)) + " |";
            return text;
        };
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " readings the radio never held, the first " << wrong.front()
                                   << "\nread:" << list(reads, [](const QByteArray& read) { return read; })
                                   << "\ndamaged answers sent:"
                                   << list(radio.damaged, [](const FakeRadio::Damaged& d) { return d.sent; });
        EXPECT_GT(met, 0) << "the pattern damaged nothing";
        EXPECT_EQ(toldSilent, type.silent) << (type.silent ? "a reading went unread, untold" : "told silent");
        // Every answer damaged once a dozen came whole: on a start whose dozen confirm the
        // form, the one whole answer read is agreed by no second, and nothing reaches the log.
        if (!type.silent) {
            ASSERT_FALSE(frequencies.empty()) << "nothing read";
        }
        EXPECT_GE(polls - met, least) << "held up: " << met << " polls met damage";
        // A poll that met no damage is never asked while answers are still on their way
        // (one after a broken-off answer or noise may go while those bytes still come).
        qsizetype over = 0;
        for (size_t i = 0, poll = 0; i < radio.commands.size(); ++i)
            if (type.beginsPoll(radio.commands[i]) && !metDamage(qsizetype(++poll)) && radio.backlogAtCommand[i] > 0)
                ++over;
        EXPECT_EQ(over, 0) << "asked before the answers came";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRadioType, DamagedLine, ::testing::ValuesIn(radioTypes()),
                         [](const ::testing::TestParamInfo<RadioType>& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace
