#include "platform/InputHold.h"

#include "platform/EventWait.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>

namespace {

bool isKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

// The operator's own input, as the window system delivers it.
bool isOperatorInput(const QEvent& event)
{
    if (!event.spontaneous())
        return false; // made by the program (a Tab it sends itself), or input set aside and delivered now
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

// A box, a modal window or a popup menu shows.
bool modalShown() { return QGuiApplication::modalWindow() || QApplication::activePopupWidget(); }

struct SetAside {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};

std::deque<SetAside> setAside;
// Setting aside all input, whatever window it is for: the input typed before a box appears.
bool draining = false;
// The input set aside that is being delivered now.
const QEvent* delivering = nullptr;
bool deliveryPosted = false;

void postDelivery();

class InputHoldFilter final : public QObject {
public:
    using QObject::QObject;
    ~InputHoldFilter() override { setAside.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event == delivering || !isOperatorInput(*event))
            return false;
        if (!draining) {
            if (!EventWaits::inputHeld() && setAside.empty())
                return false;
            // A box or a modal window shown meanwhile takes what is typed while it shows.
            if (modalShown())
                return false;
            // The shortcut check of a key being delivered (QApplication sends it first).
            if (delivering && event->type() == QEvent::ShortcutOverride)
                return false;
        }
        event->accept();
        // A shortcut taken over: the key comes as a key press, which is set aside.
        if (event->type() == QEvent::ShortcutOverride)
            return true;
        setAside.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        if (!EventWaits::inputHeld())
            postDelivery();
        return true;
    }
};

QPointer<InputHoldFilter> filter;

// Acts before every other filter of the application (the windows' key previews).
void putFilterFirst()
{
    auto* application = QCoreApplication::instance();
    if (!application)
        return;
    if (!filter)
        filter = new InputHoldFilter(application);
    // Installed again, it acts as if installed last, which is first.
    application->installEventFilter(filter);
}

void deliverNext();

void postDelivery()
{
    if (deliveryPosted || setAside.empty() || !filter)
        return;
    deliveryPosted = true;
    QMetaObject::invokeMethod(filter, &deliverNext, Qt::QueuedConnection);
}

// One piece of input at a time, each from the event loop: what the one before posted (the Tab
// that a space in a field sends) runs before the next, as when it is typed. Input arriving
// meanwhile is set aside behind the rest.
void deliverNext()
{
    deliveryPosted = false;
    if (EventWaits::inputHeld() || delivering || setAside.empty())
        return; // delivered once the hold ends, or by the delivery under way
    if (modalShown() || draining) {
        // A box that shows, or is about to, is no place for what was typed before it: that
        // waits until the box is answered with what is typed while it shows.
        deliveryPosted = true;
        QTimer::singleShot(20, filter, &deliverNext);
        return;
    }
    putFilterFirst();
    SetAside next = std::move(setAside.front());
    setAside.pop_front();
    // Input for a window closed meanwhile is dropped. A key goes where the operator types now,
    // as a key queued in the window system would.
    QObject* target = next.receiver;
    if (target && isKey(next.event->type())) {
        if (QWidget* focus = QApplication::focusWidget())
            target = focus;
    }
    if (target) {
        const struct Delivering {
            explicit Delivering(const QEvent* event) { delivering = event; }
            ~Delivering() { delivering = nullptr; }
        } deliveringNow(next.event.get());
        QCoreApplication::sendEvent(target, next.event.get());
    }
    postDelivery();
}

} // namespace

UserInputHold::UserInputHold()
{
    if (!EventWaits::inputHeld())
        putFilterFirst();
    EventWaits::beginHoldingInput();
}

UserInputHold::~UserInputHold()
{
    EventWaits::endHoldingInput();
    if (!EventWaits::inputHeld())
        postDelivery();
}

void UserInputHold::setAsideQueuedInput()
{
    // While input set aside waits to be delivered, what is typed meanwhile is set aside
    // behind it: so too what is queued when a box appears then.
    if ((!EventWaits::inputHeld() && setAside.empty()) || !qGuiApp)
        return;
    putFilterFirst();
    const EventWaitScope wait;
    struct Draining {
        bool before = draining;
        Draining() { draining = true; }
        ~Draining() { draining = before; }
    } drainingNow;
    // Takes in what the window system has queued, and what it has not yet sent.
    QGuiApplication::sync();
}

void UserInputHold::dropSetAsideInput() { setAside.clear(); }

bool UserInputHold::inputSetAside() { return !setAside.empty(); }
