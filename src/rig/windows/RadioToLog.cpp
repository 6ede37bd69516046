/*
 * Carries what RigSession reports to the main window for the whole run: each session signal is
 * connected to a call on Form1, or to a message box for a failure, and the constructor also sets
 * Form1's silence notice from the session's present state.
 */
#include "rig/windows/RadioToLog.h"

#include "core/forms/Form1.h"
#include "platform/Dialogs.h"
#include "rig/RigSession.h"

RadioToLog::RadioToLog(RigSession& radio, Form1& form1, Dialogs& dialogs) : m_form1(form1)
{
    connect(&radio, &RigSession::frequencyRead, this, [this](float mhz) { m_form1.BandFreqConversion(mhz); });
    connect(&radio, &RigSession::modeRead, this, [this](const QString& mode) { m_form1.ModeSelection(mode); });
    connect(&radio, &RigSession::frequencyTakenBack, this, [this] { m_form1.TakeBackRigFrequency(); });
    // dialogs is captured by reference, so the Dialogs object has to outlive this RadioToLog.
    connect(&radio, &RigSession::failed, this, [&dialogs](const QString& title, const QString& text) {
        dialogs.messageBox(text, title, Dialogs::Buttons::Ok);
    });
    // A silence told again for another reason (the port lost while the radio was quiet)
    // replaces the first.
    connect(&radio, &RigSession::radioSilent, this, [this](const QString& why) { m_form1.setRadioSilence(why); });
    connect(&radio, &RigSession::silenceOver, this, [this] { m_form1.setRadioSilence(QString()); });
    // A silence that began before these connections emits no signal here, so the state the session
    // is already in is shown at once; an empty text clears the notice.
    m_form1.setRadioSilence(radio.silent() ? radio.silenceWhy() : QString());
}
