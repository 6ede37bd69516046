#pragma once

#include <QByteArray>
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
    // Until the form is known: the form of the last replies, and how many of them agreed
    // with it in a row.
    QByteArray candidate;
    int agreeing = 0;
    // The requests the form was learnt for; other requests learn it anew.
    QString learntFor;
};

// What the radio last reported, kept between polls: each decoder writes only what it could
// read from a reply and leaves the rest as it was.
struct RigReport {
    float frequency = 0; // MHz; 0 until a reply decodes
    QString mode;        // "CW" or "PH"; empty until a reply decodes
    quint8 kenwoodVfoCode = 10; // VFO digit of the last complete "IF" reply; 1 is VFO B
    InformationForm informationForm;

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
