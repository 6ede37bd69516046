/*
 * Passes the companion windows' calls on to the main window, radio session and spotting choice
 * that are attached, each held as a pointer that stays null until its attach; while a pointer is
 * null, the calls that use it do nothing. Detaching compares addresses, so an object that is no
 * longer attached cannot clear the one that is. The radio-silence text is kept here, so a main
 * window that attaches later shows it at once.
 */
#include "core/forms/Form1.h"

#include "core/Preferences.h"

Form1::Form1(AppState& state, FileWriter* writer) : m_state(state), m_writer(writer) {}

void Form1::attach(RunningMainWindow& window)
{
    m_window = &window;
    // Replays the stored silence; it is empty while the radio answers.
    window.showRadioSilence(m_radioSilence);
}

void Form1::detach(const RunningMainWindow& window)
{
    // A window closing after a newer one attached leaves the newer one in place.
    if (m_window == &window)
        m_window = nullptr;
}

void Form1::attachRadio(RadioTuning& radio) { m_radio = &radio; }

void Form1::detachRadio(const RadioTuning& radio)
{
    if (m_radio == &radio)
        m_radio = nullptr;
}

// The caller's value is its own: the radio gets a copy.
void Form1::ChangeFrequency(float qChangeFreq)
{
    if (m_radio)
        m_radio->ChangeFrequency(qChangeFreq);
}

void Form1::SavePref() { SavePrefFile(m_state, m_writer); }

void Form1::BandFreqConversion(float frequencyValue)
{
    if (m_window)
        m_window->BandFreqConversion(frequencyValue);
}

void Form1::ModeSelection(const QString& strMode)
{
    if (m_window)
        m_window->ModeSelection(strMode);
}

void Form1::TakeBackRigFrequency()
{
    if (m_window)
        m_window->takeBackRadioFrequency();
}

void Form1::MainsFromKeyer()
{
    // The keyer's "!" is dropped while the call field is empty, so Mains never runs without a
    // call.
    if (m_window && !m_window->callFieldText().isEmpty())
        m_window->Mains();
}

void Form1::SetDialogCaption(const QString& caption)
{
    if (m_window)
        m_window->setDialogCaption(caption);
}

void Form1::setRadioSilence(const QString& why)
{
    // Stored first, so that attach() can replay it even when no window is attached now.
    m_radioSilence = why;
    if (m_window)
        m_window->showRadioSilence(why);
}

void Form1::attachSpotting(const SpotAreaChoice& spotting) { m_spotting = &spotting; }

void Form1::detachSpotting(const SpotAreaChoice& spotting)
{
    if (m_spotting == &spotting)
        m_spotting = nullptr;
}

void Form1::PacketResize()
{
    if (m_window)
        m_window->PacketResize();
}

void Form1::DisplayBandMapLabels()
{
    if (m_window)
        m_window->DisplayBandMapLabels();
}

void Form1::WriteCall(const QString& call)
{
    // Kept even with no window attached.
    txtCall = call;
    if (m_window)
        m_window->chooseCall(call);
}

// The spotting window hands every value over as text.
void Form1::BandMapSpots(const QVariant& qDXSpotCall, const QVariant& qDXSpotFreq, const QVariant& qDXSpotRecord)
{
    if (m_window)
        m_window->BandMapSpots(qDXSpotCall.toString(), qDXSpotFreq.toString(), qDXSpotRecord.toString());
}
