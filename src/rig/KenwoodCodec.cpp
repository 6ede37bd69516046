#include "rig/KenwoodCodec.h"

#include "rig/RigText.h"

#include <algorithm>

namespace {

QByteArray marker(const QString& request, int length) { return request.left(length).toLatin1(); }

bool readFrequency(const QByteArray& reply, qsizetype at, int digits, RigReport& report)
{
    const auto mhz = hertzDigitsToMhz(reply.mid(at, digits));
    if (mhz)
        report.frequency = *mhz;
    return mhz.has_value();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the information reply of the newer radios has its fields: the frequency's 11
// characters from 2, the mode digit at 29, the VFO digit at 30, 38 characters in all.
constexpr qsizetype FieldsAt = 13;
constexpr qsizetype ModeAt = 29;
constexpr qsizetype VfoAt = 30;
constexpr qsizetype UsualLength = 38;
// Replies of another form that must agree in a row before they are taken for the radio's
// own, once a form is known: more than a burst of RF damages in a row, as a byte lost
// leaves a reply one shorter whatever byte it was.
constexpr int AgreeingToRelearn = 8;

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

// What a form is learnt for: both request texts.
QString learntFor(const RigRequests& requests) { return requests.frequency + QLatin1Char('\n') + requests.mode; }

// Takes a reply's form into what is learnt of the radio's; true when the reply is of the
// radio's own form and is to be read.
bool takeForm(InformationForm& form, const QByteArray& fields)
{
    if (form.known && fits(form, fields)) {
        form.other.clear();
        form.agreeing = 0;
        return true;
    }
    if (form.agreeing > 0 && form.other == fields) {
        ++form.agreeing;
    } else {
        form.other = fields;
        form.agreeing = 1;
    }
    const int needed = form.known ? (usual(fields) ? 2 : AgreeingToRelearn) : (usual(fields) ? 1 : 2);
    if (form.agreeing < needed)
        return false;
    form.fields = fields;
    form.known = true;
    form.other.clear();
    form.agreeing = 0;
    return true;
}

// A reply in its own form: the marker at its start, then exactly `field` characters, then
// ";" and nothing more. A reply cut short, run into the next one, or with a byte lost or
// added is none.
bool isReply(const QByteArray& reply, const QByteArray& marker, qsizetype field)
{
    return reply.size() == marker.size() + field + 1 && reply.startsWith(marker) && reply.endsWith(';');
}

QString modeFrom(char code, bool cwReverseToo)
{
    return code == '3' || (cwReverseToo && code == '7') ? QStringLiteral("CW") : QStringLiteral("PH");
}

} // namespace

bool parseKenwoodFrequency(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    if (requests.frequency.size() < 3)
        return false;
    if (asksInformation(requests))
        return parseKenwoodIfReply(reply, requests, report);
    const QByteArray r = withoutLeadingBlanks(reply);
    return isReply(r, marker(requests.frequency, 2), 11) && readFrequency(r, 2, 11, report);
}

bool parseKenwoodMode(const QByteArray& reply, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    if (!isReply(r, "MD", 1) || !isDigit(r[2]))
        return false;
    report.mode = modeFrom(r[2], true);
    return true;
}

bool parseKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, RigReport& report)
{
    const QByteArray r = withoutLeadingBlanks(reply);
    const auto fields = informationFields(r);
    if (!fields)
        return false;
    InformationForm& form = report.informationForm;
    if (form.learntFor != learntFor(requests))
        form = InformationForm{{}, false, {}, 0, learntFor(requests)};
    if (!takeForm(form, *fields))
        return false;
    // Its frequency field was read as a number in informationFields.
    readFrequency(r, 2, 11, report);
    if (hasDigitAt(*fields, ModeAt))
        report.mode = modeFrom(r[ModeAt], false);
    if (hasDigitAt(*fields, VfoAt))
        report.kenwoodVfoCode = quint8(r[VfoAt] - '0');
    return true;
}

bool mayBeKenwoodIfReply(const QByteArray& reply, const RigRequests& requests, const RigReport& known)
{
    const auto fields = informationFields(withoutLeadingBlanks(reply));
    if (!fields)
        return false;
    const InformationForm& form = known.informationForm;
    return form.learntFor != learntFor(requests) || !form.known || fits(form, *fields);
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
    report.mode = modeFrom(code, false);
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
