/*
 * Shared framing for text-line radio drivers. bothAsTyped and commandsOf turn the frequency and
 * mode requests into bytes or separate commands, which TextLineDriver uses to spot its own queries
 * heard back on the line. decode reads each terminated reply in turn and skips echoed queries. It
 * counts refusals as answers and hands the rest to the family's decodeLine. takeAnswers and
 * wholeReplyFrom test lines through mayBeWhole on a copy of what is known, so they change nothing.
 */
#include "rig/RigDriver.h"

namespace rigframes {

QByteArray bothAsTyped(const RigRequests& r, const QByteArray& after)
{
    QByteArray bytes;
    // Frequency goes first, each followed by `after`: "FA;" and "MD;" with an empty `after` give
    // "FA;MD;".
    for (const QString& request : {r.frequency, r.mode})
        if (!request.isEmpty())
            bytes += request.toLatin1() + after;
    return bytes;
}

std::vector<QByteArray> commandsOf(const QByteArray& request, char terminator)
{
    std::vector<QByteArray> commands;
    // Splitting "FA;MD;" gives "FA", "MD" and a trailing empty piece; empty pieces, as from ";;",
    // are dropped.
    for (const QByteArray& command : request.split(terminator))
        if (!command.isEmpty())
            commands.push_back(command);
    return commands;
}

std::vector<QByteArray> TextLineDriver::queries(const RigRequests& requests) const
{
    std::vector<QByteArray> all;
    for (const QString& request : {requests.frequency, requests.mode})
        for (QByteArray& command : commandsOf(request.toLatin1(), m_terminator))
            all.push_back(std::move(command));
    return all;
}

bool TextLineDriver::isQuery(const QByteArray& bare, const std::vector<QByteArray>& queries)
{
    return std::find(queries.begin(), queries.end(), bare) != queries.end();
}

bool TextLineDriver::isWholeLine(const QByteArray& bare, const RigRequests& requests, const RigReport& known) const
{
    // The terminator is put back because mayBeWhole and decodeLine take a line through its
    // terminator.
    return mayBeWhole(bare + m_terminator, requests, known);
}

bool TextLineDriver::decode(const QByteArray& replies, const RigRequests& requests, quint8, RigReport& report) const
{
    const std::vector<QByteArray> asked = queries(requests);
    return eachReply(replies, m_terminator, [&](const QByteArray& line) {
        const QByteArray bare = withoutLeadingBlanks(line);
        // chopped(1) drops the terminator; an echoed query answers nothing and never reaches
        // decodeLine.
        if (bare.endsWith(m_terminator) && isQuery(bare.chopped(1), asked))
            return false; // a query heard back
        if (bare.endsWith(m_terminator) && isRefusal(bare.chopped(1)))
            return true; // the radio answered, though it could not take the query
        // The line is passed as read, leading blanks and all.
        return decodeLine(line, requests, report);
    });
}

void TextLineDriver::takeAnswers(const QByteArray& replies, bool, const RigRequests& requests, const RigReport& known,
                                 RepliesDue& due) const
{
    const std::vector<QByteArray> markers = replyMarkers(requests);
    takeTextAnswers(replies, m_terminator, due, [&](const QByteArray& reply, const QByteArray& query) {
        const QByteArray line = withoutLeadingBlanks(reply);
        if (isRefusal(line))
            return true;
        const QByteArray start = answerTo(query);
        // The line must carry more than the answer's start: a bare "FA" answers nothing.
        if (line.size() <= start.size() || !line.startsWith(start))
            return false;
        const bool read = std::any_of(markers.begin(), markers.end(), [&](const QByteArray& marker) {
            return !marker.isEmpty() && line.startsWith(marker);
        });
        // A line of a kind no decoder reads answers by its start alone; one they read must be
        // whole.
        return !read || isWholeLine(line, requests, known);
    });
}

qsizetype TextLineDriver::wholeReplyFrom(const QByteArray& read, const RigRequests& requests,
                                         const RigReport& known) const
{
    // Only the first line, up to the first terminator, is searched.
    const qsizetype end = read.indexOf(m_terminator);
    if (end < 0)
        return 0;
    const std::vector<QByteArray> asked = queries(requests);
    // Each start offset is tried in turn, so the earliest whole start wins. For "x;FA…;" the first
    // line is just "x", and -1 is returned unless "x" is a refusal.
    for (qsizetype from = 0; from < end; ++from) {
        const QByteArray first = withoutLeadingBlanks(read.mid(from, end - from));
        if ((from == 0 && isRefusal(first)) || isQuery(first, asked) || isWholeLine(first, requests, known))
            return from;
    }
    return -1;
}

RigTypeDefaults lineDefaults(const char* baud, const char* stopBits, const QString& frequencyRequest,
                             const QString& modeRequest, bool convertToHex)
{
    RigTypeDefaults d;
    d.baud = QString::fromLatin1(baud);
    // Every entry built here is no parity with 8 data bits; only baud and stop bits vary.
    d.parity = QStringLiteral("N");
    d.dataBits = QStringLiteral("8");
    d.stopBits = QString::fromLatin1(stopBits);
    d.frequencyRequest = frequencyRequest;
    d.modeRequest = modeRequest;
    d.convertToHex = convertToHex;
    return d;
}

} // namespace rigframes
