// The CW keyer window as the operator uses it: its boxes and buttons, CW.txt on "Done",
// the per-user timing values, the test button and the keyer keying a real line double.

#include "keying/windows/CWFrm.h"

#include "core/QStringPrinter.h"
#include "keying/KeyerSettings.h"
#include "keying/windows/frmCodePractice.h"
#include "support/CaptionsFit.h"
#include "support/LoneKeyerSession.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Tab out of a box, as the operator leaves it.
void leave(QWidget* box)
{
    // Tabbing moves the focus on, and processing the queued events lets the box's leave handling
    // run before the test reads the box or the session.
    QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The running main window as the keyer reaches it through Form1.
class FakeMainWindow final : public RunningMainWindow {
public:
    // Whatever the keyer reads as the call field's text; an empty call makes a logging step do
    // nothing.
    QString call;
    // Counts the calls to Mains, the step that logs a contact, so a test can see how often a '!'
    // logged.
    int logged = 0;
    // Every caption the keyer sets, kept in order, so a test can check the last one.
    QStringList captions;
    void BandFreqConversion(float) override {}
    void ModeSelection(const QString&) override {}
    QString callFieldText() const override { return call; }
    void Mains() override { ++logged; }
    void setDialogCaption(const QString& caption) override { captions << caption; }
};

// Each test builds a window on one shared session, with the fake main window attached to Form1
// before any window loads.
class CwKeyerWindow : public ::testing::Test {
protected:
    CwKeyerWindow()
    {
        // The test folders go into the state first, so CW.txt is written to and read from the
        // test's own work folder.
        folders.applyTo(lone.state);
        lone.navigation.form1().attach(main);
    }
    // The destructor body runs before any member is destroyed, so main is detached from Form1
    // while it still exists.
    ~CwKeyerWindow() override { lone.navigation.form1().detach(main); }

    std::unique_ptr<CWFrm> load() { return std::make_unique<CWFrm>(lone.context()); }
    AppState& state() { return lone.state; }


    // Members are built in the order declared: lone must exist before keyer, which is built from
    // it, and main is destroyed first, after the detach above.
    TestFolders folders;
    LoneWindowContext lone;
    LoneKeyerSession keyer{lone};
    FakeMainWindow main;
};

TEST_F(CwKeyerWindow, DoneWritesTheDesignValuesAndTheTimingChoice)
{
    auto cw = load();
    // A fresh window, with no per-user choice stored, starts on the timer option.
    EXPECT_TRUE(cw->optTimer->isChecked());
    cw->show();
    cw->OptSleep->setChecked(true);
    QTest::mouseClick(cw->Command1, Qt::LeftButton);
    EXPECT_FALSE(cw->isVisible());
    // Eighteen CRLF lines: quoted strings for the boxes and bare numbers for the option items; the
    // timing option is not among them.
    EXPECT_EQ(readBytes(folders.path(QStringLiteral("work/CW.txt"))),
              crlfLines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"0\"", "\"13\"", "\"\"",
                         "\"\"", "\"0\"", "0", "\"&H378\"", "1", "\"0\""}));
    // The timing option goes to the per-user settings instead, as the option's name, with the loop
    // offset of a fresh window.
    EXPECT_EQ(lone.services.settings->values.value(QStringLiteral("UserCWSelection")), "Sleep");
    EXPECT_EQ(lone.services.settings->values.value(QStringLiteral("UserCWLoopOffset")), "0");
}

TEST_F(CwKeyerWindow, TheTimingChoiceIsReadAsThisUserLeftIt)
{
    const struct {
        const char* stored;
        QRadioButton* CWFrm::*option;
    } cases[] = {{"Loop", &CWFrm::optLoop}, {"Sleep", &CWFrm::OptSleep}, {"loop", &CWFrm::optTimer}, {"", &CWFrm::optTimer}};
    for (const auto& c : cases) {
        lone.services.settings->values[QStringLiteral("UserCWSelection")] = QString::fromLatin1(c.stored);
        lone.services.settings->values[QStringLiteral("UserCWLoopOffset")] = QStringLiteral("1000");
        auto cw = load();
        EXPECT_TRUE((cw.get()->*c.option)->isChecked()) << c.stored;
        // A loop count already stored is shown as it stands; the window does not measure a new
        // one.
        EXPECT_EQ(cw->txtLoop->text(), "1000") << "a measured count is not measured again";
    }
    auto cw = load();
    cw->optLoop->setChecked(true);
    // Faster takes 100 off the count (1000 to 900) and Slower puts 100 back, and LoopsPer60ms
    // follows the box.
    QTest::mouseClick(cw->cmdLoopFaster, Qt::LeftButton);
    EXPECT_EQ(cw->txtLoop->text(), "900");
    QTest::mouseClick(cw->cmdLoopSlower, Qt::LeftButton);
    EXPECT_EQ(cw->txtLoop->text(), "1000");
    EXPECT_EQ(cw->LoopsPer60ms, 1000);
}

TEST_F(CwKeyerWindow, BoxesTakeOnlyWhatTheyHold)
{
    auto cw = load();
    cw->show();
    // The key clicks go through the focused widget of the active window, so the window is made
    // active first.
    QApplication::setActiveWindow(cw.get());
    cw->Text1->setFocus();
    QTest::keyClicks(cw->Text1, QStringLiteral("cq \"de\" $"));
    // Lower case is raised and the double quote is dropped as it is typed; other marks such as '$'
    // stay.
    EXPECT_EQ(cw->Text1->text(), "CQ DE $") << "upper-cased, and a double quote never gets in";
    cw->Text11->selectAll();
    QTest::keyClicks(cw->Text11, QStringLiteral("2x 5"));
    // The speed box keeps only digits, so "2x 5" leaves "25".
    EXPECT_EQ(cw->Text11->text(), "25");
    cw->txtSpace->selectAll();
    QTest::keyClicks(cw->txtSpace, QStringLiteral("-9"));
    // The spacing box stops at -8, so the typed "-9" ends as "-8".
    EXPECT_EQ(cw->txtSpace->text(), "-8");
    QTest::mouseClick(cw->Command5, Qt::LeftButton);
    EXPECT_EQ(cw->txtSpace->text(), "-8") << "\"Less\" never goes below -8";
    QTest::mouseClick(cw->Command2, Qt::LeftButton);
    // The faster button raises the speed by one, from 25 to 26.
    EXPECT_EQ(cw->Text11->text(), "26");

    // The repeat box: 2.5 s repeats, 60 is refused.
    cw->txtCWLoop->setFocus();
    cw->txtCWLoop->selectAll();
    QTest::keyClicks(cw->txtCWLoop, QStringLiteral("2.5s"));
    leave(cw->txtCWLoop);
    // The trailing 's' is dropped, and the repeat time is the box's seconds times 1000: 2.5 gives
    // 2500 ms.
    EXPECT_EQ(cw->txtCWLoop->text(), "2.5");
    EXPECT_EQ(keyer.session.cwRepeatMs(), 2500);
    cw->txtCWLoop->setFocus();
    cw->txtCWLoop->selectAll();
    QTest::keyClicks(cw->txtCWLoop, QStringLiteral("60"));
    leave(cw->txtCWLoop);
    // Sixty is refused: the box is reset to "0" and the repeat is turned off in the session.
    EXPECT_EQ(cw->txtCWLoop->text(), "0");
    EXPECT_EQ(keyer.session.cwRepeatMs(), 0);
}

TEST_F(CwKeyerWindow, TestSendsF9OnThePrinterPortAndLogsAtTheBang)
{
    auto cw = load();
    cw->OptSleep->setChecked(true);
    // Option3 keys through the parallel port, and the sleep option sets the timing.
    cw->Option3->setChecked(true);
    cw->Text11->setText(QStringLiteral("20"));
    cw->Text9->setText(QStringLiteral("E!"));
    main.call = QStringLiteral("K5ABC");
    QTest::mouseClick(cw->Command4, Qt::LeftButton);
    const auto& writes = lone.services.parallelPort->writes;
    // "E!" at speed 20 gives exactly four port writes; the first and the last are checked.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].address, 890);
    EXPECT_EQ(writes[0].value, 3);
    EXPECT_EQ(writes[3].value, 2);
    // The '!' in the message logs the call once through the main window's Mains.
    EXPECT_EQ(main.logged, 1);
    EXPECT_EQ(main.captions.last(), "") << "the echo ends with an empty message line";
    EXPECT_FALSE(cw->Label23->isVisible());

    // "None" keys nothing; an empty call logs nothing.
    main.call.clear();
    cw->Option4->setChecked(true);
    QTest::mouseClick(cw->Command4, Qt::LeftButton);
    // With Option4 chosen nothing more is written to the port, and with the call empty the '!'
    // logs nothing.
    EXPECT_EQ(writes.size(), 4u);
    EXPECT_EQ(main.logged, 1);
}

TEST_F(CwKeyerWindow, SerialLineOpensOnFirstUseAndDropsOnRelease)
{
    auto cw = load();
    cw->OptSleep->setChecked(true);
    cw->Option1->setChecked(true);
    cw->Text10->setText(QStringLiteral("2"));
    cw->Text9->setText(QStringLiteral("T"));
    cw->FKeyCW(120);
    // The keying port is opened on first use, with its number taken from Text10.
    auto* port = static_cast<FakeSerialPort*>(&keyer.session.cwPort());
    EXPECT_EQ(port->comNumber(), 2);
    EXPECT_TRUE(port->isOpen());
    ASSERT_FALSE(port->lineChanges.empty());
    // After the message the RTS line is left off; the count of RTS switched on checks that the
    // whole message was keyed.
    EXPECT_FALSE(port->rts);
    EXPECT_EQ(std::count_if(port->lineChanges.begin(), port->lineChanges.end(),
                            [](const auto& c) { return c.line == ModemLine::Rts && c.on; }),
              3);

    // A port that does not open is reported, and nothing is keyed.
    port->refuseOpen = true;
    cw->Text10->setText(QStringLiteral("9"));
    bool shownModal = false;
    // This runs inside the modal loop that CWSetup starts: it records that the window became the
    // active modal widget, then hides it so CWSetup can return.
    QTimer::singleShot(0, cw.get(), [&] {
        shownModal = QApplication::activeModalWidget() == cw.get();
        cw->hide();
    });
    cw->CWSetup();
    EXPECT_EQ(lone.services.dialogs->last("message")->title, "Invalid port.");
    EXPECT_TRUE(shownModal) << "the window is shown modal, to mend the port";

    // The F1 repeat: armed as the message ends, re-sent when it fires, stopped by a key.
    port->refuseOpen = false;
    // With opening allowed again, CWSetup opens the port, so the repeat below keys on a working
    // line.
    cw->CWSetup();
    cw->Text1->setText(QStringLiteral("E"));
    cw->txtCWLoop->setText(QStringLiteral("2.5"));
    keyer.session.setCwRepeatMs(2500);
    cw->FKeyCW(112);
    EXPECT_EQ(state().keyer.CWRepeatActive, 1);
    EXPECT_TRUE(keyer.session.cwRepeatWaiting());
    const size_t before = port->lineChanges.size();
    // Each repeatCw sends the message again and arms the repeat for the next time.
    keyer.session.repeatCw();
    EXPECT_GT(port->lineChanges.size(), before);
    EXPECT_TRUE(keyer.session.cwRepeatWaiting()) << "armed again";

    // A copy of the shared line state is kept, so the lines can still be read after releaseAll.
    const auto lines = port->lines;
    keyer.session.releaseAll();
    EXPECT_FALSE(keyer.session.cwRepeatWaiting());
    EXPECT_FALSE(lines->rts);
    EXPECT_FALSE(lines->dtr);
}

// The keying port's number, from CW.txt or typed into its box, is taken as a 16-bit
// integer: 0 (or less) opens nothing, 1 to 32767 open that port, and a number past that,
// or no number at all, is an invalid port, opened nowhere.
TEST_F(CwKeyerWindow, APortNumberIsOpenedOnlyWithinItsRange)
{
    auto* port = static_cast<FakeSerialPort*>(&keyer.session.cwPort());
    auto& dialogs = *lone.services.dialogs;
    struct Row {
        const char* text;
        int opened; // the port opened, 0 for none
        bool invalid;
    };
    // opensBefore is read before the action, so the difference counts only the opens this row
    // caused.
    const auto check = [&](const Row& row, const int opensBefore) {
        EXPECT_EQ(dialogs.count(QStringLiteral("message")), row.invalid ? 1 : 0);
        if (row.invalid) {
            EXPECT_EQ(dialogs.last(QStringLiteral("message"))->text,
                      "The port you have selected for CW keying is invalid.  Please select another or enter 0 for none.");
        }
        EXPECT_EQ(port->opens - opensBefore, row.opened > 0 ? 1 : 0);
        EXPECT_EQ(port->isOpen(), row.opened > 0);
        if (row.opened > 0) {
            EXPECT_EQ(port->comNumber(), row.opened);
        }
    };

    // From CW.txt, as start-up reads it, then keyed on RTS.
    const Row fromFile[] = {{"0", 0, false},       {"1", 1, false},           {"32767", 32767, false},
                            {"32768", 0, true},     {"99999999999", 0, true},  {"-1", 0, false},
                            {"-99999999999", 0, false}, {"2x", 0, true},        {"", 0, true}};
    for (const Row& row : fromFile) {
        SCOPED_TRACE(std::string("CW.txt port \"") + row.text + "\"");
        CwSettings settings;
        settings.serialPort = QString::fromLatin1(row.text);
        settings.messages[8] = QStringLiteral("T");
        settings.keyingInterface = KeyingInterface::Rts;
        QFile file(folders.work + QStringLiteral("/CW.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(writeCwSettings(file, settings));
        file.close();
        // Every item of the file must be read back, so each row is loaded from a complete CW.txt.
        ASSERT_EQ(keyer.session.loadSettingsFiles(state().folders).cwItems, CwSettings::ItemCount);
        // The port is closed before each row, so an open in this row shows as a new open.
        port->close();
        auto cw = load();
        cw->show();
        cw->OptSleep->setChecked(true);
        ASSERT_EQ(cw->Text10->text(), QString::fromLatin1(row.text));
        // The messages of earlier rows are cleared, so check counts only this row's message.
        dialogs.shown.clear();
        const int opens = port->opens;
        cw->FKeyCW(120);
        check(row, opens);
    }

    // Typed into the box, which takes digits alone, and left (an empty box becomes "0").
    const Row typed[] = {{"0", 0, false},    {"1", 1, false}, {"32767", 32767, false}, {"32768", 0, true},
                         {"99999999999", 0, true}, {"x", 0, false}};
    auto cw = load();
    cw->show();
    QApplication::setActiveWindow(cw.get());
    for (const Row& row : typed) {
        SCOPED_TRACE(std::string("typed port \"") + row.text + "\"");
        port->close();
        dialogs.shown.clear();
        const int opens = port->opens;
        cw->Text10->setFocus();
        cw->Text10->selectAll();
        // Backspace clears the selected text, so each row is typed into an empty box.
        QTest::keyClick(cw->Text10, Qt::Key_Backspace);
        QTest::keyClicks(cw->Text10, QString::fromLatin1(row.text));
        leave(cw->Text10);
        check(row, opens);
    }
}

TEST_F(CwKeyerWindow, SendCodePracticeOpensThePracticeUntilItCloses)
{
    auto cw = load();
    cw->show();
    cw->Text11->setText(QStringLiteral("22"));
    QString speedShown;
    // This runs inside the practice window's modal loop: it reads the speed shown, closes the
    // window and leaves text in CWBuffer.
    QTimer::singleShot(0, cw.get(), [&] {
        auto* practice = qobject_cast<frmCodePractice*>(QApplication::activeModalWidget());
        ASSERT_NE(practice, nullptr);
        speedShown = practice->Label8->text();
        practice->close();
        state().keyer.CWBuffer = QStringLiteral("CQ"); // left behind as the window goes
    });
    QTest::mouseClick(cw->Command7, Qt::LeftButton);
    EXPECT_EQ(speedShown, "22");
    // The buffer is cleared once the practice window returns, so its left text is never keyed.
    EXPECT_EQ(state().keyer.CWBuffer, "") << "nothing the practice left is sent";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CwKeyerWindow, CaptionsFitOnCommonScreens)
{
    // The reference screen, 1024 x 768, 1280 x 1024 and 1920 x 1080, in twips.
    for (const QSizeF size : {QSizeF(9600, 7200), QSizeF(15360, 11520), QSizeF(19200, 15360), QSizeF(28800, 16200)}) {
        SCOPED_TRACE(size.width());
        // The size is set before the window is loaded, so it lays out for that screen; at 15 twips
        // a pixel, 1024 pixels give 15360.
        lone.services.screen->size = size;
        auto cw = load();
        cw->show();
        expectCaptionsFit(*cw);
    }
}

} // namespace
