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
    // Replies of the form read since it was learnt; `confirmed` once enough of them came
    // that it is the radio's own and no other form replaces it.
    int confirmations = 0;
    bool confirmed = false;
    // A reply of another form came since the form was learnt, before it was confirmed: the
    // form is in question until the radio's replies settle it.
    bool questioned = false;
    // The form the learnt one took over from; empty for one learnt from the first replies.
    QByteArray replaced;
    // The forms of the last few information replies, the newest last, whichever form they
    // had: what a form is learnt from, and what may take over from one not yet confirmed.
    QList<QByteArray> recent;
    // Replies heard while the form was still learnt.
    int heard = 0;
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
