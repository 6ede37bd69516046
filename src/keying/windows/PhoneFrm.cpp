/*
 * Builds and runs the voice keyer window: nine rows that pair F1 to F9 with wave file paths and
 * Browse buttons, the push-to-talk serial port, line and parallel address, and the seconds between
 * repeats of F1. Every change to those boxes and options is pushed to the KeyerSession through
 * sendSettings, so the session always plays with what the window shows. The session answers
 * through signals: an invalid port brings a message box, and sound faults and output checks fill
 * the red lblSound line. Done hides the window and writes the settings through the file writer.
 */
#include "keying/windows/PhoneFrm.h"

#include "core/AppState.h"
#include "core/NumberFormat.h"
#include "core/forms/Form1.h"
#include "core/forms/FormScaler.h"
#include "core/forms/Navigation.h"
#include "core/forms/Sessions.h"
#include "keying/KeyerSession.h"
#include "platform/Services.h"

#include <QShowEvent>

namespace {

// Row layout in twips: file row i (1 to 9) starts at RowTop + (i - 1) * RowStep, so F9 sits at
// 2460 + 8 * 360 = 5340, and the port row below it at 2460 + 9 * 360 + 60 = 5760.
constexpr float RowTop = 2460;
constexpr float RowStep = 360;

// showOutputFound compares the label against this exact text, so only this message is ever cleared
// by it.
const QString NoOutputText = QStringLiteral("No sound output was found: the messages cannot play.");

// Lets a long instruction wrap inside its fixed rectangle and start at the top left instead of
// being centred vertically.
QLabel* paragraph(QLabel* label)
{
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

PhoneFrm::PhoneFrm(const WindowContext& context)
    : Form(context, QStringLiteral("Phone Wave Selections"), 9360, 6840), m_session(*context.sessions.keyer)
{
    leaveOnlyThrough([this] { Command1_Click(); });
    placeInstructions();
    placeFileRows();
    placePttSettings();

    Command1 = place(new QPushButton(QStringLiteral("Done"), this), ControlKind::CommandButton, 7920, 6330, 1200, 375);
    connect(Command1, &QPushButton::clicked, this, &PhoneFrm::Command1_Click);
    place(new QLabel(QStringLiteral("Plays F1 Command"), this), ControlKind::Label, 4800, 6390, 1560, 255);
    Command11 = place(new QPushButton(QStringLiteral("Test"), this), ControlKind::CommandButton, 6480, 6330, 1200, 375);
    connect(Command11, &QPushButton::clicked, this, &PhoneFrm::Command11_Click);
    // Beside "Setup:", where the operator looks first.
    lblSound = place(new QLabel(this), ControlKind::Label, 1560, 120, 7560, 255);
    lblSound->setStyleSheet(QStringLiteral("color: red"));

    // Must follow the place calls: wireSession connects to the boxes and options they create and
    // then fills them from the session.
    wireSession();

    // Sized to the screen and centred, every control with it, the fonts at most 1.5 times.
    LocalScaling scaling;
    scaling.controlFont = LocalScaling::ControlFont::WidthFactorCapped;
    scaling.scaledKinds = {ControlKind::ListBox, ControlKind::CommandButton, ControlKind::TextBox,
                           ControlKind::Label, ControlKind::CheckBox, ControlKind::OptionButton, ControlKind::Frame};
    scaling.fontKinds = scaling.scaledKinds;
    ScaleFormLocally(*this, scaling);
}

// Connects before showSettings fills the boxes, so filling them already reaches the session; index
// 0 of fileBoxes is never filled, hence the loop from 1 to 9.
void PhoneFrm::wireSession()
{
    // The session plays with what the boxes show at that moment.
    for (size_t i = 1; i <= 9; ++i)
        connect(fileBoxes[i], &QLineEdit::textChanged, this, &PhoneFrm::sendSettings);
    for (KeyField* box : {Text10, Text11, txtPHLoop})
        connect(box, &QLineEdit::textChanged, this, &PhoneFrm::sendSettings);
    // toggled fires both for the option turned off and for the one turned on; each send reads all
    // options afresh through settings().
    for (QRadioButton* option : {Option1, Option2, Option3})
        connect(option, &QRadioButton::toggled, this, &PhoneFrm::sendSettings);
    connect(&m_session, &KeyerSession::pttPortInvalid, this, &PhoneFrm::reportInvalidPort);
    connect(&m_session, &KeyerSession::soundProblem, this, &PhoneFrm::tellSoundProblem);
    // A message that plays clears what was said against the sound.
    connect(&m_session, &KeyerSession::voiceMessagePlaying, this, [this] {
        lblSound->clear();
        lblSound->setToolTip(QString());
    });
    connect(&m_session, &KeyerSession::soundOutputChecked, this, &PhoneFrm::showOutputFound);
    // A copy: each box filled hands the session the window's settings at once.
    showSettings(WaveSettings(m_session.voiceSettings()));
    // One more send after filling, so the session holds the full settings even where no box or
    // option signalled a change.
    sendSettings();
}

// Reads every box anew through settings(), so it does not matter which control triggered it.
void PhoneFrm::sendSettings() { m_session.setVoiceSettings(settings()); }

void PhoneFrm::FKeyPhone(int KeyCode) { m_session.FKeyPhone(KeyCode); }

void PhoneFrm::placeInstructions()
{
    auto* setup = place(new QLabel(QStringLiteral("Setup:"), this), ControlKind::Label, 240, 120, 1200, 255);
    QFont bold = setup->font();
    bold.setBold(true);
    setup->setFont(bold);
    place(paragraph(new QLabel(QStringLiteral(
              "Record each message as a wave file with the sound recorder of your system, speaking clearly "
              "and close to the microphone.  Keep each message short: a CQ, your call, the exchange."), this)),
          ControlKind::Label, 240, 360, 8880, 390);
    place(paragraph(new QLabel(QStringLiteral(
              "Before recording, choose the microphone as the recording input and set the recording "
              "quality; telephone or radio quality is plenty and keeps the files small."), this)),
          ControlKind::Label, 240, 750, 8880, 390);
    place(paragraph(new QLabel(QStringLiteral(
              "Connect the line output of the sound card to the audio input of the transceiver.  Start "
              "with the lowest output level and raise it gradually until the transmitted audio is right."), this)),
          ControlKind::Label, 240, 1140, 8880, 390);
    auto* toUse = place(new QLabel(QStringLiteral("To Use:"), this), ControlKind::Label, 240, 1560, 1200, 255);
    toUse->setFont(bold);
    place(new QLabel(QStringLiteral("(You  must be in Phone mode)"), this), ControlKind::Label, 1440, 1560, 3600, 255);
    place(paragraph(new QLabel(QStringLiteral(
              "The transmitter can be keyed by hand, by VOX, or through an interface on a serial port: "
              "enter the port number below (0 for none) and choose the RTS or DTR line."), this)),
          ControlKind::Label, 240, 1800, 8880, 390);
    place(paragraph(new QLabel(QStringLiteral(
              "Each wave file belongs to one function key; press that key in the log window to play it."), this)),
          ControlKind::Label, 240, 2190, 8880, 255);
}

void PhoneFrm::placeFileRows()
{
    for (int i = 1; i <= 9; ++i) {
        const float top = RowTop + float(i - 1) * RowStep;
        place(new QLabel(QStringLiteral("F%1").arg(i), this), ControlKind::Label, 240, top + 30, 400, 255);
        // Row 1's box is narrower (720 + 6240 = 6960) so txtPHLoop at 7080 fits on the same row
        // before the Browse button at 7920.
        const float width = i == 1 ? 6240 : 6960;
        fileBoxes[size_t(i)] = place(new KeyField(this), ControlKind::TextBox, 720, top, width, 300);
        browseButtons[size_t(i)] = place(new QPushButton(QStringLiteral("Browse"), this),
                                         ControlKind::CommandButton, 7920, top, 1200, 300);
        // i is captured by value, so each Browse button opens the dialog for its own row.
        connect(browseButtons[size_t(i)], &QPushButton::clicked, this, [this, i] { browse(i); });
    }
    // The names Text1 to Text9 alias the same boxes as fileBoxes[1] to fileBoxes[9].
    Text1 = fileBoxes[1];
    Text2 = fileBoxes[2];
    Text3 = fileBoxes[3];
    Text4 = fileBoxes[4];
    Text5 = fileBoxes[5];
    Text6 = fileBoxes[6];
    Text7 = fileBoxes[7];
    Text8 = fileBoxes[8];
    Text9 = fileBoxes[9];
    txtPHLoop = place(new KeyField(this), ControlKind::TextBox, 7080, RowTop, 720, 300);
    txtPHLoop->setText(QStringLiteral("0"));
    txtPHLoop->setToolTip(QStringLiteral("Seconds between repeats of F1 (0 = no repeat)"));
    // Only backspace (8), the decimal point and digits pass; any other key is replaced by 0. The
    // range is checked later, when the box loses focus.
    txtPHLoop->keyPress = [](int& KeyAscii) {
        if (KeyAscii != 8 && KeyAscii != '.' && (KeyAscii < '0' || KeyAscii > '9'))
            KeyAscii = 0;
    };
    txtPHLoop->lostFocus = [this] { txtPHLoop_LostFocus(); };
}

void PhoneFrm::placePttSettings()
{
    const float top = RowTop + 9 * RowStep + 60;
    place(new QLabel(QStringLiteral("Serial Port (0 = none):"), this), ControlKind::Label, 240, top + 60, 1920, 255);
    Text10 = place(new KeyField(this), ControlKind::TextBox, 2160, top, 600, 315);
    Text10->setText(QStringLiteral("0"));
    Text10->gotFocus = [this] { Text10->setSelection(0, int(Text10->text().size())); };
    Text10->lostFocus = [this] { Text10_LostFocus(); };
    Frame1 = place(new QGroupBox(QStringLiteral("PTT Line"), this), ControlKind::Frame, 2940, top - 120, 3360, 600);
    Option1 = place(new QRadioButton(QStringLiteral("RTS"), Frame1), ControlKind::OptionButton, 120, 270, 900, 255);
    Option2 = place(new QRadioButton(QStringLiteral("DTR"), Frame1), ControlKind::OptionButton, 1080, 270, 900, 255);
    Option3 = place(new QRadioButton(QStringLiteral("Parallel"), Frame1), ControlKind::OptionButton, 2040, 270, 1200, 255);
    // RTS is checked from the start, so settings() reports a line until showSettings or the
    // operator picks another.
    Option1->setChecked(true);
    place(new QLabel(QStringLiteral("Parallel Address:"), this), ControlKind::Label, 6480, top + 60, 1440, 255);
    Text11 = place(new KeyField(this), ControlKind::TextBox, 7920, top, 1200, 315);
    Text11->setText(QStringLiteral("&H378"));
    // The double quote (34) is dropped and lower-case letters are raised by 32 to upper case.
    Text11->keyPress = [](int& KeyAscii) {
        if (KeyAscii == 34)
            KeyAscii = 0;
        else if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    };

    auto* caution = place(new QLabel(QStringLiteral("Caution, RF feedback can damage your PC!"), this),
                          ControlKind::Label, 240, top + 630, 4320, 255);
    caution->setStyleSheet(QStringLiteral("color: red"));
}

void PhoneFrm::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Shows the last known answer at once, before the fresh probe below can report back.
    showOutputFound();
    // The answer comes later, as soundOutputChecked: nothing of the sound system is asked
    // on this thread.
    m_session.probeSoundOutput();
}

// When output is found, the label is cleared only if it holds NoOutputText, so a message's own
// failure text stays.
void PhoneFrm::showOutputFound()
{
    // A message's own failure, said already, says more.
    if (!m_session.soundOutputFound() && lblSound->text().isEmpty())
        lblSound->setText(NoOutputText);
    else if (lblSound->text() == NoOutputText)
        lblSound->clear();
}

void PhoneFrm::tellSoundProblem(const WaveProblem& problem)
{
    lblSound->setText(problem.text);
    lblSound->setToolTip(problem.text); // a long path may not fit the line
    // Only faults of the output itself reach the log window's caption; other kinds stay in this
    // window's line.
    if (problem.kind == WaveProblem::Kind::Output)
        context().navigation.form1().SetDialogCaption(QStringLiteral("Voice keyer: ") + problem.text);
}

void PhoneFrm::OpenPhonePttPort() { m_session.openPttPort(); }

void PhoneFrm::reportInvalidPort()
{
    context().services.beeper->beep();
    context().services.dialogs->messageBox(
        QStringLiteral("The port you have selected for Phone keying is invalid.  Please select another or enter 0 for none."),
        QStringLiteral("Invalid port."));
    // A hidden window is shown modal so the operator can correct the port box at once.
    if (!isVisible())
        showModal();
}

void PhoneFrm::Text10_LostFocus()
{
    // Text that readVoiceKeyerNumber cannot read becomes 0, which the port label gives as none;
    // the port is reopened either way so the session takes the box as it now stands.
    if (!readVoiceKeyerNumber(Text10->text()))
        Text10->setText(QStringLiteral("0"));
    OpenPhonePttPort();
}

void PhoneFrm::txtPHLoop_LostFocus()
{
    const auto seconds = readVoiceKeyerNumber(txtPHLoop->text());
    // Accepts 0 up to but not including 60 seconds, turned into whole milliseconds with half-even
    // rounding: 2.5 gives 2500, 0.0005 gives 0.5 and rounds to 0. Anything else, such as 75 or
    // unreadable text, resets the box and turns repeating off.
    if (seconds && *seconds >= 0 && *seconds < 60) {
        m_session.setVoiceRepeatMs(int(roundHalfEven(*seconds * 1000)));
        return;
    }
    txtPHLoop->setText(QStringLiteral("0"));
    m_session.setVoiceRepeatMs(0);
}

void PhoneFrm::Command1_Click()
{
    hide();
    // The settings are read from the boxes, which hiding leaves untouched.
    const WaveSettings current = settings();
    // A file that cannot be written leaves the old one whole; the settings stay in the window.
    saveWaveSettings(context().state.folders, current, context().services.fileWriter.get());
}

void PhoneFrm::browse(int key)
{
    const auto chosen =
        context().services.dialogs->openFileName(QStringLiteral("Open"), QString(), QStringLiteral("(*.wav)"));
    // A cancelled dialog gives no file: the box keeps its path and the operator hears a beep.
    if (!chosen) {
        context().services.beeper->beep();
        return;
    }
    // setText fires textChanged, so the new path reaches the session through sendSettings.
    fileBoxes[size_t(key)]->setText(*chosen);
    Command1->setFocus();
}

void PhoneFrm::Command11_Click()
{
    // Plays the message of VoiceKeyer::RepeatKey through the same path as a function key; the
    // focus moves to Done only while the window is visible.
    FKeyPhone(VoiceKeyer::RepeatKey);
    if (isVisible())
        Command1->setFocus();
}

WaveSettings PhoneFrm::settings() const
{
    WaveSettings settings;
    // waveFiles[i] is read from fileBoxes[i + 1], the box of function key i + 1.
    for (size_t i = 0; i < settings.waveFiles.size(); ++i)
        settings.waveFiles[i] = fileBoxes[i + 1]->text();
    settings.serialPort = Text10->text();
    // The first checked option decides; with none checked pttLine is left empty.
    if (Option1->isChecked())
        settings.pttLine = PttLine::Rts;
    else if (Option2->isChecked())
        settings.pttLine = PttLine::Dtr;
    else if (Option3->isChecked())
        settings.pttLine = PttLine::Parallel;
    else
        settings.pttLine = std::nullopt;
    settings.repeatSeconds = txtPHLoop->text();
    settings.parallelAddress = Text11->text();
    return settings;
}

void PhoneFrm::showSettings(const WaveSettings& settings)
{
    for (size_t i = 0; i < settings.waveFiles.size(); ++i)
        fileBoxes[i + 1]->setText(settings.waveFiles[i]);
    Text10->setText(settings.serialPort);
    // Without a line the options keep their state. The options are indexed by the enum's numeric
    // value, so Rts, Dtr and Parallel must be 0, 1 and 2 in that order.
    if (settings.pttLine) {
        QRadioButton* const lines[] = {Option1, Option2, Option3};
        lines[quint8(*settings.pttLine)]->setChecked(true);
    }
    txtPHLoop->setText(settings.repeatSeconds);
    // The session's repeat interval follows only when repeatIntervalMs reads the text; otherwise
    // the session keeps its previous interval while the box shows the new text.
    if (const auto interval = repeatIntervalMs(settings.repeatSeconds))
        m_session.setVoiceRepeatMs(*interval);
    Text11->setText(settings.parallelAddress);
}
