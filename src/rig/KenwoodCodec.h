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
// Mode digits: 1 LSB, 2 USB, 3 CW, 4 FM, 5 AM, 6 FSK/RTTY, 7 CW-R, 9 FSK-R (FTdx9000: 7 CW-R too);
// 3 and 7 are CW wherever the radio names its mode, any other phone; 0 and 8, which no radio
// of the Kenwood protocol sends, are damage.
// Each decoder reads one reply (through its ";"; blanks and line ends an interface puts
// before it do not count) and only in its whole form: the marker at the reply's start,
// exactly the characters of its fields, and ";". Anything else, a reply cut short, run into
// the next one, with a byte lost, added or replaced by one its field cannot hold, is a
// damaged reply and changes nothing. Each says whether it read its reply.
// Numbers may come padded with leading blanks in place of zeros.
//
// The information reply has no one length: each radio answers it at its own, which is
// learnt from the replies (RigReport's InformationForm). Nothing of a reply is read until
// the radio's replies have confirmed their form. Two replies agree when their fields after
// the frequency are of the same kinds place by place (a digit, a blank or a sign) and their
// mode and VFO digits are the same; a kind of replies that agree confirms its form when
// either
//   - a dozen of the last sixteen information replies are of it, and from its first reply
//     it numbers at least twice the other information replies of its length and a dozen
//     more, or
//   - two dozen information replies in a row are of it, no other among them
// (KenwoodCodec.cpp says why). Noise adds a byte as easily as it drops one, and an older
// radio's 37 characters with a digit added before the mode look like the newer radios'
// reply, the frequency and mode slid by one place; a few replies damaged alike cannot be
// told from the radio's own, a dozen can. A line that does one harm to every answer at
// random places, whose damaged replies agree by chance about a third of the time, meets the
// dozen now and then but never outnumbers the others twice nor agrees two dozen times in a
// row (the README gives the odds by harm and length). Damage before the radio's own whole
// replies, however long, delays the confirmation by two dozen of them at most. Once
// confirmed the form is kept: a reply of another form was damaged and sets nothing, however
// long the run of them, and the radio's whole replies are read again the moment they come
// back. The poll learns the form anew (RigReport::learnRadioAnew, which forgets the VFO too)
// for another radio type, other requests or another line, not for a new test.
// Until then a reply is on its way to confirming its form (its form already outnumbers the
// others three to one among the last replies, and twice among those of its length or in a
// run of all the last: the radio answering, though nothing is read) or stray.
// What remains: damage alike that outnumbers the radio's own answers over its first dozen
// or so is taken as its form, and once the line heals the radio is told silent until it is
// learnt anew.

#include "rig/RigReport.h"

#include <QByteArray>
#include <optional>

// What an information reply came to, while the radio's form is unconfirmed or after: nothing
// (damaged, or no information reply, or of another form than the one confirmed); an answer
// of the radio from which nothing is read, stray or on its way to confirming its form (the
// radio answering); or read.
enum class InformationReply { None, Stray, Confirming, Read };

// "FA" (the first two characters of the frequency request), 11 digits, ";". A frequency
// request that begins with "IF" is answered by the information reply, read as
// readKenwoodIfReply reads it, its mode left to the mode reply when that is asked too.
bool parseKenwoodFrequency(const QByteArray& reply, const RigRequests& requests, RigReport& report);
// "MD", one digit, ";": "3" or "7" CW, "1" to "9" but "8" any other PH; "0" and "8" no
// radio sends: the line damaged the reply, which reads nothing.
bool parseKenwoodMode(const QByteArray& reply, RigReport& report);
// "IF", 11 characters of hertz, the radio's fixed fields (digits, blanks, a sign), ";", in
// the radio's own form (above), which it learns: the frequency, and where the radio's form
// has a digit there, the mode at offset 29 ("3" or "7" CW, any other digit PH; only
// `withMode`, false where the mode reply is asked too and alone decides the mode, so that
// one poll never sets two modes) and the VFO digit at 30.
InformationReply readKenwoodIfReply(const QByteArray& reply, RigReport& report, bool withMode = true);
// Whether the information reply was read (with its mode).
bool parseKenwoodIfReply(const QByteArray& reply, RigReport& report);
// Whether a reply is an information reply that may be whole by what is known of the
// radio's form: of that form once it is confirmed, of any length before. Learns nothing.
bool mayBeKenwoodIfReply(const QByteArray& reply, const RigReport& known);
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
