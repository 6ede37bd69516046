#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// How the radio lays out its information reply ("IF"), learnt from the replies themselves
// (KenwoodCodec): the radios of the Kenwood protocol answer it at lengths of their own, and
// a reply of another form than the radio's is one the line damaged. Nothing of a reply is
// read until the radio's replies have confirmed their form.
struct InformationForm {
    // The radio's own form once its replies confirmed it: the fields after the frequency,
    // each character as its kind ('9' a digit, ' ' a blank, '+' a sign).
    QByteArray fields;
    bool confirmed = false;
    // While the form is unconfirmed: what each of the last information replies has alike
    // with those that agree with it (its kinds, and its mode and VFO digits), the newest
    // last (what confirms a form), how many information replies in a row up to the last
    // agree (a damaged one among them ends the run: 0), and the lengths heard since the
    // learning began, a few at the most (a length new to the line may be the radio's own
    // reply, whole at last).
    QList<QByteArray> recent;
    int alikeInARow = 0;
    QList<qsizetype> lengthsHeard;
    // Since the learning began: how many information replies came of each length, read or
    // not (the index is the length, the longest counted as one), and each kind of agreeing
    // replies with how many came and how many of its length came before its first, a few
    // dozen at the most (the fewest dropped for a new one; once one was, a new one is judged
    // from the learning's start).
    struct Agreeing {
        QByteArray alike;
        int count = 0;
        int ofItsLengthBefore = 0;
    };
    QList<int> ofLength;
    QList<Agreeing> agreeing;
    bool agreeingDropped = false;
};

// The readings a poll asks the radio for, or those its replies gave: the frequency, the
// mode.
struct RigReadings {
    bool frequency = false;
    bool mode = false;
    bool any() const { return frequency || mode; }
};

// What the radio last reported, kept between polls: each decoder writes only what it could
// read from a reply and leaves the rest as it was.
struct RigReport {
    float frequency = 0; // MHz; 0 until a reply decodes
    QString mode;        // "CW" or "PH"; empty until a reply decodes
    quint8 kenwoodVfoCode = 10; // VFO digit of the last complete "IF" reply; 1 is VFO B
    InformationForm informationForm;
    // What the replies of the last decode read (the poll clears it before each), and what
    // they gave no value for but showed the radio answering: a reply on its way to
    // confirming the form of the information reply. `alikeInARow`: while that form is
    // unconfirmed, the information replies alike in a row up to the last one decoded (0
    // where none was, or the last was damaged), and whether one of them was of a length not
    // heard since the learning began.
    // `answerDamaged`: an information reply came that could not be read, damaged or of
    // another form than the radio's: the answer came, and nothing more of it is to come.
    RigReadings read;
    RigReadings heard;
    int alikeInARow = 0;
    bool newLengthHeard = false;
    bool answerDamaged = false;

    // Each decoder writes what a whole reply held through these.
    void readFrequency(float mhz)
    {
        frequency = mhz;
        read.frequency = true;
    }
    void readMode(const QString& readMode)
    {
        mode = readMode;
        read.mode = true;
    }

    // The radio on the line may be another one (another radio type, other requests,
    // another line; RigPoller decides): the form of its information reply is learnt anew,
    // and no VFO of it is known, as when the rig window loads.
    void learnRadioAnew()
    {
        informationForm = {};
        kenwoodVfoCode = 10;
    }
};

// The two request texts as the operator typed them, which some decoders and commands take
// their markers from.
struct RigRequests {
    QString frequency;
    QString mode;
    bool convertToHex = false; // "Other" sends its requests as the bytes of their hex pairs
    bool operator==(const RigRequests&) const = default;
};
