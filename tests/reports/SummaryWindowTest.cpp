// The summary sheet as the operator uses it: opened from the log window, bonuses and
// details filled in on loading, boxes typed into, "Write Cabrillo File" clicked, and the
// bytes of the file it wrote.

#include "core/windows/WindowTestSupport.h"
#include "support/StationFixture.h"

#include "QByteArrayPrinter.h"
#include "core/QStringPrinter.h"
#include "core/SharedPreferences.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "platform/WriteFaults.h"
#include "reports/windows/DECabrilloIn.h"

#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Out-of-state W1AW in Connecticut: two stations, two counties, 8 points.
const std::initializer_list<Qso> W1AWLog = {
    {"K5ABC", "ANDE", "40", "CW", "18:05:33"},
    {"N5XYZ", "BEXA", "20", "CW", "18:10:00"},
    {.call = "K5ABC", .county = "ANDE", .band = "20", .mode = "PH", .time = "18:20:00", .rstSent = "59",
     .rstRcvd = "59"},
};

// Fixture for the summary sheet. It writes a county table into the work folder and loads the
// shared preferences before each test. useSummarySheet runs a script while the sheet shows
// modally, and box() finds a recorded message by its title.
class SummarySheet : public StationTest {
protected:
    SummarySheet()
    {
        // Each line pairs a state-prefixed county name with its code. The logs below use only
        // these five codes: TULS is in Oklahoma and the other four are in Texas.
        writeBytes(work("county2.txt"), "\"TXAnderson\",\"ANDE\"\r\n\"TXBexar\",\"BEXA\"\r\n\"TXHays\",\"HAYS\"\r\n"
                                        "\"TXTravis\",\"TRAV\"\r\n\"OKTulsa\",\"TULS\"\r\n");
        // state().shared is filled from this path before any test changes it.
        // CancelWritesAndStoresNothing compares against what is loaded here and checks that the
        // path still holds no file afterwards.
        LoadGlobalPreferences(state().shared, sharedPreferencesFile());
    }

    // The save dialog proposes names in this folder, and the tests answer it with paths made here.
    QString dataFile(const char* name) const
    {
        return app->state().folders.DataFolder + QLatin1Char('/') + QLatin1String(name);
    }
    // The sheet stores the operator's details in this file as XML elements such as OWN_EMAIL, and
    // the tests read them back from here.
    QString sharedPreferencesFile() const
    {
        return folders.documents + QStringLiteral("/Vexol Software/Shared/SharedUserPreferences.xml");
    }

    // Opens the summary sheet as the File menu does and runs the script while it shows.
    void useSummarySheet(const std::function<void(DECabrilloIn&)>& script)
    {
        DECabrilloIn window(app->context());
        // Fills the boxes before the sheet is shown, so the script's first checks see the loaded
        // details and bonuses.
        window.Form_Load();
        // Registered before showModal() because that call does not return until the sheet is
        // hidden. The script runs while the modal loop turns.
        onceShown<DECabrilloIn>([&](DECabrilloIn& w) {
            QApplication::setActiveWindow(&w);
            w.activateWindow();
            // Key clicks go to the focused widget, and hasFocus() checks hold only in the active
            // window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            script(w);
        });
        window.showModal();
    }

    // Clicks into the box, selects what it holds and types the text over it.
    static void typeInto(KeyField* box, const QString& text)
    {
        // The click gives the box the focus. Ctrl+A selects what it holds, so the typed text
        // replaces a loaded value: Text4's "0" becomes "12a", not "012a".
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

    // Types characters that have no key of their own, as a keyboard layout or an input
    // method delivers them: a key event carrying the text.
    static void typeCharactersInto(KeyField* box, const QString& text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Returns the first message whose title matches exactly, or nullptr. Leading spaces count, as
    // in "  Thanks!".
    const ScriptedDialogs::Shown* box(const char* title) const
    {
        for (const ScriptedDialogs::Shown& shown : dialogs.shown) {
            if (shown.kind == QLatin1String("message") && shown.title == QLatin1String(title))
                return &shown;
        }
        return nullptr;
    }
};

// The own call " W1AW " is trimmed and kept as "W1AW". The name and first address line come from
// the stored settings, and both bonus boxes load as "0" for this out-of-state log.
TEST_F(SummarySheet, WritesTheOutOfStateLogAndKeepsTheOperatorsDetails)
{
    state().station.OwnCall = QStringLiteral(" W1AW ");
    state().station.OwnSpc = QStringLiteral("CT");
    state().station.OwnArrlSection = QStringLiteral("CT");
    settings.values[QStringLiteral("UserAddressName")] = QStringLiteral("Hiram Percy Maxim");
    settings.values[QStringLiteral("UserAddressLine1")] = QStringLiteral("225 Main Street");
    writeLog(W1AWLog);
    openLogWindow(1);
    const QString chosen = dataFile("W1AW.log");
    dialogs.fileAnswers = {chosen};
    // Counted after the log window opens, so its own question is not among the three boxes
    // expected below.
    const size_t boxesBefore = dialogs.shown.size();

    useSummarySheet([&](DECabrilloIn& w) {
        EXPECT_EQ(w.Text5->text(), QStringLiteral("Hiram Percy Maxim"));
        EXPECT_EQ(w.Text6->text(), QStringLiteral("225 Main Street"));
        EXPECT_EQ(w.Text3->text(), QStringLiteral("0"));
        EXPECT_EQ(w.Text4->text(), QStringLiteral("0"));
        click(w.Option4); // High power
        typeInto(w.Text7, QStringLiteral("Newington, CT 06111"));
        // Typed with spaces around it; the stored setting and the shared file hold it trimmed.
        typeInto(w.Text8, QStringLiteral(" w1aw@arrl.org "));
        typeInto(w.Text2, QStringLiteral("Newington ARC"));
        typeInto(w.Text11, QStringLiteral("Fun contest!"));
        click(w.Command4);

        EXPECT_TRUE(w.isVisible()) << "the sheet stays open after writing";
        // After a write the focus moves to the close button, which the next click uses to hide the
        // sheet.
        EXPECT_TRUE(w.Command3->hasFocus());
        click(w.Command3);
        EXPECT_FALSE(w.isVisible());
    });

    const ScriptedDialogs::Shown* save = dialogs.last(QStringLiteral("save"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text, dataFile("W1AW.log")) << "proposed in the data folder under the call";
    EXPECT_EQ(state().station.OwnCall, QStringLiteral("W1AW"));

    // A byte-for-byte comparison, so any change in spacing, line ends or order in the written file
    // fails here.
    QFile golden(QStringLiteral(REPORTS_TEST_DATA "/W1AW.log"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(readBytes(chosen), golden.readAll());
    // After the write, no file with the ".tmp" suffix is left beside the chosen one.
    EXPECT_FALSE(QFileInfo::exists(chosen + QStringLiteral(".tmp")));

    // The three are the save dialog, "File Written Successfully." and "  Thanks!".
    ASSERT_EQ(dialogs.shown.size(), boxesBefore + 3) << "the save dialog and two messages";
    const ScriptedDialogs::Shown* written = box("File Written Successfully.");
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->text.startsWith(QStringLiteral("The file was successfully written to the directory:\r\n\r\n")
                                         + QDir::toNativeSeparators(chosen) + QStringLiteral(".\r\n\r\n")));
    const ScriptedDialogs::Shown* thanks = box("  Thanks!");
    ASSERT_NE(thanks, nullptr);
    EXPECT_TRUE(thanks->text.startsWith(QStringLiteral("Thanks for using this program.")));

    EXPECT_EQ(settings.values.value(QStringLiteral("UserAddressName")), QStringLiteral("Hiram Percy Maxim"));
    EXPECT_EQ(settings.values.value(QStringLiteral("UserAddressLine2")), QStringLiteral("Newington, CT 06111"));
    EXPECT_EQ(settings.values.value(QStringLiteral("UserEMail")), QStringLiteral("w1aw@arrl.org"));
    EXPECT_EQ(settings.values.value(QStringLiteral("UserClubName")), QStringLiteral("Newington ARC"));
    const QByteArray shared = readBytes(sharedPreferencesFile());
    for (const char* element : {"<OWN_ADDRESS_NAME>Hiram Percy Maxim</OWN_ADDRESS_NAME>",
                                "<OWN_ADDRESS_LINE1>225 Main Street</OWN_ADDRESS_LINE1>",
                                "<OWN_ADDRESS_LINE2>Newington, CT 06111</OWN_ADDRESS_LINE2>",
                                "<OWN_EMAIL>w1aw@arrl.org</OWN_EMAIL>", "<OWN_CLUB_NAME>Newington ARC</OWN_CLUB_NAME>"})
        EXPECT_TRUE(shared.contains(element)) << element;
}

TEST_F(SummarySheet, TypographyReachesTheFileInWindows1252)
{
    state().station.OwnCall = QStringLiteral("W1AW");
    writeLog(W1AWLog);
    openLogWindow(1);
    const QString chosen = dataFile("W1AW.log");
    dialogs.fileAnswers = {chosen, chosen};

    useSummarySheet([&](DECabrilloIn& w) {
        typeCharactersInto(w.Text5, QStringLiteral("Anton\u00edn \u201cTony\u201d Dvo\u0159\u00e1k"));
        typeCharactersInto(w.Text2, QStringLiteral("Caf\u00e9 \"DX\" Club"));
        typeCharactersInto(w.Text11, QStringLiteral("Fun \u2013 \u20ac0 spent\u2026"));
        EXPECT_EQ(w.Text11->text(), QStringLiteral("Fun \u2013 \u20ac0 spent\u2026")) << "the box takes them";
        click(w.Command4);

        // A character the code page lacks even without accents: nothing is written.
        typeCharactersInto(w.Text6, QStringLiteral("ul. \u0141\u0105kowa 7"));
        click(w.Command4);
    });

    const QList<QByteArray> lines = readBytes(chosen).split('\n');
    // Lines are split on '\n' and still end in '\r', so appending '\r' matches a whole CRLF line,
    // not a prefix.
    auto has = [&](const QByteArray& line) { return lines.contains(line + '\r'); };
    EXPECT_TRUE(has("NAME: Anton\xedn \x93Tony\x94 Dvor\xe1k"));
    EXPECT_TRUE(has("CLUB-NAME: Caf\xe9 \"DX\" Club"));
    // The literal is split after "\x80" so that the '0' is not read as part of the hex escape. The
    // dash is 0x96, the euro 0x80 and the ellipsis 0x85.
    EXPECT_TRUE(has("SOAPBOX: Fun \x96 \x80" "0 spent\x85"));
    EXPECT_TRUE(has("ADDRESS: ")) << "the file of the first write stays";

    const ScriptedDialogs::Shown* refused = box("Unable to write file.");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->text.contains(QStringLiteral("\"\u0141\""))) << refused->text.toStdString();
    EXPECT_TRUE(refused->text.contains(QStringLiteral("the box \"Address Line 1\""))) << refused->text.toStdString();
    // Only the refused write beeps; the successful one does not.
    EXPECT_EQ(ts.beeper->beeps, 1);
    EXPECT_EQ(dialogs.count(QStringLiteral("message")), 1 + 2 + 1) << "log question, one success, one refusal";
    EXPECT_EQ(settings.values.value(QStringLiteral("UserAddressLine1")), QString()) << "stored only after a write";
    EXPECT_EQ(settings.values.value(QStringLiteral("UserAddressName")),
              QStringLiteral("Anton\u00edn \u201cTony\u201d Dvo\u0159\u00e1k"));
}

// The contacts are appended straight to the state without opening the log window, so the sheet
// works the bonuses out from the log alone. The loop shows that OwnRover changes Text3 but not
// Text4.
TEST_F(SummarySheet, LoadingWorksOutTheBonusesForARover)
{
    // Case does not matter in the counting: "trav", "Trav" and "TRAV" count as one county, and
    // "k5m" counts as K5M.
    const std::initializer_list<Qso> roverLog = {
        {"K5M", "ANDE", "40", "CW", "18:00:00", "TX", "TRAV"},
        {"K5M", "BEXA", "40", "CW", "18:01:00", "TX", "trav"},
        {"K5M", "HAYS", "40", "CW", "18:02:00", "TX", "TRAV"},
        {"K5M", "TRAV", "40", "CW", "18:03:00", "TX", "Trav"},
        {"k5m", "TULS", "40", "CW", "18:04:00", "TX", "TRAV"},
        {"W5OK", "", "40", "CW", "18:05:00", "OK", "HAYS"},
        {"W5OK", "", "20", "CW", "18:06:00", "OK", "HAYS"},
        {"W5OK", "", "20", "PH", "18:07:00", "OK", "HAYS"},
        {"W5OK", "", "40", "PH", "18:08:00", "OK", "HAYS"},
        {"W5OK", "", "15", "PH", "18:09:00", "OK"},
    };
    settings.values[QStringLiteral("UserEMail")] = QStringLiteral("k5trv@example.org");
    settings.values[QStringLiteral("UserClubName")] = QStringLiteral("Austin ARC");
    for (const Qso& q : roverLog)
        appendContact(state(), q);

    for (quint8 rover : {1, 0}) {
        state().station.OwnRover = rover;
        useSummarySheet([&](DECabrilloIn& w) {
            EXPECT_EQ(w.Text3->text(), rover ? QStringLiteral("1000") : QStringLiteral("0"))
                << "TRAV was sent 5 times, HAYS 4 times";
            EXPECT_EQ(w.Text4->text(), QStringLiteral("500")) << "K5M in 5 counties, whatever the case";
            EXPECT_EQ(w.Text8->text(), QStringLiteral("k5trv@example.org"));
            EXPECT_EQ(w.Text2->text(), QStringLiteral("Austin ARC"));
            // Empty because no stored name was set in this test, unlike the e-mail and club.
            EXPECT_EQ(w.Text5->text(), QString());
            EXPECT_TRUE(w.Option6->isChecked() && w.Option3->isChecked() && w.Option10->isChecked());
        });
    }
}

// The widths give a worked check of horizontal centring: (19200 - 18450) / 2 = 375, which is Left.
TEST_F(SummarySheet, ScaledToTheScreenAsItLoads)
{
    ts.screen->size = QSizeF(19200, 14400);
    DECabrilloIn window(app->context());
    window.Form_Load();
    EXPECT_EQ(window.Width, 18450.0f);
    EXPECT_EQ(window.Height, 8550.0f);
    EXPECT_EQ(window.Left, 375.0f);
    EXPECT_EQ(window.Top, 2755.0f);
    EXPECT_EQ(window.controlFor(window.Text4)->Left, 15600.0f);
}

TEST_F(SummarySheet, BoxesCheckWhatIsTyped)
{
    useSummarySheet([&](DECabrilloIn& w) {
        // Calls are upper-cased as they are typed, so the text is already changed before the box
        // loses the focus.
        typeInto(w.Text1, QStringLiteral("k5abc n5xyz/m"));
        EXPECT_EQ(w.Text1->text(), QStringLiteral("K5ABC N5XYZ/M"));

        typeInto(w.Text4, QStringLiteral("12a"));
        EXPECT_EQ(w.Text4->text(), QStringLiteral("12a"));
        // Tab goes from Text4 to Text3, and that focus change is what runs Text4's number check.
        QTest::keyClick(w.Text4, Qt::Key_Tab);
        EXPECT_TRUE(w.Text3->hasFocus());
        EXPECT_EQ(w.Text4->text(), QStringLiteral("0")) << "not a number when it loses the focus";

        typeInto(w.Text3, QStringLiteral("many"));
        QTest::keyClick(w.Text3, Qt::Key_Tab);
        EXPECT_EQ(w.Text3->text(), QStringLiteral("many")) << "the rover box is checked only when writing";

        typeInto(w.Text4, QStringLiteral(" 1500 "));
        QTest::keyClick(w.Text4, Qt::Key_Tab);
        // Spaces around the digits pass the check and are kept as typed.
        EXPECT_EQ(w.Text4->text(), QStringLiteral(" 1500 "));
    });
}

TEST_F(SummarySheet, CancelWritesAndStoresNothing)
{
    state().station.OwnCall = QStringLiteral("  N5XYZ/R ");
    writeLog(W1AWLog);
    openLogWindow(1);
    // std::nullopt answers the save dialog as a cancel.
    dialogs.fileAnswers = {std::nullopt};
    const QString sharedBefore = state().shared.GlobalPreferencesText;

    useSummarySheet([&](DECabrilloIn& w) {
        typeInto(w.Text5, QStringLiteral("Someone"));
        typeInto(w.Text3, QStringLiteral("lots"));
        click(w.Command4);
        // Text3 is reset even though the dialog is cancelled, so the rover check runs before the
        // save dialog.
        EXPECT_EQ(w.Text3->text(), QStringLiteral("0"));
    });

    EXPECT_EQ(dialogs.last(QStringLiteral("save"))->text, dataFile("N5XYZ.log"));
    EXPECT_EQ(state().station.OwnCall, QStringLiteral("N5XYZ/R")) << "trimmed before the dialog";
    // The one message is the question shown when the log window opens; the cancel itself shows
    // nothing and beeps nothing.
    EXPECT_EQ(dialogs.count(QStringLiteral("message")), 1) << "only the main window's question";
    EXPECT_EQ(ts.beeper->beeps, 0);
    EXPECT_TRUE(QDir(state().folders.DataFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(settings.values.isEmpty());
    EXPECT_EQ(state().shared.GlobalPreferencesText, sharedBefore);
    EXPECT_FALSE(QFileInfo::exists(sharedPreferencesFile()));
}

TEST_F(SummarySheet, AFailedWriteSaysSoAndLeavesTheOldFile)
{
    state().station.OwnCall = QStringLiteral("W1AW");
    writeLog(W1AWLog);
    openLogWindow(1);
    const QString existing = dataFile("W1AW.log");
    writeBytes(existing, "the entry sent last year\r\n");
    state().log.Log[3].Date = QStringLiteral("2026/02/30"); // no such day, met at the last contact
    // The first answer's folder does not exist. The second is the existing file, which fails at
    // the impossible date set on the last contact.
    dialogs.fileAnswers = {folders.path(QStringLiteral("no such folder/W1AW.log")), existing};

    useSummarySheet([&](DECabrilloIn& w) {
        typeInto(w.Text5, QStringLiteral("Hiram"));
        click(w.Command4);
        click(w.Command4);
    });

    std::vector<QString> failures;
    for (const ScriptedDialogs::Shown& shown : dialogs.shown) {
        if (shown.kind == QLatin1String("message") && shown.title == QLatin1String("Unable to write file.")) {
            EXPECT_FALSE(shown.text.isEmpty());
            failures.push_back(shown.text);
        }
    }
    ASSERT_EQ(failures.size(), 2u);
    // The date failure names the bad date, so the operator can find the contact.
    EXPECT_TRUE(failures[1].contains(QStringLiteral("2026/02/30"))) << failures[1].toStdString();
    EXPECT_EQ(ts.beeper->beeps, 2);
    EXPECT_EQ(box("File Written Successfully."), nullptr);
    EXPECT_EQ(readBytes(existing), QByteArray("the entry sent last year\r\n"));
    // Only the old file is in the data folder, so neither failed write left a partial or temporary
    // file beside it.
    EXPECT_EQ(QDir(state().folders.DataFolder).entryList(QDir::Files), QStringList{QStringLiteral("W1AW.log")});
    EXPECT_TRUE(settings.values.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(sharedPreferencesFile()));
}

// The host is TRAV in Texas. The log holds one Texas county, one province, one lower-case state
// and one DX country, and the window's total, 48, is what the file must claim.
TEST_F(SummarySheet, InStateLogListsStatesAndDXFromTheLogWindow)
{
    state().station.OwnCall = QStringLiteral("K5TRV");
    state().station.OwnCounty = QStringLiteral("TRAV");
    state().station.OwnArrlSection = QStringLiteral("STX");
    // A fresh install: worked and remaining states are shown in the same colour.
    state().station.WorkedColor = 0;
    state().station.RemainingColor = 0;
    writeLog({
        {"K5ABC", "BEXA", "40", "CW", "18:00:00", "TX", "TRAV"},
        {"VE3XX", "", "40", "CW", "18:01:00", "ON", "TRAV"},
        {"W5OK", "", "40", "CW", "18:01:30", "ok", "TRAV"},
        {"EA1AA", "", "20", "CW", "18:02:00", "Spain", "TRAV"},
    });
    Infrm& main = static_cast<Infrm&>(openLogWindow(0));
    ASSERT_EQ(main.lblTotScore->text(), QStringLiteral("48"));
    const QString chosen = dataFile("K5TRV.log");
    dialogs.fileAnswers = {chosen};

    useSummarySheet([&](DECabrilloIn& w) { click(w.Command4); });

    const QList<QByteArray> lines = readBytes(chosen).split('\n');
    auto has = [&](const char* line) { return lines.contains(QByteArray(line) + '\r'); };
    // Returns the line after a heading with its '\r' removed. It returns "<missing>" when the
    // heading or its next line is absent, so a failed lookup shows up in the expectation instead
    // of indexing past the end.
    auto after = [&](const char* line) {
        const qsizetype i = lines.indexOf(QByteArray(line) + '\r');
        return i >= 0 && i + 1 < lines.size() ? lines[i + 1].chopped(1) : QByteArray("<missing>");
    };
    EXPECT_TRUE(has("CLAIMED-SCORE:  48 "));
    EXPECT_TRUE(has("SCORE-SUMMARY: TOTAL NUMBER OF TX COUNTIES WORKED  1 "));
    EXPECT_TRUE(has("SCORE-SUMMARY: TOTAL NUMBER OF STATES /PROVINCES WORKED  2 "));
    EXPECT_TRUE(has("SCORE-SUMMARY: TOTAL NUMBER OF COUNTRIES WORKED  1 "));
    EXPECT_EQ(after("SCORE-SUMMARY: COUNTIES WORKED"), QByteArray("SCORE-SUMMARY:  BEXA"));
    EXPECT_EQ(after("SCORE-SUMMARY: DX WORKED"), QByteArray("SCORE-SUMMARY:  Spain"));
    // "ok" is counted and listed as OK, but the QSO line below keeps it as typed. Spain's QSO line
    // carries "DX".
    EXPECT_EQ(after("SCORE-SUMMARY: STATES / PROVINCES WORKED"), QByteArray("SCORE-SUMMARY:  OK ON"))
        << "the ones the score counts, in the table's order; never the host state";
    EXPECT_TRUE(has("QSO:     1  7000 CW 2026-04-25 1800 K5TRV     599 TRAV     K5ABC     599 BEXA"));
    EXPECT_TRUE(has("QSO:     3  7000 CW 2026-04-25 1801 K5TRV     599 TRAV     W5OK      599 ok"));
    EXPECT_TRUE(has("QSO:     4 14000 CW 2026-04-25 1802 K5TRV     599 TRAV     EA1AA     599 DX"));
}

// A disk that fills up part-way through the Cabrillo file, or will not sync it: the file
// sent last year stays whole and no success is claimed.
TEST_F(SummarySheet, WriteCutOffByAFullDiskKeepsTheOldFile)
{
    state().station.OwnCall = QStringLiteral("W1AW");
    writeLog(W1AWLog);
    openLogWindow(1);
    const QString existing = dataFile("W1AW.log");
    writeBytes(existing, "the entry sent last year\r\n");
    // One fault for each case named in the comment above the test; each round writes over the same
    // old file.
    for (const WriteFault& fault : {WriteFault{QStringLiteral("W1AW.log"), 300, false},
                                    WriteFault{QStringLiteral("W1AW.log"), -1, true}}) {
        // Cleared each round so that box() finds this round's failure, not the previous one.
        dialogs.shown.clear();
        dialogs.fileAnswers = {existing};
        ScopedWriteFault broken(fault);
        useSummarySheet([&](DECabrilloIn& w) { click(w.Command4); });
        const ScriptedDialogs::Shown* failure = box("Unable to write file.");
        ASSERT_NE(failure, nullptr);
        EXPECT_TRUE(failure->text.contains(QDir::toNativeSeparators(existing))) << failure->text.toStdString();
        EXPECT_EQ(box("File Written Successfully."), nullptr);
        EXPECT_EQ(readBytes(existing), QByteArray("the entry sent last year\r\n"));
        EXPECT_TRUE(settings.values.isEmpty());
    }
}

// The station setup's "Done" hands its save of the shared preferences to the file writer;
// the sheet's save of the same file, made while that one is still being written, goes after
// it: both are made whole, and the newer text, the sheet's, is the one that stays.
TEST_F(SummarySheet, TheDetailsAreSavedAfterTheSetupsSaveStillBeingWritten)
{
    Services& services = app->services();
    // Reset before the writer is replaced, because the old DelayedWrites was made with a pointer
    // to the writer that is about to go.
    services.delayedWrites.reset();
    services.fileWriter = std::make_unique<FileWriter>();
    services.delayedWrites = std::make_unique<DelayedWrites>(services.fileWriter.get());
    state().station.OwnCall = QStringLiteral("W1AW");
    writeLog(W1AWLog);
    openLogWindow(1);
    dialogs.fileAnswers = {dataFile("W1AW.log")};

    // The writer's sync of the setup's save takes its time (a slow disk): it is held until the
    // sheet has saved, or for a moment when the sheet waits for it.
    const std::thread::id window = std::this_thread::get_id();
    std::atomic<bool> holding = false;
    std::atomic<bool> sheetSaved = false;
    const ScopedWriteHold hold(QStringLiteral("SharedUserPreferences"), [&] {
        // The sheet's save made on the window thread is never held. exchange() makes sure only the
        // first hold on a writer thread waits.
        if (std::this_thread::get_id() == window || holding.exchange(true))
            return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        // The wait ends when the sheet has saved or after 300 ms. The time limit frees the writer
        // if Command4 itself waits for this save, so neither side hangs.
        while (!sheetSaved && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    QString key = QStringLiteral("OWN_CALL");
    SetGlobalPreference(state().shared, key, QStringLiteral("W1AW"), 0);
    std::vector<QString> setupTold;
    SaveGlobalPreferences(state().shared, sharedPreferencesFile(), services.fileWriter.get(),
                          [&](bool written, const QString& error) {
                              setupTold.push_back(written ? QStringLiteral("written") : error);
                          });
    // This makes sure the setup's save is inside the writer, mid-write, before the sheet makes its
    // own save of the same file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 2000));

    useSummarySheet([&](DECabrilloIn& w) {
        typeInto(w.Text8, QStringLiteral("w1aw@arrl.org"));
        click(w.Command4);
        // Set only after Command4 returns, so the setup's write is still held for as long as the
        // sheet's write is being made.
        sheetSaved = true;
        click(w.Command3);
    });
    // Both saves must finish before the file is read; otherwise the check could see the older
    // text.
    services.fileWriter->waitForAll();
    EXPECT_EQ(box("Unable to write file."), nullptr);
    EXPECT_EQ(setupTold, std::vector<QString>{QStringLiteral("written")});
    const QByteArray shared = readBytes(sharedPreferencesFile());
    EXPECT_TRUE(shared.contains("<OWN_CALL>W1AW</OWN_CALL>")) << shared.toStdString();
    EXPECT_TRUE(shared.contains("<OWN_EMAIL>w1aw@arrl.org</OWN_EMAIL>")) << shared.toStdString();
    // Only the XML file remains, so neither save left a temporary file behind.
    EXPECT_EQ(QDir(QFileInfo(sharedPreferencesFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"SharedUserPreferences.xml"});
}

// The file is written, but the shared preferences file is not: the operator hears of both.
TEST_F(SummarySheet, SharedFileThatCannotBeWrittenIsReportedAfterTheLog)
{
    state().station.OwnCall = QStringLiteral("W1AW");
    writeLog(W1AWLog);
    openLogWindow(1);
    dialogs.fileAnswers = {dataFile("W1AW.log")};
    // The shared file fails with no bytes written, but the Cabrillo file is written all the same.
    // The success box is shown, and the failure names the shared path and the system's error text.
    ScopedWriteFault broken({QStringLiteral("SharedUserPreferences"), 0, false});
    useSummarySheet([&](DECabrilloIn& w) { click(w.Command4); });
    ASSERT_NE(box("File Written Successfully."), nullptr);
    const ScriptedDialogs::Shown* failure = box("Unable to write file.");
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->text.contains(QDir::toNativeSeparators(sharedPreferencesFile()))) << failure->text.toStdString();
    EXPECT_TRUE(failure->text.contains(QStringLiteral("No space left on device")));
    EXPECT_FALSE(QFileInfo::exists(sharedPreferencesFile()));
}

} // namespace
