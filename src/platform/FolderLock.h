#pragma once

// One running copy of the program per working folder: the copy that starts first holds a
// lock on a file in the folder for as long as it runs, and a later copy started on the same
// folder finds it held. The lock is the kernel's (flock): it goes with the process that
// held it, however that ended, so a copy that was killed leaves nothing that stops the next.
// The lock file is opened where it lies, never through a symbolic link: a link named so
// could make a file elsewhere or share one lock between two folders, so the folder then
// offers no lock.

#include <QString>

class FolderLock {
public:
    // The lock file's name, hidden in the folder.
    static const QString FileName;

    enum class Result {
        Taken,      // this process now holds the folder
        HeldByAnother,
        Unavailable // the folder offers no lock (it cannot be written, the file system has no
                    // locks, or the lock file is a link or no plain file)
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the folder's lock without waiting; the lock file is made when missing and is
    // never written, so a refused copy changes nothing in the folder.
    Result take(const QString& folder);
    bool held() const { return m_fd >= 0; }
    // Why the folder offered no lock, in plain words; empty otherwise.
    const QString& failure() const { return m_failure; }

private:
    Result unavailable(const QString& why);

    int m_fd = -1;
    QString m_failure;
};
