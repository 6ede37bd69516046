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

// Where the information reply of the newer radios has its fields: the frequency's 11
// characters from 2, the mode digit at 29, the VFO digit at 30, 38 characters in all.
constexpr qsizetype FieldsAt = 13;
constexpr qsizetype ModeAt = 29;
constexpr qsizetype VfoAt = 30;
constexpr qsizetype UsualLength = 38;
// The characters of its fields after the frequency, the ";" not counted.
constexpr qsizetype UsualFields = UsualLength - FieldsAt - 1;
// How the radio's form is learnt, the newer radios' as any other: from the last
// RecentReplies information replies, of which AgreeingToLearn must have that form. On a
// whole line that is the fourth reply; a line that damages one reply in four (or in five)
// still teaches the radio's own form by the sixth. No single reply is read before then:
// noise adds a byte as easily as it drops one, and an older radio's reply with a byte added
// before the mode has the newer radios' length and digits where theirs are, so that it
// would be read with its frequency and mode slid by one place. Damage meets the figures
// only by spoiling four replies of five alike: a byte lost anywhere in the long run of
// digits before the mode leaves a reply one shorter whose fields are all of the same kinds,
// so such replies agree with one another, but RF mostly damages answers in bursts of up
// to three in a row, and a burst of three meets them only when a fourth answer so damaged
// follows within two.
constexpr int RecentReplies = 5;
constexpr int AgreeingToLearn = 4;
// A form learnt is confirmed as the radio's own once this many of its replies have been
// read after it was learnt; from then on no run of replies of another form replaces it.
// Four replies damaged alike at the start cannot be told from a radio's own, but a dozen
// more of the same damage can be ruled out: by then a burst is long over, and the radio's
// own whole replies have had their chance to take over (below). The poll asks at its
// fastest rate until the form is confirmed, so this takes a second or two at any rate.
constexpr int ConfirmingReplies = 12;
// Replies heard while the form is learnt that count as the radio answering: those a whole
// line takes before the form is learnt at the AgreeingToLearn-th. Beyond them, a radio
// whose form is not yet learnt goes unread like a silent one.
constexpr int HeardWhileLearning = AgreeingToLearn - 1;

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

// The newer radios' reply: 38 characters with the mode and VFO digits.
bool usual(const QByteArray& fields)
{
    return fields.size() == UsualFields && hasDigitAt(fields, ModeAt) && hasDigitAt(fields, VfoAt);
}

// Two replies of one form: the same length, and a digit at the mode and the VFO in both or
// in neither.
bool sameForm(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && hasDigitAt(a, ModeAt) == hasDigitAt(b, ModeAt)
           && hasDigitAt(a, VfoAt) == hasDigitAt(b, VfoAt);
}

// A reply of the radio's own form: its length, and a digit at the mode and the VFO exactly
// where the radio's own reply has one.
bool fits(const InformationForm& form, const QByteArray& fields) { return sameForm(form.fields, fields); }

// What a form is learnt for: both request texts.
QString learntFor(const RigRequests& requests) { return requests.frequency + QLatin1Char('\n') + requests.mode; }

void learn(InformationForm& form, const QByteArray& fields)
{
    form.replaced = form.known ? form.fields : QByteArray();
    form.fields = fields;
    form.known = true;
    form.confirmations = 0;
    form.confirmed = false;
    form.questioned = false;
}

// Whether the form of `fields` may take over from a learnt form not yet confirmed. A line
// that drops a byte alike from every answer once the first came whole (a poor cable, a
// converter) makes replies one shorter that agree, and that read as the radio's would give
// the mode and the frequency slid: so a shorter form never takes over, but for the form the
// learnt one itself took over from, and for a learnt form longer than any radio's (the
// newer radios' 38 characters). A longer one may: the radio's own whole replies after a
// start whose answers lost a byte alike.
bool mayTakeOver(const InformationForm& form, const QByteArray& fields)
{
    return fields.size() > form.fields.size() || form.fields.size() > UsualFields
           || (!form.replaced.isEmpty() && sameForm(form.replaced, fields));
}

// Whether the last replies agree on the form of `fields`, as they must for it to be learnt:
// AgreeingToLearn of the last RecentReplies have it, and a shorter form only while none of
// them has the newer radios' form. A newer radio's replies that a burst damaged alike, with
// one whole among them, teach nothing; an older radio's, one of which gained a byte, are
// learnt a few replies later.
bool agreeOn(const QList<QByteArray>& recent, const QByteArray& fields)
{
    if (recent.count(fields) < AgreeingToLearn)
        return false;
    return usual(fields) || std::none_of(recent.begin(), recent.end(), [](const QByteArray& f) { return usual(f); });
}

// Takes a reply's form into what is learnt of the radio's: whether the reply is of the
// radio's form and is read, or heard while the form is still learnt or not yet confirmed
// (nothing read from it), or damaged.
//  - A form, the newer radios' as any other, is learnt once the last replies agree on it
//    (agreeOn); until then nothing is read.
//  - A form learnt but not yet confirmed gives way to another (mayTakeOver) as soon as the
//    last replies agree on that one with none of the learnt form among them: the radio's
//    own whole replies take over at once from a form a burst of damage taught at the
//    start. Until then the learnt form's replies are read; while a start burst's form
//    stands, those are the damaged ones (a newer radio's replies that lost a byte before
//    the mode read with the mode slid), and the radio's own are heard but not read.
//  - Once confirmed, a reply of another form is damage and sets nothing, however long the
//    run: what the line damages alike every time (a poor cable, a converter that adds or
//    drops a byte) would otherwise become the radio's form, and read with the mode and the
//    frequency slid. The radio's own whole replies are read again the moment they come
//    back. Another radio on the line is read after the next test.
InformationReply takeForm(InformationForm& form, const QByteArray& fields)
{
    if (form.confirmed)
        return fits(form, fields) ? InformationReply::Read : InformationReply::None;
    form.recent.push_back(fields);
    if (form.recent.size() > RecentReplies)
        form.recent.removeFirst();
    if (form.known && fits(form, fields)) {
        form.confirmed = ++form.confirmations >= ConfirmingReplies;
        return InformationReply::Read;
    }
    if (form.known) {
        if (!mayTakeOver(form, fields))
            return InformationReply::Learning;
        form.questioned = true;
        if (std::any_of(form.recent.begin(), form.recent.end(), [&](const QByteArray& f) { return fits(form, f); }))
            return InformationReply::Learning;
    }
    if (!agreeOn(form.recent, fields))
        return InformationReply::Learning;
    learn(form, fields);
    return InformationReply::Read;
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

} // namespace

bool parseKenwoodFrequency(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    if (requests.frequency.size() < 3)
        return false;
    if (asksInformation(requests))
        return readKenwoodIfReply(reply, requests, report, !asksModeReply(requests)) == InformationReply::Read;
    const QByteArray r = withoutLeadingBlanks(reply);
    return isReply(r, marker(requests.frequency, 2), 11) && readFrequency(r, 2, 11, report);
}

bool parseKenwoodMode(const QByteArray& reply, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    if (!isReply(r, "MD", 1) || !isDigit(r[2]))
        return false;
    report.readMode(modeFrom(r[2]));
    return true;
}

InformationReply readKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, RigReport& report,
                                    bool withMode)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    const auto fields = informationFields(r);
    if (!fields)
        return InformationReply::None;
    InformationForm& form = report.informationForm;
    if (form.learntFor != learntFor(requests)) {
        report.learnRadioAnew();
        form.learntFor = learntFor(requests);
    }
    const InformationReply taken = takeForm(form, *fields);
    if (taken == InformationReply::Learning && form.heard++ < HeardWhileLearning)
        report.heard.frequency = true; // the radio answers, though nothing is read yet
    if (taken != InformationReply::Read)
        return taken;
    // Its frequency field was read as a number in informationFields.
    readFrequency(r, 2, 11, report);
    if (withMode && hasDigitAt(*fields, ModeAt))
        report.readMode(modeFrom(r[ModeAt]));
    if (hasDigitAt(*fields, VfoAt))
        report.kenwoodVfoCode = quint8(r[VfoAt] - '0');
    return InformationReply::Read;
}

bool parseKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    return readKenwoodIfReply(reply, requests, report) == InformationReply::Read;
}

bool mayBeKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, const RigReport& known)
{
    const auto fields = informationFields(withoutLeadingBlanks(reply));
    if (!fields)
        return false;
    const InformationForm& form = known.informationForm;
    return form.learntFor != learntFor(requests) || !form.confirmed || fits(form, *fields);
}

bool learningKenwoodIfForm(const RigRequests& requests, const RigReport& known)
{
    const InformationForm& form = known.informationForm;
    return !form.confirmed || form.learntFor != learntFor(requests);
}

bool kenwoodIfFormInQuestion(const RigRequests& requests, const RigReport& known)
{
    const InformationForm& form = known.informationForm;
    return form.learntFor == learntFor(requests) && form.questioned && !form.confirmed;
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
