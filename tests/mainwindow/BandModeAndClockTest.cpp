// Band and mode from the menus, the displays and the radio; the operating clock, the
// clocks and the contact rates.

#include "support/LogWindowFixture.h"

#include "core/QStringPrinter.h"
#include "core/forms/Form1.h"

#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMimeData>
#include <functional>

namespace {

class BandAndMode : public LogWindowTest {
protected:
    // QSOpref.txt once the preferences saved a moment after a change are written.
    QList<QByteArray> prefLines() const
    {
        app->services().delayedWrites->flush();
        return readBytes(work(QStringLiteral("QSOpref.txt"))).split('\n');
    }

    // The field's context menu's Paste, with the clipboard holding the text.
    static void pasteFromMenu(MainForm& w, KeyField* field, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        pasteFromContextMenu(field);
        QCoreApplication::processEvents();
        // The closed menu hands the activation back, as the window manager does.
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
    }

    static QStringList checkedBands(const MainForm& w)
    {
        QStringList checked;
        for (const auto& [name, item] : w.bandItems) {
            if (item->isChecked())
                checked << name;
        }
        return checked;
    }
};

TEST_F(BandAndMode, BandMenuSavesTheBandAndReloadsTheLog)
{
    writeLog({{QStringLiteral("W5ABC"), QStringLiteral("HARR")}});
    Outfrm& w = openOut();
    EXPECT_EQ(checkedBands(w), QStringList{QStringLiteral("20")});

    // A contact written by another program since the load shows up with the reload.
    writeLog({{QStringLiteral("W5ABC"), QStringLiteral("HARR")}, {QStringLiteral("K5ZZ"), QStringLiteral("TRAV")}});
    w.bandItems.at(QStringLiteral("40"))->trigger();

    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("40"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("40"));
    EXPECT_EQ(checkedBands(w), QStringList{QStringLiteral("40")});
    ASSERT_GE(prefLines().size(), 10);
    EXPECT_EQ(prefLines()[9], "\"40\"\r");
    EXPECT_EQ(state().log.QsoCount, 2);
    EXPECT_EQ(w.lblTotSec->text(), QStringLiteral("2"));

    // The band display steps on, from the last band back to the first.
    w.selectBand(QStringLiteral("2"));
    w.Label24_Click();
    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("160"));
    EXPECT_EQ(checkedBands(w), QStringList{QStringLiteral("160")});
}

// The radio's frequency goes with every contact stored until the radio takes it back (its
// frequency gone unread, the poll stopped).
TEST_F(BandAndMode, RadioFrequencyIsStoredWithEveryContactUntilTakenBack)
{
    Outfrm& w = openOut();
    w.cmdLogOn_Click();

    app->form1().BandFreqConversion(14.025f);
    EXPECT_EQ(state().RigFrequencyText, QStringLiteral("14.025"));
    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("20"));
    EXPECT_FALSE(QFile::exists(work(QStringLiteral("QSOpref.txt")))) << "the same band: nothing rerun";

    keys(QStringLiteral("W5ABC h{Enter}"));
    EXPECT_TRUE(logBytes().endsWith(",\"14.025\"\r\n"));
    keys(QStringLiteral("K5ZY h{Enter}"));
    EXPECT_TRUE(logBytes().endsWith(",\"14.025\"\r\n"));

    app->form1().TakeBackRigFrequency();
    keys(QStringLiteral("K5ZZ h{Enter}"));
    EXPECT_TRUE(logBytes().endsWith(",\"\"\r\n"));

    app->form1().BandFreqConversion(7.1f);
    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("40"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("40"));
    EXPECT_EQ(state().RigFrequencyText, QStringLiteral("7.100"));
    EXPECT_EQ(prefLines()[9], "\"40\"\r");

    // A frequency outside the contest bands changes no band.
    app->form1().BandFreqConversion(10.12f);
    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("40"));
    EXPECT_EQ(state().RigFrequencyText, QStringLiteral("10.120"));
    // Nor does the 10 GHz row, though it bears the 10 m band's name.
    app->form1().BandFreqConversion(10368.1f);
    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("40"));
    EXPECT_EQ(state().RigFrequencyText, QStringLiteral("10368.100"));
}

// A radio tuned across the bands changes band and mode at every poll: the preferences are
// written once for the run, a moment later, with the last band and mode, by the file writer
// as the program has it (off the window thread), and the writes that wait are made when the
// program ends.
TEST_F(BandAndMode, ARunOfRadioChangesWritesThePreferencesOnceAndBeforeTheEnd)
{
    Services& services = app->services();
    services.delayedWrites.reset();
    services.fileWriter = std::make_unique<FileWriter>();
    services.delayedWrites = std::make_unique<DelayedWrites>(services.fileWriter.get());
    Outfrm& w = openOut();
    w.cmdLogOn_Click();
    const QString pref = work(QStringLiteral("QSOpref.txt"));
    for (const float f : {7.1f, 14.2f, 21.2f, 3.55f}) {
        app->form1().BandFreqConversion(f);
        app->form1().ModeSelection(QString::fromLatin1(f < 10 ? "PH" : "CW"));
    }
    EXPECT_EQ(w.Label24->text(), QStringLiteral("80"));
    EXPECT_EQ(w.Label30->text(), QStringLiteral("PH"));
    EXPECT_FALSE(QFile::exists(pref)) << "written at once";

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pref); }, 5000));
    const QList<QByteArray> lines = readBytes(pref).split('\n');
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[8], "\"PH\"\r");
    EXPECT_EQ(lines[9], "\"80\"\r");
    EXPECT_FALSE(app->services().delayedWrites->pending());

    app->form1().BandFreqConversion(28.4f);
    w.mnuExit_Click();
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(readBytes(pref).split('\n')[9], "\"10\"\r") << "File > Exit wrote it";
    app->form1().BandFreqConversion(7.1f);
    EXPECT_THROW(app->services().endProgram(1), ProgramEnded);
    EXPECT_EQ(readBytes(pref).split('\n')[9], "\"40\"\r") << "an end at once wrote it";
}

TEST_F(BandAndMode, TheForwardingObjectReachesOnlyTheRunningMainWindow)
{
    Outfrm& w = openOut();
    w.cmdLogOn_Click();
    app->form1().BandFreqConversion(7.1f);
    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("40"));

    // Closed, the window detaches itself: the calls that follow reach nothing.
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app->mainWindow(), nullptr);
    app->form1().BandFreqConversion(14.025f);
    app->form1().ModeSelection(QStringLiteral("PH"));
    EXPECT_EQ(state().station.CurrentBand, QStringLiteral("40"));
    EXPECT_EQ(state().station.CurrentMode, QStringLiteral("CW"));
}

TEST_F(BandAndMode, PhoneModeTakesTwoCharacterReports)
{
    Outfrm& w = openOut();
    w.cmdLogOn_Click();

    for (const char* ignored : {"", "DG", "cw"}) {
        app->form1().ModeSelection(QString::fromLatin1(ignored));
        EXPECT_EQ(state().station.CurrentMode, QStringLiteral("CW")) << ignored;
    }
    app->form1().ModeSelection(QStringLiteral("ph"));
    EXPECT_EQ(state().station.CurrentMode, QStringLiteral("PH"));
    EXPECT_EQ(w.Label30->text(), QStringLiteral("PH"));
    EXPECT_TRUE(w.mnuSSB->isChecked());
    EXPECT_FALSE(w.mnu160->isChecked());
    EXPECT_EQ(prefLines()[8], "\"PH\"\r");

    keys(QStringLiteral("W5ABC{Tab}"));
    EXPECT_EQ(w.txtRSTR->text(), QStringLiteral("59"));
    EXPECT_EQ(w.txtRSTS->text(), QStringLiteral("59"));
    keys(QStringLiteral("578"));
    EXPECT_EQ(w.txtRSTR->text(), QStringLiteral("57"));
    keys(QStringLiteral("{Tab}h{Enter}"));
    ASSERT_EQ(state().log.QsoCount, 1);
    EXPECT_EQ(state().log.Log[1].Mode, QStringLiteral("PH"));
    EXPECT_EQ(w.lblTotCon->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("2"));

    // The mode display toggles back to CW, with three-character reports.
    w.Label30_Click();
    EXPECT_EQ(state().station.CurrentMode, QStringLiteral("CW"));
    EXPECT_EQ(w.txtRSTR->typingLimit(), 3);
}

// A change of mode, from the radio, the menus or the mode display, leaves a report being
// typed as the operator left it: its text (three characters in phone too), its cursor, its
// selection and its undo; the contact stores it as it stands.
TEST_F(BandAndMode, AModeChangeLeavesTheReportBeingTypedAlone)
{
    enum class By { Radio, Menu, Display };
    struct Change {
        By by;
        const char* mode; // the mode it turns to
    };
    const struct {
        const char* name;
        const char* mode;
        std::vector<Change> changes;
        const char* typed;
    } cases[] = {
        {"CW to phone by the radio", "CW", {{By::Radio, "PH"}}, "579"},
        {"CW to phone by the menu", "CW", {{By::Menu, "PH"}}, "57"},
        {"CW to phone by the mode display", "CW", {{By::Display, "PH"}}, "589"},
        {"phone to CW by the radio", "PH", {{By::Radio, "CW"}}, "57"},
        {"phone to CW by the menu", "PH", {{By::Menu, "CW"}}, "58"},
        {"phone to CW by the mode display", "PH", {{By::Display, "CW"}}, "47"},
        {"CW to phone and back by the radio", "CW", {{By::Radio, "PH"}, {By::Radio, "CW"}}, "579"},
        {"CW to phone and back by the menu and the display", "CW", {{By::Menu, "PH"}, {By::Display, "CW"}}, "599"},
        {"phone to CW and back by the display and the radio", "PH", {{By::Display, "CW"}, {By::Radio, "PH"}}, "57"},
    };
    Outfrm& w = openOut();
    w.cmdLogOn_Click();
    QByteArray log;
    int contact = 0;
    for (const auto& c : cases) {
        for (const bool sent : {false, true}) {
            for (const bool selection : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (sent ? ", report sent" : ", report received")
                             + (selection ? ", a selection" : ", the cursor in the middle"));
                app->form1().ModeSelection(QString::fromLatin1(c.mode));
                const QString defaultReport = QString::fromLatin1(c.mode) == QLatin1String("PH")
                                                  ? QStringLiteral("59")
                                                  : QStringLiteral("599");
                const QString call = QStringLiteral("W5%1%2").arg(QChar(u'A' + contact / 26)).arg(QChar(u'A' + contact % 26));
                ++contact;
                keys(call + QStringLiteral("{Tab}"));
                if (sent)
                    keys(QStringLiteral("h{Tab}"));
                KeyField* field = sent ? w.txtRSTS : w.txtRSTR;
                ASSERT_EQ(QApplication::focusWidget(), field);
                ASSERT_EQ(field->selectedText(), defaultReport);
                const QString typed = QString::fromLatin1(c.typed);
                keys(typed);
                // The cursor one back from the end, or the last two characters selected
                // from the end back.
                QTest::keyClick(field, Qt::Key_Left, selection ? Qt::ShiftModifier : Qt::NoModifier);
                if (selection)
                    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
                const int cursor = field->cursorPosition();
                const QString selected = field->selectedText();
                ASSERT_EQ(selected.isEmpty(), !selection);

                QString mode = QString::fromLatin1(c.mode);
                for (const Change& change : c.changes) {
                    mode = QString::fromLatin1(change.mode);
                    switch (change.by) {
                    case By::Radio: app->form1().ModeSelection(mode); break;
                    case By::Menu: (mode == QLatin1String("PH") ? w.mnuSSB : w.mnu160)->trigger(); break;
                    case By::Display: QTest::mouseClick(w.Label30, Qt::LeftButton); break;
                    }
                    ASSERT_EQ(state().station.CurrentMode, mode);
                }
                EXPECT_EQ(QApplication::focusWidget(), field);
                EXPECT_EQ(field->text(), typed);
                EXPECT_EQ(field->cursorPosition(), cursor);
                EXPECT_EQ(field->selectedText(), selected);
                if (selection) {
                    EXPECT_EQ(field->selectionStart(), typed.size() - 2);
                }
                // Undo (the field's context menu) takes back the report typed over the
                // default one, and redo brings it again.
                ASSERT_TRUE(field->isUndoAvailable());
                field->undo();
                EXPECT_EQ(field->text(), defaultReport);
                field->redo();
                EXPECT_EQ(field->text(), typed);

                keys(sent ? QStringLiteral("{Enter}") : QStringLiteral("{Tab}h{Enter}"));
                log += logRecord(Qso{.call = call, .county = QStringLiteral("HARR"), .mode = mode,
                                     .time = QStringLiteral("18:05:00"), .rstSent = sent ? typed : defaultReport,
                                     .rstRcvd = sent ? defaultReport : typed}
                                     .entry());
                ASSERT_EQ(logBytes().toStdString(), log.toStdString());
            }
        }
    }
}

// After a change of mode its length limits what is typed from then on, and only that: in
// phone a report kept at three characters takes a character typed over a selection, and
// is shortened as any text, but takes no character that would lengthen it past two,
// typed or pasted (a paste is cut to what fits); back in CW it takes its third again.
TEST_F(BandAndMode, TheNewModesLengthLimitsOnlyWhatIsTypedAfter)
{
    Outfrm& w = openOut();
    w.cmdLogOn_Click();
    keys(QStringLiteral("W5ABC{Tab}579"));
    app->form1().ModeSelection(QStringLiteral("PH"));
    KeyField* field = w.txtRSTR;

    // The context menu's Paste, with the clipboard's text in place of the selection.
    const auto paste = [&](const QString& text) { pasteFromMenu(w, field, text); };
    // Selects with the keys, from the start of the field.
    const auto select = [&](int start, int length) {
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < start; ++i)
            QTest::keyClick(field, Qt::Key_Right);
        for (int i = 0; i < length; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    };
    const struct {
        const char* name;
        std::function<void()> edit;
        const char* text;
    } steps[] = {
        {"a digit typed at the end", [&] { keys(QStringLiteral("1")); }, "579"},
        {"a digit typed in the middle", [&] { keys(QStringLiteral("{Left}1")); }, "579"},
        {"a digit typed over one", [&] { select(1, 1); keys(QStringLiteral("8")); }, "589"},
        {"a digit pasted over one", [&] { select(0, 1); paste(QStringLiteral("4")); }, "489"},
        {"two digits pasted over two", [&] { select(1, 2); paste(QStringLiteral("57")); }, "457"},
        {"a digit typed over two", [&] { select(1, 2); keys(QStringLiteral("7")); }, "47"},
        {"two digits pasted over one, cut to one", [&] { select(1, 1); paste(QStringLiteral("12")); }, "41"},
        {"a third digit typed", [&] { keys(QStringLiteral("9")); }, "41"},
        {"a third digit pasted", [&] { paste(QStringLiteral("9")); }, "41"},
        {"back in CW, a third digit typed",
         [&] {
             QTest::mouseClick(w.Label30, Qt::LeftButton);
             keys(QStringLiteral("9"));
         },
         "419"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        EXPECT_EQ(field->text(), QString::fromLatin1(step.text));
    }
}

// A paste longer than the mode's length is cut to it, whichever way it comes, as the
// field's own maximum length cuts a longer one: in phone "599" leaves "59", in CW "5999"
// leaves "599". The contact stores the report as cut, and undo takes the paste back.
TEST_F(BandAndMode, APasteIsCutToTheModesLength)
{
    Outfrm& w = openOut();
    w.cmdLogOn_Click();
    const struct {
        const char* name;
        std::function<void(KeyField*, const QString&)> paste;
    } ways[] = {
        {"the context menu", [&](KeyField* f, const QString& text) { pasteFromMenu(w, f, text); }},
        // Shift+Insert: the field's digits-only key press drops Ctrl+V's control code.
        {"Shift+Insert",
         [](KeyField* f, const QString& text) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(f, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"a drop",
         [](KeyField* f, const QString& text) {
             // Dragged in from elsewhere: the field takes the drop it accepted coming in.
             QMimeData data;
             data.setText(text);
             QDragEnterEvent enter(f->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
             QCoreApplication::sendEvent(f, &enter);
             ASSERT_TRUE(enter.isAccepted());
             QDropEvent drop(f->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
             QCoreApplication::sendEvent(f, &drop);
             EXPECT_TRUE(drop.isAccepted());
         }},
        {"an input method",
         [](KeyField* f, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QCoreApplication::sendEvent(f, &commit);
         }},
    };
    const struct {
        const char* mode;
        const char* pasted;
        const char* report;
    } modes[] = {{"PH", "599", "59"}, {"PH", "479", "47"}, {"CW", "5999", "599"}, {"CW", "4799", "479"}};
    QByteArray log;
    int contact = 0;
    for (const auto& way : ways) {
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(way.name) + ", " + m.mode);
            const QString mode = QString::fromLatin1(m.mode);
            app->form1().ModeSelection(mode);
            const QString defaultReport = mode == QLatin1String("PH") ? QStringLiteral("59") : QStringLiteral("599");
            const QString call = QStringLiteral("W5A%1").arg(QChar(u'A' + contact++));
            keys(call + QStringLiteral("{Tab}{BS}"));
            KeyField* field = w.txtRSTR;
            ASSERT_EQ(QApplication::focusWidget(), field);
            ASSERT_EQ(field->text(), QString());

            way.paste(field, QString::fromLatin1(m.pasted));
            const QString report = QString::fromLatin1(m.report);
            EXPECT_EQ(field->text(), report);
            EXPECT_EQ(field->cursorPosition(), report.size());
            // As for typed text, undo takes back the paste with the report deleted before it.
            field->undo();
            EXPECT_EQ(field->text(), defaultReport);
            field->redo();
            EXPECT_EQ(field->text(), report);

            keys(QStringLiteral("{Tab}h{Enter}"));
            log += logRecord(Qso{.call = call, .county = QStringLiteral("HARR"), .mode = mode,
                                 .time = QStringLiteral("18:05:00"), .rstSent = defaultReport, .rstRcvd = report}
                                 .entry());
            ASSERT_EQ(logBytes().toStdString(), log.toStdString());
        }
    }

    // What is left after the cut still goes through the field's check: a double quote
    // within it refuses the paste whole; one cut off goes with the rest of the cut.
    app->form1().ModeSelection(QStringLiteral("PH"));
    keys(QStringLiteral("W5ZZ{Tab}{BS}"));
    QApplication::clipboard()->setText(QStringLiteral("5\"9"));
    QTest::keyClick(w.txtRSTR, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.txtRSTR->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("59\""));
    QTest::keyClick(w.txtRSTR, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.txtRSTR->text(), QStringLiteral("59"));
}

// ---- clocks ----

class Clocks : public LogWindowTest {};

TEST_F(Clocks, TimeOnAndOffAddUpTheOperatingTime)
{
    state().station.StoredOperatingSeconds = 600;
    Outfrm& w = openOut();
    EXPECT_EQ(w.clocks->lblttrack->text(), QStringLiteral("00:10:00"));

    w.cmdLogOn->click();
    EXPECT_EQ(w.cmdLogOn->text(), QStringLiteral("&Log \"Time Off\""));
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral(" "));
    EXPECT_EQ(QApplication::focusWidget(), w.txtCall);

    clock.local = clock.local.addSecs(3661);
    w.clocks->Timer2_Timer();
    EXPECT_EQ(w.clocks->lblttrack->text(), QStringLiteral("01:11:01"));
    EXPECT_EQ(w.clocks->lblCurTime->text(), QStringLiteral("2:06:01"));
    EXPECT_EQ(w.clocks->Label16->text(), QStringLiteral("PM"));
    EXPECT_EQ(w.clocks->lblutctime->text(), QStringLiteral("19:06:01"));

    w.cmdLogOn->click();
    EXPECT_EQ(w.cmdLogOn->text(), QStringLiteral("&Log \"Time On\""));
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Logged Off at ")
                                       + QLocale().toString(QDate(2026, 4, 25), QLocale::ShortFormat)
                                       + QStringLiteral(" 19:06:01"));
    EXPECT_FLOAT_EQ(state().station.StoredOperatingSeconds, 4261);
    const QList<QByteArray> pref = readBytes(work(QStringLiteral("QSOpref.txt"))).split('\n');
    ASSERT_GE(pref.size(), 18);
    EXPECT_EQ(pref[17], "4261\r");

    // Stopped, the time stands; started again, it goes on from the total.
    clock.local = clock.local.addSecs(500);
    w.clocks->Timer2_Timer();
    EXPECT_EQ(w.clocks->lblttrack->text(), QStringLiteral("01:11:01"));
    w.cmdLogOn->click();
    clock.local = clock.local.addSecs(100);
    w.clocks->Timer2_Timer();
    EXPECT_EQ(w.clocks->lblttrack->text(), QStringLiteral("01:12:41"));
}

TEST_F(Clocks, RatesCountTheLastTwentyAndSixtyMinutes)
{
    // UTC now is 18:05:00. Exactly an hour old ends the count; exactly twenty minutes old
    // counts only in the hour.
    std::vector<Qso> contacts;
    for (const char* time : {"17:05:00", "17:10:00", "17:20:00", "17:30:00", "17:40:00", "17:45:00"})
        contacts.push_back({QStringLiteral("K5A"), QStringLiteral("HARR"), QStringLiteral("20"), QStringLiteral("CW"),
                            QString::fromLatin1(time)});
    for (int m = 46; m < 56; ++m)
        contacts.push_back({QStringLiteral("K5B"), QStringLiteral("HARR"), QStringLiteral("20"), QStringLiteral("CW"),
                            QStringLiteral("17:%1:30").arg(m)});
    QByteArray bytes;
    for (const Qso& q : contacts)
        bytes += logRecord(toEntry(q));
    writeBytes(work(QStringLiteral("log.txt")), bytes);
    Outfrm& w = openOut();

    EXPECT_EQ(w.clocks->lblAQSO60->text(), QStringLiteral("15"));
    EXPECT_EQ(w.clocks->lblAQSO20->text(), QStringLiteral("30"));

    clock.local = clock.local.addSecs(30 * 60);
    w.clocks->Timer1_Timer();
    EXPECT_EQ(w.clocks->lblAQSO60->text(), QStringLiteral("12"));
    EXPECT_EQ(w.clocks->lblAQSO20->text(), QStringLiteral("0"));
}

} // namespace
