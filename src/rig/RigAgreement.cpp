#include "rig/RigAgreement.h"

#include "core/AmateurBands.h"

#include <cmath>

int amateurBandIndexOf(float mhz)
{
    const double units = double(mhz) * 10000.0; // units of 100 Hz, as the list counts
    int index = 0;
    for (const AmateurBand& band : amateurBands()) {
        if ((band.uses & AmateurBand::Lookup) && units >= double(band.lower) && units <= double(band.upper))
            return index;
        ++index;
    }
    return -1;
}

bool frequenciesAgree(float a, float b)
{
    return std::fabs(double(a) - double(b)) * 1e6 <= double(RigAgreement::AgreeingHz) && amateurBandIndexOf(a) == amateurBandIndexOf(b);
}

// A dial turned moves the frequency a little from what the log holds, and on by a little
// more by the next answer: such a change agrees with an answer within AgreeingHz of it. A
// jump (another band, or AgreeingHz or more from what the log holds) is agreed only by the
// same frequency, in two answers after the one that read it: two answers damaged alike in
// place (the same byte lost, a digit added elsewhere; the same bit of a binary frame, which
// carries no check) agree within a kHz far more often than they give the same value, and
// give it twice more far more rarely still. The first reading is a jump from nothing, agreed
// by one answer more.
bool RigAgreement::crawl() const { return m_holdsFrequency && frequenciesAgree(m_frequency, m_candidateFrequency); }

bool RigAgreement::agreesWithCandidate(float frequency) const
{
    return crawl() ? frequenciesAgree(m_candidateFrequency, frequency) : frequency == m_candidateFrequency;
}

RigReadings RigAgreement::take(RigReadings read, float frequency, const QString& mode)
{
    RigReadings taken;
    m_consistent = {};
    if (read.frequency) {
        const bool close = m_answeredFrequency && frequenciesAgree(m_lastFrequency, frequency)
                           && !(m_holdsFrequency && frequenciesAgree(m_frequency, frequency));
        m_closeInARow = close ? m_closeInARow + 1 : 0;
        m_consistent.frequency = m_closeInARow >= 2;
        m_answeredFrequency = true;
        m_lastFrequency = frequency;
    }
    if (read.mode) {
        m_consistent.mode = m_answeredMode && m_lastMode == mode && !(m_holdsMode && m_mode == mode);
        m_answeredMode = true;
        m_lastMode = mode;
    }
    if (read.mode) {
        if (m_holdsMode && mode == m_mode) {
            taken.mode = true;
        } else if (m_waitingMode && mode == m_candidateMode) {
            // Another mode than the one held: two answers more alike (a mode is one of few
            // values, which two damaged answers give alike often).
            if (!m_holdsMode || ++m_modeAgreements >= JumpAgreements) {
                m_holdsMode = true;
                m_mode = mode;
                taken.mode = true;
            }
        } else {
            m_waitingMode = true;
            m_candidateMode = mode;
            m_modeAgreements = 0;
        }
        if (taken.mode)
            m_waitingMode = false;
    }
    if (read.frequency) {
        const bool modesAgree = !read.mode || m_candidateFrequencyMode.isEmpty() || m_candidateFrequencyMode == mode;
        if (m_holdsFrequency && frequency == m_frequency) {
            taken.frequency = true;
        } else if (m_waitingFrequency && modesAgree && agreesWithCandidate(frequency)) {
            if (!m_holdsFrequency || crawl() || ++m_frequencyAgreements >= JumpAgreements) {
                m_holdsFrequency = true;
                m_frequency = frequency;
                taken.frequency = true;
            }
        } else {
            m_waitingFrequency = true;
            m_candidateFrequency = frequency;
            m_candidateFrequencyMode = read.mode ? mode : QString();
            m_frequencyAgreements = 0;
        }
        if (taken.frequency)
            m_waitingFrequency = false;
    }
    return taken;
}

quint8 RigAgreement::takeVfo(quint8 held, quint8 named)
{
    constexpr quint8 NoneKnown = 10;
    if (named == held || held == NoneKnown) {
        m_waitingVfo = false;
        return named;
    }
    if (m_waitingVfo && named == m_candidateVfo) {
        m_waitingVfo = false;
        return named;
    }
    m_waitingVfo = true;
    m_candidateVfo = named;
    return held;
}
