#pragma once

// A radio at the far end of a pseudo-terminal, for tests that run the program's real serial
// port: the program opens name(); the fake answers each command as the family it plays and
// records every byte it received with the time it came.
//   Kenwood (Kenwood, Elecraft, FTdx9000): commands end with ';', a query is the command
//     letters alone ("FA;"), a set carries digits ("FA00007030000;") and is not answered.
//   Ten-Tec Orion: lines end with '\r'; '?' asks, '*' sets, '@' answers.
//     The frequency is set in MHz ("*AF7.03") and reported in Hz, eight characters wide
//     ("@AF 7030000").
//   Icom CI-V: frames FE FE <to> <from> <command> <data> FD to the radio's address; 03 and
//     04 are answered with the frequency (BCD, least significant byte first) and the mode
//     and filter bytes, 05 and 06 set them and are answered FB (good).
//   Yaesu (binary): five-byte commands, the command byte last; 03 is answered with the
//     frequency (BCD in 10 Hz, most significant first) and the mode byte, 10 with the
//     status block of the `yaesuModel`; 01 / 0A set the frequency, 07 / 0C the mode.
//   Ten-Tec front panel: "?A\r" is answered "A" + four bytes of hertz + '\r', "?M\r" with
//     "M" + the main and sub mode digits + '\r'; "*A" + four bytes + '\r' sets.
// Answers come from the radio's state: what a set command stored, or a canned reply a test
// puts in replies (Kenwood and Orion), or `hertz` and `modeCode` (the binary families).
// With `echo` the line carries every byte the program sent back to it first, as a shared
// CI-V line or an interface that hears its own output does (paced, each byte as it
// crosses, behind an answer already going out); `autoInformation` is a line the radio
// sends unasked before each answer, as a Kenwood in auto-information mode reports its
// dial. It runs on the caller's event loop (a socket notifier and a pacing timer), no
// thread.
// A pseudo-terminal carries bytes at once; pace() makes the fake as slow as a real line,
// and gives the radio its time to answer. damage() makes its output as unreliable as a
// line that picks up the transmitter's RF.

#include "DevicePty.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

class QSocketNotifier;

class FakeRadio : public QObject {
    Q_OBJECT
public:
    enum class Family { Kenwood, Orion, Icom, Yaesu, TenTecPanel };
    // Where the older Yaesu radios put frequency and mode in their status block; Newer
    // answers the 03 command with five bytes instead.
    enum class YaesuModel { Newer, Ft757, Ft890, Ft920, Ft990, Ft1000 };

    struct Received {
        QByteArray bytes;
        qint64 atMs; // monotonic
    };

    explicit FakeRadio(Family family);
    ~FakeRadio() override;

    // The device name the program opens ("/dev/pts/N"); empty when no pseudo-terminal.
    const QString& name() const { return m_pty.name(); }

    // The answer to a query, by its command ("FA", "MD", "IF", the FTdx9000's "MD0", or Orion
    // "AF", "RMM").
    // A set command of the same letters replaces it.
    QMap<QByteArray, QByteArray> replies;

    // The binary families' state: the frequency, and the mode as the radio codes it (what
    // the last mode command carried: Icom 03 CW, Yaesu 02 CW, front panel 3 CW).
    qint64 hertz = 14074000;
    quint8 modeCode = 3;
    quint8 civAddress = 0x64;
    int civFrequencyBytes = 5; // the IC-735 answers with four
    bool echo = false;
    QByteArray autoInformation;
    YaesuModel yaesuModel = YaesuModel::Newer;
    // Leaves off that many bytes at the end of each answer, as a line that drops them.
    int cutAnswers = 0;
    // Every read, as it came, and the commands one by one.
    std::vector<Received> received;
    std::vector<QByteArray> commands;
    // Beside each command, the answer bytes still waiting to go out when it was taken
    // (paced lines: bytes whose time on the line had not come): a program that asks before
    // the answers came makes it more than 0.
    std::vector<qsizetype> backlogAtCommand;
    QByteArray allReceived() const;

    // Puts a Kenwood-protocol radio on a frequency in a mode (its "MD" digit): what "FA" and
    // "MD" answer, and the information reply made from them.
    void holdKenwood(qint64 hertz, char modeDigit);
    // The information reply ("IF") of a Kenwood-protocol radio on that frequency, `length`
    // characters in all with its ";": 38 on the newer radios, fewer on the older ones (29,
    // 32, 37). Its fields after the frequency are those of the newer radios (the step, the
    // RIT offset with its sign, the memory channel, ...) as far as the length reaches, the
    // mode digit at offset 29 and the VFO digit at 30 among them.
    static QByteArray informationReply(qint64 hertz, char mode, char vfo = '0', int length = 38);
    // A line that garbles every answer: a digit added, a byte lost, two digits added or
    // three bytes lost, at random places of the reply's fields (its marker and its ";"
    // aside), each answer its own way.
    static QByteArray garbled(QByteArray reply, std::mt19937& random);
    // A line that does one harm to every answer at random places of the reply's fields, as
    // garbled does its four: a byte lost, a random digit added, two random digits added,
    // three bytes lost; or the four in turn at random as garbled does them (Mix). And two
    // harms that keep the reply's length, as noise on a line does: one bit of a byte
    // flipped (BitFlipped: a digit may become another digit, a blank a digit, or either a
    // byte no field holds), and a byte lost with a random digit added at another place of
    // the fields (LostAndDigit: the fields between the two slide by one).
    enum class LineHarm { ByteLost, DigitAdded, TwoDigitsAdded, ThreeLost, Mix, BitFlipped, LostAndDigit };
    static QByteArray harmed(QByteArray reply, LineHarm harm, std::mt19937& random);
    // One bit of any byte of the reply flipped (a binary answer, which has no fields apart).
    static QByteArray flippedAnywhere(QByteArray reply, std::mt19937& random);
    // With a length, the Kenwood family answers "IF" with the information reply of that
    // length, made from what it holds: the frequency "FA" and the mode "MD" answer with, and
    // the VFO (a test's "IF" reply in `replies` is used instead).
    int informationLength = 0;
    char vfo = '0';

    // Sends bytes unasked (a reply split across reads, noise on the line).
    void send(const QByteArray& bytes);

    // Carries the bytes both ways at the speed of a line of that many baud, a character
    // being a start bit, eight data bits and the stop bits: a command is taken once its
    // last character has come over, and the answer goes out a character at a time,
    // answerDelayMs after the command was taken. 0 (the start) carries them as fast as the
    // pseudo-terminal does, and answers at once.
    void pace(int baud, int stopBits = 1);
    // How long the radio takes on a paced line from a command to the first bit of its
    // answer, in the line's time: a radio reads the command and looks its state up first.
    int answerDelayMs = 30;
    // One character on the paced line, in microseconds (0 unpaced).
    qint64 characterUs() const { return m_characterNs / 1000; }

    // What RF on the line does to an answer.
    enum class Harm {
        Cut,      // its last bytes are lost
        Drop,     // a byte inside it is lost
        Replace,  // a byte of it becomes one of `replacements`
        BreakOff, // the start of it comes again after it, broken off ("MD" after "MD3;")
        Noise,    // one to three bytes of `noise` follow it
        Insert,   // one of `replacements` comes in before a byte of it
        // Damage that keeps the length, as noise does on a line:
        FlipBit,    // one bit of a byte of it is flipped
        DropAndAdd, // a byte of it is lost and one of `replacements` comes in at another place
    };
    struct Damage {
        std::vector<Harm> harms; // what a damaged answer meets, one of these chosen at random
        double chance = 0;       // that an answer undamaged so far begins a burst
        int longestBurst = 1;    // a burst damages one to that many answers in a row
        QByteArray replacements;
        QByteArray noise;
        // Where a harm may land in an answer, when not everywhere: the byte a drop or a
        // replacement hits (or an added byte goes before), the first byte a cut takes off,
        // the length of a broken-off start.
        std::function<bool(Harm, const QByteArray& answer, qsizetype at)> mayLand;
        quint32 seed = 1;
        // Which answers are damaged, by their number from 0, in place of the chance and the
        // bursts: a line that damages a fixed pattern of them.
        std::function<bool(qsizetype answer)> hits;
    };
    // From now on the answers are damaged by that pattern, the same for the same seed. The
    // damage is done to an answer as it is handed to the line, so it goes out at the line's
    // pace like any other byte.
    void damage(Damage pattern);
    // A line that damages alike the information answers ("IF") that `hits` chooses, the
    // other answers going whole: each loses a byte (Drop) or gains a digit (Insert) in the
    // run of digits before the mode (offsets 19 to 28, never its ";"), which leaves an
    // answer of another length whose fields are all of the same kinds.
    static Damage informationAlike(Harm harm, std::function<bool(qsizetype answer)> hits);
    // A line that damages the Kenwood-protocol answers `hits` chooses in place, the length
    // kept: a bit flipped (FlipBit) or a byte lost and a digit added at another place
    // (DropAndAdd), at random places of the answer's fields (its letters and its ";"
    // aside), each answer its own way.
    static Damage inPlace(Harm harm, std::function<bool(qsizetype answer)> hits, quint32 seed = 1);
    // Each answer damaged: the command it answered (its index in `commands`), the harm, and
    // the bytes that went out in its place.
    struct Damaged {
        size_t command;
        Harm harm;
        QByteArray sent;
    };
    std::vector<Damaged> damaged;
    // Takes the commands but neither answers nor obeys them, as a radio switched off.
    bool silent = false;
    // Stops taking bytes from the line (true), as a radio holding the program's output with
    // flow control: what the program writes piles up in the line until it cannot take more.
    // False takes everything that waited.
    void holdOutput(bool held);
    // The most answer bytes that were ever waiting to go out at once (paced lines only),
    // counted by the line's time, not by when the carrier last ran: a program that asks
    // faster than the line carries the answers makes it grow.
    qsizetype longestBacklog = 0;
    // Told each command as it is taken, before it is answered.
    std::function<void(const QByteArray& command)> taking;
    // Told each time an answer's last byte has been handed to the line.
    std::function<void(const QByteArray& answer)> answered;
    // The line goes dead under the program's open port, as a radio's cable pulled with its
    // USB adapter, or a radio program that ended.
    void hangUp() { m_pty.hangUp(); }

private:
    struct Timed {
        char byte;
        qint64 dueNs; // when its last bit has crossed the line
    };

    void readAvailable();
    void take(const QByteArray& bytes);
    // Queues the bytes to go out on a paced line, the first no earlier than that time.
    void transmit(const QByteArray& bytes, qint64 earliestNs);
    QByteArray spoil(const QByteArray& answer);
    // A number from 0 to below n, from the damage's own generator.
    qsizetype random(qsizetype n);
    void carry();
    void hearBack(char byte, QByteArray& out);
    // The line's time: while the carrier moves bytes, the time the byte in hand crossed.
    qint64 lineNowNs() const;
    // The bytes queued to go out whose time on the line is later than that.
    qsizetype notYetOut(qint64 atNs) const;
    void takeCommand(const QByteArray& command);
    QByteArray answerKenwood(const QByteArray& command);
    QByteArray answerOrion(const QByteArray& line);
    QByteArray answerIcom(const QByteArray& frame);
    QByteArray answerYaesu(const QByteArray& command);
    QByteArray yaesuStatus() const;
    QByteArray answerTenTecPanel(const QByteArray& command);
    // The next whole command in what came, taken off it; empty when none is whole yet.
    QByteArray nextCommand();

    Family m_family;
    DevicePty m_pty;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
    qint64 m_characterNs = 0;
    std::deque<Timed> m_inbound, m_outbound;
    qint64 m_inboundFreeNs = 0, m_outboundFreeNs = 0; // when the line in each way is free
    qint64 m_lastOutNs = 0; // when the byte that went to the program last had crossed
    bool m_carrying = false;
    qint64 m_lineNs = 0;
    QTimer m_carrier;
    Damage m_damage;
    std::mt19937 m_random;
    int m_burstLeft = 0;
    qsizetype m_answers = 0; // answers handed to the line since the damage began
};
