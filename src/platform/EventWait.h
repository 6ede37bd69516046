#pragma once

// Waits that let events run, and the program's end.
//
// A device wait keeps the window answering: whatever arrives meanwhile (a key, a click, the
// port's bytes, a screen reader's questions) is handled as it comes, not once the wait is
// over. So anything can happen inside such a wait, the window it was started from closing
// and the program ending included. Three rules keep the wait's caller on firm ground:
//
// 1. Every wait that lets events run goes through letEventsRun or letEventsRunFor (or holds
//    an EventWaitScope around its own loop), so that EventWaits::running() counts it. So does
//    every other event loop the program runs inside a handler: a window shown modally, a
//    message or input box, a file or colour dialog, a menu run to its choice. Deferred work
//    run from such a loop would free the window whose handler opened it, under that handler.
// 2. Whatever frees a window, session or device that a wait may be inside (a window's
//    close, a session's release, the way out) first asks EventWaits::running(): when a wait
//    runs, it defers the freeing with EventWaits::whenNoneRuns, which runs it from the event
//    loop once the outermost wait has returned to its caller and that caller to the loop.
// 3. Once the end of the program is asked for (EventWaits::requestEnd: a signal, File >
//    Exit, the last window closing), a loop of waits stops at its next step: it reads
//    EventWaits::endRequested() after each wait, and a busy wait (a Morse element, a hold)
//    reads it while it spins, so that no line stays keyed and the way out is not held up.

#include <QEventLoop>
#include <QObject>
#include <functional>

namespace EventWaits {

// The waits running now, nested ones counted.
int running();

// Runs action at once when no wait runs; otherwise once none runs any more, from the event
// loop, and only while context still exists. Deferred actions run in the order given.
void whenNoneRuns(const QObject* context, std::function<void()> action);

// The end of the program is asked for. Safe inside a signal handler, and read anywhere.
void requestEnd();
bool endRequested();
// A new run of the program (App's start) has nothing asked for yet.
void clearEndRequest();

// The operator's keys and clicks are held back (UserInputHold, platform/InputHold.h): every
// wait then runs its events without them, so that they stay queued in the window system
// until the hold ends. Holds nest; beginHoldingInput and endHoldingInput are UserInputHold's.
bool inputHeld();
void beginHoldingInput();
void endHoldingInput();
// The flags a wait runs its events with: without the operator's input while it is held. An
// event loop of a wait's own runs with them too (QEventLoop::exec(flags)).
QEventLoop::ProcessEventsFlags flagsForWait(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

} // namespace EventWaits

// Counts a wait of its own making for as long as it lives.
class EventWaitScope {
public:
    EventWaitScope();
    ~EventWaitScope();
    EventWaitScope(const EventWaitScope&) = delete;
    EventWaitScope& operator=(const EventWaitScope&) = delete;
};

// Lets pending events run once, as a wait; the operator's input not while it is held.
void letEventsRun(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// Waits about ms milliseconds on an event loop of its own, events running as they come (the
// operator's input not while it is held). Once the end is asked for it only lets pending
// events run once, and returns.
void letEventsRunFor(int ms);
