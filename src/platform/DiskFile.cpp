#include "platform/DiskFile.h"

#include "platform/WriteFaults.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DiskFile {

namespace {

bool fail(QString* error, const QString& what, int errorNumber)
{
    if (error)
        *error = QStringLiteral("%1 (%2).").arg(what, qt_error_string(errorNumber));
    return false;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

bool failWrite(QString* error, const QString& path, int errorNumber)
{
    return fail(error, QStringLiteral("%1 could not be written").arg(shown(path)), errorNumber);
}

// A rewrite that could not make its new file in the folder: what failed is the folder.
bool failNewFile(QString* error, const QString& path, int errorNumber)
{
    if (error)
        *error = QStringLiteral("No new file could be made in the folder %1 (%2), so %3 was not written.")
                     .arg(shown(QFileInfo(path).absolutePath()), qt_error_string(errorNumber), shown(path));
    return false;
}

// One append or rewrite on an open file: writes and syncs, obeying an installed fault.
class Writer {
public:
    Writer(int fd, const QString& path) : m_fd(fd), m_path(path), m_fault(writeFaultFor(path)) {}

    // Writes all bytes at the offset; false with errno set when any part fails.
    bool writeAt(const QByteArray& bytes, off_t offset)
    {
        const char* data = bytes.constData();
        qint64 left = bytes.size();
        while (left > 0) {
            qint64 chunk = left;
            if (m_fault && m_fault->failAfterBytes >= 0) {
                const qint64 room = m_fault->failAfterBytes - m_written;
                if (room <= 0) {
                    errno = ENOSPC;
                    return false;
                }
                chunk = std::min(chunk, room);
            }
            const ssize_t n = ::pwrite(m_fd, data, size_t(chunk), offset);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += n;
            offset += n;
            left -= n;
            m_written += n;
        }
        return true;
    }

    bool sync(bool dataOnly)
    {
        holdBeforeSync(m_path);
        if (m_fault && m_fault->failSync) {
            errno = EIO;
            return false;
        }
        return (dataOnly ? ::fdatasync(m_fd) : ::fsync(m_fd)) == 0;
    }

private:
    int m_fd;
    const QString& m_path;
    std::optional<WriteFault> m_fault;
    qint64 m_written = 0;
};

// The file a rewrite replaces: a symbolic link's target, so the link stays a link.
QString rewriteTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

// A rename puts the new file in place of the old one whatever the old file's mode, so a
// rewrite first asks whether the process may write the old file itself: one the operator
// made read-only, or another user's, is refused as a write into it would be (errno set).
// No old file, or one that cannot be looked at, leaves it to the rewrite.
// Some sandboxes (a container's seccomp filter) refuse the access check itself, glibc's
// faccessat2 call, with EPERM or ENOSYS; there the old file opened for writing, without
// truncating it and closed at once, answers instead (an immutable file gives EPERM to
// that too).
bool mayReplace(const QByteArray& target)
{
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0)
        return true;
    if (errno == EPERM || errno == ENOSYS) {
        const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

// The creation mask as learnt, or -1 before that.
std::atomic<int> learntMask{-1};

// The "Umask:" line of /proc/self/status (Linux 4.7 and later): the mask read without
// setting it.
std::optional<mode_t> maskFromStatus()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray status;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            status.append(chunk, n);
    }
    ::close(fd);
    const qsizetype at = status.indexOf("\nUmask:");
    if (at < 0)
        return std::nullopt;
    const qsizetype end = status.indexOf('\n', at + 1);
    bool ok = false;
    const uint mask = status.mid(at + 7, end < 0 ? -1 : end - at - 7).trimmed().toUInt(&ok, 8);
    if (!ok || mask > 0777)
        return std::nullopt;
    return mode_t(mask);
}

// The mode a new file gets: the old file's when there is one, else what the umask allows.
mode_t newFileMode(const QByteArray& target)
{
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        return old.st_mode & 07777;
    return 0666 & ~mode_t(creationMask());
}

// Makes a rename in the folder survive a power cut. Not every file system can sync a
// folder, and the rename has already happened, so a failure here changes nothing.
void syncFolderOf(const QByteArray& target)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Where an appended line goes: right after the last byte that is neither a line end nor
// a blank, so that empty lines an editor left at the end of a file never stand between
// two lines (the record format reads each as a value). A file holding nothing else, after
// a UTF-8 byte-order mark at most, takes the line at its start.
struct AppendPoint {
    off_t offset = 0;
    bool newLine = false; // CR LF goes first, to end the line before
    QByteArray cut;       // the bytes from offset to the end, which the append replaces
};

bool isBlankOrLineEnd(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

// The whole range, or false with errno set.
bool readAt(int fd, off_t offset, qint64 length, QByteArray* out)
{
    out->resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(length - done), offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // the file shrank under us
            return false;
        }
        done += n;
    }
    return true;
}

bool findAppendPoint(int fd, off_t size, AppendPoint* point)
{
    constexpr off_t ChunkSize = 4096;
    off_t contentEnd = 0;
    QByteArray chunk;
    for (off_t end = size; end > 0 && contentEnd == 0;) {
        const off_t from = std::max<off_t>(0, end - ChunkSize);
        if (!readAt(fd, from, end - from, &chunk))
            return false;
        for (qsizetype i = chunk.size(); i > 0 && contentEnd == 0; --i) {
            if (!isBlankOrLineEnd(chunk[i - 1]))
                contentEnd = from + off_t(i);
        }
        end = from;
    }
    QByteArray head;
    const QByteArray byteOrderMark("\xEF\xBB\xBF");
    if (contentEnd == byteOrderMark.size() && !readAt(fd, 0, contentEnd, &head))
        return false;
    point->offset = contentEnd;
    point->newLine = contentEnd > 0 && head != byteOrderMark;
    return readAt(fd, contentEnd, size - contentEnd, &point->cut);
}

// "<folder>/.<name>.new-XXXXXX": hidden, and of a form the operator's own files do not take
// (a file named "log.txt.new-report" is theirs).
QByteArray temporaryTemplate(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + ".new-XXXXXX";
}

bool isTemporaryOf(const QString& name, const std::function<bool(const QString&)>& belongs)
{
    static const QRegularExpression temporaryName(QStringLiteral("^\\.(.+)\\.new-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = temporaryName.match(name);
    return match.hasMatch() && belongs(match.captured(1));
}

// Makes the temporary file of a rewrite and takes its lock, held until the rewrite has
// renamed it: a clean-up (this program's, or another copy's that shares the folder) leaves
// a locked temporary file alone. A clean-up that came in between the making and the lock
// has removed the name, and the file is made again. On a file system without locks the
// file goes unlocked, and the clean-ups go by its age instead.
int makeLockedTemporary(const QByteArray& target, QByteArray* temporary)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        *temporary = temporaryTemplate(target);
        const int fd = ::mkostemp(temporary->data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat info {};
        if (locked != 0 || (::fstat(fd, &info) == 0 && info.st_nlink > 0))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// How old an unlocked temporary file must be before a clean-up on a file system without
// locks takes it for a leftover: far longer than any rewrite takes.
constexpr time_t LeftoverAgeWithoutLocks = 10 * 60;

// Removes the temporary file when no rewrite is making it: its lock can be taken (the
// rewrite that made it has ended or died), or, where the file system has no locks, it is
// older than LeftoverAgeWithoutLocks. The lock is held while the name is removed, so no
// rewrite takes the file up in between. Anything but a plain file is left alone.
void removeIfLeftOver(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDONLY | Flags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | Flags); // a file its rewrite made write-only
    if (fd < 0)
        return;
    struct stat info {};
    bool leftOver = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            leftOver = true;
        else if (errno != EWOULDBLOCK && errno != EINTR)
            leftOver = std::time(nullptr) - info.st_mtime > LeftoverAgeWithoutLocks;
    }
    struct stat named {};
    if (leftOver && ::lstat(name.constData(), &named) == 0 && named.st_ino == info.st_ino
        && named.st_dev == info.st_dev)
        ::unlink(name.constData());
    ::close(fd);
}

} // namespace

bool appendDurably(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    bool created = false;
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        return failWrite(error, path, errno);

    struct stat info {};
    AppendPoint point;
    if (::fstat(fd, &info) != 0 || !findAppendPoint(fd, info.st_size, &point)) {
        const int e = errno;
        ::close(fd);
        return failWrite(error, path, e);
    }
    const off_t before = info.st_size;
    const QByteArray cut = point.cut;
    const QByteArray out = (point.newLine ? QByteArrayLiteral("\r\n") : QByteArray()) + bytes;
    const off_t after = point.offset + off_t(out.size());

    // One write call for the whole line, so that it is not split up without need.
    Writer writer(fd, path);
    if (writer.writeAt(out, point.offset) && (after >= before || ::ftruncate(fd, after) == 0)
        && writer.sync(true)) {
        ::close(fd);
        return true;
    }
    const int e = errno;
    if (created) {
        ::close(fd);
        ::unlink(name.constData());
    } else {
        // The line ends that were cut go back where they stood; that and cutting back to
        // the old length need no new space, so it works on a full disk too.
        if (::pwrite(fd, cut.constData(), size_t(cut.size()), point.offset) == cut.size()
            && ::ftruncate(fd, before) == 0)
            ::fdatasync(fd);
        ::close(fd);
    }
    return failWrite(error, path, e);
}

bool replaceAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray target = QFile::encodeName(rewriteTarget(path));
    if (!mayReplace(target))
        return failWrite(error, path, errno);
    QByteArray temporary;
    const int fd = makeLockedTemporary(target, &temporary);
    if (fd < 0)
        return failNewFile(error, QFile::decodeName(target), errno);

    Writer writer(fd, path);
    bool ok = ::fchmod(fd, newFileMode(target)) == 0 && writer.writeAt(bytes, 0) && writer.sync(false);
    int e = errno;
    // Renamed while it is still open, and so locked: no clean-up takes it in between.
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        ok = false;
        e = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return failWrite(error, path, e);
    }
    syncFolderOf(target);
    // What earlier rewrites of the file left when they were cut off before their rename;
    // not what one still running makes.
    const QFileInfo written(QFile::decodeName(target));
    removeInterruptedRewrites(written.absolutePath(), written.fileName());
    return true;
}

bool replaceAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writer(buffer)) {
        if (error)
            *error = QStringLiteral("%1 was not written: its content could not be made.").arg(shown(path));
        return false;
    }
    buffer.close();
    return replaceAtomically(path, bytes, error);
}

bool truncateDurably(const QString& path, qint64 length, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failWrite(error, path, errno);
    Writer writer(fd, path);
    const bool ok = ::ftruncate(fd, off_t(length)) == 0 && writer.sync(true);
    const int e = errno;
    ::close(fd);
    return ok || failWrite(error, path, e);
}

bool readWhole(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 could not be read (%2).").arg(shown(path), file.errorString());
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1 could not be read (%2).").arg(shown(path), file.errorString());
        return false;
    }
    return true;
}

void removeInterruptedRewrites(const QString& folder, const std::function<bool(const QString&)>& belongs)
{
    const QDir dir(folder);
    const QStringList candidates = dir.entryList({QStringLiteral(".*.new-??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        if (isTemporaryOf(name, belongs))
            removeIfLeftOver(dir.filePath(name));
    }
}

void removeInterruptedRewrites(const QString& folder, const QStringList& fileNames)
{
    removeInterruptedRewrites(folder, [&fileNames](const QString& name) {
        return fileNames.contains(name, Qt::CaseInsensitive);
    });
}

void removeInterruptedRewrites(const QString& folder, const QString& fileName)
{
    removeInterruptedRewrites(folder, [&fileName](const QString& name) { return name == fileName; });
}

unsigned learnCreationMask()
{
    const int learnt = learntMask.load();
    if (learnt >= 0)
        return unsigned(learnt);
    std::optional<mode_t> mask = maskFromStatus();
    if (!mask) {
        // Only here, and only while the program is one thread: umask() sets the mask for a
        // moment, and a file or folder another thread made then would take that.
        mask = ::umask(0);
        ::umask(*mask);
    }
    learntMask.store(int(*mask));
    return *mask;
}

unsigned creationMask()
{
    int learnt = learntMask.load();
    if (learnt >= 0)
        return unsigned(learnt);
    // Not learnt at the start (a tool, a test): read where that is safe on any thread, else
    // the strictest usual mask, so that a new file is never more open than meant.
    const std::optional<mode_t> mask = maskFromStatus();
    learntMask.compare_exchange_strong(learnt, int(mask.value_or(077)));
    return unsigned(learntMask.load());
}

bool ensureFolder(const QString& path, QString* error)
{
    if (QFileInfo(path).isDir())
        return true;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    const QString what = QStringLiteral("The folder %1 could not be made").arg(shown(path));
    if (errno == EEXIST) {
        if (error)
            *error = what + QStringLiteral(" (a file of that name is in the way).");
        return false;
    }
    return fail(error, what, errno);
}

} // namespace DiskFile
