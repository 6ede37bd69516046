#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// How the radio lays out its information reply ("IF"), learnt from the replies themselves
// (KenwoodCodec): the radios of the Kenwood protocol answer it at lengths of their own, and
// a reply of another length than the radio's is one the line damaged.
struct InformationForm {
    // The radio's own form: the fields after the frequency, each character as its kind
    // ('9' a digit, ' ' a blank, '+' a sign); `known` once learnt.
    QByteArray fields;
    bool known = false;
    // The forms of the last few information replies, the newest last, whichever form they
    // had: what a form is learnt from.
    QList<QByteArray> recent;
    // Replies heard while the form was still learnt.
    int heard = 0;
    // Once the form is known: the newer radios' form that came in the last replies, and how
    // many of them came in a row with none of the radio's own between; what may take over.
    QByteArray other;
    int otherInARow = 0;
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
    // they gave no value for but showed the radio answering: a reply heard while the form
    // of the information reply is still learnt.
    RigReadings read;
    RigReadings heard;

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
