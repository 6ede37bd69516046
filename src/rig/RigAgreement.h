#pragma once

// Which readings of an answer the log may take: a reading that repeats what the log holds
// is taken at once; one that changes it (a move of the dial, or an answer the line damaged
// in place, which keeps its form and so reads: a bit flipped in a digit, a byte lost with a
// digit added elsewhere) waits for the answers after it. A dial's small step (the same band,
// within AgreeingHz of the frequency held) is taken once the next answer lies within
// AgreeingHz of it, in the same mode where both gave one; a jump (another band, or further)
// and another mode once JumpAgreements answers more give exactly the same value; the first
// reading after a start once one more does; another VFO once a second answer names it.
// Until then the changed reading waits, the log keeping what it holds, and the poll asks
// again at once (RigPoller). A damaged answer between two whole ones hands nothing: the
// whole one after it repeats what the log holds. Of answers that agree, the last is taken.

#include "rig/RigReport.h"

#include <QString>

class RigAgreement {
public:
    static constexpr qint64 AgreeingHz = 1000;
    // The answers after the first that must give a jump (another mode, or another frequency
    // than a dial turns to) alike before it is taken.
    static constexpr int JumpAgreements = 2;

    // An answer read these readings, with these values: the readings the log may take now
    // (those that repeat what it holds, or agree with the change waiting).
    RigReadings take(RigReadings read, float frequency, const QString& mode);
    // Of the readings the last answer read, those away from what the log holds (a kHz or
    // more, or another mode) that lie within AgreeingHz of the answer before (the same band,
    // and mode; the frequency as the second answer in a row to do so): a dial being turned
    // faster than a change is taken. They show the radio
    // answering, though the log keeps what it holds (a radio whose answers agree this way is
    // not told silent); answers damaged in place seldom do. (Damage within a kHz of what is
    // held is agreed as a dial's small step.)
    RigReadings lastConsistent() const { return m_consistent; }
    // The changes waiting are given up: the answers asked again at once to confirm them are
    // over, and those that agree must be the next few, not any scattered over a long run of
    // damage.
    void dropChanges()
    {
        m_waitingFrequency = false;
        m_waitingMode = false;
        m_waitingVfo = false;
    }

    // The VFO an information reply named, the one held before it (10: none known yet): the
    // VFO the log may take now. A change of it waits for a second answer too (a spot tunes
    // the VFO held); the first one named is taken, alike over the dozen replies that
    // confirmed their form.
    quint8 takeVfo(quint8 held, quint8 named);
    // Whether a changed reading waits for a second answer, and which (the VFO counted with
    // the frequency, whose reply names it).
    bool waiting() const { return m_waitingFrequency || m_waitingMode || m_waitingVfo; }
    RigReadings waitingReadings() const { return {m_waitingFrequency || m_waitingVfo, m_waitingMode}; }
    // Nothing held or waiting: the radio is read anew (a test, another radio type or
    // requests, a port opened again).
    void forget() { *this = {}; }

private:
    bool agreesWithCandidate(float frequency) const;
    // Whether the change waiting lies within AgreeingHz of the frequency held.
    bool crawl() const;

    bool m_holdsFrequency = false;
    float m_frequency = 0;
    bool m_holdsMode = false;
    QString m_mode;
    // The change waiting, and the mode its answer gave with it, if any.
    bool m_waitingFrequency = false;
    float m_candidateFrequency = 0;
    QString m_candidateFrequencyMode;
    int m_frequencyAgreements = 0; // answers alike with the jump waiting, after the first
    bool m_waitingMode = false;
    QString m_candidateMode;
    int m_modeAgreements = 0;
    bool m_waitingVfo = false;
    quint8 m_candidateVfo = 0;
    // The last answer's readings, and which of them lay close to the answer's before.
    bool m_answeredFrequency = false;
    float m_lastFrequency = 0;
    bool m_answeredMode = false;
    QString m_lastMode;
    RigReadings m_consistent;
    int m_closeInARow = 0; // answers in a row whose frequency lay close to the one before
};

// The amateur band of the list a frequency (MHz) lies in, by its index, or -1 for none.
int amateurBandIndexOf(float mhz);

// Whether two frequencies (MHz) lie in the same amateur band (or both in none) and within
// RigAgreement::AgreeingHz.
bool frequenciesAgree(float a, float b);
