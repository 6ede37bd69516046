#pragma once

// The one writer of settings files. A rewrite asked on the window thread is made on a
// thread of the writer's own, so that syncing the file to the disk (tens of milliseconds
// on a busy machine, more on a laptop's disk) never holds up the window. The program is
// otherwise one thread (see the architecture guide); file writes are the one exception,
// and this thread touches nothing but the bytes and the file it is handed. It takes none
// of the signals that end the program: those always reach the window thread.
//
// Rewrites are made one at a time in the order asked. A rewrite of a file that has not
// started yet when another is asked for the same file is dropped: the last value wins,
// and a run of changes costs one write. Each write is DiskFile::replaceAtomically: the
// file is old or new, always whole, and on the disk once written. Every write of a file
// the writer makes goes through it, so that an older content never lands after a newer.
//
// What happened comes back, when asked for, on the thread that made the writer, through
// its event loop: a failure is told there after the fact. waitForAll() blocks until every
// write asked so far is made and then tells, there and then, what is still to be told: the
// program calls it on each way out, so nothing a write has to tell is lost when the run
// ends. The destructor makes what is queued; what it would still tell is dropped.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QIODevice;

class FileWriter {
public:
    // written is false when the write failed; error then names the file and the reason.
    using Done = std::function<void(bool written, const QString& error)>;

    FileWriter();
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Replaces the file with bytes on the writer's thread; done, when given, runs on the
    // thread that made the writer once the write is made (not when a later rewrite of the
    // same file replaced this one before it started).
    void replace(const QString& path, QByteArray bytes, Done done = {});
    // The same with the content made now, on the caller's thread, by a writer; a writer
    // that returns false writes nothing and done is told so at once.
    void replace(const QString& path, const std::function<bool(QIODevice&)>& writer, Done done = {});
    // Replaces the file in its turn, after the writes asked before, and blocks until it is
    // made; false with the reason when it failed (or when a later rewrite of the same file,
    // asked from another thread, replaced it and failed).
    bool replaceAndWait(const QString& path, QByteArray bytes, QString* error = nullptr);
    // Blocks until every write asked so far is made; on the thread that made the writer,
    // then runs every done still to be told, in the order the writes were made.
    void waitForAll();
    // Blocks until no write of this file waits or runs (the name matched without regard to
    // case, as files are looked up); writes of other files go on. Tells nothing.
    void waitFor(const QString& path);
    // No write waits or runs.
    bool idle() const;

private:
    // What a write that someone waits on came to.
    struct Outcome {
        bool made = false;
        bool written = false;
        QString error;
    };
    struct Job {
        QString path;
        QByteArray bytes;
        Done done;
        // Those waiting on this write, or on one it replaced.
        std::vector<std::shared_ptr<Outcome>> waiting;
    };
    void enqueue(Job job);
    void run();
    bool writingOrQueued(const QString& path) const;
    // Runs the dones the writes left to tell, oldest first, one at a time: a done that lets
    // events run finds the next one still in its place.
    void tellDone();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Job> m_queue;
    // The file being written, while m_writing.
    QString m_current;
    bool m_writing = false;
    bool m_stopping = false;
    // Made writes' dones, for the thread that made the writer.
    std::deque<std::function<void()>> m_toTell;
    std::thread::id m_owner;
    // Lives on the thread that made the writer: what is done is told there.
    QObject m_replies;
    std::thread m_thread;
};

// Rewrites a file through the writer, or at once on the caller's thread when there is none.
void replaceFile(FileWriter* writer, const QString& path, const std::function<bool(QIODevice&)>& content,
                 FileWriter::Done done = {});
