// Rewrites that wait: a run of asks for one file costs one write of the newest content,
// made once the delay has passed, at flush() or as the writes go; a write that fails is
// dropped without holding up the others.

#include "platform/DelayedWrites.h"
#include "platform/FileWriter.h"
#include "platform/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

class DelayedWritesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

TEST_F(DelayedWritesTest, ARunOfAsksIsOneWriteOfTheNewestOnceTheDelayHasPassed)
{
    FileWriter writer;
    DelayedWrites writes(&writer, std::chrono::milliseconds(30));
    int made = 0;
    QByteArray band = "40";
    auto content = [&] {
        ++made;
        return band;
    };
    for (const char* b : {"40", "20", "15"}) {
        band = b;
        writes.replaceSoon(file("pref.txt"), content);
    }
    band = "10"; // changed after the last ask: the write takes what is there when it is made
    EXPECT_FALSE(QFile::exists(file("pref.txt")));
    EXPECT_TRUE(writes.pending());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !writes.pending() && writer.idle(); }, 2000));
    EXPECT_EQ(read(file("pref.txt")), "10");
    EXPECT_EQ(made, 1);

    // The next ask waits its own delay.
    writes.replaceSoon(file("pref.txt"), [] { return QByteArray("6"); });
    EXPECT_EQ(read(file("pref.txt")), "10");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writes.pending() && writer.idle(); }, 2000));
    EXPECT_EQ(read(file("pref.txt")), "6");
}

TEST_F(DelayedWritesTest, FlushAndTheEndWriteWhatWaitsAndAFailedWriteIsDropped)
{
    FileWriter writer;
    {
        DelayedWrites writes(&writer, std::chrono::hours(1));
        writes.replaceSoon(file("a.txt"), [] { return QByteArray("A"); });
        writes.replaceSoon(file("missing/b.txt"), [] { return QByteArray("B"); });
        writes.replaceSoon(file("c.txt"), [] { return QByteArray("C"); });
        writes.flush();
        EXPECT_FALSE(writes.pending());
        EXPECT_EQ(read(file("a.txt")), "A");
        EXPECT_EQ(read(file("c.txt")), "C");
        EXPECT_FALSE(QFile::exists(file("missing/b.txt")));

        writes.replaceSoon(file("a.txt"), [] { return QByteArray("A2"); });
    }
    EXPECT_EQ(read(file("a.txt")), "A2") << "the writes that wait are made as they go";
}

// The writer makes the rewrites off the asking thread, one at a time in the order asked,
// the last value of a file winning over one that has not started; what happened is told on
// the asking thread, and waitForAll() returns once all are made and told, so that nothing
// is left untold when the program ends right after it.
TEST_F(DelayedWritesTest, TheWriterWritesOffTheAskingThreadInOrderAndTellsHowItWent)
{
    FileWriter writer;
    std::vector<std::string> told;
    const std::thread::id asking = std::this_thread::get_id();
    bool toldOnAskingThread = true;
    auto tell = [&](const char* name) {
        return [&, name](bool written, const QString& error) {
            toldOnAskingThread = toldOnAskingThread && std::this_thread::get_id() == asking;
            told.push_back(std::string(name) + (written ? " written" : " failed: " + error.toStdString()));
        };
    };
    {
        // Every write of this file fails to sync: the old content stays, the failure is told.
        ScopedWriteFault fault({.pathContains = QStringLiteral("refused"), .failSync = true});
        writer.replace(file("refused.txt"), QByteArray("R"), tell("refused"));
        for (int i = 0; i < 50; ++i)
            writer.replace(file("pref.txt"), QByteArray::number(i), tell("pref"));
        writer.replace(file("spot.txt"), QByteArray("S"), tell("spot"));
        writer.waitForAll();
    }
    EXPECT_TRUE(writer.idle());
    EXPECT_EQ(read(file("pref.txt")), "49") << "the last value wins";
    EXPECT_EQ(read(file("spot.txt")), "S");
    EXPECT_FALSE(QFile::exists(file("refused.txt")));
    ASSERT_GE(told.size(), 3u) << "told in the wait, without the event loop";
    EXPECT_TRUE(told[0].starts_with("refused failed: ")) << told[0];
    EXPECT_NE(told[0].find("refused.txt"), std::string::npos) << "the failure names the file";
    EXPECT_EQ(told.back(), "spot written");
    EXPECT_LE(told.size(), 52u);
    EXPECT_TRUE(toldOnAskingThread);
}

// Without a wait, what happened is told through the event loop, after the fact.
TEST_F(DelayedWritesTest, TheWriterTellsThroughTheEventLoopWithoutAWait)
{
    FileWriter writer;
    std::vector<std::string> told;
    writer.replace(file("a.txt"), QByteArray("A"), [&](bool written, const QString&) {
        told.push_back(written ? "a written" : "a failed");
    });
    writer.replace(file("missing/b.txt"), QByteArray("B"), [&](bool written, const QString&) {
        told.push_back(written ? "b written" : "b failed");
    });
    EXPECT_TRUE(told.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 2; }, 2000));
    EXPECT_EQ(told, (std::vector<std::string>{"a written", "b failed"}));
    writer.waitForAll();
    EXPECT_EQ(told.size(), 2u) << "each told once";
}

// The signals that end the program are never taken on the writer's thread: they reach the
// window thread, which reads the end they ask for.
TEST_F(DelayedWritesTest, TheWritersThreadBlocksTheEndSignals)
{
    const auto tasks = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    };
    const QStringList before = tasks();
    if (before.isEmpty())
        GTEST_SKIP() << "no /proc";
    FileWriter writer;
    QStringList started;
    for (const QString& task : tasks()) {
        if (!before.contains(task))
            started.append(task);
    }
    ASSERT_EQ(started.size(), 1) << "the writer's thread";
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(started[0]));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    quint64 blocked = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigBlk:"))
            blocked = line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        EXPECT_TRUE(blocked & (quint64(1) << (s - 1))) << "signal " << s;
    sigset_t mine;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &mine), 0);
    EXPECT_FALSE(sigismember(&mine, SIGTERM)) << "the making thread takes them as before";
}

// Holds the writer's rewrites of one file just before their sync until the test lets go.
struct HeldWrites {
    std::atomic<int> holding{0};
    std::atomic<bool> release{false};
    std::atomic<bool> timedOut{false};

    ScopedWriteHold hold(const char* name)
    {
        return ScopedWriteHold(QString::fromLatin1(name), [this] {
            ++holding;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!release && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            timedOut = !release;
        });
    }
};

// Waiting for one file waits for its writes, queued or running, and for none of another
// file's.
TEST_F(DelayedWritesTest, WaitingForOneFileLetsTheOthersBe)
{
    FileWriter writer;
    HeldWrites held;
    const ScopedWriteHold hold = held.hold("other.txt");
    writer.replace(file("other.txt"), QByteArray("O"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.holding == 1; }, 2000));
    writer.waitFor(file("mine.txt"));
    EXPECT_FALSE(writer.idle()) << "the other file is still being written";

    writer.replace(file("mine.txt"), QByteArray("M"));
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        held.release = true;
    });
    writer.waitFor(file("MINE.TXT"));
    letGo.join();
    EXPECT_EQ(read(file("mine.txt")), "M") << "queued behind the other, and waited for";
    EXPECT_FALSE(held.timedOut);
}

// A rewrite that is waited for goes in its turn, after the writes of the file asked before
// (one of them still being made), so the newest content lands last; it says how it went.
TEST_F(DelayedWritesTest, AWaitedRewriteLandsAfterTheOnesAskedBefore)
{
    FileWriter writer;
    HeldWrites held;
    const ScopedWriteHold hold = held.hold("shared.xml");
    std::vector<std::string> told;
    writer.replace(file("shared.xml"), QByteArray("older"),
                   [&](bool written, const QString&) { told.push_back(written ? "older written" : "older failed"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.holding == 1; }, 2000));
    writer.replace(file("shared.xml"), QByteArray("replaced before it started"));
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        held.release = true;
    });
    QString error;
    EXPECT_TRUE(writer.replaceAndWait(file("shared.xml"), QByteArray("newer"), &error)) << error.toStdString();
    letGo.join();
    EXPECT_EQ(read(file("shared.xml")), "newer");
    EXPECT_EQ(held.holding, 2) << "the one replaced before it started was not made";
    writer.waitForAll();
    EXPECT_EQ(told, std::vector<std::string>{"older written"});

    ScopedWriteFault refused({.pathContains = QStringLiteral("refused"), .failSync = true});
    EXPECT_FALSE(writer.replaceAndWait(file("refused.txt"), QByteArray("R"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("refused.txt"))) << error.toStdString();
}

TEST_F(DelayedWritesTest, TheWriterMakesWhatIsQueuedBeforeItGoes)
{
    {
        FileWriter writer;
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            writer.replace(file(name), QByteArray(name));
    }
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_EQ(read(file(name)), name);
}

} // namespace
