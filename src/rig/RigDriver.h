#pragma once

// One radio family behind one interface: how its port is opened and left, what a poll
// sends, how a reply is read, the commands that tune the radio, and what choosing the type
// in the rig list fills in. rigDriverFor() (RigTypes.h) picks the driver from the radio
// type's name; each family's drivers sit beside its codec (KenwoodDriver, IcomDriver,
// YaesuDriver, TenTecDriver), the codecs themselves being plain functions.

#include "rig/RigReport.h"
#include "rig/RigText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// What choosing a radio type in the rig list sets; an empty optional leaves that control
// as it was.
struct RigTypeDefaults {
    std::optional<QString> baud; // "4800"
    std::optional<QString> parity;
    std::optional<QString> dataBits;
    std::optional<QString> stopBits;
    QString frequencyRequest;
    QString modeRequest;
    bool convertToHex = false;
    // Whether the operator may choose to send the requests as hex pairs.
    bool hexChoice = false;
    // A note on the requests, shown while the type is chosen; `noteAtLoad` when the
    // window's load shows it too for this type.
    QString note;
    bool noteAtLoad = false;
};

// The replies a request waits for: the answers not come yet, and, once the line has carried
// one of this request's queries back, the queries not yet heard back. The request is
// answered once neither waits. Whether the line carries the queries back is learnt anew
// for each request: a reply that a burst of noise cut down to a query's letters ("MD3;" to
// "MD;") reads as a query heard back, and kept, it would hold every later request up.
struct RepliesDue {
    std::vector<QByteArray> answers;
    std::vector<QByteArray> unheard;
    bool lineEchoes = false;

    void ask(std::vector<QByteArray> asked)
    {
        unheard = asked;
        answers = std::move(asked);
        lineEchoes = false;
    }
    bool done() const { return answers.empty() && (!lineEchoes || unheard.empty()); }
};

class RigDriver {
public:
    virtual ~RigDriver() = default;

    // False for a radio run by an outside program through files.
    virtual bool usesPort() const { return true; }
    // Whether the port needs RTS/CTS handshaking. Once such a radio has been opened, the
    // handshaking stays for the others until the rig window unloads.
    virtual bool hardwareHandshaking() const { return false; }
    // What the radio's interface needs right after the port opens, and on the way out
    // while it is polled; empty for none.
    virtual QByteArray openingBytes() const { return {}; }
    virtual QByteArray closingBytes() const { return {}; }
    virtual RigTypeDefaults defaults() const { return {}; }

    // What the request a send tick frames asks the radio for (the toggle as it was before
    // the tick flipped it): the readings its replies must give for the radio to count as
    // answering. None for a type that reads nothing of a reply, which any reply answers.
    virtual RigReadings readingsAsked(const RigRequests& /*requests*/, quint8 /*toggle*/) const { return {}; }
    // Whether the form of the radio's replies, learnt from the replies themselves, is still
    // to be confirmed: nothing is read of them until it is.
    virtual bool formUnconfirmed(const RigRequests& /*requests*/, const RigReport& /*known*/) const { return false; }

    // The bytes one send tick puts out, empty when there is nothing to send. Types that
    // ask frequency and mode in turn read and flip the toggle (0 asks the frequency).
    // Nothing when a request cannot be framed (a pair that is not hexadecimal): the tick
    // then fails and the toggle keeps its value.
    virtual std::optional<QByteArray> pollRequest(const RigRequests& requests, quint8& toggle) const = 0;

    // Whether the replies are read at fixed byte positions from the first byte read. For
    // such a radio whatever is left over from an earlier reply (the rest of a block that came
    // after the read tick) is dropped before each request, so it is never read as a reply of
    // its own.
    virtual bool readsByPosition() const { return false; }

    // How much of what was read (an unfinished reply kept from the last read, then the new
    // bytes) holds whole replies; the rest is a reply still on its way, read again in front
    // of the next read. The toggle as the send tick left it. A type without a frame takes
    // everything.
    virtual qsizetype wholeReplies(const QByteArray& read, quint8 /*toggle*/) const { return read.size(); }

    // The replies the request a send tick just framed asks for, one entry for each, as
    // takeAnswers knows them: the poll is answered once every one has come (or the time
    // they may take is up), so the next request never goes out while an answer to this one
    // is still on the line. One for a request of one command.
    virtual std::vector<QByteArray> repliesAsked(const QByteArray& request) const
    {
        return request.isEmpty() ? std::vector<QByteArray>{} : std::vector<QByteArray>{request};
    }
    // Takes off `due` the replies asked for that the whole replies of one read answer,
    // `answered` being what decode said of them and `known` what is known of the radio
    // since. Only an answer to what was asked counts: what the radio says unasked, or the
    // request heard back on the line, answers nothing. A damaged reply answers nothing. A
    // family whose replies name nothing (a block read by position) counts a read that held
    // an answer as the reply asked for.
    virtual void takeAnswers(const QByteArray& /*replies*/, bool answered, const RigRequests& /*requests*/,
                             const RigReport& /*known*/, RepliesDue& due) const
    {
        if (answered && !due.answers.empty())
            due.answers.erase(due.answers.begin());
    }

    // Where, in the first reply read after the last request (an unfinished reply left from
    // before the request in front), a reply in its whole form or a query heard back begins:
    // where that request's replies begin, past what is left of a line broken off, whether it
    // came before the request went or only after it. 0 where the first reply is whole; -1
    // where no part of it is, and the bytes left from before the request are dropped. A
    // family without terminated replies reads it from its first byte (0).
    virtual qsizetype wholeReplyFrom(const QByteArray& /*read*/, const RigRequests& /*requests*/,
                                     const RigReport& /*known*/) const
    {
        return 0;
    }

    // Reads the whole replies of one read tick; the toggle as the send tick left it (1: the
    // frequency was asked). Writes only what a reply in its whole form holds (a damaged
    // reply changes nothing), and says whether any such reply held an answer of the radio
    // (one of a form not yet confirmed too, or a refusal of a query it cannot take: the
    // radio answers, though nothing is read).
    // What the replies teach of the radio's own forms is kept in the report too.
    virtual bool decode(const QByteArray& reply, const RigRequests& requests, quint8 toggle,
                        RigReport& report) const = 0;

    // The pauses before the set-frequency command, in ms; window events run between two.
    virtual std::vector<int> frequencyPausesMs() const { return {205}; }
    // The set-frequency command; nothing for a type that has none.
    virtual std::optional<QByteArray> frequencyCommand(float mhz, const RigRequests& requests,
                                                       const RigReport& report) const = 0;
    // The set-mode command; nothing for a type or mode without one.
    virtual std::optional<QByteArray> modeCommand(const QString& mode, const RigRequests& requests) const = 0;

    // A radio reached without the port is tuned here.
    virtual void tuneWithoutPort(float /*mhz*/, const RigReport& /*report*/) const {}
};

// The framing the families' drivers share.
namespace rigframes {

// Requests that go out as typed, frequency first, an empty one skipped.
QByteArray bothAsTyped(const RigRequests& r, const QByteArray& after = {});

// One request per send tick, frequency and mode in turn; a request not longer than
// `shortest` - 1 characters is skipped (the toggle still flips).
template <class Frame>
std::optional<QByteArray> inTurn(const RigRequests& r, quint8& toggle, qsizetype shortest, Frame frame)
{
    const QString& request = toggle == 0 ? r.frequency : r.mode;
    QByteArray bytes;
    if (request.size() >= shortest) {
        const auto framed = frame(request);
        if (!framed)
            return std::nullopt;
        bytes = *framed;
    }
    toggle = toggle == 0 ? 1 : 0;
    return bytes;
}

// What inTurn's request at that toggle asks: the frequency, then the mode.
inline RigReadings askedInTurn(const RigRequests& r, quint8 toggle, qsizetype shortest)
{
    return toggle == 0 ? RigReadings{r.frequency.size() >= shortest, false} : RigReadings{false, r.mode.size() >= shortest};
}

// Text replies end with a terminator: what follows the last one is a reply not yet whole.
inline qsizetype throughLast(const QByteArray& read, char terminator) { return read.lastIndexOf(terminator) + 1; }

// The commands of a text request, each without its terminator ("FA;MD;": "FA" and "MD");
// a request without a terminator is one command.
std::vector<QByteArray> commandsOf(const QByteArray& request, char terminator);

// Each whole reply of a text family takes off `due` the first command it answers
// (answers(reply, command), the reply without its terminator). A reply that is one of the
// commands itself is the query heard back: from then on the line is known to carry the
// program's queries back, and a query's answer counts only once the query itself was heard
// back, as the radio answers only after it. What came before (an answer left on the line
// from an earlier request) answered that request, not this one.
template <class Answers>
void takeTextAnswers(const QByteArray& replies, char terminator, RepliesDue& due, Answers answers)
{
    for (qsizetype start = 0; start < replies.size() && !due.done();) {
        const qsizetype end = replies.indexOf(terminator, start);
        if (end < 0)
            return;
        const QByteArray reply = replies.mid(start, end - start);
        start = end + 1;
        const auto heard = std::find(due.unheard.begin(), due.unheard.end(), withoutLeadingBlanks(reply));
        if (heard != due.unheard.end()) {
            const QByteArray command = *heard;
            due.unheard.erase(heard);
            due.lineEchoes = true;
            if (std::find(due.answers.begin(), due.answers.end(), command) == due.answers.end())
                due.answers.push_back(command); // taken by an answer that came before it was asked
            continue;
        }
        const auto answered = std::find_if(due.answers.begin(), due.answers.end(), [&](const QByteArray& command) {
            const bool asked = !due.lineEchoes ||
                               std::find(due.unheard.begin(), due.unheard.end(), command) == due.unheard.end();
            return asked && answers(reply, command);
        });
        if (answered != due.answers.end())
            due.answers.erase(answered);
    }
}

// Decodes each reply (up to and with its terminator) on its own, oldest first, so that of
// several answers read together the newest counts; true when any held an answer.
template <class Decode>
bool eachReply(const QByteArray& replies, char terminator, Decode decode)
{
    bool answered = false;
    for (qsizetype start = 0; start < replies.size();) {
        qsizetype end = replies.indexOf(terminator, start);
        end = end < 0 ? replies.size() : end + 1;
        answered = decode(replies.mid(start, end - start)) || answered;
        start = end;
    }
    return answered;
}

// The radios whose replies are text lines ending in a terminator (";" for the Kenwood
// family, CR for the Orion): each line is read on its own, and a line counts only in its
// whole form, which the family's decodeLine knows. The queries heard back on the line are
// never read as replies.
class TextLineDriver : public RigDriver {
public:
    explicit TextLineDriver(char terminator) : m_terminator(terminator) {}

    qsizetype wholeReplies(const QByteArray& read, quint8) const override { return throughLast(read, m_terminator); }
    std::vector<QByteArray> repliesAsked(const QByteArray& request) const override
    {
        return commandsOf(request, m_terminator);
    }
    // A line answers a query when the radio refused the query, or when it starts with the
    // query's answer (answerTo) and carries more; a line of a kind the decoders read
    // (replyMarkers) only when it is whole.
    void takeAnswers(const QByteArray& replies, bool answered, const RigRequests& requests, const RigReport& known,
                     RepliesDue& due) const override;
    // A refusal (a letter) counts only as the whole line: behind other bytes it is as
    // likely what noise left of a reply.
    qsizetype wholeReplyFrom(const QByteArray& read, const RigRequests& requests, const RigReport& known) const override;
    bool decode(const QByteArray& replies, const RigRequests& requests, quint8 toggle,
                RigReport& report) const override;

protected:
    // Reads one line (through its terminator) in its whole form; false for anything else.
    // True also for a line that is the radio answering in a form not yet confirmed, from
    // which nothing is read yet.
    virtual bool decodeLine(const QByteArray& line, const RigRequests& requests, RigReport& report) const = 0;
    // Whether a line (through its terminator) may be whole by what is known of the radio,
    // learning nothing from it: by default, whether decodeLine would read it.
    virtual bool mayBeWhole(const QByteArray& line, const RigRequests& requests, const RigReport& known) const
    {
        RigReport scratch = known;
        return decodeLine(line, requests, scratch);
    }
    // How the answer to a query begins: the query itself ("FA" answered "FA00014074000").
    virtual QByteArray answerTo(const QByteArray& query) const { return query; }
    // A line by which the radio refuses a query it could not take: an answer all the same.
    virtual bool isRefusal(const QByteArray& /*line*/) const { return false; }
    // How the lines the decoders read begin.
    virtual std::vector<QByteArray> replyMarkers(const RigRequests& requests) const = 0;

private:
    // The queries of the requests, as the line may carry them back.
    std::vector<QByteArray> queries(const RigRequests& requests) const;
    // Whether a line without its terminator is one of those queries, heard back.
    static bool isQuery(const QByteArray& bare, const std::vector<QByteArray>& queries);
    bool isWholeLine(const QByteArray& bare, const RigRequests& requests, const RigReport& known) const;

    char m_terminator;
};

// A block read by position is whole once it reaches the last byte its decoder reads.
inline qsizetype blockOf(const QByteArray& read, qsizetype length) { return read.size() >= length ? read.size() : 0; }

// What a list entry of the usual serial line sets: 8 data bits, no parity.
RigTypeDefaults lineDefaults(const char* baud, const char* stopBits, const QString& frequencyRequest,
                             const QString& modeRequest, bool convertToHex);

} // namespace rigframes
