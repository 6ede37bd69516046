#pragma once

// Holding the operator's keys and clicks back while the program does something they must not
// reach halfway: storing a contact, logging it again for each county of a county line.
//
// While a hold lives (holds nest), every wait lets events run without the operator's input
// (EventWaits::flagsForWait): timers, the ports and repaints run, and what the operator types
// stays queued in the window system, to be taken in the order typed once the outermost hold
// has ended. So a wait that a timer starts in the middle of a store (a keyer's message, a
// radio's) lets no key through either. Input that reaches a window all the same, through an
// event loop that does not leave it queued, is set aside and delivered once the hold has
// ended, in order and ahead of whatever comes later.
//
// A box or window shown modally inside a hold takes what is typed while it shows. What was
// typed before it appeared is no answer to it (an Enter typed ahead would close it unseen):
// setAsideQueuedInput(), called just before it shows, sets that input aside, and input set
// aside waits while a box shows.
class UserInputHold {
public:
    UserInputHold();
    ~UserInputHold();
    UserInputHold(const UserInputHold&) = delete;
    UserInputHold& operator=(const UserInputHold&) = delete;

    // Inside a hold, or while input set aside waits to be delivered, sets aside all the input
    // queued so far, the window system's included. A wait: events run meanwhile. Otherwise
    // it does nothing.
    static void setAsideQueuedInput();
    // Drops the input set aside so far, which is then never delivered.
    static void dropSetAsideInput();
    // Input set aside waits to be delivered.
    static bool inputSetAside();
};
