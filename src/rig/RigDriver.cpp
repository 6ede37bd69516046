#include "rig/RigDriver.h"

namespace rigframes {

QByteArray bothAsTyped(const RigRequests& r, const QByteArray& after)
{
    QByteArray bytes;
    for (const QString& request : {r.frequency, r.mode})
        if (!request.isEmpty())
            bytes += request.toLatin1() + after;
    return bytes;
}

std::vector<QByteArray> commandsOf(const QByteArray& request, char terminator)
{
    std::vector<QByteArray> commands;
    for (const QByteArray& command : request.split(terminator))
        if (!command.isEmpty())
            commands.push_back(command);
    return commands;
}

QByteArray withoutLeadingBlanks(const QByteArray& reply)
{
    qsizetype at = 0;
    while (at < reply.size() && quint8(reply[at]) <= ' ')
        ++at;
    return reply.mid(at);
}

RigTypeDefaults lineDefaults(const char* baud, const char* stopBits, const QString& frequencyRequest,
                             const QString& modeRequest, bool convertToHex)
{
    RigTypeDefaults d;
    d.baud = QString::fromLatin1(baud);
    d.parity = QStringLiteral("N");
    d.dataBits = QStringLiteral("8");
    d.stopBits = QString::fromLatin1(stopBits);
    d.frequencyRequest = frequencyRequest;
    d.modeRequest = modeRequest;
    d.convertToHex = convertToHex;
    return d;
}

} // namespace rigframes
