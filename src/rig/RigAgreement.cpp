#include "rig/RigAgreement.h"

#include "core/AmateurBands.h"

#include <cmath>

namespace {

// The band of the list a frequency lies in (by its index), or -1 for none.
int bandOf(float mhz)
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

} // namespace

bool frequenciesAgree(float a, float b)
{
    return std::fabs(double(a) - double(b)) * 1e6 <= double(RigAgreement::AgreeingHz) && bandOf(a) == bandOf(b);
}

RigReadings RigAgreement::take(RigReadings read, float frequency, const QString& mode)
{
    RigReadings taken;
    if (read.mode) {
        if (m_holdsMode && mode == m_mode) {
            taken.mode = true;
        } else if (m_waitingMode && mode == m_candidateMode) {
            m_holdsMode = true;
            m_mode = mode;
            taken.mode = true;
        } else {
            m_waitingMode = true;
            m_candidateMode = mode;
        }
        if (taken.mode)
            m_waitingMode = false;
    }
    if (read.frequency) {
        const bool modesAgree = !read.mode || m_candidateFrequencyMode.isEmpty() || m_candidateFrequencyMode == mode;
        if (m_holdsFrequency && frequency == m_frequency) {
            taken.frequency = true;
        } else if (m_waitingFrequency && modesAgree && frequenciesAgree(m_candidateFrequency, frequency)) {
            m_holdsFrequency = true;
            m_frequency = frequency;
            taken.frequency = true;
        } else {
            m_waitingFrequency = true;
            m_candidateFrequency = frequency;
            m_candidateFrequencyMode = read.mode ? mode : QString();
        }
        if (taken.frequency)
            m_waitingFrequency = false;
    }
    return taken;
}
