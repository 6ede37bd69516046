/*
 * Builds the voice navigation window from fixed labels, a frame of three options and a Done
 * button, all placed at form coordinates and then scaled to the screen. Selecting an option, by a
 * click or by Form_Load, speaks a recorded prompt through the keyer session's prompt player. Done
 * turns the checked option into the saved level 0, 1 or 2 and writes the preferences. Sound output
 * faults arrive two ways: from a prompt's direct play result, and later from the session's
 * promptProblem signal. Both go through tellSoundProblem, which uses m_told to show at most one
 * message box for this window's life.
 */
#include "keying/windows/BlindFrm.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/WorkFiles.h"
#include "core/forms/FormScaler.h"
#include "core/forms/Sessions.h"
#include "keying/KeyerSession.h"
#include "platform/EventWait.h"
#include "platform/Services.h"

#include <QPointer>
#include <QTimer>

namespace {

// Every label uses this left edge and width, and Frame1 starts at TextLeft too, so the text column
// and the frame line up.
constexpr float TextLeft = 240;
constexpr float TextWidth = 6720;

// Bolds a copy of the label's font and hands the label back, so the call can wrap the placement
// directly.
QLabel* heading(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Wraps the text and pins it to the top left, so a paragraph fills its fixed-height box from the
// top down.
QLabel* paragraph(QLabel* label)
{
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Runs the handler only when the button becomes checked. In an exclusive group the button losing
// its check also emits toggled, and without the test it would speak its own prompt too.
void onSelected(QRadioButton* button, BlindFrm* form, void (BlindFrm::*handler)())
{
    QObject::connect(button, &QRadioButton::toggled, form, [form, handler](bool on) {
        if (on)
            (form->*handler)();
    });
}

} // namespace

BlindFrm::BlindFrm(const WindowContext& context)
    : Form(context, QStringLiteral("Voice Navigation Settings"), 7200, 5520),
      m_session(*context.sessions.keyer)
{
    // Any other way of leaving the window runs Done's handler, so the level is stored and the
    // preferences written there as well.
    leaveOnlyThrough([this] { Command1_Click(); });

    // Only the text, top and height vary between labels; the left edge and width are shared.
    auto label = [this](const QString& text, float top, float height) {
        return place(new QLabel(text, this), ControlKind::Label, TextLeft, top, TextWidth, height);
    };
    heading(label(QStringLiteral("Background:"), 120, 255));
    paragraph(label(QStringLiteral("Once the navigation wave files are copied to this program's working directory "
                                   "and one of the options below is selected, a recorded voice names each data "
                                   "entry field as it receives the focus."),
                    420, 600));
    heading(label(QStringLiteral("To Enable Voice Navigation:"), 1080, 255));
    paragraph(label(QStringLiteral("The navigation wave files must be added to this program's working directory."),
                    1380, 420));
    // Left empty here because its text needs the working directory; the end of the constructor
    // fills it.
    Label7 = paragraph(label(QString(), 1860, 600));
    Label5 = paragraph(label(QStringLiteral("Choose one of the options below.  Select Off to turn the navigation "
                                            "function off, Call to indicate the Call field only and All Data Fields "
                                            "to provide verbal prompts through all the data fields."),
                             2520, 600));

    // The option buttons are children of Frame1, so their coordinates are relative to the frame,
    // not to the form.
    Frame1 = place(new QGroupBox(QStringLiteral("Choose your preferred option:"), this), ControlKind::Frame,
                   TextLeft, 3240, 3600, 1380);
    Option1 = place(new QRadioButton(QStringLiteral("Off"), Frame1), ControlKind::OptionButton, 240, 300, 3000, 255);
    Option2 = place(new QRadioButton(QStringLiteral("Call Only"), Frame1), ControlKind::OptionButton, 240, 660, 3000, 255);
    Option3 = place(new QRadioButton(QStringLiteral("All Data Fields"), Frame1), ControlKind::OptionButton, 240,
                    1020, 3000, 255);
    paragraph(label(QStringLiteral("Additional suggestions and ideas for supporting visually impaired hams are "
                                   "welcome and appreciated."),
                    4740, 420));
    Command1 = place(new QPushButton(QStringLiteral("Done"), this), ControlKind::CommandButton, 5865, 4980, 1095, 375);

    // Wired only after every button exists. None is checked yet, so construction speaks nothing.
    onSelected(Option1, this, &BlindFrm::Option1_Click);
    onSelected(Option2, this, &BlindFrm::Option2_Click);
    onSelected(Option3, this, &BlindFrm::Option3_Click);
    connect(Command1, &QPushButton::clicked, this, &BlindFrm::Command1_Click);

    // Sized to the screen and centred, every control with it, the fonts at most 1.5 times.
    LocalScaling scaling;
    scaling.controlFont = LocalScaling::ControlFont::WidthFactorCapped;
    scaling.scaledKinds = {ControlKind::Label, ControlKind::TextBox, ControlKind::CommandButton,
                           ControlKind::ListBox, ControlKind::Frame, ControlKind::OptionButton,
                           ControlKind::CheckBox};
    // Each kind that is resized also gets its font scaled.
    scaling.fontKinds = scaling.scaledKinds;
    ScaleFormLocally(*this, scaling);

    // A prompt that fails after it was asked for (the player's news comes later).
    connect(&m_session, &KeyerSession::promptProblem, this, &BlindFrm::tellSoundProblem);

    Label7->setText(QStringLiteral("Put the audio wave files in this program's working directory: ")
                    + context.state.folders.WorkingDirectory);
}

void BlindFrm::Form_Load()
{
    // Checking an option fires its toggled handler, so loading speaks the saved level's prompt. An
    // option that is already checked does not toggle again and stays silent.
    switch (context().state.station.VoiceNavigationLevel) {
    case 0: Option1->setChecked(true); break;
    case 1: Option2->setChecked(true); break;
    case 2: Option3->setChecked(true); break;
    default: break; // no option stands for it
    }
}

void BlindFrm::BlindKeyPhone(const QString& q)
{
    // A new prompt cuts off the one still playing.
    m_session.closePrompt();
    // The previous prompt is already closed at this point, so a blank name silences the player
    // without starting anything.
    if (q.trimmed().isEmpty())
        return;
    // For example, q "NavEn" becomes NavEn.wav in the working directory.
    const QString file = workPath(context().state.folders, q + QStringLiteral(".wav"));
    // Every play result goes to tellSoundProblem, which drops any kind other than an output fault.
    tellSoundProblem(m_session.playPrompt(file));
}

bool BlindFrm::waitWhilePlaying()
{
    // The wait lets events run: the program may be closed meanwhile, this window with it.
    const QPointer<BlindFrm> self(this);
    m_session.waitForPrompt(); // a failure comes as the session's promptProblem
    // The QPointer clears itself if the window is deleted during the wait, so the check reads it
    // and not this.
    return !self.isNull();
}

void BlindFrm::tellSoundProblem(const WaveProblem& problem)
{
    // Missing or broken recordings have other kinds and stay silent. Only the first output fault
    // is told.
    if (problem.kind != WaveProblem::Kind::Output || m_told)
        return;
    // With prompts off and the window hidden, nobody asked for sound: nothing is shown, and m_told
    // stays false so a later fault can still be told.
    if (context().state.station.VoiceNavigationLevel == 0 && !isVisible())
        return;
    // Set before the box is queued, so a second fault in the same pass of the event loop does not
    // queue another box.
    m_told = true;
    // After the prompt's caller is done: the box takes the focus, and the prompts ask for
    // theirs as a field takes it.
    QTimer::singleShot(0, this, [this, text = problem.text] {
        context().services.dialogs->messageBox(QStringLiteral("The spoken prompts cannot play: ") + text,
                                               QStringLiteral("Voice Navigation"));
    });
}

void BlindFrm::Option1_Click() { BlindKeyPhone(QStringLiteral("NavDis")); }

void BlindFrm::Option2_Click()
{
    BlindKeyPhone(QStringLiteral("NavEn"));
    // NavEn plays to its end before Call. If the window was deleted during the wait, the second
    // prompt is skipped.
    if (waitWhilePlaying())
        BlindKeyPhone(QStringLiteral("Call"));
}

// Unlike Call Only, nothing follows the NavEn prompt.
void BlindFrm::Option3_Click() { BlindKeyPhone(QStringLiteral("NavEn")); }

void BlindFrm::Command1_Click()
{
    // Starts at 0 (Off) and the later checks override it, so with no option checked the saved
    // level is 0.
    quint8& level = context().state.station.VoiceNavigationLevel;
    level = 0;
    if (Option2->isChecked())
        level = 1;
    if (Option3->isChecked())
        level = 2;
    // Only hidden, so the options keep their state for the next showing. The preferences file is
    // then written with the new level.
    hide();
    SavePrefFile(context().state, context().services.fileWriter.get());
}
