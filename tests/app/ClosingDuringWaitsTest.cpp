// The main window closed while a wait that lets events run is under way: the windows and
// devices the wait runs in stay until it has returned, and then the close goes ahead and
// ends the run. Run under AddressSanitizer, a window freed under its own wait shows. A
// window shown modally and a box or dialog asking the operator are waits too: a close put
// off runs once they have returned, never inside them.

#include "support/LogWindowFixture.h"

#include "WhenShown.h"

#include "core/QStringPrinter.h"
#include "keying/KeyerSession.h"
#include "keying/windows/BlindFrm.h"
#include "keying/windows/CWFrm.h"
#include "platform/EventWait.h"
#include "platform/QtDialogs.h"
#include "spots/windows/SpectrumMap.h"
#include "spots/windows/SpotAreaPanel.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace {

class ClosingDuringWaits : public LogWindowTest {
protected:
    // The CW keyer on RTS of COM3 with "TEST TEST" on F2 and on F9 (the CW window's test),
    // timed by sleeping on the test clock.
    CWFrm& cwKeyer()
    {
        CWFrm& cw = app->cwFrm();
        cw.OptSleep->setChecked(true);
        cw.Text10->setText(QStringLiteral("3"));
        cw.Text2->setText(QStringLiteral("TEST TEST"));
        cw.Text9->setText(QStringLiteral("TEST TEST"));
        cw.Check1->setChecked(false);
        cw.selectKeyingInterface(KeyingInterface::Rts);
        state().station.CurrentMode = QStringLiteral("CW");
        return cw;
    }
    FakeSerialPort& cwPort() { return static_cast<FakeSerialPort&>(app->keyerSession().cwPort()); }
    int keyDowns()
    {
        int keyed = 0;
        for (const auto& change : cwPort().lineChanges)
            keyed += change.line == ModemLine::Rts && change.on;
        return keyed;
    }
    bool ended() { return QTest::qWaitFor([&] { return app->quitRequested() && !app->mainWindow(); }, 5000); }
    // Closes the window from the first point where events run while the keyer sends;
    // then runs then.
    void closeWhileSending(MainForm& w, std::function<void()> then = {})
    {
        auto* watch = new QTimer(&w);
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, &w, [this, &w, watch, then] {
            if (state().keyer.CWSending == 0)
                return;
            watch->stop();
            w.close();
            if (then)
                then();
        });
        watch->start();
    }
};

TEST_F(ClosingDuringWaits, OneCloseDuringACwMessageEndsTheRunOnceTheCharacterIsOut)
{
    MainForm& w = openOut();
    w.cmdLogOn_Click();
    cwKeyer();
    QPointer<CWFrm> cw = &app->cwFrm();
    bool keptWhileWaiting = false;
    closeWhileSending(w, [&] { keptWhileWaiting = !cw.isNull() && w.isVisible() && EventWaits::running() > 0; });
    QTest::keyClick(w.txtCall, Qt::Key_F2);
    EXPECT_TRUE(keptWhileWaiting);
    EXPECT_EQ(keyDowns(), 3) << "only the T went out, its three units";
    EXPECT_TRUE(ended()) << "the one close went ahead once the message had stopped";
    EXPECT_FALSE(cwPort().rts);
    EXPECT_FALSE(cwPort().isOpen());
}

TEST_F(ClosingDuringWaits, ACloseDuringTheCwWindowsTestEndsTheRunAfterIt)
{
    MainForm& w = openOut();
    CWFrm& cw = cwKeyer();
    cw.show();
    QPointer<CWFrm> kept = &cw;
    closeWhileSending(w);
    cw.Command4->click(); // the test sends F9 and then hides its "Sending!" label
    EXPECT_FALSE(kept.isNull()) << "the CW window outlives the click that sends from it";
    EXPECT_EQ(keyDowns(), 3) << "only the T";
    EXPECT_TRUE(ended());
}

// A duplicate refused with voice navigation on waits while "Dupe" plays; the prompt player
// lives in the voice navigation window, which the main window's close unloads.
TEST_F(ClosingDuringWaits, ACloseDuringTheDuplicatePromptEndsTheRunAfterIt)
{
    writeLog({{QStringLiteral("W5ABC"), QStringLiteral("HARR")}});
    writeBytes(work(QStringLiteral("Dupe.wav")), "RIFF");
    state().station.VoiceNavigationLevel = 1;
    Outfrm& w = openOut();
    w.cmdLogOn_Click();
    QPointer<BlindFrm> blind = &app->blindFrm();
    bool keptWhileWaiting = false;
    auto* watch = new QTimer(&w);
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, &w, [&] {
        if (EventWaits::running() == 0)
            return; // not yet in the prompt's wait
        watch->stop();
        w.close();
        keptWhileWaiting = !blind.isNull() && w.isVisible();
    });
    watch->start();
    keys(QStringLiteral("W5ABC{Enter}"));
    EXPECT_TRUE(keptWhileWaiting) << "the prompt's window is not unloaded under its wait";
    EXPECT_TRUE(ended());
    EXPECT_EQ(state().log.QsoCount, 1) << "the duplicate was not logged";
}

// Ctrl+B opens the spectrum map, whose load lets events run once before it is shown
// modally: a close that comes then waits until the map has gone and the key's handler has
// returned (the map's opener and the log window's spot area are on the stack all along).
TEST_F(ClosingDuringWaits, ACloseDuringTheSpectrumMapsLoadWaitsUntilTheMapHasGone)
{
    MainForm& w = openOut();
    const QPointer<MainForm> window = &w;
    const QPointer<SpotAreaPanel> spotArea = w.spotArea;
    bool closedInLoad = false;
    auto* watch = new QTimer(&w);
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, &w, [&] {
        const SpectrumMap* map = w.spotArea->spectrumMap();
        if (!map || map->isVisible())
            return;
        watch->stop();
        w.close();
        closedInLoad = EventWaits::running() > 0;
    });
    watch->start();
    bool keptWhileShown = false;
    const WhenShown<SpectrumMap> whileShown([&](SpectrumMap&) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptWhileShown = !window.isNull() && window->isVisible() && !spotArea.isNull();
    });
    QTest::keyClick(w.txtCall, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(closedInLoad);
    EXPECT_TRUE(keptWhileShown) << "the log window stays while the map it opened is shown";
    EXPECT_TRUE(ended()) << "the close went ahead once the map had gone";
}

// The operator closes the window during a wait; before its handler returns, it asks the
// operator something. The close waits for the answer, whichever box or dialog asks.
struct Asking {
    const char* name;
    std::function<void(Dialogs&, const QString& folder)> ask;

    friend void PrintTo(const Asking& asking, std::ostream* out) { *out << asking.name; }
};

class ClosingBeforeABox : public ClosingDuringWaits, public ::testing::WithParamInterface<Asking> {};

TEST_P(ClosingBeforeABox, WaitsForTheAnswer)
{
    MainForm& w = openOut();
    app->services().dialogs = std::make_unique<QtDialogs>(); // boxes with loops of their own
    const QPointer<MainForm> window = &w;
    {
        const EventWaitScope waiting;
        w.close();
    }
    ASSERT_TRUE(w.isVisible()) << "put off while the wait ran";
    bool asked = false;
    bool keptWhileAsking = false;
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptWhileAsking = !window.isNull() && window->isVisible();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (dialog && dialog->isVisible()) {
                asked = true;
                dialog->reject();
            }
        }
    });
    GetParam().ask(*app->services().dialogs, folders.work);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(keptWhileAsking) << "the window stays while the box asks";
    EXPECT_TRUE(ended());
}

INSTANTIATE_TEST_SUITE_P(
    ClosingDuringWaits, ClosingBeforeABox,
    ::testing::Values(
        Asking{"MessageBox",
               [](Dialogs& d, const QString&) {
                   d.messageBox(QStringLiteral("Sent?"), QStringLiteral("Brevant Log"), Dialogs::Buttons::YesNo,
                                Dialogs::Icon::Question);
               }},
        Asking{"InputBox",
               [](Dialogs& d, const QString&) {
                   d.inputBox(QStringLiteral("Type YES"), QStringLiteral("New log"), QString());
               }},
        Asking{"ColorDialog", [](Dialogs& d, const QString&) { d.chooseColor(0xFFFFFF); }},
        Asking{"FileDialog",
               [](Dialogs& d, const QString& folder) {
                   d.openFileName(QStringLiteral("Open"), folder, QStringLiteral("Wave files (*.wav)"));
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The operator closes the window during a wait and, before the close put off has run,
// starts something that Qt runs in an event loop of its own inside the handler, out of
// any wait of ours: a drag of a field's selected text is one. The close waits until that
// loop has returned and the program is back in its own loop.
TEST_F(ClosingDuringWaits, ACloseWaitsForALoopQtRunsInsideAHandler)
{
    MainForm& w = openOut();
    const QPointer<MainForm> window = &w;
    bool keptInsideTheLoop = false;
    QEventLoop programLoop;
    QTimer::singleShot(0, [&] {
        {
            const EventWaitScope waiting;
            w.close();
        }
        ASSERT_TRUE(w.isVisible()) << "put off while the wait ran";
        QEventLoop dragLoop;
        QTimer::singleShot(60, [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            keptInsideTheLoop = !window.isNull() && window->isVisible();
            dragLoop.quit();
        });
        dragLoop.exec();
        programLoop.quit();
    });
    programLoop.exec();
    EXPECT_TRUE(keptInsideTheLoop) << "the log window stays while a loop runs inside its handler";
    EXPECT_TRUE(ended()) << "the close went ahead once the loop had returned";
}

// A deferred close of a window that is gone by then does nothing.
TEST_F(ClosingDuringWaits, AnActionPutOffForAWindowThatWentIsDropped)
{
    auto* window = new QWidget;
    int ran = 0;
    {
        const EventWaitScope waiting;
        EventWaits::whenNoneRuns(window, [&] { ++ran; });
        EventWaits::whenNoneRuns(app.get(), [&] { ran += 10; });
        EXPECT_EQ(ran, 0) << "put off while a wait runs";
        delete window;
    }
    EXPECT_EQ(ran, 0) << "not from inside the wait's caller";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran != 0; }, 2000));
    EXPECT_EQ(ran, 10) << "the action of the window that went is dropped, the other runs";
    EventWaits::whenNoneRuns(app.get(), [&] { ran = 0; });
    EXPECT_EQ(ran, 0) << "at once when no wait runs";
}

} // namespace
