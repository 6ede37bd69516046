// Holding the operator's input: no wait inside a hold takes what the window system has queued,
// not even one a timer starts in the middle of it, and a box shown inside a hold does not
// take what was queued before it appeared, which reaches its window once the hold has ended.
// The window system's input a headless test can queue is the pointer's: the cursor put
// somewhere is a move queued for the window under it.

#include "platform/EventWait.h"
#include "platform/InputHold.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Counts the pointer moves that reach an object, seen by a filter of it or of the application.
class MovesSeen final : public QObject {
public:
    explicit MovesSeen(const QObject* at) : m_at(at) {}
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_at && event->type() == QEvent::MouseMove)
            ++count;
        return false;
    }

private:
    const QObject* m_at;
};

class InputHold : public ::testing::Test {
protected:
    QWidget window;

    InputHold()
    {
        window.setMouseTracking(true);
        window.setGeometry(100, 100, 300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Answers each box once it is the active window and has taken the events queued
    // meanwhile, as its own event loop does.
    QTimer answerer;
    int boxesAnswered = 0;
    void answerBoxes()
    {
        answerer.setInterval(0);
        QObject::connect(&answerer, &QTimer::timeout, &answerer, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isActiveWindow()) {
                ++boxesAnswered;
                QCoreApplication::processEvents();
                box->done(QMessageBox::Ok);
            }
        });
        answerer.start();
    }

    // Two fields in the window, which is active with the focus in the first.
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    void showFields()
    {
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        second->move(0, 40);
        first->show();
        second->show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), first);
    }
    // Types into the field from a timer, in a wait.
    static void typeInAWait(QLineEdit* field, const QString& text)
    {
        QTimer::singleShot(0, [=] { QTest::keyClicks(field, text); });
        letEventsRun();
    }

    // A move of the pointer over the window, queued in the window system.
    void queueMove()
    {
        static int step = 0;
        QCursor::setPos(window.mapToGlobal(QPoint(20 + ++step % 200, 50)));
    }
};

TEST_F(InputHold, WaitsInsideAHoldLeaveTheInputQueued)
{
    // The moves the window system hands to the window, before any other filter sees them.
    MovesSeen handedOn(window.windowHandle());
    const auto watchFirst = [&] { qApp->installEventFilter(&handedOn); };
    watchFirst();
    queueMove();
    letEventsRun();
    ASSERT_EQ(handedOn.count, 1) << "without a hold a wait takes the move";

    {
        const UserInputHold hold;
        watchFirst();
        queueMove();
        // A store's own wait, and in it the waits of a timer's work (a keyer's message, a
        // radio's command): a wait letting events run once, one on an event loop, and one of
        // another hold, nested.
        bool nestedRan = false;
        QTimer::singleShot(0, [&] {
            letEventsRun();
            letEventsRunFor(1);
            const UserInputHold inner;
            letEventsRun();
            nestedRan = true;
        });
        letEventsRun(QEventLoop::ExcludeUserInputEvents);
        ASSERT_TRUE(nestedRan);
        letEventsRunFor(1);
        EXPECT_EQ(handedOn.count, 1) << "a wait inside the hold took the move";
    }
    letEventsRun();
    EXPECT_EQ(handedOn.count, 2) << "the move waits to be taken once the hold has ended";
    qApp->removeEventFilter(&handedOn);
}

TEST_F(InputHold, BoxInsideAHoldLeavesWhatWasQueuedBeforeIt)
{
    MovesSeen reachedWindow(&window);
    window.installEventFilter(&reachedWindow);
    answerBoxes();
    {
        const UserInputHold hold;
        queueMove();
        QtDialogs dialogs;
        dialogs.messageBox(QStringLiteral("The contact was not logged."), QStringLiteral("Unable to write file."),
                           Dialogs::Buttons::Ok, Dialogs::Icon::None);
        ASSERT_EQ(boxesAnswered, 1);
        EXPECT_EQ(reachedWindow.count, 0);
        EXPECT_TRUE(UserInputHold::inputSetAside());
    }
    // A window the box blocked would have lost the move.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reachedWindow.count == 1; }, 5000));
    EXPECT_FALSE(UserInputHold::inputSetAside());
}

// Input that reaches a window inside a hold all the same (here typed by a timer, as an event
// loop that does not leave it queued would hand it on) waits for the hold's end, and is then
// typed, in order, where the focus is; what came meanwhile follows it. Dropped, it is never
// typed.
TEST_F(InputHold, InputReachingAWindowInsideAHoldIsTypedAfterIt)
{
    showFields();
    {
        const UserInputHold hold;
        typeInAWait(first, QStringLiteral("ab"));
        EXPECT_TRUE(first->text().isEmpty());
        second->setFocus();
    }
    // Typed once the hold is over, before the keys held have all been delivered.
    QTest::keyClicks(second, QStringLiteral("c"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->text() == QLatin1String("abc"); }, 5000)) << second->text().toStdString();
    EXPECT_TRUE(first->text().isEmpty());

    {
        const UserInputHold hold;
        typeInAWait(second, QStringLiteral("d"));
        UserInputHold::dropSetAsideInput();
    }
    EXPECT_FALSE(UserInputHold::inputSetAside());
    letEventsRun();
    EXPECT_EQ(second->text(), QStringLiteral("abc"));
}

// Input set aside and still to be delivered when a window is shown modally waits until the
// window is answered: neither the window nor the one it blocks takes it meanwhile.
TEST_F(InputHold, InputSetAsideWaitsWhileAModalWindowShows)
{
    showFields();
    {
        const UserInputHold hold;
        typeInAWait(first, QStringLiteral("x"));
    }
    QDialog modal(&window);
    modal.setModal(true);
    modal.show();
    // A few turns of the event loop, where the key would be typed.
    for (int turn = 0; turn < 3; ++turn)
        letEventsRun();
    EXPECT_TRUE(first->text().isEmpty()) << "typed while the modal window shows";
    EXPECT_TRUE(UserInputHold::inputSetAside());
    modal.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->text() == QLatin1String("x"); }, 5000)) << first->text().toStdString();
}

} // namespace
