#include "rig/KenwoodCodec.h"

#include "rig/RigText.h"

#include <QStringList>
#include <algorithm>

namespace {

QByteArray marker(const QString& request, int length) { return request.left(length).toLatin1(); }

bool readFrequency(const QByteArray& reply, qsizetype at, int digits, RigReport& report)
{
    const auto mhz = hertzDigitsToMhz(reply.mid(at, digits));
    if (mhz)
        report.readFrequency(*mhz);
    return mhz.has_value();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the information reply has its fields: the frequency's 11 characters from 2, the
// rest from 13, the mode digit at 29 and the VFO digit at 30 where the radio's reply
// reaches them (38 characters in all on the newer radios).
constexpr qsizetype FieldsAt = 13;
constexpr qsizetype ModeAt = 29;
constexpr qsizetype VfoAt = 30;
// How the radio's form is confirmed from its replies, and why no reply is read before.
// Noise adds a byte as easily as it drops one, and what it leaves can look whole: a newer
// radio's reply that lost a byte in the long run of digits before the mode has an older
// radio's length and fields of the same kinds (read as the radio's, it gives the VFO digit
// for the mode), and an older radio's with a digit added there looks like a newer radio's.
// Two replies agree, and are of one kind, when their fields after the frequency are of the
// same kinds place by place (a digit, a blank, a sign) and they hold the same digits at the
// mode and the VFO: the radio's other values (its frequency, its RIT offset, its memory
// channel) change between polls while their kinds do not, and the mode and the VFO hold
// still but for the operator's hand.
//
// The rule. A kind confirms its form, and nothing is read before, when either
//   1. a dozen (ConfirmingReplies) of the last sixteen (RecentReplies) information replies
//      are of it, and from its first reply it numbers at least twice (Outnumbering) the
//      other information replies of its length, read or not, and a dozen more; or
//   2. two dozen (RepliesInARow) information replies in a row are of it, no other
//      information reply, damaged or not, among them.
//
// Why. Damage changes a reply's length or, in place (a bit flipped, a byte lost and a digit
// added elsewhere), its kinds or values, while the radio's own replies keep theirs. A line
// that does one harm to every answer makes its commonest damaged kind about a third of its
// length's replies: now and then a dozen of sixteen by chance, never twice the others (1),
// and never two dozen in a row (2). The radio's own whole replies confirm by 1 from a clean
// or briefly damaged start, and by 2 within two dozen whatever came before: the count of
// 1 grows with every damaged reply of their length, the run of 2 does not. A line that
// damages one answer in three or five in place leaves runs of whole replies between; 1
// confirms there as the whole ones come twice as often as the others. A mode or VFO changed
// by the operator begins a new kind of reply, confirmed within two dozen of the change.
// A line that damages every answer at random places, one harm or the four of
// FakeRadio::garbled, got no form confirmed in 5,000 starts of 20,000 answers each for a
// radio of 38 or 37 characters, VFO A or B, and at most 9 (a digit added, at 29 characters)
// for the shorter ones (tools/if_scan; the README gives the odds by harm and by the radio's
// length).
// What remains: damage alike that outnumbers the radio's own answers over its first dozen
// or so (a line that damages every answer alike but the first few) is taken as the radio's
// form until the radio is learnt anew.
constexpr int Outnumbering = 2;
constexpr int ConfirmingReplies = 12;
constexpr int RecentReplies = 16;
constexpr int RepliesInARow = 2 * ConfirmingReplies;
// The lengths heard since the learning began that are remembered, each new one a reason to
// hurry the poll (RigPollPace): a few more than the lengths a garbling line makes.
constexpr qsizetype MostLengthsHeard = 16;
// The kinds of agreeing replies kept since the learning began: a few dozen, more than a
// garbling line makes of one length but for the rarest.
constexpr qsizetype MostAgreeing = 48;
// Replies counted by their own length up to this one; longer ones are counted as one.
constexpr qsizetype LongestCounted = 64;

// The kind of a field's character: a digit, a blank or a sign; 0 for a byte no field holds.
char kindOf(char c)
{
    if (isDigit(c))
        return '9';
    if (c == ' ')
        return ' ';
    if (c == '+' || c == '-')
        return '+';
    return 0;
}

// The kinds of the fields after the frequency of a reply in the information reply's form:
// "IF", 11 characters of hertz (digits, leading blanks allowed), fields of digits, blanks
// and signs, ";". Nothing for anything else.
std::optional<QByteArray> informationFields(const QByteArray& r)
{
    if (r.size() < FieldsAt + 1 || !r.startsWith("IF") || !r.endsWith(';') || !hertzDigitsToMhz(r.mid(2, 11)))
        return std::nullopt;
    QByteArray kinds(r.size() - FieldsAt - 1, '\0');
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        kinds[i] = kindOf(r[FieldsAt + i]);
        if (kinds[i] == 0)
            return std::nullopt;
    }
    return kinds;
}

bool hasDigitAt(const QByteArray& fields, qsizetype at)
{
    return at - FieldsAt < fields.size() && fields[at - FieldsAt] == '9';
}

// What two replies that agree have alike (the rule is above Outnumbering): the kinds of
// their fields, with the digits at the mode and the VFO as they are.
QByteArray agreement(const QByteArray& reply, const QByteArray& kinds)
{
    QByteArray alike = kinds;
    for (const qsizetype at : {ModeAt, VfoAt})
        if (hasDigitAt(kinds, at))
            alike[at - FieldsAt] = reply[at];
    return alike;
}

// Two replies of one form once it is confirmed: the same length, and a digit at the mode
// and the VFO in both or in neither. A radio's fields may change while it is polled (its
// RIT offset, its memory channel, split, the mode itself); only a reply of another length
// or without the digits read leaves the form.
bool sameForm(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && hasDigitAt(a, ModeAt) == hasDigitAt(b, ModeAt)
           && hasDigitAt(a, VfoAt) == hasDigitAt(b, VfoAt);
}

// Counts an information reply of that length, read or not, while the form is unconfirmed.
void countLength(InformationForm& form, qsizetype length)
{
    if (form.ofLength.isEmpty())
        form.ofLength.fill(0, LongestCounted + 1);
    ++form.ofLength[std::min(length, LongestCounted)];
}

// The kind of agreeing replies of `alike`, added (the fewest dropped if there are too many)
// with its first reply, the one just counted by its length.
InformationForm::Agreeing& agreeingOf(InformationForm& form, const QByteArray& alike, int ofItsLength)
{
    for (InformationForm::Agreeing& kind : form.agreeing)
        if (kind.alike == alike)
            return kind;
    if (form.agreeing.size() >= MostAgreeing) {
        form.agreeing.erase(std::min_element(form.agreeing.begin(), form.agreeing.end(),
                                             [](const auto& a, const auto& b) { return a.count < b.count; }));
        form.agreeingDropped = true;
    }
    form.agreeing.push_back({alike, 0, form.agreeingDropped ? 0 : ofItsLength - 1});
    return form.agreeing.last();
}

// Takes a reply's form into what is known of the radio's (the rule is above Outnumbering).
// Once the form is confirmed a reply of it is read, and a reply of another form was
// damaged and sets nothing, however long the run of them: what a line damages alike every
// time (a poor cable, a converter that adds or drops a byte) would otherwise become the
// radio's form and be read with the mode and the frequency slid. The radio's whole replies
// are read again the moment they come back; another radio on the line is read once the
// radio is learnt anew. Before that, the reply that confirms a form is read, and the others
// are on their way to confirming theirs or stray. `fields` are the reply's kinds, `alike`
// what replies that agree with it have alike.
InformationReply takeForm(InformationForm& form, const QByteArray& fields, const QByteArray& alike, bool& newLength)
{
    if (form.confirmed)
        return sameForm(form.fields, fields) ? InformationReply::Read : InformationReply::None;
    form.alikeInARow = !form.recent.isEmpty() && form.recent.last() == alike ? form.alikeInARow + 1 : 1;
    if (form.lengthsHeard.size() < MostLengthsHeard && !form.lengthsHeard.contains(fields.size())) {
        form.lengthsHeard.push_back(fields.size());
        newLength = true;
    }
    form.recent.push_back(alike);
    if (form.recent.size() > RecentReplies)
        form.recent.removeFirst();
    const qsizetype recent = std::count(form.recent.begin(), form.recent.end(), alike);
    const qsizetype length = std::min(FieldsAt + fields.size() + 1, LongestCounted);
    countLength(form, length);
    InformationForm::Agreeing& kind = agreeingOf(form, alike, form.ofLength[length]);
    ++kind.count;
    const int othersOfItsLength = form.ofLength[length] - kind.ofItsLengthBefore - kind.count;
    const bool outnumbers = kind.count >= Outnumbering * othersOfItsLength;
    if ((recent >= ConfirmingReplies && kind.count >= Outnumbering * othersOfItsLength + ConfirmingReplies)
        || form.alikeInARow >= RepliesInARow) {
        form = {};
        form.fields = fields;
        form.confirmed = true;
        return InformationReply::Read;
    }
    // On its way to confirming its form while that form already outnumbers the others
    // among the last replies three to one, and among those of its length as a confirmed one
    // must, or all the last replies are of it in a row: the radio answering, though nothing
    // is read yet. A reply that confirms nothing soon (the replies disagreeing) is no sign of
    // the radio answering.
    const qsizetype others = form.recent.size() - recent;
    const bool onItsWay = recent >= 3 * others && (outnumbers || form.alikeInARow >= form.recent.size());
    return onItsWay ? InformationReply::Confirming : InformationReply::Stray;
}

// A reply in its own form: the marker at its start, then exactly `field` characters, then
// ";" and nothing more. A reply cut short, run into the next one, or with a byte lost or
// added is none.
bool isReply(const QByteArray& reply, const QByteArray& marker, qsizetype field)
{
    return reply.size() == marker.size() + field + 1 && reply.startsWith(marker) && reply.endsWith(';');
}

// The Kenwood protocol's mode digit: 3 CW, 7 CW-R (CW too), any other phone.
QString modeFrom(char code) { return code == '3' || code == '7' ? QStringLiteral("CW") : QStringLiteral("PH"); }
// The mode digits the radios of the Kenwood protocol send: 1 to 7 and 9 (FSK-R); a 0 or an 8
// is a digit the line damaged.
bool isKenwoodMode(char code) { return code >= '1' && code <= '9' && code != '8'; }

} // namespace

bool parseKenwoodFrequency(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    if (requests.frequency.size() < 3)
        return false;
    if (asksInformation(requests))
        return readKenwoodIfReply(reply, report, !asksModeReply(requests)) == InformationReply::Read;
    const QByteArray r = withoutLeadingBlanks(reply);
    return isReply(r, marker(requests.frequency, 2), 11) && readFrequency(r, 2, 11, report);
}

bool parseKenwoodMode(const QByteArray& reply, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    if (!isReply(r, "MD", 1) || !isKenwoodMode(r[2]))
        return false;
    report.readMode(modeFrom(r[2]));
    return true;
}

InformationReply readKenwoodIfReply(const QByteArray& reply, RigReport& report, bool withMode)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    const auto fields = informationFields(r);
    if (!fields) {
        // An information reply the line damaged past any form: the answer came, unread, and
        // counts among the replies of its length.
        if (r.startsWith("IF") && r.size() > 3) {
            report.answerDamaged = true;
            InformationForm& form = report.informationForm;
            if (!form.confirmed) {
                countLength(form, r.size());
                form.alikeInARow = 0; // another information reply among those alike
            }
        }
        return InformationReply::None;
    }
    InformationForm& form = report.informationForm;
    bool newLength = false;
    const InformationReply taken = takeForm(form, *fields, agreement(r, *fields), newLength);
    report.alikeInARow = form.alikeInARow;
    report.newLengthHeard = report.newLengthHeard || newLength;
    if (taken == InformationReply::Confirming)
        report.heard.frequency = true; // the radio answers, though nothing is read yet
    if (taken == InformationReply::None)
        report.answerDamaged = true; // of another form than the radio's
    if (taken != InformationReply::Read)
        return taken;
    if (hasDigitAt(*fields, ModeAt) && !isKenwoodMode(r[ModeAt])) {
        report.answerDamaged = true; // a mode no radio sends
        return InformationReply::None;
    }
    // Its frequency field was read as a number in informationFields.
    readFrequency(r, 2, 11, report);
    if (withMode && hasDigitAt(*fields, ModeAt))
        report.readMode(modeFrom(r[ModeAt]));
    if (hasDigitAt(*fields, VfoAt))
        report.kenwoodVfoCode = quint8(r[VfoAt] - '0');
    return InformationReply::Read;
}

bool parseKenwoodIfReply(const QByteArray& reply, RigReport& report)
{
    return readKenwoodIfReply(reply, report) == InformationReply::Read;
}

bool mayBeKenwoodIfReply(const QByteArray& reply, const RigReport& known)
{
    const auto fields = informationFields(withoutLeadingBlanks(reply));
    if (!fields)
        return false;
    const InformationForm& form = known.informationForm;
    return !form.confirmed || sameForm(form.fields, *fields);
}

bool asksModeReply(const RigRequests& requests)
{
    for (const QString& request : {requests.frequency, requests.mode})
        for (const QString& command : request.split(QLatin1Char(';')))
            if (command.startsWith(QLatin1String("MD")))
                return true;
    return false;
}

bool asksInformation(const RigRequests& requests)
{
    return requests.frequency.size() >= 3 && requests.frequency.startsWith(QLatin1String("IF"));
}

bool parseFtdx9000Reply(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    const QByteArray frequencyMarker = marker(requests.frequency, 2);
    if (!frequencyMarker.isEmpty() && isReply(r, frequencyMarker, 8))
        return readFrequency(r, 2, 8, report);
    // The radio's mode codes run past 9 in upper-case hex digits ("MD0C;").
    const QByteArray modeMarker = marker(requests.mode, 3);
    if (modeMarker.isEmpty() || !isReply(r, modeMarker, 1))
        return false;
    const char code = r[modeMarker.size()];
    if (!isDigit(code) && !(code >= 'A' && code <= 'F'))
        return false;
    report.readMode(modeFrom(code));
    return true;
}

namespace {

std::optional<QByteArray> frequencyCommand(const QByteArray& marker, float mhz, int width)
{
    const auto digits = hertzDigits(mhz, width);
    if (!digits)
        return std::nullopt;
    return marker + *digits + ';';
}

} // namespace

std::optional<QByteArray> kenwoodFrequencyCommand(float mhz, const RigRequests& requests, const RigReport& report)
{
    if (asksInformation(requests))
        return kenwood2FrequencyCommand(mhz, report);
    return frequencyCommand(marker(requests.frequency, 2), mhz, 11);
}

std::optional<QByteArray> kenwood2FrequencyCommand(float mhz, const RigReport& report)
{
    return frequencyCommand(report.kenwoodVfoCode == 1 ? "FB" : "FA", mhz, 11);
}

std::optional<QByteArray> elecraftFrequencyCommand(float mhz) { return frequencyCommand("FA", mhz, 11); }

std::optional<QByteArray> ftdx9000FrequencyCommand(float mhz, const RigRequests& requests)
{
    return frequencyCommand(marker(requests.frequency, 2), mhz, 8);
}

std::optional<QByteArray> kenwoodModeCommand(const QString& mode)
{
    static const struct {
        const char* mode;
        const char* command;
    } commands[] = {{"CW", "MD3;"}, {"LSB", "MD1;"}, {"USB", "MD2;"}, {"FM", "MD4;"},
                    {"AM", "MD5;"}, {"RTTY", "MD6;"}, {"FSK", "MD6;"}};
    for (const auto& c : commands)
        if (mode == QLatin1String(c.mode))
            return QByteArray(c.command);
    return std::nullopt;
}

std::optional<QByteArray> ftdx9000ModeCommand(const QString& mode, const RigRequests& requests)
{
    static const struct {
        const char* mode;
        char digit;
    } digits[] = {{"CW", '3'}, {"LSB", '1'}, {"USB", '2'}, {"FM", '4'}, {"AM", '5'}, {"RTTY", '6'}, {"CW-R", '7'}};
    for (const auto& d : digits)
        if (mode == QLatin1String(d.mode))
            return marker(requests.mode, 3) + d.digit + ';';
    return std::nullopt;
}
