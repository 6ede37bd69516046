/*
 * Keeps one write fault and one write hold in process-wide state behind a single mutex, because
 * the durable writes that read them run on the file writer's thread while tests install and remove
 * them elsewhere. The scopes set that state, and writeFaultFor and holdBeforeSync read it for each
 * write.
 */
#include "platform/WriteFaults.h"

#include <mutex>

namespace {
// The writes of settings files run on the file writer's thread.
std::mutex faultMutex;
std::optional<WriteFault> installedFault;
QString heldPaths;
std::function<void()> installedHold;
} // namespace

// Nesting works by saving: each scope keeps the fault it replaced and puts it back when it ends,
// so an inner fault lasts only as long as its own scope.
ScopedWriteFault::ScopedWriteFault(WriteFault fault)
{
    std::lock_guard lock(faultMutex);
    m_previous = installedFault;
    installedFault = std::move(fault);
}

ScopedWriteFault::~ScopedWriteFault()
{
    std::lock_guard lock(faultMutex);
    installedFault = m_previous;
}

std::optional<WriteFault> writeFaultFor(const QString& path)
{
    std::lock_guard lock(faultMutex);
    // QString::contains with an empty needle is true, so a fault with an empty pathContains
    // matches every path.
    if (!installedFault || !path.contains(installedFault->pathContains, Qt::CaseInsensitive))
        return std::nullopt;
    return installedFault;
}

ScopedWriteHold::ScopedWriteHold(QString pathContains, std::function<void()> hold)
{
    std::lock_guard lock(faultMutex);
    heldPaths = std::move(pathContains);
    installedHold = std::move(hold);
}

ScopedWriteHold::~ScopedWriteHold()
{
    std::lock_guard lock(faultMutex);
    installedHold = {};
}

void holdBeforeSync(const QString& path)
{
    std::function<void()> hold;
    {
        std::lock_guard lock(faultMutex);
        if (!installedHold || !path.contains(heldPaths, Qt::CaseInsensitive))
            return;
        hold = installedHold;
    }
    // The hold is copied under the lock but run after the lock is released, so a hold that waits
    // does not block fault lookups or the hold scope's own removal.
    hold();
}
