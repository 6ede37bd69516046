#include "platform/FolderLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString FolderLock::FileName = QStringLiteral(".brevant.lock");

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
}

FolderLock::Result FolderLock::unavailable(const QString& why)
{
    m_failure = why;
    return Result::Unavailable;
}

FolderLock::Result FolderLock::take(const QString& folder)
{
    if (m_fd >= 0)
        return Result::Taken;
    m_failure.clear();
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(FileName));
    // Closed on exec: a program this one starts never keeps the folder's lock. Never through
    // a link, and never waiting on something that is no plain file (a pipe named so).
    constexpr int Flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | Flags, 0666);
    const int openError = errno;
    if (fd < 0 && openError != ELOOP)
        fd = ::open(path.constData(), O_RDONLY | Flags); // a lock file this user may not write
    if (fd < 0) {
        if (openError == ELOOP || errno == ELOOP)
            return unavailable(QStringLiteral("its lock file %1 is a link").arg(FileName));
        return unavailable(QStringLiteral("its lock file %1 cannot be made there (%2)")
                               .arg(FileName, QString::fromLocal8Bit(std::strerror(openError))));
    }
    struct stat file = {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        return unavailable(QStringLiteral("its lock file %1 is no plain file").arg(FileName));
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldByAnother;
        return unavailable(
            QStringLiteral("its file system keeps no locks (%1)").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    m_fd = fd;
    return Result::Taken;
}
