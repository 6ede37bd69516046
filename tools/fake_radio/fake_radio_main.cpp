// brevant-fake-radio: the tests' fake Kenwood-protocol radio as a program of its own, for
// trying the logger by hand and for the end-to-end scenarios. It sits on a pseudo-terminal,
// paced at the line's speed, and answers "FA;" and "MD;" on 14.074 MHz in CW (a set
// command changes them, as on the radio).
//
//   brevant-fake-radio --link PATH [--family kenwood|icom] [--baud 4800] [--stop-bits 2]
//                      [--echo] [--late MS] [--rf SEED] [--if-length N]
//                      [--if-damage drop|insert] [--if-damage-first N]
//                      [--in-place flip|shift] [--in-place-first-ms MS] [--in-place-every K]
//                      [--in-place-seed N] [--cw-reverse] [--off] [--log FILE] [--stamp] [--log-sent]
//
// --family icom makes it an Icom at CI-V address 64 in place of the Kenwood: it answers
// the frames "FE FE 64 E0 03 FD" (the frequency, five bytes) and "FE FE 64 E0 04 FD" (the
// mode and the filter), and its log names each command by its byte ("took 03"); --rf and
// the information options are the Kenwood's alone. --echo makes the line carry every byte
// the program sends back to it first, as every CI-V bus and an interface that hears its
// own output do; the line echoes whether the radio is switched on or off. --late answers
// MS milliseconds after each command has come over in place of the 30 a radio takes to
// look its state up, as a radio reached over a network link or a slow converter.
// --link makes PATH a link to the pseudo-terminal (point BREVANT_COM1 at it); --rf damages
// the answers now and then and in bursts, as a cable that picks up the transmitter's RF
// does (a reply cut, a byte lost or replaced, a line broken off, noise behind a reply),
// by a seeded pattern of damage the protocol can tell from a whole reply. --if-length
// answers "IF;" too, with the information reply of N characters (at least 14, the ";"
// counted) made from the frequency and the mode it holds: 38 as the newer radios, fewer as
// the older ones. --log writes a line for each command taken ("took FA"), each answer
// damaged ("damaged ...") and each move ("moved to 7030000 1"). --cw-reverse keeps the
// radio in CW reversed wherever it is in CW: it names mode 7 in place of 3.
// --if-damage spoils every information answer alike while it is on, as a cable or a
// converter that always does the same: "drop" loses a byte in the run of digits before the
// mode (offsets 19 to 28), "insert" adds a digit there, either leaving an answer that
// looks whole at another length. It starts off; each SIGUSR2 turns it on or off again
// ("damage on", "damage off" in the log). It takes the place of --rf.
// --if-damage-first spoils the first N information answers the radio gives that way from
// the start, and lets the ones after go whole unless SIGUSR2 turns the damage on: a radio
// whose first answers after the program starts polling come damaged alike. Only answers
// count: "IF;" taken while switched off (--off) is not answered and leaves the N for later.
// --in-place damages answers as noise on a line does, keeping their length, at a random
// place of their fields (their letters and ";" aside): "flip" flips one bit of a byte,
// "shift" loses a byte and adds a digit at another place (an "MD" answer, one field byte,
// goes whole). It starts off; each SIGUSR2 turns it on for every answer or off again
// ("damage on", "damage off" in the log). --in-place-first-ms damages every answer to a
// request taken within MS milliseconds of the first request the radio answers, and notes
// "damage off" as it takes the first request after them, whose answer goes whole.
// --in-place-every damages one answer in K, drawn at random, the same for the same
// --in-place-seed (1 unless given). Either of them damages by a bit flipped unless
// --in-place says otherwise. They take the place of --rf and --if-damage.
// SIGUSR1 moves the radio, as an operator turning its dial, to the next of a round of
// holds: 14.074 MHz CW (the start), 7.030 MHz LSB, 21.025 MHz USB, 3.550 MHz CW, and back.
// --off starts it switched off: it takes the commands ("unheard FA" in the log) but neither
// answers nor obeys them. Each SIGHUP switches it on ("switched on") or off again
// ("switched off"), as the operator's power switch.
// --stamp begins each line of the log with the time it was written, in ms since 1970 (the
// scenarios' clock), taken as the radio does what the line says: a scenario on a busy
// machine that reads the log later still knows when. --log-sent notes every piece of
// answer the line carries to the program as it goes ("sent FA00014074000%3B", the bytes
// heard back on a line that echoes among them), for finding out when the program was
// answered.
// It runs until it is ended (SIGTERM, SIGINT).

#include "FakeRadio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <csignal>
#include <iterator>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <random>
#include <unistd.h>

namespace {

// The signals reach the event loop through a pipe, a byte for each: what a handler may do.
int signalPipe[2] = {-1, -1};
constexpr char EndByte = 0;
constexpr char MoveByte = 1;
constexpr char DamageByte = 2;
constexpr char PowerByte = 3;

void onSignal(int signal)
{
    const char byte = signal == SIGUSR1   ? MoveByte
                      : signal == SIGUSR2 ? DamageByte
                      : signal == SIGHUP  ? PowerByte
                                          : EndByte;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

[[noreturn]] void usage()
{
    std::fputs("usage: brevant-fake-radio --link PATH [--family kenwood|icom] [--baud N] [--stop-bits N] [--echo]"
               " [--late MS] [--rf SEED] [--if-length N] [--if-damage drop|insert] [--if-damage-first N]"
               " [--in-place flip|shift] [--in-place-first-ms MS] [--in-place-every K] [--in-place-seed N]"
               " [--cw-reverse] [--off] [--log FILE] [--stamp] [--log-sent]\n",
               stderr);
    std::exit(2);
}

// Where SIGUSR1 moves the radio, in turn: the frequency and the "MD" mode digit.
struct Hold {
    qint64 hertz;
    char mode;
};
constexpr Hold Holds[] = {{14074000, '3'}, {7030000, '1'}, {21025000, '2'}, {3550000, '3'}};

// An Icom's mode byte for a Kenwood "MD" digit: LSB 00, USB 01, CW 03, CW reversed 07.
quint8 icomMode(char kenwoodDigit)
{
    return kenwoodDigit == '1' ? 0x00 : kenwoodDigit == '2' ? 0x01 : quint8(kenwoodDigit - '0');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString link;
    QString logPath;
    int baud = 4800;
    int stopBits = 2;
    std::optional<quint32> rfSeed;
    int informationLength = 0;
    std::optional<FakeRadio::Harm> informationDamage;
    int informationDamagedFirst = 0;
    std::optional<FakeRadio::Harm> inPlaceDamage;
    int inPlaceFirstMs = 0;
    int inPlaceEvery = 0;
    quint32 inPlaceSeed = 1;
    bool cwReverse = false;
    bool off = false;
    bool icom = false;
    bool echo = false;
    bool stamped = false;
    bool sentNoted = false;
    std::optional<int> lateMs;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (option == QLatin1String("--cw-reverse")) {
            cwReverse = true;
            continue;
        }
        if (option == QLatin1String("--off")) {
            off = true;
            continue;
        }
        if (option == QLatin1String("--echo")) {
            echo = true;
            continue;
        }
        if (option == QLatin1String("--stamp")) {
            stamped = true;
            continue;
        }
        if (option == QLatin1String("--log-sent")) {
            sentNoted = true;
            continue;
        }
        if (i + 1 >= args.size())
            usage();
        const QString value = args[++i];
        bool ok = true;
        if (option == QLatin1String("--link"))
            link = value;
        else if (option == QLatin1String("--log"))
            logPath = value;
        else if (option == QLatin1String("--family")) {
            ok = value == QLatin1String("kenwood") || value == QLatin1String("icom");
            icom = value == QLatin1String("icom");
        } else if (option == QLatin1String("--late")) {
            lateMs = value.toInt(&ok);
            ok = ok && *lateMs >= 0;
        }
        else if (option == QLatin1String("--baud"))
            baud = value.toInt(&ok);
        else if (option == QLatin1String("--stop-bits"))
            stopBits = value.toInt(&ok);
        else if (option == QLatin1String("--rf"))
            rfSeed = value.toUInt(&ok);
        else if (option == QLatin1String("--if-length")) {
            informationLength = value.toInt(&ok);
            ok = ok && informationLength >= 14;
        } else if (option == QLatin1String("--if-damage")) {
            ok = value == QLatin1String("drop") || value == QLatin1String("insert");
            informationDamage = value == QLatin1String("drop") ? FakeRadio::Harm::Drop : FakeRadio::Harm::Insert;
        } else if (option == QLatin1String("--if-damage-first")) {
            informationDamagedFirst = value.toInt(&ok);
            ok = ok && informationDamagedFirst > 0;
        } else if (option == QLatin1String("--in-place")) {
            ok = value == QLatin1String("flip") || value == QLatin1String("shift");
            inPlaceDamage = value == QLatin1String("flip") ? FakeRadio::Harm::FlipBit : FakeRadio::Harm::DropAndAdd;
        } else if (option == QLatin1String("--in-place-first-ms")) {
            inPlaceFirstMs = value.toInt(&ok);
            ok = ok && inPlaceFirstMs > 0;
        } else if (option == QLatin1String("--in-place-every")) {
            inPlaceEvery = value.toInt(&ok);
            ok = ok && inPlaceEvery > 0;
        } else if (option == QLatin1String("--in-place-seed")) {
            inPlaceSeed = value.toUInt(&ok);
        }
        else
            usage();
        if (!ok)
            usage();
    }
    if ((inPlaceFirstMs > 0 || inPlaceEvery > 0) && !inPlaceDamage)
        inPlaceDamage = FakeRadio::Harm::FlipBit;
    if (link.isEmpty() || (rfSeed && informationDamage) || (informationDamagedFirst > 0 && !informationDamage)
        || (inPlaceDamage && (rfSeed || informationDamage))
        || (icom && (rfSeed || informationLength > 0 || informationDamage || inPlaceDamage)))
        usage();

    FakeRadio radio(icom ? FakeRadio::Family::Icom : FakeRadio::Family::Kenwood);
    if (radio.name().isEmpty()) {
        std::fputs("brevant-fake-radio: no pseudo-terminal\n", stderr);
        return 1;
    }
    size_t held = 0;
    // The mode digit the radio names for a hold: CW as 7 (CW reversed) when asked.
    const auto modeOf = [cwReverse](const Hold& hold) { return cwReverse && hold.mode == '3' ? '7' : hold.mode; };
    // The radio put on a hold, whichever family it plays.
    const auto hold = [&](const Hold& at) {
        if (icom) {
            radio.hertz = at.hertz;
            radio.modeCode = icomMode(modeOf(at));
        } else {
            radio.holdKenwood(at.hertz, modeOf(at));
        }
    };
    hold(Holds[held]);
    radio.informationLength = informationLength;
    radio.echo = echo;
    radio.pace(baud, stopBits);
    if (lateMs)
        radio.answerDelayMs = *lateMs;

    QFile log(logPath);
    QTextStream out(&log);
    if (!logPath.isEmpty() && !log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        std::fputs("brevant-fake-radio: the log cannot be written\n", stderr);
        return 1;
    }
    const auto note = [&](const QString& line) {
        if (log.isOpen()) {
            if (stamped)
                out << QDateTime::currentMSecsSinceEpoch() << ' ';
            out << line << '\n';
            out.flush();
        }
    };
    radio.silent = off;
    // The information answers given so far, the one to the command in hand counted: the
    // radio is told each command before it answers it.
    int informationAnswers = 0;
    // From the first request the radio answers.
    QElapsedTimer sinceFirstRequest;
    radio.taking = [&](const QByteArray& command) {
        if (!radio.silent && !sinceFirstRequest.isValid())
            sinceFirstRequest.start();
        const QString taken = radio.silent ? QStringLiteral("unheard ") : QStringLiteral("took ");
        // An Icom's frame by its command byte (FE FE 64 E0 03 FD: "03").
        const QByteArray named = icom ? (command.size() >= 6 ? command.mid(4, 1).toHex().toUpper() : command.toHex())
                                      : command.chopped(1);
        note(taken + QString::fromLatin1(named));
        if (!radio.silent && command == "IF;")
            ++informationAnswers;
    };
    bool damageNoted = false;
    const auto noteDamaged = [&] { damageNoted = true; };
    radio.answered = [&](const QByteArray& bytes) {
        static size_t told = 0;
        for (; damageNoted && told < radio.damaged.size(); ++told)
            note(QStringLiteral("damaged ") + QString::fromLatin1(radio.damaged[told].sent.toPercentEncoding()));
        if (sentNoted)
            note(QStringLiteral("sent ") + QString::fromLatin1(bytes.toPercentEncoding()));
    };
    // Damage turned on by SIGUSR2.
    bool damageOn = false;
    if (informationDamage) {
        // The pattern is asked about every answer, but lands only on information answers.
        radio.damage(FakeRadio::informationAlike(*informationDamage, [&](qsizetype) {
            return damageOn || informationAnswers <= informationDamagedFirst;
        }));
        noteDamaged();
    }
    if (inPlaceDamage) {
        bool firstDamaged = inPlaceFirstMs > 0;
        std::mt19937 oneIn(inPlaceSeed);
        radio.damage(FakeRadio::inPlace(
            *inPlaceDamage,
            [&, firstDamaged, oneIn](qsizetype) mutable {
                // Asked as each request is taken, the first one's time started.
                if (firstDamaged && sinceFirstRequest.elapsed() >= inPlaceFirstMs) {
                    firstDamaged = false;
                    note(QStringLiteral("damage off"));
                }
                const bool drawn = inPlaceEvery > 0 && oneIn() % quint32(inPlaceEvery) == 0;
                return damageOn || firstDamaged || drawn;
            },
            inPlaceSeed));
        noteDamaged();
    }
    if (rfSeed) {
        using Harm = FakeRadio::Harm;
        FakeRadio::Damage rf;
        // What a transmitter's RF does to a Kenwood's answers: "MD3;" cut to "MD", its mode
        // digit replaced by a byte that is no digit, an "FA" answer cut after its sixth digit,
        // a byte lost, the start of an answer broken off behind it, noise. An information
        // answer ("IF") is cut after its eighth character and broken off after its "IF" as an
        // "FA" answer is, and a byte no field holds replaces a digit of its frequency or its
        // mode digit where it has one (an answer longer than 30 characters).
        rf.harms = {Harm::Cut, Harm::Drop, Harm::Replace, Harm::BreakOff, Harm::Noise};
        rf.mayLand = [](Harm harm, const QByteArray& answer, qsizetype at) {
            const bool mode = answer.startsWith("MD");
            const bool information = answer.startsWith("IF");
            switch (harm) {
            case Harm::Cut:
                return at == (mode ? 2 : 8);
            case Harm::Replace:
                if (information)
                    return (at >= 2 && at < 13) || (at == 29 && answer.size() > 30);
                return mode && at == 2;
            case Harm::BreakOff:
                return at == 2;
            default:
                return true;
            }
        };
        rf.chance = 0.05;
        rf.longestBurst = 8;
        rf.replacements = "x#\x7F";
        rf.noise = "#*\x7F";
        rf.seed = *rfSeed;
        radio.damage(rf);
        noteDamaged();
    }

    // The signals are taken before the link is made: a scenario that sees the link may
    // move the radio at once.
    if (::pipe(signalPipe) != 0)
        return 1;
    QSocketNotifier signalled(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalled, &QSocketNotifier::activated, &app, [&] {
        char bytes[16];
        const auto count = ::read(signalPipe[0], bytes, sizeof bytes);
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] == EndByte) {
                app.quit();
                return;
            }
            if (bytes[i] == PowerByte) {
                radio.silent = !radio.silent;
                note(radio.silent ? QStringLiteral("switched off") : QStringLiteral("switched on"));
                continue;
            }
            if (bytes[i] == DamageByte) {
                damageOn = !damageOn;
                note(damageOn ? QStringLiteral("damage on") : QStringLiteral("damage off"));
                continue;
            }
            held = (held + 1) % std::size(Holds);
            hold(Holds[held]);
            note(QStringLiteral("moved to %1 %2").arg(Holds[held].hertz).arg(QLatin1Char(modeOf(Holds[held]))));
        }
    });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGUSR1, onSignal);
    std::signal(SIGUSR2, onSignal);
    std::signal(SIGHUP, onSignal);
    QFile::remove(link);
    if (!QFile::link(radio.name(), link)) {
        std::fprintf(stderr, "brevant-fake-radio: %s cannot be made\n", qPrintable(link));
        return 1;
    }
    std::printf("%s\n", qPrintable(radio.name()));
    std::fflush(stdout);
    const int status = app.exec();
    QFile::remove(link);
    return status;
}
