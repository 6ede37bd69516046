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
// follows within two. A longer burst at the start does teach its form; the radio's whole
// replies take its own back (InARowToTakeOver).
constexpr int RecentReplies = 5;
constexpr int AgreeingToLearn = 4;
// A form once learnt gives way to the newer radios' form only after this many replies in a
// row of that form, with none of the learnt one between: far longer than any burst of
// damage, as a line that picks up the transmitter's RF damages a second's answers at the
// most (nine or ten at the fastest poll), and an older radio's replies that each gained a
// digit before the mode look like the newer radios'. A shorter run is damage and sets
// nothing; a newer radio whose start taught it a shorter form from a damaged burst takes
// its own back after the run.
constexpr int InARowToTakeOver = 12;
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
    return fields.size() == UsualLength - FieldsAt - 1 && hasDigitAt(fields, ModeAt) && hasDigitAt(fields, VfoAt);
}

// A reply of the radio's own form: its length, and a digit at the mode and the VFO exactly
// where the radio's own reply has one.
bool fits(const InformationForm& form, const QByteArray& fields)
{
    return fields.size() == form.fields.size() && hasDigitAt(fields, ModeAt) == hasDigitAt(form.fields, ModeAt)
           && hasDigitAt(fields, VfoAt) == hasDigitAt(form.fields, VfoAt);
}

// Whether a reply may be the radio's once its form is known: of that form, or of the newer
// radios' form, which may take over from another.
bool ofTheRadio(const InformationForm& form, const QByteArray& fields)
{
    return fits(form, fields) || (usual(fields) && !usual(form.fields));
}

// What a form is learnt for: both request texts.
QString learntFor(const RigRequests& requests) { return requests.frequency + QLatin1Char('\n') + requests.mode; }

void learn(InformationForm& form, const QByteArray& fields)
{
    form.fields = fields;
    form.known = true;
    form.other.clear();
    form.otherInARow = 0;
}

// Takes a reply's form into what is learnt of the radio's: whether the reply is of the
// radio's own form and is read, or heard while the form is still learnt, or damaged.
//  - A form, the newer radios' as any other, is learnt once AgreeingToLearn of the last
//    RecentReplies replies have it, a shorter one only while none of them has the newer
//    radios' form; until then nothing is read.
//  - Once a form is known, a reply of another form is damage and sets nothing, and no run
//    of shorter replies replaces the form, however long: what the line damages alike every
//    time (a poor cable, a converter that drops a byte) would otherwise become the
//    radio's form. Another radio on the line is read after the next test.
//  - One exception: the newer radios' form takes over from a shorter one learnt from
//    replies a long burst damaged alike at the start, after InARowToTakeOver of its
//    replies in a row, so that no burst changes the form.
InformationReply takeForm(InformationForm& form, const QByteArray& fields)
{
    if (form.known) {
        if (fits(form, fields)) {
            form.otherInARow = 0;
            return InformationReply::Read;
        }
        // A reply of a third form is damage of one or the other: it neither ends a run nor
        // lengthens it.
        if (!usual(fields) || usual(form.fields))
            return InformationReply::None;
        form.otherInARow = fields == form.other ? form.otherInARow + 1 : 1;
        form.other = fields;
        if (form.otherInARow < InARowToTakeOver)
            return InformationReply::None;
        learn(form, fields);
        return InformationReply::Read;
    }
    form.recent.push_back(fields);
    if (form.recent.size() > RecentReplies)
        form.recent.removeFirst();
    // A reply of the newer radios' form among the last ones holds back a shorter form: a
    // newer radio's replies that a burst damaged alike, with one whole among them, teach
    // nothing, and an older radio's, one of which gained a byte, are learnt a few replies
    // later.
    const bool newerAmongThem =
        std::any_of(form.recent.begin(), form.recent.end(), [](const QByteArray& f) { return usual(f); });
    if (form.recent.count(fields) < AgreeingToLearn || (!usual(fields) && newerAmongThem))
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
    return form.learntFor != learntFor(requests) || !form.known || ofTheRadio(form, *fields);
}

bool learningKenwoodIfForm(const RigRequests& requests, const RigReport& known)
{
    const InformationForm& form = known.informationForm;
    return !form.known || form.learntFor != learntFor(requests);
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
