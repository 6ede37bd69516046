/*
 * Sets up the rig interface and tests it on the live radio. The controls are built once and then
 * filled either from the session already polling or from the settings file. A change of a request,
 * the mode choice, a check box or the radio goes straight to RigSession through handToSession,
 * while the port choices reach rig only through collectOptions at Test, Done or save.
 * RigSettingsLoading is 1 while a restore sets controls, so the handlers those changes fire hand
 * nothing over. The session's reply, silence and answering signals drive the readouts, and Done
 * restarts polling, saves and hides the window.
 */
#include "rig/windows/RigControlfrm.h"

#include "core/AppState.h"
#include "core/WorkFiles.h"
#include "core/RecordFile.h"
#include "core/forms/Form1.h"
#include "core/forms/FormScaler.h"
#include "core/forms/Navigation.h"
#include "core/forms/Sessions.h"
#include "platform/FileWriter.h"
#include "platform/FileLookup.h"
#include "platform/Services.h"
#include "rig/RigSession.h"
#include "rig/RigText.h"
#include "rig/RigTypes.h"
#include "rig/windows/frmFrequencyTest.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>

namespace {

// BaudRates and BaudCaptions run in step with optBaud: entry i is the stored value and the caption
// of option i, so all three must keep the same nine entries in the same order.
const char* const BaudRates[] = {"1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400", "56000"};
const char* const BaudCaptions[] = {"1.2", "2.4", "4.8", "9.6", "14.4", "19.2", "28.8", "38.4", "56"};

// Resolved in the working directory both when loading, where a pending write of it is awaited, and
// when saving.
const QString SettingsFile = QStringLiteral("RigCntrl.txt");

// Only trailing spaces are dropped, so a baud value padded on the right still equals its BaudRates
// entry; leading spaces or other blanks would keep it from matching.
QString trimmedRight(const QString& text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace

RigControlfrm::RigControlfrm(const WindowContext& context)
    : Form(context, QStringLiteral(" Rig Interface Setup"), 9480, 6900),
      m_session(*context.sessions.rig)
{
    buildControls();
    ResizeFormToScreen(*this);
    applyGeometry();

    connect(&m_session, &RigSession::replyRead, this, &RigControlfrm::showReply);
    connect(&m_session, &RigSession::radioSilent, this, &RigControlfrm::showSilent);
    connect(&m_session, &RigSession::radioAnswering, this, &RigControlfrm::showAnswering);

    // The list is filled before any restore so that showSettings can find and select the stored
    // radio by name.
    List1->addItems(rigTypes());
    // While this is 1, the textChanged, toggled and currentRowChanged handlers fired by restoring
    // controls hand nothing to the session and List1_Click does nothing.
    RigSettingsLoading = 1;
    // When the session is already polling, nothing is read from the file and nothing is handed
    // over, so the running poll keeps its settings.
    if (m_session.polling()) {
        // Polled from the stored settings since the start: the window shows what runs.
        rig = m_session.settings();
        showSettings();
        showPolling();
        if (m_session.silent())
            showSilent(m_session.silenceWhy());
        else
            showReadings();
        RigSettingsLoading = 0;
        return;
    }
    // Settings and band plan are loaded with handing held off, then handed to the session once, as
    // a whole.
    LoadRigSettings();
    m_session.setExtraBandPlan(LoadBandPlan(this->context().state.folders.WorkingDirectory));
    RigSettingsLoading = 0;
    handToSession();
    m_session.forgetVfo();
}

// The window's lifetime bounds the session's load: destroying the window unloads it, while Done
// only hides the window.
RigControlfrm::~RigControlfrm() { m_session.unload(); }

QRadioButton* RigControlfrm::addOption(QGroupBox* frame, const QString& caption, float left, float top, float width)
{
    auto* option = place(new QRadioButton(caption, frame), ControlKind::OptionButton, left, top, width, 255);
    return option;
}

void RigControlfrm::buildControls()
{
    place(new QLabel(QStringLiteral("Select Rig:"), this), ControlKind::Label, 120, 120, 2000, 255);
    List1 = place(new QListWidget(this), ControlKind::ListBox, 120, 380, 2200, 2900);

    place(new QLabel(QStringLiteral("String to read frequency:"), this), ControlKind::Label, 2520, 120, 2400, 255);
    txtFreq = place(new QLineEdit(this), ControlKind::TextBox, 2520, 380, 2400, 315);
    place(new QLabel(QStringLiteral("String to read mode:"), this), ControlKind::Label, 2520, 780, 2400, 255);
    txtMode = place(new QLineEdit(this), ControlKind::TextBox, 2520, 1040, 2400, 315);

    auto* baud = place(new QGroupBox(QStringLiteral("Baud Rate (k):"), this), ControlKind::Frame, 5040, 120, 4320, 900);
    // Nine options in rows of five: column i % 5, row i / 5. For i = 7 the option sits at left 120
    // + 840 * 2 = 1800 and top 260 + 300 * 1 = 560.
    for (int i = 0; i < 9; ++i)
        optBaud[size_t(i)] = addOption(baud, QLatin1String(BaudCaptions[i]), 120 + 840 * (i % 5), 260 + 300 * (i / 5), 800);
    auto* parity = place(new QGroupBox(QStringLiteral("Parity:"), this), ControlKind::Frame, 5040, 1080, 2100, 600);
    optParityOdd = addOption(parity, QStringLiteral("Odd"), 120, 260, 620);
    optParityNone = addOption(parity, QStringLiteral("None"), 760, 260, 680);
    optParityEven = addOption(parity, QStringLiteral("Even"), 1460, 260, 620);
    auto* data = place(new QGroupBox(QStringLiteral("Data Bits:"), this), ControlKind::Frame, 7260, 1080, 1000, 600);
    optData7 = addOption(data, QStringLiteral("7"), 120, 260, 400);
    optData8 = addOption(data, QStringLiteral("8"), 540, 260, 400);
    auto* stop = place(new QGroupBox(QStringLiteral("Stop Bits:"), this), ControlKind::Frame, 8340, 1080, 1020, 600);
    optStop1 = addOption(stop, QStringLiteral("1"), 120, 260, 400);
    optStop2 = addOption(stop, QStringLiteral("2"), 540, 260, 400);
    auto* comm = place(new QGroupBox(QStringLiteral("Comm Port:"), this), ControlKind::Frame, 5040, 1740, 4320, 900);
    // The same grid with ten options; option i stands for port i + 1, which collectOptions relies
    // on.
    for (int i = 0; i < 10; ++i)
        optComm[size_t(i)] = addOption(comm, QString::number(i + 1), 120 + 840 * (i % 5), 260 + 300 * (i / 5), 800);
    auto* power = place(new QGroupBox(QStringLiteral("Connection Power:"), this), ControlKind::Frame, 5040, 2700, 4320, 600);
    optPowerNone = addOption(power, QStringLiteral("None"), 120, 260, 1000);
    optPowerRTS = addOption(power, QStringLiteral("RTS"), 1440, 260, 1000);
    optPowerDTR = addOption(power, QStringLiteral("DTR"), 2760, 260, 1000);
    auto* poll = place(new QGroupBox(QStringLiteral("Radio Polling Rate:"), this), ControlKind::Frame, 5040, 3360, 4320, 600);
    optPollFast = addOption(poll, QStringLiteral("100 ms"), 120, 260, 1000);
    optPollMed = addOption(poll, QStringLiteral("500 ms"), 1160, 260, 1000);
    optPollSlow = addOption(poll, QStringLiteral("2 Sec"), 2200, 260, 1000);
    optReallySlow = addOption(poll, QStringLiteral("10 Sec"), 3240, 260, 1000);
    auto* modeBy = place(new QGroupBox(QStringLiteral("Mode by:"), this), ControlKind::Frame, 2520, 1440, 2400, 1000);
    OptRig = addOption(modeBy, QStringLiteral("Rig"), 120, 260, 2000);
    OptFreq = addOption(modeBy, QStringLiteral("Frequency"), 120, 500, 2000);
    OptDont = addOption(modeBy, QStringLiteral("Don't Use"), 120, 740, 2000);

    chkFrequency = place(new QCheckBox(QStringLiteral("Use Frequency"), this), ControlKind::CheckBox, 2520, 2520, 2400, 255);
    chkConvToHex = place(new QCheckBox(QStringLiteral("Convert to Hex"), this), ControlKind::CheckBox, 2520, 2800, 2400, 255);
    ChkConvHex = place(new QCheckBox(QStringLiteral("Convert from Hex"), this), ControlKind::CheckBox, 2520, 3080, 2400, 255);

    place(new QLabel(QStringLiteral("Frequency:"), this), ControlKind::Label, 120, 4080, 1200, 255);
    lblFreq = place(new QLabel(this), ControlKind::Label, 1380, 4020, 2000, 375);
    place(new QLabel(QStringLiteral("Mode:"), this), ControlKind::Label, 3600, 4080, 700, 255);
    lblMode = place(new QLabel(this), ControlKind::Label, 4380, 4020, 1400, 375);
    place(new QLabel(QStringLiteral("Should be PH or CW"), this), ControlKind::Label, 5880, 4080, 2000, 255);
    for (QLabel* readout : {lblFreq, lblMode})
        readout->setStyleSheet(QStringLiteral("color: red; background: black; font-weight: bold"));
    place(new QLabel(QStringLiteral("Unprocessed data returned:"), this), ControlKind::Label, 120, 4560, 2400, 255);
    lblUnProcess = place(new QLabel(this), ControlKind::Label, 2580, 4500, 6780, 375);
    lblUnProcess->setStyleSheet(QStringLiteral("color: red; background: black; font-weight: bold"));
    Label2 = place(new QLabel(QStringLiteral("Polling Rig"), this), ControlKind::Label, 120, 3420, 2200, 315);
    Label2->setStyleSheet(QStringLiteral("color: white; background: blue"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->hide();
    Label10 = place(new QLabel(this), ControlKind::Label, 120, 5040, 9240, 500);
    Label10->setWordWrap(true);
    Label10->hide();
    place(new QLabel(QStringLiteral("Select your rig, check the settings, click Test and watch the readouts; "
                                    "Done saves the settings and keeps polling."),
                     this),
          ControlKind::Label, 120, 5580, 9240, 255);
    place(new QLabel(QStringLiteral("Change Frequency tunes the radio from a frequency you type, to test tuning."), this),
          ControlKind::Label, 120, 5860, 9240, 255);
    place(new QLabel(QStringLiteral("Please report radios not listed here, with the strings that work for them."), this),
          ControlKind::Label, 120, 6140, 9240, 255);

    Command1 = place(new QPushButton(QStringLiteral("Test"), this), ControlKind::CommandButton, 120, 6420, 1400, 375);
    Command2 = place(new QPushButton(QStringLiteral("End Test"), this), ControlKind::CommandButton, 1640, 6420, 1400, 375);
    Command3 = place(new QPushButton(QStringLiteral("Change Frequency"), this), ControlKind::CommandButton, 3160, 6420, 1800, 375);
    Command4 = place(new QPushButton(QStringLiteral("Copy unprocessed data to clipboard"), this), ControlKind::CommandButton,
                     5080, 6420, 2900, 375);
    cmdDone = place(new QPushButton(QStringLiteral("&Done"), this), ControlKind::CommandButton, 8100, 6420, 1260, 375);
    // End Test is only enabled once showPolling runs.
    Command2->setEnabled(false);

    // Design state.
    optBaud[8]->setChecked(true);
    optParityNone->setChecked(true);
    optData8->setChecked(true);
    optStop1->setChecked(true);
    optComm[0]->setChecked(true);
    optPowerNone->setChecked(true);
    optPollMed->setChecked(true);
    OptRig->setChecked(true);
    chkFrequency->setChecked(true);
    // Enabled only when the chosen radio type's defaults offer the hex choice (List1_Click,
    // showSettings).
    chkConvToHex->setEnabled(false);

    // Any change of the port's settings stops polling: they take effect at the next Test.
    std::vector<QRadioButton*> endTest(optBaud.begin(), optBaud.end());
    endTest.insert(endTest.end(), optComm.begin(), optComm.end());
    for (QRadioButton* o : {optParityOdd, optParityNone, optParityEven, optData7, optData8, optStop1, optStop2,
                            optPowerNone, optPowerRTS, optPowerDTR, optPollFast, optPollMed, optPollSlow, optReallySlow})
        endTest.push_back(o);
    // clicked, unlike toggled, fires only for a user's click, so the setChecked calls of a restore
    // or of List1_Click do not end the test through these connections.
    for (QRadioButton* o : endTest)
        connect(o, &QRadioButton::clicked, this, &RigControlfrm::Command2_Click);
    // toggled fires for the option switched off as well as the one switched on, and for changes
    // made in code too, so only the one switched on acts. The mode readout and the session's mode
    // are cleared even during a restore; only the hand-over is held off then.
    for (QRadioButton* o : {OptRig, OptFreq, OptDont})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            lblMode->setText(QStringLiteral("No Response"));
            m_session.clearMode();
            handToSession();
        });
    connect(chkFrequency, &QCheckBox::toggled, this, [this] { handToSession(); });
    // The display of unprocessed replies follows the conversion choice, so the raw data is shown
    // in the form the requests use.
    connect(chkConvToHex, &QCheckBox::toggled, this, [this](bool on) {
        ChkConvHex->setChecked(on);
        handToSession();
    });
    // Text set in code fires this as well, so rig's request follows every setText in showSettings
    // and List1_Click.
    connect(txtFreq, &QLineEdit::textChanged, this, [this](const QString& t) {
        rig.RigFrequencyRequest = t;
        handToSession();
    });
    connect(txtMode, &QLineEdit::textChanged, this, [this](const QString& t) {
        rig.RigModeRequest = t;
        handToSession();
    });
    txtFreq->installEventFilter(this);
    txtMode->installEventFilter(this);
    // Emptying or clearing the list reports row -1, and List1_Click would then have no current
    // item to read.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &RigControlfrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RigControlfrm::Command2_Click);
    connect(cmdDone, &QPushButton::clicked, this, &RigControlfrm::cmdDone_Click);
    // The frequency test window is only useful while the rig is being polled; otherwise the
    // operator is told to start a test first.
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (m_session.polling()) {
            frmFrequencyTest test(this->context());
            test.Form_Load();
            test.showModal();
            return;
        }
        this->context().services.dialogs->messageBox(
            QStringLiteral("You must be polling your rig to test this function.  Please select your rig type and "
                           "click the Test command button."),
            QStringLiteral("You must be polling your rig to test this function."), Dialogs::Buttons::Ok,
            Dialogs::Icon::Information);
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(lblUnProcess->text());
        // The focus goes to Done, so pressing Enter next saves.
        cmdDone->setFocus();
    });
}

// Only the focus moving into a request box ends the test: a box that gets the focus back
// because the window came to the front, or a popup or a menu closed, is not edited.
bool RigControlfrm::eventFilter(QObject* watched, QEvent* event)
{
    // Focus from the keyboard or a mouse click ends the test, because editing a request means the
    // running poll no longer matches the boxes.
    if ((watched == txtFreq || watched == txtMode) && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            Command2_Click();
    }
    // The event always goes on to the base filter; none is consumed here.
    return Form::eventFilter(watched, event);
}

void RigControlfrm::LoadRigSettings()
{
    AppState& state = context().state;
    // A rewrite of the file asked earlier in the run is read back, not the file before it;
    // the writes of other files go on.
    if (FileWriter* writer = context().services.fileWriter.get())
        writer->waitFor(FileLookup::resolve(state.folders.WorkingDirectory, SettingsFile));
    const auto stored = loadRigSettings(state.folders.WorkingDirectory, state.station.RigName);
    // With no stored settings the window keeps its design state and rig its present values.
    if (!stored)
        return;
    rig = stored->settings;
    // A file with fewer than 11 items leaves the station's radio name as it was; one with fewer
    // than ItemCount still fills rig, but the controls keep their design state.
    if (stored->items >= 11)
        state.station.RigName = rig.RigName;
    if (stored->items >= RigSettings::ItemCount)
        showSettings();
}

void RigControlfrm::showSettings()
{
    // A copy is worked from because setting the controls fires handlers that write into rig.
    const RigSettings settings = rig;
    chkConvToHex->setChecked(settings.convertToHex);
    chkFrequency->setChecked(settings.useFrequency);
    // Index 0 is empty so that modeSource 1 to 3 picks Rig, Frequency or Don't Use directly; any
    // other value passes no option.
    QRadioButton* const sources[] = {nullptr, OptRig, OptFreq, OptDont};
    selectOnly({OptRig, OptFreq, OptDont},
               settings.modeSource >= 1 && settings.modeSource <= 3 ? sources[settings.modeSource] : nullptr);
    txtFreq->setText(settings.RigFrequencyRequest);
    txtMode->setText(settings.RigModeRequest);
    // The name must match an entry exactly, case included; otherwise the list selection is left as
    // it is.
    const auto entries = List1->findItems(settings.RigName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!entries.isEmpty())
        List1->setCurrentItem(entries.front());
    rig = settings; // the restore's handlers have run
    const RigTypeDefaults d = rigDriverFor(settings.RigName)->defaults();
    // The hex choice and the radio's note come from the driver for the stored name, and the note
    // shows at load only when that driver asks for it.
    chkConvToHex->setEnabled(d.hexChoice);
    Label10->setText(d.note);
    Label10->setVisible(d.noteAtLoad);
    applyRestoredOptions();
}

// What the window holds goes to the session at once: the requests, the choices, the radio.
void RigControlfrm::handToSession()
{
    // A restore sets many controls one by one; handing each half-set state over would make the
    // session act on settings that were never chosen.
    if (RigSettingsLoading == 1)
        return;
    RigSettings settings = rig;
    // The radio name comes from the station state, which List1_Click and LoadRigSettings keep, and
    // not from rig.
    settings.RigName = context().state.station.RigName;
    settings.convertToHex = chkConvToHex->isChecked();
    settings.useFrequency = chkFrequency->isChecked();
    // Frequency gives 2, Don't Use gives 3, and Rig or no option at all gives 1.
    settings.modeSource = OptFreq->isChecked() ? 2 : OptDont->isChecked() ? 3 : 1;
    m_session.setSettings(settings);
}

void RigControlfrm::applyRestoredOptions()
{
    // Walks values and group together, so the nth text selects the nth option; the last match
    // wins, and a value matching none passes no option. For example, RigParity "E" selects
    // optParityEven.
    const auto pick = [](const QString& value, std::initializer_list<const char*> values,
                         const std::vector<QRadioButton*>& group) {
        QRadioButton* chosen = nullptr;
        auto option = group.begin();
        for (const char* v : values) {
            if (value == QLatin1String(v))
                chosen = *option;
            ++option;
        }
        selectOnly(group, chosen);
    };
    // RigComPort is 1-based here and must be 1 to 10 for this index.
    selectOnly(std::vector<QRadioButton*>(optComm.begin(), optComm.end()), optComm[rig.RigComPort - 1]);
    QRadioButton* baud = nullptr;
    for (size_t i = 0; i < optBaud.size(); ++i)
        if (trimmedRight(rig.RigBaud) == QLatin1String(BaudRates[i]))
            baud = optBaud[i];
    selectOnly(std::vector<QRadioButton*>(optBaud.begin(), optBaud.end()), baud);
    pick(rig.RigParity, {"O", "N", "E"}, {optParityOdd, optParityNone, optParityEven});
    pick(rig.RigDataBits, {"7", "8"}, {optData7, optData8});
    pick(rig.RigStopBits, {"1", "2"}, {optStop1, optStop2});
    pick(rig.RigPowerLine, {"N", "R", "D"}, {optPowerNone, optPowerRTS, optPowerDTR});
    pick(rig.RigPollRate, {"F", "M", "S", "R"}, {optPollFast, optPollMed, optPollSlow, optReallySlow});
}

void RigControlfrm::List1_Click()
{
    if (RigSettingsLoading == 1)
        return;
    // The test ends before the radio changes, so no poll runs with the old radio's requests.
    Command2_Click();
    const QString name = List1->currentItem()->text();
    context().state.station.RigName = name;
    // The session must have the new radio before driver() is asked for its defaults below.
    handToSession();
    txtFreq->clear();
    txtMode->clear();
    chkConvToHex->setChecked(false);
    chkConvToHex->setEnabled(false);
    Label10->hide();
    const RigTypeDefaults d = m_session.driver().defaults();
    // Each default is optional; a choice the driver leaves unset keeps the option already checked.
    if (d.baud)
        for (size_t i = 0; i < optBaud.size(); ++i)
            if (*d.baud == QLatin1String(BaudRates[i]))
                optBaud[i]->setChecked(true);
    if (d.dataBits)
        (*d.dataBits == QLatin1String("7") ? optData7 : optData8)->setChecked(true);
    if (d.stopBits)
        (*d.stopBits == QLatin1String("2") ? optStop2 : optStop1)->setChecked(true);
    // Any parity default selects None, whatever its value.
    if (d.parity)
        optParityNone->setChecked(true);
    // Setting the texts fires their handlers, which write rig's requests and hand them to the
    // session.
    txtFreq->setText(d.frequencyRequest);
    txtMode->setText(d.modeRequest);
    Label10->setText(d.note);
    Label10->setVisible(!d.note.isEmpty());
    // Set even when the box stays disabled, and its handler sets the hex display of replies to
    // match.
    chkConvToHex->setChecked(d.convertToHex);
    if (d.hexChoice)
        chkConvToHex->setEnabled(true);
}

void RigControlfrm::collectOptions()
{
    // Port numbers are 1-based: option 0 is port 1.
    for (size_t i = 0; i < optComm.size(); ++i)
        if (optComm[i]->isChecked())
            rig.RigComPort = quint8(i + 1);
    for (size_t i = 0; i < optBaud.size(); ++i)
        if (optBaud[i]->isChecked()) {
            // The first checked baud is stored padded to five characters; applyRestoredOptions
            // compares it trimmed on the right.
            rig.RigBaud = fixedWidth(QLatin1String(BaudRates[i]), 5);
            break;
        }
    // When no option of a group is checked, rig keeps its earlier value for that group.
    if (optParityOdd->isChecked())
        rig.RigParity = QStringLiteral("O");
    else if (optParityNone->isChecked())
        rig.RigParity = QStringLiteral("N");
    else if (optParityEven->isChecked())
        rig.RigParity = QStringLiteral("E");
    if (optData7->isChecked() || optData8->isChecked())
        rig.RigDataBits = optData7->isChecked() ? QStringLiteral("7") : QStringLiteral("8");
    if (optStop1->isChecked() || optStop2->isChecked())
        rig.RigStopBits = optStop1->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    // Built after baud, parity, data and stop bits are set, as it is derived from them.
    rig.RigPortSettings = portSettingsText(rig);
    if (optPowerNone->isChecked())
        rig.RigPowerLine = QStringLiteral("N");
    else if (optPowerRTS->isChecked())
        rig.RigPowerLine = QStringLiteral("R");
    else if (optPowerDTR->isChecked())
        rig.RigPowerLine = QStringLiteral("D");
    const std::pair<QRadioButton*, const char*> rates[] = {
        {optPollFast, "F"}, {optPollMed, "M"}, {optPollSlow, "S"}, {optReallySlow, "R"}};
    for (const auto& [option, letter] : rates)
        if (option->isChecked())
            rig.RigPollRate = QLatin1String(letter);
}

void RigControlfrm::Command1_Click()
{
    const QString& name = context().state.station.RigName;
    // With no radio chosen the port options are still collected into rig, but nothing is polled.
    const bool none = name == QLatin1String("None");
    if (!none) {
        // The readouts show "No Response" before polling starts, so a radio that never answers
        // leaves that text in place.
        showPolling();
        m_session.clearMode();
    }
    collectOptions();
    if (none)
        return;
    handToSession();
    // A refused port is reported, and starting the poll is still tried afterwards.
    if (!m_session.beginTest())
        reportRefusedPort();
    if (m_session.startPolling())
        return;
    // Polling did not start: the controls go back to their idle state, and the readouts keep "No
    // Response".
    Command2->setEnabled(false);
    Label2->hide();
}

void RigControlfrm::showPolling()
{
    lblMode->setText(QStringLiteral("No Response"));
    lblFreq->setText(QStringLiteral("No Response"));
    Command2->setEnabled(true);
    Label2->show();
}

void RigControlfrm::reportRefusedPort()
{
    context().services.beeper->beep();
    context().services.dialogs->messageBox(
        QStringLiteral("The comm port that you selected for rig interface is either in use, invalid or the settings that "
                       "you have selected are invalid.  Please select another combination or choose None for your rig "
                       "selection."),
        QStringLiteral("Invalid Comm Settings."), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
    // The message may come while the window is hidden; it is then shown modally so the operator
    // can pick other settings.
    if (!isVisible())
        showModal();
}

void RigControlfrm::showIdle()
{
    lblMode->clear();
    lblFreq->clear();
    lblUnProcess->clear();
    // The session is stopped after the readouts are cleared; a reply that still arrives can write
    // the readouts again, as showReply only checks that the window is visible.
    m_session.stop();
    Label2->hide();
    Command2->setEnabled(false);
}

void RigControlfrm::Command2_Click() { showIdle(); }

void RigControlfrm::cmdDone_Click()
{
    // Done with a radio chosen re-runs Test, so polling goes on with the settings just chosen
    // after the window hides.
    if (context().state.station.RigName != QLatin1String("None"))
        Command1_Click();
    context().navigation.form1().SavePref();
    // Written after Test, because collectOptions, called by Test, has just brought the port
    // choices into rig.
    SaveRigSettings();
    hide();
}

void RigControlfrm::SaveRigSettings()
{
    // handToSession passes the check boxes and mode choice to the session only, so they are copied
    // into rig here before it is written.
    rig.RigName = context().state.station.RigName;
    rig.convertToHex = chkConvToHex->isChecked();
    rig.useFrequency = chkFrequency->isChecked();
    rig.modeSource = OptFreq->isChecked() ? 2 : OptDont->isChecked() ? 3 : 1;
    const QString path = FileLookup::resolve(context().state.folders.WorkingDirectory, SettingsFile);
    replaceFile(context().services.fileWriter.get(), path,
                [this](QIODevice& device) { return writeRigSettings(device, rig); });
}

// While the radio is told silent its readings stay as showSilent left them: a reply that
// still comes (the mode, while the frequency goes unread) makes no stale reading current.
// The reply itself shows all the same, so that the operator sees what the radio sends.
void RigControlfrm::showReply(const QByteArray& reply)
{
    // A hidden window ignores replies; the readouts are brought up to date from the session's
    // report when it is shown again by Test.
    if (!isVisible())
        return;
    if (!m_session.silent())
        showReadings();
    // Hex pairs when Convert from Hex is checked, or else the bytes as Latin-1 text, so no byte is
    // lost on the way to the label.
    lblUnProcess->setText(ChkConvHex->isChecked() ? bytesToHexPairs(reply) : QString::fromLatin1(reply));
}

void RigControlfrm::showReadings()
{
    const RigReport& report = m_session.report();
    // The frequency is in MHz with five decimals: 14.074 shows as "14.07400". A report with no
    // frequency leaves the readout as it is.
    if (report.frequency > 0)
        lblFreq->setText(QString::number(double(report.frequency), 'f', 5));
    // A mode readout changes with a read mode, or with a read frequency even when its mode is
    // empty, which then blanks the readout.
    if (!report.mode.isEmpty() || report.frequency > 0)
        lblMode->setText(report.mode);
}

// No contact is logged with a frequency gone unread; the readout keeps the last one read,
// marked stale, as the radio may well still be on it, and says why until the next reply
// comes; the main window says so until the radio answers (App's RadioToLog).
void RigControlfrm::showSilent(const QString& why)
{
    const float frequency = m_session.report().frequency;
    // For example, a last frequency of 14.074 shows as "14.07400 stale"; with none ever read the
    // readout says "No Response".
    lblFreq->setText(frequency > 0 ? QString::number(double(frequency), 'f', 5) + QStringLiteral(" stale")
                                   : QStringLiteral("No Response"));
    lblMode->setText(QStringLiteral("No Response"));
    lblUnProcess->setText(why);
}

void RigControlfrm::showAnswering()
{
    showReadings();
    // The reason shown by showSilent is cleared once the radio answers again.
    lblUnProcess->clear();
}
