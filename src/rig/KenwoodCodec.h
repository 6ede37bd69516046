#pragma once

// The text protocol of the Kenwood, Elecraft and Yaesu FTdx9000 radios: printable
// commands and replies ending in ";", frequencies in hertz as fixed-width digits.
//
//   request   "FA;"  reply "FA" + 11 digits (Hz) + ";"          FTdx9000: 8 digits
//   request   "MD;"  reply "MD" + mode digit + ";"               FTdx9000: "MD0" + digit
//   request   "IF;"  reply "IF" + 11 digits (Hz) + the radio's fields + ";"
//                    38 characters in all on the newer radios, the mode at offset 29 and the
//                    VFO at 30; fewer on the radios of the older interface (29, 32, 37)
//   set       "FA00014074000;"  "MD3;"                           FTdx9000: "FA14074000;" "MD03;"
//
// Mode digits: 1 LSB, 2 USB, 3 CW, 4 FM, 5 AM, 6 FSK/RTTY, 7 CW-R (FTdx9000: 7 CW-R too);
// 3 and 7 are CW wherever the radio names its mode, any other phone.
// Each decoder reads one reply (through its ";"; blanks and line ends an interface puts
// before it do not count) and only in its whole form: the marker at the reply's start,
// exactly the characters of its fields, and ";". Anything else, a reply cut short, run into
// the next one, with a byte lost, added or replaced by one its field cannot hold, is a
// damaged reply and changes nothing. Each says whether it read its reply.
// Numbers may come padded with leading blanks in place of zeros.
//
// The information reply has no one length: each radio answers it at its own, which is
// learnt from the replies (RigReport's InformationForm). A reply is read once four of the
// last five information replies have its form, the newer radios' 38 characters as any
// other: no single reply is read before the replies agree, as noise adds a byte as easily
// as it drops one (an older radio's 37 characters with a digit added before the mode look
// like the newer radios' reply, the frequency and mode slid by one place). A line damaging
// one answer in four still teaches the radio's form, while damage, which comes in bursts of
// up to three, teaches nothing. Agreement learns a form, confirmation keeps it:
//  - A form learnt is confirmed by a dozen of its replies read after it. From then on a
//    reply of another form was damaged and sets nothing, and no run of them, however long,
//    replaces the radio's own; its whole replies are read again the moment they come back.
//  - Four answers damaged alike at the very start cannot be told from a radio's own: the
//    form they teach is read (the mode slid) until the radio's own whole replies agree as
//    they would to be learnt, with none of the learnt form among them, and take over. The
//    poll asks at its fastest rate until the form is confirmed, and again when a reply of
//    another form puts it in question, so that takes a second or so at any rate. Only a
//    longer form takes over, or the one the learnt form itself replaced: a line that drops
//    a byte from every answer once the first came whole would otherwise teach its damage,
//    so an older radio whose first four answers each gained a digit keeps the newer
//    radios' form until a new test.
// The first three replies heard while the form is learnt count as the radio answering (a
// whole line learns at the fourth); beyond them a radio whose form is not learnt counts as
// unread, and the poll tells it silent.
// Other requests, another radio type, a new test and a port opened again learn the form
// anew (and forget the VFO).

#include "rig/RigReport.h"

#include <QByteArray>
#include <optional>

// What an information reply came to: nothing (damaged, or no information reply), heard from
// the radio while its form is still being learnt or confirmed (nothing read from it), or
// read.
enum class InformationReply { None, Learning, Read };

// "FA" (the first two characters of the frequency request), 11 digits, ";". A frequency
// request that begins with "IF" is answered by the information reply, read as
// readKenwoodIfReply reads it, its mode left to the mode reply when that is asked too.
bool parseKenwoodFrequency(const QByteArray& reply, const RigRequests& requests, RigReport& report);
// "MD", one digit, ";": "3" or "7" CW, any other PH.
bool parseKenwoodMode(const QByteArray& reply, RigReport& report);
// "IF", 11 characters of hertz, the radio's fixed fields (digits, blanks, a sign), ";", in
// the radio's own form (above), which it learns: the frequency, and where the radio's form
// has a digit there, the mode at offset 29 ("3" or "7" CW, any other digit PH; only
// `withMode`, false where the mode reply is asked too and alone decides the mode, so that
// one poll never sets two modes) and the VFO digit at 30. The requests are those the form
// is learnt for.
InformationReply readKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, RigReport& report,
                                    bool withMode = true);
// Whether the information reply was read (with its mode).
bool parseKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, RigReport& report);
// Whether a reply is an information reply that may be whole by what is known of the
// radio's form: of that form once it is confirmed, of any length before. Learns nothing.
bool mayBeKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, const RigReport& known);
// Whether the form of the information reply is still to be learnt, or confirmed, for these
// requests.
bool learningKenwoodIfForm(const RigRequests& requests, const RigReport& known);
// Whether a reply of another form came since the form was learnt, before it was confirmed.
bool kenwoodIfFormInQuestion(const RigRequests& requests, const RigReport& known);
// Whether the frequency request asks for the information reply ("IF;").
bool asksInformation(const RigRequests& requests);
// Whether a request asks for the mode reply ("MD;").
bool asksModeReply(const RigRequests& requests);
// Either "FA" + 8 digits + ";" or "MD0" + one mode code (a digit or "A" to "F") + ";"
// ("3" or "7" CW, any other PH); the markers are the requests' first two and three characters.
bool parseFtdx9000Reply(const QByteArray& reply, const RigRequests& requests, RigReport& report);

// Each set-frequency command is nothing for a frequency its field cannot carry (not above
// 0, or more than 11 digits of hertz).
// "FA" (or the request's first two characters) + Hz in 11 digits + ";". A frequency request
// that asks for the information reply names no VFO to set: "FB" when the last information
// reply named VFO B, else "FA", as for the Kenwood 2.
std::optional<QByteArray> kenwoodFrequencyCommand(float mhz, const RigRequests& requests, const RigReport& report);
// "FB" when the last IF reply named VFO B, else "FA"; Hz in 11 digits; ";".
std::optional<QByteArray> kenwood2FrequencyCommand(float mhz, const RigReport& report);
std::optional<QByteArray> elecraftFrequencyCommand(float mhz);
// The request's first two characters + Hz in 8 digits (a wider number keeps its digits) + ";".
std::optional<QByteArray> ftdx9000FrequencyCommand(float mhz, const RigRequests& requests);

// "MD3;" and so on; nothing for a mode the radio has no command for.
std::optional<QByteArray> kenwoodModeCommand(const QString& mode);
// The mode request's first three characters + digit + ";".
std::optional<QByteArray> ftdx9000ModeCommand(const QString& mode, const RigRequests& requests);
