#include "FakeRadio.h"

#include <QElapsedTimer>
#include <QtMath>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

qint64 monotonicNs()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.nsecsElapsed();
}

qint64 monotonicMs() { return monotonicNs() / 1000000; }

// The command's letters: "FA00007030000" -> "FA", "MD" -> "MD".
QByteArray letters(const QByteArray& command)
{
    qsizetype n = 0;
    while (n < command.size() && !(command[n] >= '0' && command[n] <= '9'))
        ++n;
    return command.left(n);
}

// BCD, two digits a byte, least significant byte first.
QByteArray bcdLeastFirst(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i, value /= 100)
        out += char((value % 10) | ((value / 10 % 10) << 4));
    return out;
}

quint64 fromBcdLeastFirst(const QByteArray& bytes)
{
    quint64 value = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const auto b = quint8(bytes[i]);
        value = value * 100 + (b >> 4) * 10 + (b & 15);
    }
    return value;
}

QByteArray reversed(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// The low `bytes` bytes of the number, most significant first.
QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

quint64 fromBigEndian(const QByteArray& bytes)
{
    quint64 value = 0;
    for (const char b : bytes)
        value = value << 8 | quint8(b);
    return value;
}

} // namespace

FakeRadio::FakeRadio(Family family) : m_family(family)
{
    if (m_pty.fd() < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pty.fd(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FakeRadio::readAvailable);
    m_carrier.setTimerType(Qt::PreciseTimer);
    m_carrier.setInterval(1);
    connect(&m_carrier, &QTimer::timeout, this, &FakeRadio::carry);
}

void FakeRadio::pace(int baud, int stopBits)
{
    m_characterNs = baud > 0 ? qint64(1 + 8 + stopBits) * 1000000000 / baud : 0;
}

FakeRadio::~FakeRadio()
{
    m_notifier.reset();
}

QByteArray FakeRadio::allReceived() const
{
    QByteArray all;
    for (const Received& r : received)
        all += r.bytes;
    return all;
}

void FakeRadio::send(const QByteArray& bytes)
{
    if (m_characterNs == 0) {
        m_pty.write(bytes);
        if (answered)
            answered(bytes);
        return;
    }
    transmit(bytes, lineNowNs());
}

void FakeRadio::transmit(const QByteArray& bytes, qint64 earliestNs)
{
    const qint64 now = lineNowNs();
    m_outboundFreeNs = std::max(m_outboundFreeNs, earliestNs);
    for (const char b : bytes) {
        m_outboundFreeNs += m_characterNs;
        m_outbound.push_back({b, m_outboundFreeNs});
    }
    longestBacklog = std::max(longestBacklog, notYetOut(now));
    m_carrier.start();
}

qint64 FakeRadio::lineNowNs() const { return m_carrying ? m_lineNs : monotonicNs(); }

qsizetype FakeRadio::notYetOut(qint64 atNs) const
{
    // Due times only grow along the queue.
    qsizetype n = 0;
    for (auto it = m_outbound.rbegin(); it != m_outbound.rend() && it->dueNs > atNs; ++it)
        ++n;
    return n;
}

void FakeRadio::holdOutput(bool held)
{
    if (!m_notifier)
        return;
    m_notifier->setEnabled(!held);
    if (!held)
        readAvailable();
}

void FakeRadio::readAvailable()
{
    for (QByteArray bytes; !(bytes = m_pty.readChunk()).isEmpty();) {
        received.push_back({bytes, monotonicMs()});
        if (m_characterNs == 0) {
            take(bytes);
            continue;
        }
        for (const char b : bytes) {
            m_inboundFreeNs = std::max(m_inboundFreeNs, monotonicNs()) + m_characterNs;
            m_inbound.push_back({b, m_inboundFreeNs});
        }
        m_carrier.start();
    }
}

void FakeRadio::take(const QByteArray& bytes)
{
    m_pending += bytes;
    for (QByteArray command; !(command = nextCommand()).isEmpty();)
        takeCommand(command);
}

// Moves on what the line has carried by now, both ways, byte by byte in the order the
// bytes crossed, each at the time it crossed: a carrier that runs late (a busy machine)
// moves several at once, but the radio hears, echoes and answers each as a line in time
// would, and answers from the time it heard the command. The program only reads the
// bytes later, joined, as from a slow read.
void FakeRadio::carry()
{
    const qint64 now = monotonicNs();
    m_carrying = true;
    QByteArray out;
    for (;;) {
        const bool inDue = !m_inbound.empty() && m_inbound.front().dueNs <= now;
        const bool outDue = !m_outbound.empty() && m_outbound.front().dueNs <= now;
        if (outDue && (!inDue || m_outbound.front().dueNs <= m_inbound.front().dueNs)) {
            m_lineNs = m_lastOutNs = m_outbound.front().dueNs;
            out += m_outbound.front().byte;
            m_outbound.pop_front();
        } else if (inDue) {
            const Timed heard = m_inbound.front();
            m_inbound.pop_front();
            m_lineNs = heard.dueNs;
            if (echo)
                hearBack(heard.byte, out);
            take(QByteArray(1, heard.byte));
        } else {
            break;
        }
    }
    m_carrying = false;
    if (!out.isEmpty()) {
        m_pty.write(out);
        if (answered)
            answered(out);
    }
    if (m_inbound.empty() && m_outbound.empty())
        m_carrier.stop();
}

// A line that echoes hears each byte as it goes over, the radio's answer after it. The line
// back to the program carries one character at a time: a byte heard while an answer is
// going out follows that answer, never lands inside it; an answer the radio has not begun
// yet (still in its time to answer) starts no earlier than the byte heard back has gone.
void FakeRadio::hearBack(char byte, QByteArray& out)
{
    // Its place: once the byte that went out last has gone, and behind every byte queued to
    // start before it would end (what is queued is due after now: the carrier took what was
    // due first).
    qint64 due = std::max(m_lineNs, m_lastOutNs + m_characterNs);
    auto at = m_outbound.begin();
    for (; at != m_outbound.end() && at->dueNs - m_characterNs < due; ++at)
        due = at->dueNs + m_characterNs;
    if (at == m_outbound.begin() && due == m_lineNs) {
        out += byte;
        m_lastOutNs = due;
        m_outboundFreeNs = std::max(m_outboundFreeNs, due);
        return;
    }
    at = m_outbound.insert(at, {byte, due});
    for (auto next = at + 1; next != m_outbound.end() && next->dueNs - m_characterNs < (next - 1)->dueNs; ++next)
        next->dueNs = (next - 1)->dueNs + m_characterNs;
    m_outboundFreeNs = std::max(m_outboundFreeNs, m_outbound.back().dueNs);
}

QByteArray FakeRadio::nextCommand()
{
    QByteArray command;
    switch (m_family) {
    case Family::Kenwood:
    case Family::Orion: {
        // The terminator is kept, so an empty command still counts; it is cut off below.
        const qsizetype at = m_pending.indexOf(m_family == Family::Kenwood ? ';' : '\r');
        if (at >= 0)
            command = m_pending.left(at + 1);
        break;
    }
    case Family::Icom: {
        const qsizetype start = m_pending.indexOf("\xFE\xFE");
        if (start < 0) {
            m_pending = m_pending.endsWith('\xFE') ? QByteArray("\xFE") : QByteArray();
            return {};
        }
        m_pending.remove(0, start);
        const qsizetype end = m_pending.indexOf('\xFD');
        if (end >= 0)
            command = m_pending.left(end + 1);
        break;
    }
    case Family::Yaesu:
        if (m_pending.size() >= 5)
            command = m_pending.left(5);
        break;
    case Family::TenTecPanel: {
        while (!m_pending.isEmpty() && m_pending[0] != '?' && m_pending[0] != '*')
            m_pending.remove(0, 1);
        if (m_pending.size() < 2)
            return {};
        const qsizetype length = m_pending[0] == '?' ? 3 : m_pending[1] == 'A' ? 7 : m_pending[1] == 'M' ? 5 : 3;
        if (m_pending.size() >= length)
            command = m_pending.left(length);
        break;
    }
    }
    m_pending.remove(0, command.size());
    return command;
}

void FakeRadio::takeCommand(const QByteArray& command)
{
    backlogAtCommand.push_back(notYetOut(lineNowNs())); // none on an unpaced line
    if (taking)
        taking(command);
    if (silent) {
        commands.push_back(command);
        return;
    }
    QByteArray answer;
    switch (m_family) {
    case Family::Kenwood:
        commands.push_back(command.chopped(1));
        answer = answerKenwood(commands.back());
        break;
    case Family::Orion:
        commands.push_back(command.chopped(1));
        answer = answerOrion(commands.back());
        break;
    case Family::Icom:
        commands.push_back(command);
        answer = answerIcom(command);
        break;
    case Family::Yaesu:
        commands.push_back(command);
        answer = answerYaesu(command);
        break;
    case Family::TenTecPanel:
        commands.push_back(command);
        answer = answerTenTecPanel(command);
        break;
    }
    if (!answer.isEmpty()) {
        answer.chop(std::min<qsizetype>(cutAnswers, answer.size()));
        answer = spoil(answer);
        answer.prepend(autoInformation);
    }
    if (echo && m_characterNs == 0)
        answer.prepend(command);
    if (answer.isEmpty())
        return;
    if (m_characterNs == 0)
        send(answer);
    else
        transmit(answer, lineNowNs() + qint64(answerDelayMs) * 1000000);
}

void FakeRadio::damage(Damage pattern)
{
    m_damage = std::move(pattern);
    m_random.seed(m_damage.seed);
    m_burstLeft = 0;
    m_answers = 0;
}

FakeRadio::Damage FakeRadio::informationAlike(Harm harm, std::function<bool(qsizetype answer)> hits)
{
    Damage alike;
    alike.harms = {harm};
    alike.replacements = "0123456789";
    alike.mayLand = [](Harm, const QByteArray& answer, qsizetype at) {
        return answer.startsWith("IF") && at >= 19 && at <= 28 && at < answer.size() - 1;
    };
    alike.hits = std::move(hits);
    return alike;
}

FakeRadio::Damage FakeRadio::inPlace(Harm harm, std::function<bool(qsizetype answer)> hits, quint32 seed)
{
    Damage kept;
    kept.harms = {harm};
    kept.replacements = "0123456789";
    kept.mayLand = [](Harm, const QByteArray& answer, qsizetype at) { return at >= 2 && at < answer.size() - 1; };
    kept.hits = std::move(hits);
    kept.seed = seed;
    return kept;
}

qsizetype FakeRadio::random(qsizetype n) { return n > 0 ? qsizetype(m_random() % quint64(n)) : 0; }

QByteArray FakeRadio::spoil(const QByteArray& answer)
{
    if (m_damage.harms.empty() || answer.isEmpty())
        return answer;
    if (m_damage.hits) {
        if (!m_damage.hits(m_answers++))
            return answer;
    } else if (m_burstLeft == 0) {
        if (double(m_random()) / double(std::mt19937::max()) >= m_damage.chance)
            return answer;
        m_burstLeft = 1 + int(random(std::max(1, m_damage.longestBurst)));
    }
    if (m_burstLeft > 0)
        --m_burstLeft;
    const Harm harm = m_damage.harms[size_t(random(qsizetype(m_damage.harms.size())))];
    // Where it may land: a byte (drop, replace), where the cut begins or how long the
    // broken-off start is (never the whole answer, never nothing).
    std::vector<qsizetype> places;
    const qsizetype first = harm == Harm::Cut || harm == Harm::BreakOff ? 1 : 0;
    for (qsizetype at = first; at < answer.size(); ++at)
        if (!m_damage.mayLand || m_damage.mayLand(harm, answer, at))
            places.push_back(at);
    QByteArray sent = answer;
    const qsizetype at = places.empty() ? -1 : places[size_t(random(qsizetype(places.size())))];
    switch (harm) {
    case Harm::Cut:
        if (at > 0)
            sent.truncate(at);
        break;
    case Harm::Drop:
        if (at >= 0)
            sent.remove(at, 1);
        break;
    case Harm::Replace: {
        QByteArray others = m_damage.replacements;
        if (at >= 0)
            others.replace(QByteArray(1, answer[at]), QByteArray());
        if (at >= 0 && !others.isEmpty())
            sent[at] = others[random(others.size())];
        break;
    }
    case Harm::BreakOff:
        if (at > 0)
            sent += answer.left(at);
        break;
    case Harm::Insert:
        if (at >= 0 && !m_damage.replacements.isEmpty())
            sent.insert(at, m_damage.replacements[random(m_damage.replacements.size())]);
        break;
    case Harm::Noise:
        for (qsizetype n = 1 + random(3); n > 0 && !m_damage.noise.isEmpty(); --n)
            sent += m_damage.noise[random(m_damage.noise.size())];
        break;
    case Harm::FlipBit:
        if (at >= 0)
            sent[at] = char(quint8(sent[at]) ^ (1U << random(8)));
        break;
    case Harm::DropAndAdd:
        // The digit goes in before another of the places, counted in the answer as it came;
        // drawn again while the answer comes out as it was (the digit lost put back beside).
        for (int draw = 0; draw < 16 && places.size() > 1 && !m_damage.replacements.isEmpty() && sent == answer;
             ++draw) {
            // Any place but the one lost: the places from it on are drawn one further.
            auto i = size_t(random(qsizetype(places.size()) - 1));
            if (places[i] >= at)
                ++i;
            const qsizetype before = places[i];
            sent = answer;
            sent.remove(at, 1);
            sent.insert(before > at ? before - 1 : before,
                        m_damage.replacements[random(m_damage.replacements.size())]);
        }
        break;
    }
    if (sent != answer)
        damaged.push_back({commands.size() - 1, harm, sent});
    return sent;
}

void FakeRadio::holdKenwood(qint64 hertz, char modeDigit)
{
    replies["FA"] = "FA" + QByteArray::number(hertz).rightJustified(11, '0') + ';';
    replies["MD"] = QByteArray("MD") + modeDigit + ';';
}

QByteArray FakeRadio::informationReply(qint64 hertz, char mode, char vfo, int length)
{
    // step (5), RIT offset (5), RIT, XIT, memory bank, channel (2), TX, mode, VFO, scan,
    // split, tone, tone number (2), shift
    const QByteArray fields = QByteArray("     +0000000000") + mode + vfo + "000000";
    return "IF" + QByteArray::number(hertz).rightJustified(11, '0')
           + fields.left(std::max(0, length - 14)).leftJustified(std::max(0, length - 14), '0') + ';';
}

QByteArray FakeRadio::garbled(QByteArray reply, std::mt19937& random)
{
    const auto at = [&] { return qsizetype(std::uniform_int_distribution<int>(2, int(reply.size()) - 2)(random)); };
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
        return reply.insert(at(), '5');
    case 1:
        return reply.remove(at(), 1);
    case 2:
        reply.insert(at(), '5');
        return reply.insert(at(), '8');
    default:
        for (int i = 0; i < 3; ++i)
            reply.remove(at(), 1);
        return reply;
    }
}

QByteArray FakeRadio::harmed(QByteArray reply, LineHarm harm, std::mt19937& random)
{
    const auto at = [&] { return qsizetype(std::uniform_int_distribution<int>(2, int(reply.size()) - 2)(random)); };
    const auto digit = [&] { return char('0' + std::uniform_int_distribution<int>(0, 9)(random)); };
    switch (harm) {
    case LineHarm::ByteLost:
        return reply.remove(at(), 1);
    case LineHarm::DigitAdded:
    case LineHarm::TwoDigitsAdded:
        for (int i = harm == LineHarm::DigitAdded ? 1 : 2; i > 0; --i) {
            const qsizetype where = at(); // the place drawn before the digit
            reply.insert(where, digit());
        }
        return reply;
    case LineHarm::ThreeLost:
        for (int i = 0; i < 3; ++i)
            reply.remove(at(), 1);
        return reply;
    case LineHarm::BitFlipped: {
        const qsizetype where = at();
        reply[where] = char(quint8(reply[where]) ^ (1u << std::uniform_int_distribution<int>(0, 7)(random)));
        return reply;
    }
    case LineHarm::LostAndDigit: {
        // The digit's place is drawn in the reply that lost its byte, from the first byte of
        // the fields to right before its ";", and never where the byte was lost (that would
        // be a byte replaced).
        const qsizetype lost = at();
        reply.remove(lost, 1);
        qsizetype where = lost;
        while (where == lost)
            where = qsizetype(std::uniform_int_distribution<int>(2, int(reply.size()) - 1)(random));
        reply.insert(where, digit());
        return reply;
    }
    case LineHarm::Mix:
        break;
    }
    return garbled(reply, random);
}

QByteArray FakeRadio::answerKenwood(const QByteArray& command)
{
    // A query with a digit in it, as the FTdx9000's "MD0".
    if (const auto reply = replies.constFind(command); reply != replies.constEnd())
        return *reply;
    if (command == "IF" && informationLength > 0) {
        const QByteArray frequency = replies.value("FA");
        const QByteArray mode = replies.value("MD");
        return informationReply(frequency.mid(2, frequency.size() - 3).toLongLong(), mode.size() == 4 ? mode[2] : '0',
                                vfo, informationLength);
    }
    const QByteArray name = letters(command);
    if (command.size() > name.size()) { // a set: remembered, not answered
        replies[name] = command + ';';
        return {};
    }
    return replies.value(name);
}

QByteArray FakeRadio::answerOrion(const QByteArray& line)
{
    if (line.startsWith('?'))
        return replies.value(line.mid(1));
    if (line.startsWith('*')) {
        QByteArray body = line.mid(1);
        const QByteArray name = letters(body);
        // The frequency is set in MHz and reported in Hz, eight characters wide: blanks
        // before a frequency below 10 MHz.
        if (name == "AF")
            body = name + QByteArray::number(qRound64(body.mid(name.size()).toDouble() * 1e6)).rightJustified(8, ' ');
        replies[name] = '@' + body + '\r';
    }
    return {};
}

QByteArray FakeRadio::answerIcom(const QByteArray& frame)
{
    // FE FE <to> <from> <command> <data ...> FD
    if (frame.size() < 6 || quint8(frame[2]) != civAddress)
        return {};
    const char program = frame[3];
    const auto command = quint8(frame[4]);
    const QByteArray data = frame.mid(5, frame.size() - 6);
    const auto answer = [&](const QByteArray& body) {
        return QByteArray("\xFE\xFE") + program + char(civAddress) + body + '\xFD';
    };
    switch (command) {
    case 0x03:
        return answer('\x03' + bcdLeastFirst(quint64(hertz), civFrequencyBytes));
    case 0x04:
        return answer(QByteArray("\x04") + char(modeCode) + '\x01');
    case 0x05:
        hertz = qint64(fromBcdLeastFirst(data));
        return answer("\xFB");
    case 0x06:
        if (!data.isEmpty())
            modeCode = quint8(data[0]);
        return answer("\xFB");
    default:
        return answer("\xFA");
    }
}

QByteArray FakeRadio::answerYaesu(const QByteArray& command)
{
    const auto parameters = command.left(4);
    switch (quint8(command[4])) {
    case 0x03: // frequency and mode
        return reversed(bcdLeastFirst(quint64(hertz / 10), 4)) + char(modeCode);
    case 0x01:
        hertz = qint64(fromBcdLeastFirst(reversed(parameters))) * 10;
        return {};
    case 0x07:
        modeCode = quint8(parameters[0]);
        return {};
    case 0x10:
        return yaesuStatus();
    case 0x0A:
        hertz = qint64(fromBcdLeastFirst(parameters)) * 10;
        return {};
    case 0x0C:
        modeCode = quint8(parameters[3]);
        return {};
    default: // the wake-up and the closing commands, and any other
        return {};
    }
}

QByteArray FakeRadio::yaesuStatus() const
{
    const quint64 tens = quint64(hertz / 10);
    QByteArray block;
    const auto put = [&block](int firstByte, const QByteArray& bytes) { block.replace(firstByte - 1, bytes.size(), bytes); };
    switch (yaesuModel) {
    case YaesuModel::Newer:
        return {};
    case YaesuModel::Ft757:
        block = QByteArray(75, '\0');
        put(6, bcdLeastFirst(tens, 4));
        put(10, QByteArray(1, char(modeCode)));
        return block;
    case YaesuModel::Ft890:
        block = QByteArray(18, '\0');
        put(3, bigEndian(tens, 3));
        break;
    case YaesuModel::Ft920:
        block = QByteArray(28, '\0');
        put(2, bigEndian(quint64(hertz), 4));
        break;
    case YaesuModel::Ft990:
        block = QByteArray(32, '\0');
        put(2, bigEndian(tens, 3));
        break;
    case YaesuModel::Ft1000:
        // Hex digits 4 to 9: the number a half byte up, across bytes 2 to 5.
        block = QByteArray(16, '\0');
        put(1, bigEndian(tens << 4, 5));
        break;
    }
    put(8, QByteArray(1, char(modeCode & 0x0F)));
    return block;
}

QByteArray FakeRadio::answerTenTecPanel(const QByteArray& command)
{
    if (command == "?A\r")
        return 'A' + bigEndian(quint64(hertz), 4) + '\r';
    if (command == "?M\r")
        return QByteArray("M") + char('0' + modeCode) + char('0' + modeCode) + '\r';
    if (command.startsWith("*A") && command.size() == 7)
        hertz = qint64(fromBigEndian(command.mid(2, 4)));
    else if (command.startsWith("*M") && command.size() == 5)
        modeCode = quint8(command[2] - '0');
    return {};
}

QByteArray FakeRadio::flippedAnywhere(QByteArray reply, std::mt19937& random)
{
    const auto at = qsizetype(std::uniform_int_distribution<int>(0, int(reply.size()) - 1)(random));
    reply[at] = char(quint8(reply[at]) ^ (1u << std::uniform_int_distribution<int>(0, 7)(random)));
    return reply;
}
