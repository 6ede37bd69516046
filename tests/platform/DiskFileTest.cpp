// The durable writes: an append or a rewrite either reaches the disk whole or leaves the
// file byte for byte as it was, and says why. Shown with the write-failure seam everywhere
// and on a real small disk that fills up where the machine lets the test mount one.

#include "platform/DiskFile.h"
#include "platform/WriteFaults.h"
#include "support/SmallDisk.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <pwd.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray Line = "\"N0CALL\",\"599\",\"599\",\"CNTY\"\r\n";

class DiskFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& name = QStringLiteral("log.txt")) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// ---- append ----

const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

// The appended line follows the last line that holds anything: empty or blank lines an
// editor left at the end would otherwise stand between two records.
TEST_F(DiskFileTest, AppendStartsOnALineOfItsOwnRightAfterTheLastLine)
{
    const QByteArray manyEmptyLines = QByteArray("\r\n").repeated(5000); // longer than one read back
    const struct {
        const char* name;
        QByteArray before; // null: no file
        QByteArray after;
    } cases[] = {
        {"no file", QByteArray(), Line},
        {"empty file", "", Line},
        {"ends with CR LF", Line, Line + Line},
        {"ends with LF", "\"A\"\n", "\"A\"\r\n" + Line},
        {"ends with CR", "\"A\"\r", "\"A\"\r\n" + Line},
        {"last line without line end", "\"A\",\"B\"", "\"A\",\"B\"\r\n" + Line},
        {"empty lines after the last", Line + "\r\n\r\n", Line + Line},
        {"LF and CR empty lines", "\"A\"\n\n\r\r", "\"A\"\r\n" + Line},
        {"blank lines after the last", "\"A\"\r\n  \r\n\t\r\n ", "\"A\"\r\n" + Line},
        {"thousands of empty lines", Line + manyEmptyLines, Line + Line},
        {"only line ends", "\r\n\n\r", Line},
        {"byte-order mark only", ByteOrderMark, ByteOrderMark + Line},
        {"byte-order mark and empty lines", ByteOrderMark + "\r\n\r\n", ByteOrderMark + Line},
        {"byte-order mark and a line", ByteOrderMark + "\"A\"\r\n", ByteOrderMark + "\"A\"\r\n" + Line},
    };
    for (const auto& c : cases) {
        QFile::remove(file());
        if (!c.before.isNull())
            writeBytes(file(), c.before);
        QString error;
        EXPECT_TRUE(DiskFile::appendDurably(file(), Line, &error)) << c.name;
        EXPECT_EQ(readBytes(file()), c.after) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name;
    }
}

// However far a failing append got, and whatever failed (a write, the sync), the file is
// put back as it was, the empty lines it cut included, and the message names the file
// and the reason.
TEST_F(DiskFileTest, FailedAppendLeavesNoTrace)
{
    const struct {
        QByteArray before;
        QByteArray content; // what the next append follows
    } cases[] = {
        {Line + Line, (Line + Line).chopped(2)},
        {"\"A\",\"B\"", "\"A\",\"B\""},
        {Line + "\r\n \n\r", Line.chopped(2)},
        {Line + QByteArray("\r\n").repeated(300), Line.chopped(2)}, // more than the append writes
    };
    for (const auto& c : cases) {
        const qint64 written = Line.size() + 2;
        std::vector<WriteFault> faults;
        for (qint64 n = 0; n < written; n += (n < 4 ? 1 : 7))
            faults.push_back({QString(), n, false});
        faults.push_back({QString(), -1, true});
        for (const WriteFault& fault : faults) {
            const std::string name = c.before.left(6).toStdString() + "(" + std::to_string(c.before.size()) + ") after "
                + std::to_string(fault.failAfterBytes) + (fault.failSync ? " bytes, sync fails" : " bytes");
            writeBytes(file(), c.before);
            QString error;
            {
                ScopedWriteFault broken(fault);
                EXPECT_FALSE(DiskFile::appendDurably(file(), Line, &error)) << name;
            }
            EXPECT_EQ(readBytes(file()), c.before) << name;
            EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file()))) << error.toStdString();
            const char* reason = fault.failSync ? "Input/output error" : "No space left on device";
            EXPECT_TRUE(error.contains(QLatin1String(reason))) << error.toStdString();

            // The next append starts on a clean line.
            ASSERT_TRUE(DiskFile::appendDurably(file(), Line)) << name;
            EXPECT_EQ(readBytes(file()), c.content + "\r\n" + Line) << name;
        }
    }
}

TEST_F(DiskFileTest, FailedAppendToAMissingFileLeavesNoFile)
{
    ScopedWriteFault broken({QString(), 5, false});
    EXPECT_FALSE(DiskFile::appendDurably(file(), Line));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(DiskFileTest, AppendToAFolderFailsWithTheReason)
{
    ASSERT_TRUE(QDir().mkdir(file()));
    QString error;
    EXPECT_FALSE(DiskFile::appendDurably(file(), Line, &error));
    EXPECT_TRUE(error.contains(QLatin1String("Is a directory"))) << error.toStdString();
}

TEST_F(DiskFileTest, FaultOnlyHitsTheFilesItNames)
{
    ScopedWriteFault broken({QStringLiteral("BACKUP"), 0, false});
    EXPECT_TRUE(DiskFile::appendDurably(file(), Line));
    EXPECT_TRUE(DiskFile::replaceAtomically(file(QStringLiteral("QSOpref.txt")), Line));
    EXPECT_FALSE(DiskFile::replaceAtomically(file(QStringLiteral("backup.log")), Line));
}

// ---- rewrite ----

TEST_F(DiskFileTest, RewriteReplacesTheWholeFileAndKeepsItsMode)
{
    writeBytes(file(), Line.repeated(5));
    QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(DiskFile::replaceAtomically(file(), Line));
    EXPECT_EQ(readBytes(file()), Line);
    EXPECT_EQ(QFileInfo(file()).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    ASSERT_TRUE(DiskFile::replaceAtomically(file(), QByteArray()));
    EXPECT_EQ(readBytes(file()), QByteArray());
    EXPECT_EQ(entries(), QStringList{"log.txt"});
}

TEST_F(DiskFileTest, FailedRewriteKeepsTheOldFileWhole)
{
    const QByteArray old = Line.repeated(3);
    const QByteArray replacement = Line.repeated(2) + "\"NEW\"\r\n";
    std::vector<WriteFault> faults;
    for (qint64 n = 0; n < replacement.size(); n += 9)
        faults.push_back({QString(), n, false});
    faults.push_back({QString(), -1, true});
    for (const WriteFault& fault : faults) {
        const std::string name = std::to_string(fault.failAfterBytes) + (fault.failSync ? " sync" : "");
        writeBytes(file(), old);
        QString error;
        {
            ScopedWriteFault broken(fault);
            EXPECT_FALSE(DiskFile::replaceAtomically(file(), replacement, &error)) << name;
        }
        EXPECT_EQ(readBytes(file()), old) << name;
        EXPECT_EQ(entries(), QStringList{"log.txt"}) << "no temporary file is left behind: " << name;
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file()))) << error.toStdString();
    }
    // A file that did not exist still does not.
    ScopedWriteFault broken({QString(), 3, false});
    EXPECT_FALSE(DiskFile::replaceAtomically(file(QStringLiteral("new.txt")), Line));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("new.txt"))));
}

TEST_F(DiskFileTest, RewriteWhoseWriterFailsWritesNothing)
{
    writeBytes(file(), Line);
    QString error;
    EXPECT_FALSE(DiskFile::replaceAtomically(file(), [](QIODevice& device) {
        device.write("partial");
        return false;
    }, &error));
    EXPECT_EQ(readBytes(file()), Line);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DiskFileTest, RewriteThroughALinkReplacesItsTarget)
{
    writeBytes(file(QStringLiteral("real.txt")), Line);
    ASSERT_TRUE(QFile::link(file(QStringLiteral("real.txt")), file()));
    ASSERT_TRUE(DiskFile::replaceAtomically(file(), Line + Line));
    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    EXPECT_EQ(readBytes(file(QStringLiteral("real.txt"))), Line + Line);
}

TEST_F(DiskFileTest, TruncateAndEnsureFolder)
{
    writeBytes(file(), Line + Line);
    ASSERT_TRUE(DiskFile::truncateDurably(file(), Line.size()));
    EXPECT_EQ(readBytes(file()), Line);

    EXPECT_TRUE(DiskFile::ensureFolder(file(QStringLiteral("BACKUP"))));
    EXPECT_TRUE(DiskFile::ensureFolder(file(QStringLiteral("BACKUP"))));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("BACKUP"))).isDir());
    writeBytes(file(QStringLiteral("OTHER")), "x");
    QString error;
    EXPECT_FALSE(DiskFile::ensureFolder(file(QStringLiteral("OTHER")), &error));
    EXPECT_TRUE(error.contains(QLatin1String("a file of that name is in the way"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file(QStringLiteral("OTHER"))))) << error.toStdString();
}

// ---- modes and temporary files ----

// The process's umask as the kernel holds it, read without setting it.
std::optional<mode_t> umaskNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Umask:"))
            return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    }
    return std::nullopt;
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

// New files and folders take what the umask allows while a second thread (as the file
// writer's) makes new files at the same time: learning the mask never sets it, not even for
// a moment, so no file, log or folder is made open to everyone. On memory, so that many
// rounds take little time.
TEST(NewFileModes, FilesMadeOnTwoThreadsAtOnceTakeTheUmask)
{
    const std::optional<mode_t> mask = umaskNow();
    if (!mask || (*mask & 022) == 0)
        GTEST_SKIP() << "needs a umask that keeps others from writing, readable in /proc";
    QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/brevant-XXXXXX")
                                                                             : QString());
    ASSERT_TRUE(dir.isValid());
    constexpr int Rounds = 3000;
    const mode_t rewritten = 0666 & ~*mask;
    std::atomic<int> writerBad{0};
    std::thread writer([&] {
        for (int i = 0; i < Rounds; ++i) {
            const QString path = dir.filePath(QStringLiteral("w%1.txt").arg(i));
            if (!DiskFile::replaceAtomically(path, Line) || modeOf(path) != rewritten)
                ++writerBad;
            QFile::remove(path);
        }
    });
    int bad = 0;
    QString first;
    const auto check = [&](const QString& path, bool made, mode_t expected) {
        if ((!made || modeOf(path) != expected) && bad++ == 0)
            first = QStringLiteral("%1: %2").arg(path).arg(modeOf(path), 0, 8);
    };
    for (int i = 0; i < Rounds; ++i) {
        const QString log = dir.filePath(QStringLiteral("log%1.txt").arg(i));
        const QString settings = dir.filePath(QStringLiteral("s%1.txt").arg(i));
        const QString folder = dir.filePath(QStringLiteral("BACKUP%1").arg(i));
        check(log, DiskFile::appendDurably(log, Line), 0666 & ~*mask);
        check(settings, DiskFile::replaceAtomically(settings, Line), rewritten);
        check(folder, DiskFile::ensureFolder(folder), 0777 & ~*mask);
        QFile::remove(log);
        QFile::remove(settings);
        QDir().rmdir(folder);
    }
    writer.join();
    EXPECT_EQ(bad, 0) << "made with another mode, first " << first.toStdString();
    EXPECT_EQ(writerBad.load(), 0);
    EXPECT_EQ(umaskNow(), mask) << "the umask stays as it was";
}

// Holds the rewrite of the file on the thread that is not the test's (the file writer's),
// just before its sync, until let go: its temporary file is then one still being made.
struct HeldRewrite {
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread::id test = std::this_thread::get_id();

    ScopedWriteHold hold(const QString& name)
    {
        return ScopedWriteHold(name, [this] {
            if (std::this_thread::get_id() == test)
                return;
            holding = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!release && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
};

// A rewrite clears what earlier rewrites of its file left when cut off, and nothing that a
// rewrite still running makes: neither one of this program on another thread nor one of
// another copy sharing the folder (a temporary file whose lock is held).
TEST_F(DiskFileTest, ARewriteRemovesLeftoversButNoTemporaryFileStillBeingMade)
{
    const QString prefs = file(QStringLiteral("prefs.xml"));
    const QString dead = file(QStringLiteral(".prefs.xml.new-AbC123"));
    const QString otherCopys = file(QStringLiteral(".prefs.xml.new-LkD456"));
    writeBytes(dead, "cut off");
    writeBytes(otherCopys, "being written");
    const int otherCopysLock = ::open(QFile::encodeName(otherCopys).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(otherCopysLock, 0);
    ASSERT_EQ(::flock(otherCopysLock, LOCK_EX), 0);

    HeldRewrite held;
    const ScopedWriteHold hold = held.hold(QStringLiteral("prefs.xml"));
    bool heldWritten = false;
    QString heldError;
    std::thread writer([&] { heldWritten = DiskFile::replaceAtomically(prefs, "older", &heldError); });
    while (!held.holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(DiskFile::replaceAtomically(prefs, "newer"));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(otherCopys));
    held.release = true;
    writer.join();
    EXPECT_TRUE(heldWritten) << heldError.toStdString();
    EXPECT_EQ(readBytes(prefs), "older") << "made last";

    // Once the other copy's rewrite has gone, what it left is a leftover too.
    ::close(otherCopysLock);
    ASSERT_TRUE(DiskFile::replaceAtomically(prefs, "newest"));
    EXPECT_EQ(entries(), QStringList{"prefs.xml"});
}

// A real failure without a full disk: the file-size limit, with its signal ignored as the
// program does, makes the write fail part-way.
TEST_F(DiskFileTest, WritePastTheFileSizeLimitFailsCleanly)
{
    const QByteArray log = Line.repeated(3);
    writeBytes(file(), log);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = rlim_t(log.size() + Line.size() / 2);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString appendError;
    QString rewriteError;
    const bool appended = DiskFile::appendDurably(file(), Line, &appendError);
    const bool rewritten = DiskFile::replaceAtomically(file(), log + Line, &rewriteError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(appended);
    EXPECT_FALSE(rewritten);
    EXPECT_EQ(readBytes(file()), log);
    EXPECT_EQ(entries(), QStringList{"log.txt"});
    EXPECT_TRUE(appendError.contains(QLatin1String("File too large"))) << appendError.toStdString();
    EXPECT_TRUE(rewriteError.contains(QLatin1String("File too large"))) << rewriteError.toStdString();
}

// ---- a real disk that fills up ----

class FullDisk : public ::testing::Test {
protected:
    SmallDisk disk;
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    }
};

TEST_F(FullDisk, AppendAndRewriteFailCleanlyAndWorkOnceThereIsSpace)
{
    // A log that fills its last block exactly, so the next line needs a new one.
    const QByteArray log = QByteArray(4096 - 2, 'x') + "\r\n";
    const QString path = disk.file(QStringLiteral("log.txt"));
    writeBytes(path, log);
    ASSERT_TRUE(disk.fill());

    QString error;
    EXPECT_FALSE(DiskFile::appendDurably(path, Line, &error));
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    EXPECT_EQ(readBytes(path), log);
    EXPECT_FALSE(DiskFile::replaceAtomically(path, Line, &error));
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    EXPECT_EQ(readBytes(path), log);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), (QStringList{"filler", "log.txt"}));

    disk.freeSpace();
    EXPECT_TRUE(DiskFile::appendDurably(path, Line));
    EXPECT_EQ(readBytes(path), log + Line);
    EXPECT_TRUE(DiskFile::replaceAtomically(path, Line));
    EXPECT_EQ(readBytes(path), Line);
}

// ---- files the operator may not write ----

// Root may write any file whatever its mode, so these rewrites run in a forked child under
// an ordinary user's ids (nobody's, when the test runs as root), as an operator's would.
struct Operator {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    bool fromRoot = false;
};

std::optional<Operator> ordinaryUser()
{
    if (::geteuid() != 0)
        return Operator{};
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return Operator{nobody->pw_uid, nobody->pw_gid, true};
}

struct Outcome {
    bool written = false;
    QString error;
};

// Some sandboxes (a container's seccomp filter) refuse the access check with EPERM: glibc's
// faccessat is the faccessat2 call, and a glibc on a kernel without it falls back on
// faccessat. This filter makes both fail with EPERM in the process that installs it from
// then on; false where it cannot be installed here.
bool refuseAccessChecks()
{
#if defined(__NR_faccessat2) && (defined(__x86_64__) || defined(__aarch64__))
#if defined(__x86_64__)
    constexpr __u32 Arch = AUDIT_ARCH_X86_64;
#else
    constexpr __u32 Arch = AUDIT_ARCH_AARCH64;
#endif
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 0, 3), // another ABI's calls pass
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_faccessat2, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_faccessat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
#else
    return false;
#endif
}

// Whether refuseAccessChecks() works here: tried in a child, which then asks as the
// program does.
bool accessChecksCanBeRefused()
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool refused = refuseAccessChecks()
            && ::faccessat(AT_FDCWD, "/", F_OK, AT_EACCESS) != 0 && errno == EPERM;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// replaceAtomically(path, bytes) made by the operator, in a child of its own, where the
// system refuses the access check when accessCheckRefused says so.
Outcome rewriteAs(const Operator& op, const QString& path, const QByteArray& bytes, bool accessCheckRefused = false)
{
    int report[2];
    if (::pipe(report) != 0)
        return {false, QStringLiteral("no pipe")};
    const pid_t child = ::fork();
    if (child < 0)
        return {false, QStringLiteral("no child")};
    if (child == 0) {
        ::close(report[0]);
        if (op.fromRoot
            && (::setgroups(0, nullptr) != 0 || ::setresgid(op.gid, op.gid, op.gid) != 0
                || ::setresuid(op.uid, op.uid, op.uid) != 0))
            ::_exit(2);
        if (accessCheckRefused && !refuseAccessChecks())
            ::_exit(2);
        QString error;
        const bool written = DiskFile::replaceAtomically(path, bytes, &error);
        const QByteArray out = (written ? "1" : "0") + error.toUtf8();
        (void)!::write(report[1], out.constData(), size_t(out.size()));
        ::_exit(0);
    }
    ::close(report[1]);
    QByteArray in;
    char chunk[512];
    ssize_t n = 0;
    while ((n = ::read(report[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        in.append(chunk, std::max<ssize_t>(n, 0));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.isEmpty())
        return {false, QStringLiteral("the child did not run")};
    return {in.startsWith('1'), QString::fromUtf8(in.mid(1))};
}

// A rewrite puts a new file in place of the old one, which the folder alone would allow:
// an old file the operator may not write is refused as a write into it is, with the
// system's reason, and stays byte for byte; a folder that takes no new file is what the
// refusal names. All the same where the system refuses the access check itself.
TEST(ProtectedFiles, ARewriteIsRefusedWhereTheOperatorMayNotWrite)
{
    const std::optional<Operator> op = ordinaryUser();
    if (!op)
        GTEST_SKIP() << "no ordinary user (nobody) to run the rewrites as";
    const bool refusable = accessChecksCanBeRefused();
    const QString denied = qt_error_string(EACCES);
    const struct {
        const char* name;
        mode_t fileMode;
        bool othersFile; // owned by root, not by the operator
        mode_t folderMode;
        bool written;
        bool namesFolder;
    } cases[] = {
        {"writable file and folder", 0644, false, 0755, true, false},
        {"read-only file", 0444, false, 0755, false, false},
        {"another user's file, readable", 0644, true, 0755, false, false},
        {"read-only folder", 0644, false, 0555, false, true},
    };
    const QByteArray old = Line.repeated(3);
    for (const bool accessCheckRefused : {false, true}) {
        if (accessCheckRefused && !refusable)
            continue;
        for (const auto& c : cases) {
            if (c.othersFile && !op->fromRoot)
                continue; // only root can give a file to another user
            const std::string name = std::string(c.name) + (accessCheckRefused ? ", access check refused" : "");
            QTemporaryDir top;
            ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
            const QString folder = QDir(top.path()).filePath(QStringLiteral("work"));
            const QString path = QDir(folder).filePath(QStringLiteral("log.txt"));
            ASSERT_TRUE(QDir().mkdir(folder));
            writeBytes(path, old);
            if (op->fromRoot) {
                ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), op->uid, op->gid), 0);
                if (!c.othersFile) {
                    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), op->uid, op->gid), 0);
                }
            }
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);

            const Outcome outcome = rewriteAs(*op, path, Line, accessCheckRefused);
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            EXPECT_EQ(outcome.written, c.written) << name << ": " << outcome.error.toStdString();
            EXPECT_EQ(readBytes(path), c.written ? Line : old) << name;
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"})
                << name << ": no temporary file is left";
            if (c.written)
                continue;
            const QString expected = c.namesFolder
                ? QStringLiteral("No new file could be made in the folder %1 (%2)")
                      .arg(QDir::toNativeSeparators(folder), denied)
                : QStringLiteral("%1 could not be written (%2).").arg(QDir::toNativeSeparators(path), denied);
            EXPECT_TRUE(outcome.error.startsWith(expected)) << name << ": " << outcome.error.toStdString();
        }
    }
    if (!refusable)
        GTEST_SKIP() << "the rewrites ran with the access check allowed only: no seccomp filter can refuse it here";
}

} // namespace
