/*
 * Runs the DX spotting setup window: the operator picks a transport from the list, sets the serial
 * or telnet options, opens and closes the link, and types to it. The link itself lives in a
 * SpotSession owned elsewhere; this window only wires its callbacks (ticks, monitor changes,
 * spots, errors) and relays spots to the main window's band map. The visibility of the "Listening"
 * label doubles as the open flag: Command1_Click shows it and Command2_Click hides it and closes
 * the session. SpotSettingsLoading is set during the load from PackSpot.txt so that list and
 * button events neither close the link nor reset defaults.
 */
#include "spots/windows/PacketSpotfrm.h"

#include "core/AppState.h"
#include "core/forms/FormScaler.h"
#include "core/forms/Navigation.h"
#include "core/forms/Sessions.h"
#include "platform/Services.h"
#include "spots/SpotHelp.h"
#include "spots/SpotLines.h"
#include "spots/SpotLinkKind.h"
#include "spots/SpotSession.h"
#include "spots/SpotSettings.h"

#include <QFont>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

namespace {

// Separates messages in the monitor text.
const QString CrLf2 = QStringLiteral("\r\n\r\n");
constexpr int KeyEsc = 27;
constexpr int KeyC = 67;
constexpr int KeyEnter = 13;
constexpr int CtrlAlone = 2;

// Same order as the baud buttons, optBaud12 to optBaud192, which ReadSerialSettings relies on.
const char* const BaudValues[] = {"1200", "2400", "4800", "9600", "14400", "19200"};

// The first selected option's value; the variable keeps its value when none is selected.
template <class T>
void takeSelected(const std::vector<QRadioButton*>& group, const std::vector<T>& values, T& variable)
{
    // values must be at least as long as group: the button's index picks the value.
    for (size_t i = 0; i < group.size(); ++i) {
        if (group[i]->isChecked()) {
            variable = values[i];
            return;
        }
    }
}

QString withoutTrailingBlanks(QString text)
{
    // Only spaces are removed, so "9600  " compares equal to "9600".
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

PacketSpotfrm::PacketSpotfrm(const WindowContext& context)
    : Form(context, QStringLiteral(" DX Spotting Setup"), 9420, 5955)
{
    // The window can only be left through Done, which opens, saves and hides.
    leaveOnlyThrough([this] { cmdDone_Click(); });
    buildControls();
    scaleToScreen();
    connectControls();
    wireSession();
    previewKeys([this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); }, nullptr);
    this->context().navigation.form1().attachSpotting(*this);

    for (const SpotLinkKind& kind : spotLinkKinds())
        List1->addItem(kind.name);
    DisableSpotSettings();
    // While set, List1_Click and the serial buttons do not close the link or reset the TNC
    // defaults.
    SpotSettingsLoading = 1;
    LoadSpotSettings();
    // Cleared again here because LoadSpotSettings returns early on an incomplete file or a port
    // outside 1 to 10.
    SpotSettingsLoading = 0;
}

PacketSpotfrm::~PacketSpotfrm()
{
    // The session is unloaded before the window is detached from the main form.
    session().unload();
    context().navigation.form1().detachSpotting(*this);
}

SpotSession& PacketSpotfrm::session() const { return *context().sessions.spots; }

const QString& PacketSpotfrm::monitorText() const { return session().monitorText(); }

QRadioButton* PacketSpotfrm::addOption(QGroupBox* frame, const QString& caption, float left, float top, float width)
{
    // Every option button is 255 high, in the same units as the form's size.
    return place(new QRadioButton(caption, frame), ControlKind::OptionButton, left, top, width, 255);
}

void PacketSpotfrm::buildControls()
{
    Label1 = place(new QLabel(QStringLiteral("Select Option:"), this), ControlKind::Label, 120, 120, 2520, 255);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    List1 = place(new QListWidget(this), ControlKind::ListBox, 120, 400, 2520, 2100);

    fraPort = place(new QGroupBox(QStringLiteral("Comm Port"), this), ControlKind::Frame, 2760, 60, 5220, 560);
    // optComm[i] stands for port i + 1, at a 505-unit pitch.
    for (int i = 0; i < 10; ++i)
        optComm[size_t(i)] = addOption(fraPort, QString::number(i + 1), 120 + 505 * i, 240, 490);
    fraBaud = place(new QGroupBox(QStringLiteral("Baud Rate of Com Port to TNC (not necessarily transmitted baud rate)"),
                                  this),
                    ControlKind::Frame, 2760, 660, 5220, 560);
    optBaud12 = addOption(fraBaud, QStringLiteral("1.2k"), 120, 240, 820);
    optBaud24 = addOption(fraBaud, QStringLiteral("2.4k"), 960, 240, 820);
    optBaud48 = addOption(fraBaud, QStringLiteral("4.8k"), 1800, 240, 820);
    optBaud96 = addOption(fraBaud, QStringLiteral("9.6k"), 2640, 240, 820);
    optBaud144 = addOption(fraBaud, QStringLiteral("14.4k"), 3480, 240, 840);
    optBaud192 = addOption(fraBaud, QStringLiteral("19.2k"), 4340, 240, 840);
    fraParity = place(new QGroupBox(QStringLiteral("Parity"), this), ControlKind::Frame, 2760, 1260, 2280, 560);
    optParityOdd = addOption(fraParity, QStringLiteral("Odd"), 120, 240, 680);
    optParityNone = addOption(fraParity, QStringLiteral("None"), 820, 240, 720);
    optParityEven = addOption(fraParity, QStringLiteral("Even"), 1560, 240, 700);
    fraData = place(new QGroupBox(QStringLiteral("Data Bits"), this), ControlKind::Frame, 5100, 1260, 1380, 560);
    optData7 = addOption(fraData, QStringLiteral("7"), 120, 240, 560);
    optData8 = addOption(fraData, QStringLiteral("8"), 720, 240, 560);
    fraStop = place(new QGroupBox(QStringLiteral("Stop Bits"), this), ControlKind::Frame, 6540, 1260, 1440, 560);
    optStop1 = addOption(fraStop, QStringLiteral("1"), 120, 240, 560);
    optStop2 = addOption(fraStop, QStringLiteral("2"), 740, 240, 560);
    fraPower = place(new QGroupBox(QStringLiteral("Connection Power"), this), ControlKind::Frame, 2760, 1860, 2280, 760);
    optPowerNone = addOption(fraPower, QStringLiteral("None"), 120, 240, 1000);
    optPowerRTS = addOption(fraPower, QStringLiteral("RTS"), 1160, 240, 1000);
    optPowerDTR = addOption(fraPower, QStringLiteral("DTR"), 120, 480, 1000);
    fraHandshaking = place(new QGroupBox(QStringLiteral("Handshaking"), this), ControlKind::Frame, 5100, 1860, 2880, 760);
    Option1 = addOption(fraHandshaking, QStringLiteral("None"), 120, 240, 1300);
    Option2 = addOption(fraHandshaking, QStringLiteral("Xon Xoff"), 1480, 240, 1340);
    Option3 = addOption(fraHandshaking, QStringLiteral("RTS"), 120, 480, 1300);
    Option4 = addOption(fraHandshaking, QStringLiteral("RTS OnOff"), 1480, 480, 1340);

    cmdDone = place(new QPushButton(QStringLiteral("&Done"), this), ControlKind::CommandButton, 8100, 120, 1200, 375);
    cmdDone->setFont(bold);
    Command1 = place(new QPushButton(QStringLiteral("Open Port"), this), ControlKind::CommandButton, 8100, 555, 1200, 375);
    Command2 = place(new QPushButton(QStringLiteral("Close Port"), this), ControlKind::CommandButton, 8100, 990, 1200, 375);
    Label4 = place(new QLabel(QStringLiteral("Listening"), this), ControlKind::Label, 8100, 1425, 1200, 315);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: white; background: blue"));
    Label4->hide();
    fraDisplay = place(new QGroupBox(QStringLiteral("Main Form Display"), this), ControlKind::Frame, 8100, 1860, 1200, 760);
    OptList = addOption(fraDisplay, QStringLiteral("List"), 100, 240, 1040);
    OptBand = addOption(fraDisplay, QStringLiteral("Band Map"), 100, 480, 1040);

    chkDX = place(new QCheckBox(QStringLiteral("List DX Only (also controls main form)"), this), ControlKind::CheckBox,
                  120, 2680, 4600, 300);
    chkConvToHex = place(new QCheckBox(QStringLiteral("Convert to Hex"), this), ControlKind::CheckBox, 4900, 2680, 2200, 300);
    Label2 = place(new QLabel(QStringLiteral("TNC cmd mode hex character:"), this), ControlKind::Label, 120, 3100, 2480, 255);
    txtHex = place(new KeyField(this), ControlKind::TextBox, 2620, 3040, 520, 315);
    txtHex->setMaxLength(2);
    Label7 = place(new QLabel(QStringLiteral("Telnet Host:"), this), ControlKind::Label, 3300, 3100, 1100, 255);
    txtTelnetHost = place(new KeyField(this), ControlKind::TextBox, 4420, 3040, 2240, 315);
    Label3 = place(new QLabel(QStringLiteral("Telnet Port:"), this), ControlKind::Label, 6800, 3100, 1100, 255);
    txtTelnetPort = place(new KeyField(this), ControlKind::TextBox, 7920, 3040, 1380, 315);
    txtTelnetPort->setMaxLength(5);
    addLine(120, 3480, 9300, 3480);

    txtUnProcessed = place(new QPlainTextEdit(this), ControlKind::TextBox, 120, 3560, 9180, 1500, 9);
    controlFor(txtUnProcessed)->FontName = QStringLiteral("Courier New");
    txtUnProcessed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtUnProcessed->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette colours = txtUnProcessed->palette();
    colours.setColor(QPalette::Base, QColor(0, 0, 128));
    colours.setColor(QPalette::Text, Qt::white);
    txtUnProcessed->setPalette(colours);
    Label6 = place(new QLabel(QStringLiteral("Send text  (Ctrl  C or Esc for TNC Command mode):"), this),
                   ControlKind::Label, 120, 5140, 7860, 255);
    txtSent = place(new KeyField(this), ControlKind::TextBox, 120, 5440, 7860, 375, 9);
    controlFor(txtSent)->FontName = QStringLiteral("Arial");
    QFont sendFont = txtSent->font();
    sendFont.setBold(true);
    txtSent->setFont(sendFont);
    Command3 = place(new QPushButton(QStringLiteral("&Spot Last"), this), ControlKind::CommandButton, 8100, 5440, 1200, 375);

    // Design state.
    optComm[0]->setChecked(true);
    // Design state: the window shows 19200 8N1, no power, no handshaking and band map until the
    // file is loaded.
    optBaud192->setChecked(true);
    optParityNone->setChecked(true);
    optData8->setChecked(true);
    optStop1->setChecked(true);
    optPowerNone->setChecked(true);
    Option1->setChecked(true);
    OptBand->setChecked(true);
}

void PacketSpotfrm::scaleToScreen()
{
    LocalScaling scaling;
    scaling.windowFont = LocalScaling::WindowFont::NewWidthRatio;
    scaling.controlFont = LocalScaling::ControlFont::WidthFactorCapped;
    scaling.scaledKinds = {ControlKind::ListBox, ControlKind::CommandButton, ControlKind::TextBox,
                           ControlKind::Label, ControlKind::ComboBox, ControlKind::CheckBox,
                           ControlKind::OptionButton, ControlKind::Frame, ControlKind::Line};
    scaling.fontKinds = {ControlKind::ListBox, ControlKind::CommandButton, ControlKind::TextBox,
                         ControlKind::Label, ControlKind::ComboBox, ControlKind::CheckBox,
                         ControlKind::OptionButton, ControlKind::Frame};
    ScaleFormLocally(*this, scaling);
    Top = 2; // the window sits at the top of the screen
    applyGeometry();
}

// Returns the thirty serial-setting buttons (ten ports and twenty others); the List and Band Map
// display buttons are left out, so clicking them does not close the link.
std::vector<QRadioButton*> PacketSpotfrm::settingButtons() const
{
    std::vector<QRadioButton*> buttons(optComm.begin(), optComm.end());
    for (QRadioButton* o : {optBaud12, optBaud24, optBaud48, optBaud96, optBaud144, optBaud192, optParityOdd,
                            optParityNone, optParityEven, optData7, optData8, optStop1, optStop2, optPowerNone,
                            optPowerRTS, optPowerDTR, Option1, Option2, Option3, Option4})
        buttons.push_back(o);
    return buttons;
}

void PacketSpotfrm::connectControls()
{
    // A change of a serial setting closes the link; the next opening takes the new settings.
    for (QRadioButton* o : settingButtons())
        connect(o, &QRadioButton::clicked, this, [this] {
            if (SpotSettingsLoading == 0)
                Command2_Click();
        });
    // Also fires on the setCurrentRow made during loading; a row of -1 (no selection) is ignored.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &PacketSpotfrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PacketSpotfrm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PacketSpotfrm::Command3_Click);
    connect(cmdDone, &QPushButton::clicked, this, &PacketSpotfrm::cmdDone_Click);
    // The key arrives by reference so the handler can change or swallow it.
    txtSent->keyPress = [this](int& KeyAscii) { txtSent_KeyPress(KeyAscii); };
    connect(txtSent, &QLineEdit::textChanged, this, &PacketSpotfrm::txtSent_Change);
}

void PacketSpotfrm::wireSession()
{
    SpotSession& spots = session();
    spots.onTick = [this] { Timer1_Timer(); };
    // Reads the checkbox each time it is asked, not once.
    spots.listDxOnly = [this] { return chkDX->isChecked(); };
    spots.onMonitorChanged = [this] { showMonitor(); };
    spots.onSpot = [this](const QString& frequency, const QString& call, const QString& line) {
        PostSpot(frequency, call, line);
    };
    spots.onError = [this](const QString& message) { linkFailed(message); };
    spots.onCaption = [this](const QString& caption) { setWindowTitle(caption); };
    spots.onBeep = [this] { context().services.beeper->beep(); };
    spots.onMessage = [this](const QString& text, const QString& title) {
        context().services.dialogs->messageBox(text, title, Dialogs::Buttons::Ok);
    };
    // Shows the window only when it is hidden.
    spots.onShowWindow = [this] {
        if (isHidden())
            show();
    };
}

QString PacketSpotfrm::transport() const
{
    const QListWidgetItem* item = List1->currentItem();
    // Empty when no row is selected.
    return item ? item->text() : QString();
}

const SpotLinkKind& PacketSpotfrm::chosen() const { return session().chosen(); }

const SpotLinkKind* PacketSpotfrm::listed() const
{
    // The list holds the kinds in their table's order.
    const int row = List1->currentRow();
    // Null when no row is selected; otherwise the kind at the same index as the row.
    return row < 0 ? nullptr : &spotLinkKinds()[size_t(row)];
}

void PacketSpotfrm::setSpotTransport(const QString& transport)
{
    SpotTransport = transport;
    // The session is always given the kind looked up from the stored name, so chosen() follows
    // SpotTransport.
    session().choose(spotLinkKind(SpotTransport));
}

// The settings file ------------------------------------------------------------------------

void PacketSpotfrm::LoadSpotSettings()
{
    // A rewrite of the file asked earlier in the run is read back, not the file before it;
    // the writes of other files go on.
    if (FileWriter* writer = context().services.fileWriter.get())
        writer->waitFor(spotSettingsPath(context().state.folders.WorkingDirectory));
    SpotSettings read;
    // An incomplete file leaves the window in its design state.
    if (!loadSpotSettings(context().state.folders.WorkingDirectory, read))
        return;
    TncBaud = read.TncBaud;
    TncParity = read.TncParity;
    TncDataBits = read.TncDataBits;
    TncStopBits = read.TncStopBits;
    TncPort = read.TncPort;
    TncPower = read.TncPower;
    // The transport is chosen before the row is selected, so the List1_Click that selection may
    // cause sees the loaded kind.
    setSpotTransport(read.SpotTransport);
    TncHandshaking = read.TncHandshaking;
    chkConvToHex->setChecked(read.convertToHex != 0);
    OptList->setChecked(read.listChosen);
    if (!read.listChosen)
        OptBand->setChecked(true);
    txtHex->setText(read.hexCharacter);
    txtTelnetPort->setText(read.telnetPort);
    txtTelnetHost->setText(read.telnetHost);
    if (const int row = spotLinkKindRow(SpotTransport); row >= 0)
        List1->setCurrentRow(row);
    // applyLoadedButtons indexes optComm by TncPort - 1, so only ports 1 to 10 reach it.
    if (TncPort < 1 || TncPort > 10)
        return; // names no port button: the rest of the restore is skipped
    applyLoadedButtons();
    // Loading ends before the settings are enabled and the link opens.
    SpotSettingsLoading = 0;
    EnableSpotSettings(chosen().enables);
    // Kinds that link are opened at once, as if the operator had pressed Open Port.
    if (chosen().links)
        Command1_Click();
}

void PacketSpotfrm::applyLoadedButtons()
{
    // The last matching value wins; a value matching none is passed as null to selectOnly. For
    // example "19200 " selects optBaud192.
    const auto pick = [](const QString& value, std::initializer_list<const char*> values,
                         const std::vector<QRadioButton*>& group) {
        QRadioButton* selected = nullptr;
        auto option = group.begin();
        for (const char* v : values) {
            if (withoutTrailingBlanks(value).compare(QLatin1String(v), Qt::CaseInsensitive) == 0)
                selected = *option;
            ++option;
        }
        selectOnly(group, selected);
    };
    selectOnly(std::vector<QRadioButton*>(optComm.begin(), optComm.end()), optComm[TncPort - 1]);
    pick(TncBaud, {"1200", "2400", "4800", "9600", "14400", "19200"},
         {optBaud12, optBaud24, optBaud48, optBaud96, optBaud144, optBaud192});
    pick(TncParity, {"O", "N", "E"}, {optParityOdd, optParityNone, optParityEven});
    pick(TncDataBits, {"7", "8"}, {optData7, optData8});
    pick(TncStopBits, {"1", "2"}, {optStop1, optStop2});
    pick(TncPower, {"N", "R", "D"}, {optPowerNone, optPowerRTS, optPowerDTR});
    const std::vector<QRadioButton*> handshaking = {Option1, Option2, Option3, Option4};
    // A handshaking value outside 1 to 4 leaves the group as it stands.
    if (TncHandshaking >= 1 && TncHandshaking <= 4)
        selectOnly(handshaking, handshaking[TncHandshaking - 1]);
}

void PacketSpotfrm::SaveSpotSettings()
{
    SpotSettings s;
    // The serial values come from the variables last read by an open, not from the buttons.
    s.TncBaud = TncBaud;
    s.TncParity = TncParity;
    s.TncDataBits = TncDataBits;
    s.TncStopBits = TncStopBits;
    s.TncPort = TncPort;
    s.TncPower = TncPower;
    s.SpotTransport = SpotTransport;
    s.convertToHex = chkConvToHex->isChecked() ? 1 : 0;
    s.TncHandshaking = TncHandshaking;
    s.listDxOnly = chkDX->isChecked() ? 1 : 0;
    s.listChosen = OptList->isChecked();
    s.hexCharacter = txtHex->text();
    s.telnetPort = txtTelnetPort->text();
    s.telnetHost = txtTelnetHost->text();
    // The write goes through the file writer when one exists, which LoadSpotSettings waits on.
    saveSpotSettings(context().state.folders.WorkingDirectory, s, context().services.fileWriter.get());
}

// Enabling per transport ---------------------------------------------------------------------

void PacketSpotfrm::DisableSpotSettings()
{
    // List1, Done, Spot Last and the monitor are never disabled, so a transport can always be
    // chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{fraDisplay, OptList, OptBand, chkDX, Label6, txtSent, Command1,
                                                      Command2, Label2, txtHex, fraHandshaking, fraBaud, fraParity,
                                                      fraData, fraStop, fraPort, fraPower, Label7, Label3,
                                                      txtTelnetHost, txtTelnetPort, chkConvToHex})
        w->setEnabled(false);
}

void PacketSpotfrm::EnableSpotSettings(const SpotLinkControls& enables)
{
    // Only enables: a group that should be off needs DisableSpotSettings to run first.
    std::vector<QWidget*> controls;
    if (enables.link)
        controls.insert(controls.end(), {fraDisplay, OptList, OptBand, chkDX, Label6, txtSent, Command1, Command2});
    if (enables.serial)
        controls.insert(controls.end(), {Label2, txtHex, fraHandshaking, fraBaud, fraParity, fraData, fraStop, fraPort,
                                         fraPower, Label4, Label1});
    if (enables.telnet)
        controls.insert(controls.end(), {Label7, Label3, txtTelnetHost, txtTelnetPort});
    for (QWidget* w : controls)
        w->setEnabled(true);
}

void PacketSpotfrm::ShowSpotHelp()
{
    // The help is for the highlighted row, which can differ from the chosen kind.
    replaceMonitor(spotHelpText(listed()));
    showMonitor();
    txtUnProcessed->moveCursor(QTextCursor::Start);
}

// Choosing a transport -------------------------------------------------------------------

void PacketSpotfrm::List1_Click()
{
    // Cleared on every click, loading included, so the saved "List DX Only" is never applied.
    chkDX->setChecked(false);
    if (SpotSettingsLoading == 0) {
        // Closing first means the link never runs on a kind other than the one chosen.
        Command2_Click();
        DisableSpotSettings();
        setSpotTransport(transport());
        if (chosen().enables.serial)
            setTncDefaults();
    }
    ShowSpotHelp();
    // Serial settings being restored are enabled once their buttons are (LoadSpotSettings).
    if (SpotSettingsLoading == 0 || !chosen().enables.serial)
        EnableSpotSettings(chosen().enables);
    // An empty caption leaves the previous send label as it was.
    if (!chosen().sendCaption.isEmpty())
        Label6->setText(chosen().sendCaption);
}

void PacketSpotfrm::setTncDefaults()
{
    // Serial defaults are 9600 8N1 with RTS handshaking and command character 03; the port and
    // power buttons are not changed.
    optBaud96->setChecked(true);
    optParityNone->setChecked(true);
    optData8->setChecked(true);
    optStop1->setChecked(true);
    Option3->setChecked(true);
    txtHex->setText(QStringLiteral("03"));
}

// Opening and closing ------------------------------------------------------------------

void PacketSpotfrm::Command1_Click()
{
    // The monitor is reset even for kinds that do not link.
    replaceMonitor(QStringLiteral("** Attempting to Open Port **") + CrLf2);
    if (!chosen().links)
        return;
    // Shown before opening; openLink hides it again when the open is refused or the port is bad.
    Label4->show();
    if (isVisible())
        focusSendBox();
    // The buttons are read only for serial kinds; other kinds reuse the stored values.
    if (chosen().enables.serial)
        ReadSerialSettings();
    openLink();
}

void PacketSpotfrm::Command2_Click()
{
    // Already closed: nothing is written, so a second close adds no "Port Closed".
    if (Label4->isHidden())
        return;
    Label4->hide();
    appendMonitor(CrLf2 + QStringLiteral("** Port Closed **"));
    session().close();
}

// The serial settings as the buttons give them, into the window's variables.
void PacketSpotfrm::ReadSerialSettings()
{
    // With no port button checked, TncPort keeps its value.
    for (size_t i = 0; i < optComm.size(); ++i) {
        if (optComm[i]->isChecked()) {
            TncPort = quint8(i + 1);
            break;
        }
    }
    std::vector<QString> bauds(std::begin(BaudValues), std::end(BaudValues));
    takeSelected({optBaud12, optBaud24, optBaud48, optBaud96, optBaud144, optBaud192}, bauds, TncBaud);
    takeSelected({optParityOdd, optParityNone, optParityEven},
                 {QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("E")}, TncParity);
    takeSelected({optData7, optData8}, {QStringLiteral("7"), QStringLiteral("8")}, TncDataBits);
    takeSelected({optStop1, optStop2}, {QStringLiteral("1"), QStringLiteral("2")}, TncStopBits);
    // For example 9600, N, 8 and 1 give "9600,N,8,1".
    TncSettings = withoutTrailingBlanks(TncBaud) + u',' + TncParity + u',' + TncDataBits + u',' + TncStopBits;
    takeSelected({optPowerNone, optPowerRTS, optPowerDTR},
                 {QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("D")}, TncPower);
    takeSelected<quint8>({Option1, Option2, Option3, Option4}, {1, 2, 3, 4}, TncHandshaking);
}

void PacketSpotfrm::openLink()
{
    SpotLinkSettings settings;
    settings.tnc.TncPort = TncPort;
    settings.tnc.TncBaud = TncBaud;
    settings.tnc.TncParity = TncParity;
    settings.tnc.TncDataBits = TncDataBits;
    settings.tnc.TncStopBits = TncStopBits;
    settings.tnc.TncPower = TncPower;
    settings.tnc.TncHandshaking = TncHandshaking;
    settings.telnetHost = txtTelnetHost->text();
    settings.telnetPort = txtTelnetPort->text();
    settings.ownCall = context().state.station.OwnCall;
    // The main window's caption is cut to 50 characters before trimming.
    settings.applicationName = context().navigation.form1().Caption.left(50).trimmed();
    // The packet engine's registration lets events run while it waits for the engine (a
    // counted wait: the main window's close waits for it to end).
    const SpotOpen opened = session().open(settings);
    switch (opened) {
    // Running and NoCall leave the Listening label shown.
    case SpotOpen::Running: break;
    case SpotOpen::PortFailed: tncOpenFailed(); break;
    case SpotOpen::BadPort:
        // No connection was started: nothing may claim to be listening.
        Label4->hide();
        appendMonitor(QStringLiteral("** Telnet Port \"%1\" is not a whole number from 1 to 65535 **")
                          .arg(txtTelnetPort->text())
                      + CrLf2);
        context().services.beeper->beep();
        break;
    case SpotOpen::Refused: Label4->hide(); break;
    case SpotOpen::NoCall: break;
    }
}

void PacketSpotfrm::tncOpenFailed()
{
    Services& services = context().services;
    services.beeper->beep();
    appendMonitor(QStringLiteral("** Unable to open TNC Serial Port **") + CrLf2);
    services.dialogs->messageBox(
        QStringLiteral("The comm port that you selected for DX Spotting is either in use, invalid or the settings that "
                       "you have selected are invalid.  Please select another combination or choose None for your DX "
                       "Spot selection."),
        QStringLiteral("Invalid Comm Settings."), Dialogs::Buttons::Ok);
    // Opened while the window loaded: the operator sees the settings before going on.
    if (!isVisible())
        showModal();
    // Command1_Click showed the label, so this close hides it and writes "Port Closed" before the
    // tick stops.
    Command2_Click();
    session().stopTick();
}

void PacketSpotfrm::linkFailed(const QString& message)
{
    appendMonitor(message);
    Command2_Click();
    TrimMonitor();
    context().services.beeper->beep();
}

// Done, Spot Last, activation, unloading -------------------------------------------------

void PacketSpotfrm::cmdDone_Click()
{
    // Done opens a link kind that is not yet listening, then saves both the main preferences and
    // this window's settings.
    if (chosen().links && Label4->isHidden())
        Command1_Click();
    Form1& form1 = context().navigation.form1();
    form1.SavePref();
    SaveSpotSettings();
    form1.PacketResize();
    hide();
}

void PacketSpotfrm::Command3_Click()
{
    const LogStoreState& log = context().state.log;
    // QsoCount is used directly as the index, so every value from 0 to MaxLogEntries must be a
    // valid slot of Log.
    if (log.QsoCount < 0 || log.QsoCount > MaxLogEntries)
        return;
    txtSent->setText(QStringLiteral("DX Frequency in kHz ") + log.Log[size_t(log.QsoCount)].Call);
    txtSent->setFocus();
    // Selects the 16 characters of "Frequency in kHz", after "DX ", so typing replaces them with
    // the frequency.
    txtSent->setSelection(3, 16);
}

void PacketSpotfrm::Form_Activate()
{
    // Kinds that do not link have no monitor to trim and no box to focus.
    if (!chosen().links)
        return;
    TrimMonitor();
    focusSendBox();
}

bool PacketSpotfrm::event(QEvent* event)
{
    // A box left stale while hidden is refilled before the window shows.
    if (event->type() == QEvent::Show && m_monitorBoxStale)
        fillMonitorBox();
    const bool handled = Form::event(event);
    // Activation is handled after the base class has processed the event.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void PacketSpotfrm::focusSendBox()
{
    // Focus goes to the send box only when the transport enables it.
    if (txtSent->isEnabled())
        txtSent->setFocus();
}

// Keys ------------------------------------------------------------------------------------

void PacketSpotfrm::Form_KeyDown(int& KeyCode, int Shift)
{
    // Only Esc, or C with Ctrl alone, enters command mode.
    if (KeyCode != KeyEsc && !(KeyCode == KeyC && Shift == CtrlAlone))
        return;
    chkDX->setChecked(false);
    // An unopened link is opened first, so the command character has somewhere to go.
    if (Label4->isHidden())
        Command1_Click();
    if (session().sendCommandCharacter(txtHex->text())) {
        // Swallowed only when the session sent the character from txtHex.
        KeyCode = 0;
        focusSendBox();
    }
    if (txtSent->text().isEmpty())
        focusSendBox();
}

void PacketSpotfrm::txtSent_KeyPress(int& KeyAscii)
{
    if (KeyAscii == KeyEnter) {
        // Enter opens a closed link before sending the line, then empties the box.
        if (Label4->isHidden())
            Command1_Click();
        session().sendLine(txtSent->text());
        txtSent->clear();
    }
    // Esc types what the link's row says (the packet engine's command colon).
    if (KeyAscii == KeyEsc && !chosen().escapeTypes.isNull())
        KeyAscii = chosen().escapeTypes.unicode();
    // An Esc that was turned into a typed character is no longer KeyEsc and is kept.
    if (KeyAscii == KeyEnter || KeyAscii == KeyEsc)
        KeyAscii = 0;
}

void PacketSpotfrm::txtSent_Change()
{
    // Long packet lines go at the first word break past their length.
    if (session().sendAtWordBreak(txtSent->text()))
        txtSent->clear();
}

// What arrives --------------------------------------------------------------------------

void PacketSpotfrm::Timer1_Timer()
{
    // Polls on every tick; the band map labels are redrawn only on the ticks countRedrawTick
    // reports, and only when the main window shows them.
    session().poll();
    if (!countRedrawTick(LabelUpdateTimeCounter))
        return;
    Form1& form1 = context().navigation.form1();
    if (form1.lblDXVisible)
        form1.DisplayBandMapLabels();
}

void PacketSpotfrm::PostSpot(const QString& frequency, const QString& call, const QString& line)
{
    // Each spot restarts the count that countRedrawTick advances.
    LabelUpdateTimeCounter = 0;
    QString record;
    // A line that yields no record is dropped without being posted.
    if (!spotRecord(line, record))
        return;
    context().navigation.form1().BandMapSpots(call, frequency, record);
}

// The monitor ---------------------------------------------------------------------------

void PacketSpotfrm::appendMonitor(const QString& text) { session().appendMonitor(text); }

void PacketSpotfrm::replaceMonitor(const QString& text) { session().replaceMonitor(text); }

void PacketSpotfrm::TrimMonitor() { session().trimMonitor(); }

// The box is refilled once the burst in hand is worked off, not once per line, and then
// scrolled to its end; while the window is hidden (after "Done", as the operator logs) it
// waits until the window shows again.
void PacketSpotfrm::showMonitor()
{
    // A refill already queued covers this change too.
    if (m_monitorShowPending)
        return;
    m_monitorShowPending = true;
    QTimer::singleShot(0, this, [this] {
        m_monitorShowPending = false;
        if (isVisible())
            fillMonitorBox();
        else
            m_monitorBoxStale = true;
    });
}

void PacketSpotfrm::fillMonitorBox()
{
    m_monitorBoxStale = false;
    QString shown = session().monitorText();
    // CRLF is turned into one break before lone CRs, so "a\r\nb" gives one line break rather than
    // two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    txtUnProcessed->setPlainText(shown);
    // A negative caret from monitorCaretAfterTrim leaves the box unscrolled.
    if (monitorCaretAfterTrim(session().monitorText()) < 0)
        return;
    txtUnProcessed->moveCursor(QTextCursor::End);
    txtUnProcessed->verticalScrollBar()->setValue(txtUnProcessed->verticalScrollBar()->maximum());
}
