/*
 * Keeps a queue of rewrites under m_mutex that a single background thread drains in order. enqueue
 * drops any queued job for the same path and hands its waiters to the new one. run() takes the
 * front job, writes it with DiskFile::replaceAtomically while the mutex is released, records the
 * outcome for blocked callers, and posts the job's done to the owning thread through m_replies.
 * Each finished write signals m_finished, which wakes replaceAndWait, waitForAll and waitFor. The
 * destructor sets m_stopping, and run() writes everything still queued before it returns.
 */
#include "platform/FileWriter.h"

#include "platform/DiskFile.h"

#include <QBuffer>
#include <QMetaObject>
#include <algorithm>
#include <csignal>
#include <pthread.h>

namespace {

// The signals that end the program (see EndSignals): they are read on the window thread.
sigset_t endSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&set, s);
    return set;
}

} // namespace

FileWriter::FileWriter() : m_owner(std::this_thread::get_id())
{
    // The thread starts with the end signals blocked (it takes its mask from the thread
    // that makes it), so none is ever handled on it, not even in its first instructions;
    // the making thread's own mask is as it was afterwards.
    const sigset_t ends = endSignals();
    sigset_t before;
    // The new thread inherits the mask in force at its creation, so the signals must be blocked
    // before the std::thread is built and restored only afterwards.
    pthread_sigmask(SIG_BLOCK, &ends, &before);
    m_thread = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

FileWriter::~FileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The thread makes every write still queued before it ends.
    m_thread.join();
}

void FileWriter::replace(const QString& path, QByteArray bytes, Done done)
{
    enqueue(Job{path, std::move(bytes), std::move(done), {}});
}

void FileWriter::enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        // A rewrite not started yet is replaced; whoever waits on it waits on this one.
        std::erase_if(m_queue, [&](Job& queued) {
            if (queued.path != job.path)
                return false;
            job.waiting.insert(job.waiting.end(), queued.waiting.begin(), queued.waiting.end());
            return true;
        });
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void FileWriter::replace(const QString& path, const std::function<bool(QIODevice&)>& writer, Done done)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QBuffer appends into bytes, so once the writer returns, bytes holds the whole content.
    if (!writer(buffer)) {
        if (done)
            done(false, QStringLiteral("%1 could not be written.").arg(path));
        return;
    }
    replace(path, std::move(bytes), std::move(done));
}

bool FileWriter::replaceAndWait(const QString& path, QByteArray bytes, QString* error)
{
    auto outcome = std::make_shared<Outcome>();
    enqueue(Job{path, std::move(bytes), {}, {outcome}});
    std::unique_lock lock(m_mutex);
    // run() sets made under this same mutex, so the predicate cannot miss the change.
    m_finished.wait(lock, [&] { return outcome->made; });
    if (!outcome->written && error)
        *error = outcome->error;
    return outcome->written;
}

void FileWriter::waitForAll()
{
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_queue.empty() && !m_writing; });
    }
    // Dones belong to the owning thread; a call from any other thread only waits.
    if (std::this_thread::get_id() == m_owner)
        tellDone();
}

void FileWriter::waitFor(const QString& path)
{
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&] { return !writingOrQueued(path); });
}

bool FileWriter::writingOrQueued(const QString& path) const
{
    const auto same = [&](const QString& other) { return other.compare(path, Qt::CaseInsensitive) == 0; };
    return (m_writing && same(m_current))
        || std::any_of(m_queue.begin(), m_queue.end(), [&](const Job& job) { return same(job.path); });
}

bool FileWriter::idle() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && !m_writing;
}

void FileWriter::tellDone()
{
    for (;;) {
        std::function<void()> tell;
        {
            std::lock_guard lock(m_mutex);
            if (m_toTell.empty())
                return;
            // The mutex is released before tell() runs, so a done that asks for another write can
            // take m_mutex in enqueue without deadlocking.
            tell = std::move(m_toTell.front());
            m_toTell.pop_front();
        }
        tell();
    }
}

void FileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // While stopping, jobs still queued are written first; the loop exits only once the queue
        // is empty.
        if (m_queue.empty())
            return; // stopping, and nothing left to write
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        m_current = job.path;
        // The mutex is free during the disk write so new requests can queue. m_writing and
        // m_current let waitFor and idle still see this write.
        lock.unlock();
        QString error;
        const bool written = DiskFile::replaceAtomically(job.path, job.bytes, &error);
        lock.lock();
        for (const auto& outcome : job.waiting)
            *outcome = Outcome{true, written, error};
        if (job.done) {
            m_toTell.push_back([done = std::move(job.done), written, error] { done(written, error); });
            // Each done posts one call, but the first tellDone drains all of them, so the later
            // calls find nothing left to run.
            QMetaObject::invokeMethod(&m_replies, [this] { tellDone(); }, Qt::QueuedConnection);
        }
        m_writing = false;
        m_current.clear();
        // notify_all, because waiters on m_finished test different conditions.
        m_finished.notify_all();
    }
}

void replaceFile(FileWriter* writer, const QString& path, const std::function<bool(QIODevice&)>& content,
                 FileWriter::Done done)
{
    // Without a writer, the file is written at once and done runs before this returns.
    if (writer) {
        writer->replace(path, content, std::move(done));
        return;
    }
    QString error;
    const bool written = DiskFile::replaceAtomically(path, content, &error);
    if (done)
        done(written, error);
}
