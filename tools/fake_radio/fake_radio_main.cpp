// brevant-fake-radio: the tests' fake Kenwood-protocol radio as a program of its own, for
// trying the logger by hand and for the end-to-end scenarios. It sits on a pseudo-terminal,
// paced at the line's speed, and answers "FA;" and "MD;" on 14.074 MHz in CW (a set
// command changes them, as on the radio).
//
//   brevant-fake-radio --link PATH [--baud 4800] [--stop-bits 2] [--rf SEED] [--log FILE]
//
// --link makes PATH a link to the pseudo-terminal (point BREVANT_COM1 at it); --rf damages
// the answers now and then and in bursts, as a cable that picks up the transmitter's RF
// does (a reply cut, a byte lost or replaced, a line broken off, noise behind a reply),
// by a seeded pattern of damage the protocol can tell from a whole reply. --log writes a
// line for each command taken ("took FA") and each answer damaged ("damaged ...").
// It runs until it is ended (SIGTERM, SIGINT).

#include "FakeRadio.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

int endPipe[2] = {-1, -1};

void onEndSignal(int)
{
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(endPipe[1], &byte, 1);
}

[[noreturn]] void usage()
{
    std::fputs("usage: brevant-fake-radio --link PATH [--baud N] [--stop-bits N] [--rf SEED] [--log FILE]\n", stderr);
    std::exit(2);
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
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (i + 1 >= args.size())
            usage();
        const QString value = args[++i];
        bool ok = true;
        if (option == QLatin1String("--link"))
            link = value;
        else if (option == QLatin1String("--log"))
            logPath = value;
        else if (option == QLatin1String("--baud"))
            baud = value.toInt(&ok);
        else if (option == QLatin1String("--stop-bits"))
            stopBits = value.toInt(&ok);
        else if (option == QLatin1String("--rf"))
            rfSeed = value.toUInt(&ok);
        else
            usage();
        if (!ok)
            usage();
    }
    if (link.isEmpty())
        usage();

    FakeRadio radio(FakeRadio::Family::Kenwood);
    if (radio.name().isEmpty()) {
        std::fputs("brevant-fake-radio: no pseudo-terminal\n", stderr);
        return 1;
    }
    radio.replies["FA"] = "FA00014074000;";
    radio.replies["MD"] = "MD3;";
    radio.pace(baud, stopBits);

    QFile log(logPath);
    QTextStream out(&log);
    if (!logPath.isEmpty() && !log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        std::fputs("brevant-fake-radio: the log cannot be written\n", stderr);
        return 1;
    }
    const auto note = [&](const QString& line) {
        if (log.isOpen()) {
            out << line << '\n';
            out.flush();
        }
    };
    radio.taking = [&](const QByteArray& command) {
        note(QStringLiteral("took ") + QString::fromLatin1(command.chopped(1)));
    };
    if (rfSeed) {
        using Harm = FakeRadio::Harm;
        FakeRadio::Damage rf;
        // What a transmitter's RF does to a Kenwood's answers: "MD3;" cut to "MD", its mode
        // digit replaced by a byte that is no digit, an "FA" answer cut after its sixth digit,
        // a byte lost, the start of an answer broken off behind it, noise.
        rf.harms = {Harm::Cut, Harm::Drop, Harm::Replace, Harm::BreakOff, Harm::Noise};
        rf.mayLand = [](Harm harm, const QByteArray& answer, qsizetype at) {
            const bool mode = answer.startsWith("MD");
            switch (harm) {
            case Harm::Cut:
                return at == (mode ? 2 : 8);
            case Harm::Replace:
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
        radio.answered = [&](const QByteArray&) {
            static size_t told = 0;
            for (; told < radio.damaged.size(); ++told)
                note(QStringLiteral("damaged ") + QString::fromLatin1(radio.damaged[told].sent.toPercentEncoding()));
        };
    }

    QFile::remove(link);
    if (!QFile::link(radio.name(), link)) {
        std::fprintf(stderr, "brevant-fake-radio: %s cannot be made\n", qPrintable(link));
        return 1;
    }
    if (::pipe(endPipe) != 0)
        return 1;
    QSocketNotifier ending(endPipe[0], QSocketNotifier::Read);
    QObject::connect(&ending, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onEndSignal);
    std::signal(SIGINT, onEndSignal);
    std::printf("%s\n", qPrintable(radio.name()));
    std::fflush(stdout);
    const int status = app.exec();
    QFile::remove(link);
    return status;
}
