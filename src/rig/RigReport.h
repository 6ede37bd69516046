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
    // While the form is unconfirmed: the forms of the last information replies, the newest
    // last, whichever form they had (what confirms one), and the forms heard since the
    // learning began, a few at the most (a form new to the line may be the radio's own,
    // answering whole at last).
    QList<QByteArray> recent;
    QList<QByteArray> heardForms;
    // The requests the form was learnt for; other requests learn it anew.
    QString learntFor;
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
    // confirming the form of the information reply. `newFormHeard`: one of them was an
    // information reply of a form not heard since the learning began.
    RigReadings read;
    RigReadings heard;
    bool newFormHeard = false;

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

    // The radio on the line may be another one (another radio type, a new test, a port
    // opened again): the form of its information reply is learnt anew, and no VFO of it is
    // known, as when the rig window loads.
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
};
