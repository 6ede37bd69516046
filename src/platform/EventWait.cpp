#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

int waitsRunning = 0;
int inputHolds = 0;
// Set by a signal handler, read by the waits: lock-free, so the handler never blocks on it.
std::atomic<bool> endAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct Deferred {
    QPointer<QObject> context;
    std::function<void()> action;
};
std::vector<Deferred> deferred;
bool flushPosted = false;

void runDeferred();

// Qt's own widgets start event loops of their own inside their handlers (a text box's
// context menu, a drag of its text), which no wait counts. Deferred work run from one of
// them would free the window under that handler: it waits for the outermost loop, and
// looks again shortly.
bool insideNestedLoop() { return QThread::currentThread()->loopLevel() > 1; }

void lookAgainSoon()
{
    flushPosted = true;
    QTimer::singleShot(20, QCoreApplication::instance(), &runDeferred);
}

void runDeferred()
{
    flushPosted = false;
    // A wait begun since the flush was posted defers it to its own end.
    if (waitsRunning > 0)
        return;
    if (insideNestedLoop() && !deferred.empty()) {
        lookAgainSoon();
        return;
    }
    // An action may defer others, or start a wait: each is taken off the list first.
    while (!deferred.empty() && waitsRunning == 0) {
        Deferred next = std::move(deferred.front());
        deferred.erase(deferred.begin());
        if (next.context)
            next.action();
    }
}

void postFlush()
{
    auto* application = QCoreApplication::instance();
    if (flushPosted || deferred.empty() || !application)
        return;
    flushPosted = true;
    QMetaObject::invokeMethod(application, &runDeferred, Qt::QueuedConnection);
}

} // namespace

int EventWaits::running() { return waitsRunning; }

void EventWaits::whenNoneRuns(const QObject* context, std::function<void()> action)
{
    if (waitsRunning == 0 && deferred.empty()) {
        action();
        return;
    }
    // Only watched for going away, never changed.
    deferred.push_back({const_cast<QObject*>(context), std::move(action)});
    if (waitsRunning == 0)
        postFlush();
}

void EventWaits::requestEnd() { endAsked.store(true); }

bool EventWaits::endRequested() { return endAsked.load(); }

void EventWaits::clearEndRequest() { endAsked.store(false); }

bool EventWaits::inputHeld() { return inputHolds > 0; }

void EventWaits::beginHoldingInput() { ++inputHolds; }

void EventWaits::endHoldingInput() { --inputHolds; }

QEventLoop::ProcessEventsFlags EventWaits::flagsForWait(QEventLoop::ProcessEventsFlags flags)
{
    return inputHolds > 0 ? flags | QEventLoop::ExcludeUserInputEvents : flags;
}

EventWaitScope::EventWaitScope() { ++waitsRunning; }

EventWaitScope::~EventWaitScope()
{
    // Run from the loop, not here: the wait's caller still has its own steps to take.
    if (--waitsRunning == 0)
        postFlush();
}

void letEventsRun(QEventLoop::ProcessEventsFlags flags)
{
    const EventWaitScope wait;
    QCoreApplication::processEvents(EventWaits::flagsForWait(flags));
}

void letEventsRunFor(int ms)
{
    const EventWaitScope wait;
    if (EventWaits::endRequested()) {
        QCoreApplication::processEvents(EventWaits::flagsForWait());
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(std::max(ms, 0));
    loop.exec(EventWaits::flagsForWait());
}
