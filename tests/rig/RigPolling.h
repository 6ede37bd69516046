#pragma once

// The poll on a serial port double, its clock and its ticks the test's: what the tests of
// the poll share.

#include "rig/RigPoller.h"

#include "support/FakeDevices.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Information replies of one form that confirm the radio's form, the last of them the first
// read.
constexpr int Confirming = 12;

class RigPolling : public ::testing::Test {
protected:
    RigPolling()
    {
        port.open();
        poller.setRigName(QStringLiteral("Kenwood"));
        poller.setRequests({QStringLiteral("FA;"), QStringLiteral("MD;")});
        poller.extraBandPlan = {{"160", "E", "CW", 1.8f, 2.0f},  {"40", "E", "CW", 7.0f, 7.125f},
                                {"40", "E", "PH", 7.125f, 7.3f}, {"20", "E", "CW", 14.0f, 14.15f}};
        poller.bandFreqConversion = [this](float f) { frequencies.push_back(f); };
        poller.modeSelection = [this](const QString& m) { modes.push_back(m); };
        poller.showError = [this](const QString& title, const QString& text) { errors.push_back(title + ": " + text); };
        poller.radioSilent = [this](const QString& why) { silences.push_back(why); };
        poller.radioAnswering = [this] { ++answeredAgain; };
        poller.frequencyTakenBack = [this] { ++takenBack; };
        poller.reopenPort = [this] {
            ++reopenings;
            return port.open();
        };
    }

    // A new test of another radio: nothing read, nothing known of it, the poll from its start.
    void startOver(const char* rig, const RigRequests& requests)
    {
        frequencies.clear();
        modes.clear();
        poller.setRigName(QLatin1String(rig));
        poller.setRequests(requests);
        poller.report = {};
        poller.RigPollPhase = 0;
        poller.RigRequestToggle = 0;
        poller.pollStopped(); // nothing told of the radio before
        poller.beginPolling();
    }

    // A Kenwood 2 asked "IF;", tested anew on the poll's own timer at that interval, its
    // clock from 0 and nothing told before.
    void startKenwood2OnTheTimer(int intervalMs)
    {
        startOver("Kenwood 2", {QStringLiteral("IF;"), {}});
        clockMs = 0;
        poller.beginPolling();
        poller.setPollInterval(intervalMs, true);
        silences.clear();
        answeredAgain = 0;
    }

    // One poll: the tick that sends the request, the reply, the tick that reads it. A reply
    // that changed a reading has its request asked again at once (a few times at the most),
    // and the radio answers each with `again`: by default the same reply, which confirms it.
    void poll(const QByteArray& reply, const std::optional<QByteArray>& again = {})
    {
        poller.tmrGetData_Timer();
        port.received += reply;
        qsizetype before = port.written.size();
        poller.tmrGetData_Timer();
        for (int asked = 0; port.written.size() > before && poller.RigPollPhase == 1 && poller.changeWaiting() && asked < 8;
             ++asked) {
            port.received += again.value_or(reply);
            before = port.written.size();
            poller.tmrGetData_Timer();
        }
    }
    // One poll, each request it sends (the one a tick sends, and any asked again at once)
    // answered by what `answer` gives for it.
    void pollAnswering(const std::function<QByteArray(const QByteArray& request)>& answer)
    {
        qsizetype before = port.written.size();
        poller.tmrGetData_Timer();
        port.received += answer(port.written.mid(before));
        before = port.written.size();
        poller.tmrGetData_Timer();
        for (int asked = 0; port.written.size() > before && poller.RigPollPhase == 1 && poller.changeWaiting() && asked < 8;
             ++asked) {
            port.received += answer(port.written.mid(before));
            before = port.written.size();
            poller.tmrGetData_Timer();
        }
    }
    // One poll whose change is not confirmed: the request asked again gets no answer.
    void pollUnconfirmed(const QByteArray& reply) { poll(reply, QByteArray()); }

    // Runs the poll on its own timer until `untilMs` of the poll's clock: each tick comes at
    // the timer's interval as it then stands (the fastest while the poll hurries), the look
    // at the span's end when its timer is due (which may ask again a request left without
    // an answer), and each request is answered, by what `answer` gives for the time it was
    // sent (nothing while the radio is off), once the request has crossed a line of that
    // speed (8N2) and the radio has taken its 30 ms and whatever `lateMs` adds for that
    // request: its first byte then, each byte after it as the line carries it, behind any
    // answer still going out. With `lineEchoes` the line carries each request back as it
    // crosses, behind an answer already going out. What arrives is read as it arrives. A
    // request the poll sends as bytes arrive starts its timer anew.
    void runOnTheTimer(qint64 untilMs, const std::function<QByteArray(qint64 sentMs)>& answer, int baud = 4800)
    {
        const qint64 characterUs = 11 * 1000000 / baud;
        poller.setLine({baud, 'N', 8, 2});
        poller.tmrGetData.start(); // never runs: the ticks are this loop's
        qint64 nextTickMs = clockMs;
        struct Piece {
            QByteArray bytes;
            qint64 atMs;
            bool answer; // not a request heard back
        };
        std::deque<Piece> coming;
        qint64 lineFreeMs = 0; // when the line from the radio is free
        const auto asked = [&](qsizetype before) {
            const qsizetype requestBytes = port.written.size() - before;
            if (requestBytes == 0)
                return false;
            if (std::any_of(coming.begin(), coming.end(), [](const Piece& p) { return p.answer; }))
                ++askedOverAnswers;
            const qint64 crossedMs = clockMs + requestBytes * characterUs / 1000;
            if (lineEchoes) {
                const qint64 fromMs = std::max(lineFreeMs, clockMs);
                for (qsizetype i = 0; i < requestBytes; ++i)
                    coming.push_back({port.written.mid(before + i, 1), fromMs + (i + 1) * characterUs / 1000, false});
                lineFreeMs = coming.back().atMs;
            }
            const QByteArray reply = answer(clockMs);
            if (!reply.isEmpty()) {
                const qint64 firstMs =
                    std::max(lineFreeMs, crossedMs + 30 + (lateMs ? lateMs(clockMs) : 0)) + characterUs / 1000;
                for (qsizetype i = 0; i < reply.size(); ++i)
                    coming.push_back({reply.mid(i, 1), firstMs + i * characterUs / 1000, true});
                lineFreeMs = coming.back().atMs;
            }
            std::stable_sort(coming.begin(), coming.end(), [](const Piece& a, const Piece& b) { return a.atMs < b.atMs; });
            return true;
        };
        while (nextTickMs < untilMs) {
            if (!port.isOpen())
                coming.clear(); // a port that failed loses the answers on their way
            const qint64 comesAtMs = coming.empty() ? -1 : coming.front().atMs;
            // The look at the span's end between two ticks, as its timer would fire it.
            const qint64 checkAtMs = poller.spanCheckAtMs();
            if (checkAtMs >= 0 && checkAtMs <= nextTickMs && (comesAtMs < 0 || checkAtMs < comesAtMs)) {
                clockMs = std::max(clockMs, checkAtMs);
                poller.spanCheck.stop();
                const qsizetype before = port.written.size();
                poller.checkSpan();
                if (asked(before))
                    nextTickMs = clockMs + poller.tmrGetData.interval(); // the timer starts anew
                continue;
            }
            if (comesAtMs >= 0 && comesAtMs <= nextTickMs) {
                clockMs = std::max(clockMs, comesAtMs);
                while (!coming.empty() && coming.front().atMs <= clockMs) {
                    port.received += coming.front().bytes;
                    coming.pop_front();
                }
                const int interval = poller.tmrGetData.interval();
                const qsizetype before = port.written.size();
                port.onReadyRead();
                if (asked(before) || poller.tmrGetData.interval() != interval)
                    nextTickMs = clockMs + poller.tmrGetData.interval(); // the timer starts anew
                continue;
            }
            clockMs = std::max(clockMs, nextTickMs);
            const qsizetype before = port.written.size();
            poller.tmrGetData_Timer();
            asked(before);
            nextTickMs = clockMs + poller.tmrGetData.interval();
        }
        poller.tmrGetData.stop();
        poller.spanCheck.stop();
    }

    FakeSerialPort port;
    qint64 clockMs = 0;
    std::vector<qint64> eventsAt;
    RigPoller poller{port, {[this] { return ++clockMs; }, [this] { eventsAt.push_back(clockMs); }}};
    std::vector<float> frequencies;
    std::vector<QString> modes;
    std::vector<QString> errors;
    std::vector<QString> silences;
    int answeredAgain = 0;
    int reopenings = 0;
    int takenBack = 0; // frequencies taken back from the log
    int askedOverAnswers = 0; // requests sent while an answer was still on its way
    // How late the radio answers the request sent then, past its 30 ms; none for none.
    std::function<qint64(qint64 sentMs)> lateMs;
    bool lineEchoes = false;
};
