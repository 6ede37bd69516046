#pragma once

// What the tests of the information reply's form share: replies read in turn, and runs of
// one reply.

#include "rig/KenwoodCodec.h"

#include <QByteArray>
#include <vector>

// Reads the replies in turn into the report; whether each was read.
inline std::vector<bool> readInTurn(const std::vector<QByteArray>& replies, RigReport& report)
{
    std::vector<bool> read;
    for (const QByteArray& reply : replies)
        read.push_back(parseKenwoodIfReply(reply, report));
    return read;
}

inline std::vector<QByteArray> times(const QByteArray& reply, int n)
{
    return std::vector<QByteArray>(size_t(n), reply);
}
