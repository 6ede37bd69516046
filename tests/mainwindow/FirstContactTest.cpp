// A working folder's first start: band and mode are empty until the operator chooses them.
// The band and mode displays show what a contact would be logged with, and a contact keyed
// before the choice is logged nowhere; once band and mode are chosen, Enter logs it as typed.

#include "ShellFixture.h"

#include "keying/KeyerSession.h"
#include "keying/windows/CWFrm.h"

namespace {

const QString OutOfStateAsk = QStringLiteral("Select a band and mode. Click Log \"Time On\" below!");
const QString InStateAsk = QStringLiteral("Select a band, mode and Click Log \"Time On\"!");

struct FirstContact {
    const char* name;
    quint8 outOfState;
    const char* band;
    const char* mode;
    bool postContest; // Enter in the post-contest time field
    const char* keys; // the contact, up to the Enter

    friend void PrintTo(const FirstContact& c, std::ostream* out) { *out << c.name; }
};

class FirstContacts : public ShellTest, public ::testing::WithParamInterface<FirstContact> {
protected:
    void SetUp() override
    {
        const FirstContact& c = GetParam();
        state().station.CurrentBand = QString::fromLatin1(c.band);
        state().station.CurrentMode = QString::fromLatin1(c.mode);
    }
};

TEST_P(FirstContacts, WaitForABandAndModeWithTheEntryKept)
{
    const FirstContact& c = GetParam();
    // A record of another program, without band and mode, is part of the log as before.
    writeLog({{.call = QStringLiteral("N5OLD"), .county = QStringLiteral("TRAV"), .band = {}, .mode = {}}});
    const QByteArray logBefore = logBytes();
    MainForm& w = c.outOfState == 1 ? static_cast<MainForm&>(openOut()) : openIn();
    EXPECT_EQ(state().log.QsoCount, 1);
    EXPECT_EQ(w.Label24->text(), QString::fromLatin1(c.band)) << "the band display";
    EXPECT_EQ(w.Label30->text(), QString::fromLatin1(c.mode)) << "the mode display";

    if (c.postContest)
        w.mnuPostContest->trigger();
    keys(QString::fromLatin1(c.keys));
    if (c.postContest) {
        w.txtPostConDate->setFocus(); // fills in today's date
        w.txtPostConTime->setFocus();
        keys(QStringLiteral("1230"));
    }
    QWidget* const focus = QApplication::focusWidget();
    const int beeps = beeper.beeps;
    keys(QStringLiteral("{Enter}"));

    EXPECT_EQ(logBytes(), logBefore) << "nothing written";
    EXPECT_EQ(state().log.QsoCount, 1);
    EXPECT_EQ(w.lblDialog->text(), c.outOfState == 1 ? OutOfStateAsk : InStateAsk);
    EXPECT_EQ(beeper.beeps, beeps + 1);
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the cursor stays";
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K5ABC"));
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("ANDE"));
    EXPECT_FALSE(w.txtRSTR->text().isEmpty());

    // Band and mode chosen from the menus, Enter logs the entry as it stands.
    w.bandItems.at(QStringLiteral("40"))->trigger();
    w.modeItems.at(QStringLiteral("CW"))->trigger();
    EXPECT_EQ(w.Label24->text(), QStringLiteral("40"));
    EXPECT_EQ(w.Label30->text(), QStringLiteral("CW"));
    focus->setFocus();
    keys(QStringLiteral("{Enter}"));
    ASSERT_EQ(state().log.QsoCount, 2);
    const LogEntry& logged = state().log.Log[2];
    EXPECT_EQ(logged.Call, QStringLiteral("K5ABC"));
    EXPECT_EQ(logged.County, QStringLiteral("ANDE"));
    EXPECT_EQ(logged.Band, QStringLiteral("40"));
    EXPECT_EQ(logged.Mode, QStringLiteral("CW"));
    EXPECT_TRUE(logBytes().startsWith(logBefore));
    EXPECT_TRUE(logBytes().endsWith(logRecord(logged)));
}

const FirstContact FirstContactRows[] = {
    {"OutOfStateNoBandNoMode", 1, "", "", false, "K5ABC{Tab}{Tab}ANDE"},
    {"OutOfStateModeOnly", 1, "", "PH", false, "K5ABC{Tab}{Tab}ANDE"},
    {"OutOfStateBandOnly", 1, "20", "", false, "K5ABC{Tab}{Tab}ANDE"},
    {"OutOfStatePostContest", 1, "", "", true, "K5ABC{Tab}{Tab}ANDE"},
    {"InStateNoBandNoMode", 0, "", "", false, "K5ABC tx ANDE"},
    {"InStateBandOnly", 0, "15", "", false, "K5ABC tx ANDE"},
    {"InStatePostContest", 0, "", "", true, "K5ABC tx ANDE"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FirstContacts, ::testing::ValuesIn(FirstContactRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A "!" in a CW message logs the contact through the same step: before band and mode are
// chosen it logs nothing.
TEST_F(ShellTest, CwLogMarkBeforeBandAndModeLogsNothing)
{
    state().station.CurrentBand.clear();
    MainForm& w = openOut();
    CWFrm& cw = app->cwFrm();
    cw.OptSleep->setChecked(true);
    cw.selectKeyingInterface(KeyingInterface::Printer);
    cw.Check1->setChecked(false);
    state().station.CurrentMode = QStringLiteral("CW");
    cw.Text2->setText(QStringLiteral("TU!"));
    keys(QStringLiteral("K5ABC{Tab}{Tab}ANDE"));
    const int beeps = beeper.beeps;

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ts.parallelPort->writes.empty()) << "the message went out";
    EXPECT_EQ(state().log.QsoCount, 0);
    EXPECT_TRUE(logBytes().isEmpty());
    EXPECT_EQ(w.lblDialog->text(), OutOfStateAsk);
    EXPECT_EQ(beeper.beeps, beeps + 1);
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K5ABC"));
}

} // namespace
