/*
 * Keeps the contest score: contact points and counts by mode, a table of worked flags for county
 * and state/province multipliers, and per-band lists of DX countries. Lookups walk the 1-based
 * reference tables from row 1 up to their count, clamped to what the arrays hold, and compare text
 * without case; a row of 0 means not found. markCounty and markStateProv turn a looked-up row into
 * a worked flag and raise WorkedMultCount once per new row. The DX countries and counties that are
 * listed or scored come back from the log itself, each once in first-logged order, and
 * scoreFigures multiplies the points by the multipliers.
 */
#include "entry/Scoring.h"

#include "entry/BandPlan.h"

#include <QSet>
#include <algorithm>

namespace {

// Equal only at the same length and the same letters, case aside: "cw" matches "CW", "CWX" does
// not.
bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The newest log index that the record arrays really hold.
qint32 lastEntry(const AppState& state)
{
    // Row 0 is never a contact, so loops run 1..lastEntry; a QsoCount of 500 over 301 records
    // gives 300.
    return std::clamp<qint32>(state.log.QsoCount, 0, qint32(state.log.Log.size()) - 1);
}

// The highest county row both name arrays can hold, whatever CountyCount claims.
qint32 countyRows(const ReferenceTables& tables)
{
    return std::clamp<qint32>(qint32(tables.CountyCount), 0,
                              qint32(std::min(tables.CountyAbbrev.size(), tables.CountyName.size())) - 1);
}

qint32 stateProvRows(const StateProvTable& table)
{
    return std::clamp<qint32>(qint32(table.StateProvCount), 0, qint32(table.StateProvAbbrev.size()) - 1);
}

// Appends the text unless an equal one (without case) is already there.
void addOnce(QStringList& list, QSet<QString>& seen, const QString& text)
{
    // The folded form is the key, but the list keeps the text as first seen, so "Japan" then
    // "JAPAN" lists "Japan" once.
    const QString key = text.toCaseFolded();
    if (seen.contains(key))
        return;
    seen.insert(key);
    list.append(text);
}

} // namespace

void fillStateProvTable(StateProvTable& table)
{
    static const char* const entries[][2] = {
        {"CT", "Connecticut"},      {"MA", "Massachusetts"},    {"ME", "Maine"},
        {"NH", "New Hampshire"},    {"RI", "Rhode Island"},     {"VT", "Vermont"},
        {"NY", "New York"},         {"NJ", "New Jersey"},       {"DE", "Delaware"},
        {"PA", "Pennsylvania"},     {"MD", "Maryland"},         {"AL", "Alabama"},
        {"GA", "Georgia"},          {"KY", "Kentucky"},         {"NC", "North Carolina"},
        {"FL", "Florida"},          {"SC", "South Carolina"},   {"TN", "Tennessee"},
        {"VA", "Virginia"},         {"AR", "Arkansas"},         {"LA", "Louisiana"},
        {"MS", "Mississippi"},      {"NM", "New Mexico"},       {"TX", "Texas"},
        {"OK", "Oklahoma"},         {"CA", "California"},       {"HI", "Hawaii"},
        {"AZ", "Arizona"},          {"WA", "Washington"},       {"ID", "Idaho"},
        {"MT", "Montana"},          {"NV", "Nevada"},           {"OR", "Oregon"},
        {"UT", "Utah"},             {"WY", "Wyoming"},          {"AK", "Alaska"},
        {"MI", "Michigan"},         {"OH", "Ohio"},             {"WV", "West Virginia"},
        {"IL", "Illinois"},         {"IN", "Indiana"},          {"WI", "Wisconsin"},
        {"CO", "Colorado"},         {"IA", "Iowa"},             {"KS", "Kansas"},
        {"MN", "Minnesota"},        {"MO", "Missouri"},         {"NE", "Nebraska"},
        {"ND", "North Dakota"},     {"SD", "South Dakota"},     {"NB", "New Brunswick"},
        {"NS", "Nova Scotia"},      {"QC", "Quebec"},           {"ON", "Ontario"},
        {"MB", "Manitoba"},         {"SK", "Saskatchewan"},     {"AB", "Alberta"},
        {"BC", "British Columbia"}, {"NT", "Northwest Territories"},
        {"NF", "Newfoundland"},     {"LB", "Labrador"},         {"PE", "Prince Edward"},
        {"YT", "Yukon Territory"},
    };
    // Rows start at 1 and row 0 is left as it was, so both arrays need one row more than there are
    // entries; the count ends as the number of entries.
    int row = 0;
    for (const auto& entry : entries) {
        ++row;
        table.StateProvAbbrev[row] = QString::fromLatin1(entry[0]);
        table.StateProvName[row] = QString::fromLatin1(entry[1]);
    }
    table.StateProvCount = float(row);
}

void addContactPoints(ScoreState& score, const QString& mode)
{
    // Phone is checked first; anything neither phone nor CW, an empty mode included, counts as
    // digital.
    if (isPhoneMode(mode)) {
        score.QsoPoints += PhoneContactPoints;
        score.QsoCountPH += 1;
        return;
    }
    if (sameText(mode, QStringLiteral("CW"))) {
        score.QsoPoints += CwContactPoints;
        score.QsoCountCW += 1;
    } else {
        score.QsoPoints += DigitalContactPoints;
        score.QsoCountDG += 1;
    }
}

qint32 countyIndex(const ReferenceTables& tables, const QString& county)
{
    // An empty county is not found rather than matched against an empty row.
    if (county.isEmpty())
        return 0;
    const qint32 rows = countyRows(tables);
    // The first matching row wins.
    for (qint32 i = 1; i <= rows; ++i) {
        if (sameText(tables.CountyAbbrev[i], county))
            return i;
    }
    return 0;
}

bool isCountyAbbreviation(const ReferenceTables& tables, const QString& text)
{
    return countyIndex(tables, text) > 0;
}

bool isStateProvAbbreviation(const StateProvTable& table, const QString& text)
{
    const qint32 rows = stateProvRows(table);
    for (qint32 i = 1; i <= rows; ++i) {
        if (sameText(table.StateProvAbbrev[i], text))
            return true;
    }
    return false;
}

qint32 stateProvIndex(const AppState& state, const QString& spc)
{
    const StateProvTable& table = state.stateProv;
    const qint32 rows = stateProvRows(table);
    for (qint32 i = 1; i <= rows; ++i) {
        const QString& abbrev = table.StateProvAbbrev[i];
        // The host state's own abbreviation is never found, so it is never marked as a
        // state/province multiplier.
        if (sameText(abbrev, spc) && !sameText(abbrev, state.station.HostState))
            return i;
    }
    return 0;
}

namespace {

MarkResult markRow(ScoreState& score, int kind, qint32 row)
{
    // Row 0 is a failed lookup; a row past the flag table cannot be marked and is reported apart
    // from it.
    if (row <= 0)
        return MarkResult::NotFound;
    if (row >= MultRows)
        return MarkResult::BeyondTable;
    quint8& flag = score.WorkedMults[kind][row];
    // A second contact with the same multiplier leaves the count alone; only the first raises
    // WorkedMultCount.
    if (flag != 0)
        return MarkResult::AlreadyWorked;
    flag = 1;
    score.WorkedMultCount += 1;
    return MarkResult::NewlyWorked;
}

} // namespace

MarkResult markCounty(AppState& state, const QString& county)
{
    return markRow(state.score, MultKindCounty, countyIndex(state.tables, county));
}

MarkResult markStateProv(AppState& state, const QString& spc, qint32* row)
{
    // Only a two-character text is a state or province; longer texts are countries.
    if (spc.size() != 2)
        return MarkResult::NotFound;
    const qint32 index = stateProvIndex(state, spc);
    // The row is given back once found, even if already worked or past the flag table.
    if (index != 0 && row)
        *row = index;
    return markRow(state.score, MultKindStateProv, index);
}

qint32 contactsWithSpc(const AppState& state, const QString& spc)
{
    qint32 count = 0;
    const qint32 last = lastEntry(state);
    for (qint32 n = 1; n <= last; ++n) {
        if (state.log.Log[size_t(n)].Spc.compare(spc, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

QStringList workedStatesAndProvinces(const AppState& state)
{
    QStringList worked;
    // Capped so that both the flag table and the abbreviation table stay in range.
    const qint32 rows = std::min(stateProvRows(state.stateProv), MultRows - 1);
    for (qint32 i = 1; i <= rows; ++i) {
        // markRow writes only 1, so a flag of 1 means worked.
        if (state.score.WorkedMults[MultKindStateProv][size_t(i)] == 1)
            worked << state.stateProv.StateProvAbbrev[size_t(i)];
    }
    return worked;
}

qint32 countWorkedFlags(const ScoreState& score)
{
    qint32 count = 0;
    // Counts the flags afresh over kinds 1 to 3 and rows 1 up, apart from WorkedMultCount.
    for (int kind = 1; kind <= 3; ++kind) {
        for (int row = 1; row < MultRows; ++row) {
            if (score.WorkedMults[kind][row] != 0)
                ++count;
        }
    }
    return count;
}

bool isExcludedFromDX(const QString& spc)
{
    static const QLatin1String excluded[] = {QLatin1String("USA"), QLatin1String("Canada"),
                                             QLatin1String("Alaska"), QLatin1String("Hawaii"),
                                             QLatin1String("Not Found")};
    for (const QLatin1String& text : excluded) {
        if (spc.size() == text.size() && spc.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Two characters or fewer is a state or province; "Japan" is DX, "USA" and "ON" are not.
bool isDXText(const QString& spc) { return spc.size() > 2 && !isExcludedFromDX(spc); }

int bandDXIndex(const QString& band)
{
    const int index = contestBandIndex(band);
    // A band past the per-band lists has none, and -1 tells the callers so.
    return index < int(std::tuple_size_v<decltype(ScoreState::DXCountries)>) ? index : -1;
}

bool bandHasDXCountry(const ScoreState& score, const QString& band, const QString& country)
{
    const int index = bandDXIndex(band);
    if (index < 0)
        return false;
    const BandDXList& list = score.DXCountries[index];
    // Slot 0 is unused; the names sit in 1..Count.
    const qint32 count = std::clamp<qint32>(list.Count, 0, qint32(list.Countries.size()) - 1);
    for (qint32 i = 1; i <= count; ++i) {
        if (sameText(list.Countries[i], country))
            return true;
    }
    return false;
}

bool isNewDXCountry(const ScoreState& score, const QString& band, const QString& spc)
{
    return isDXText(spc) && !bandHasDXCountry(score, band, spc);
}

bool addBandDXCountry(ScoreState& score, const QString& band, const QString& country)
{
    const int index = bandDXIndex(band);
    if (index < 0)
        return false;
    BandDXList& list = score.DXCountries[index];
    // Refused when the count is off, at the per-band limit, or with no slot left; no duplicate
    // check here, isNewDXCountry is that check.
    if (list.Count < 0 || list.Count >= MaxDXCountriesPerBand
        || list.Count + 1 >= qint32(list.Countries.size()))
        return false;
    // Count rises first, so the name goes in slot Count and slot 0 stays unused.
    list.Count += 1;
    list.Countries[list.Count] = country;
    return true;
}

namespace {

// One field of the log's contacts, each text once (without case) in the order first logged,
// the texts `counts` accepts.
QStringList distinctOfLog(const AppState& state, QString LogEntry::*field, bool (*counts)(const QString&))
{
    QStringList texts;
    QSet<QString> seen;
    const qint32 last = lastEntry(state);
    for (qint32 k = 1; k <= last; ++k) {
        const QString& text = state.log.Log[k].*field;
        if (counts(text))
            addOnce(texts, seen, text);
    }
    return texts;
}

} // namespace

QStringList dxCountriesOfLog(const AppState& state) { return distinctOfLog(state, &LogEntry::Spc, isDXText); }

QStringList workedCountiesOfLog(const AppState& state)
{
    return distinctOfLog(state, &LogEntry::County, [](const QString& county) { return !county.isEmpty(); });
}

namespace {

QStringList sortedWithoutCase(QStringList texts)
{
    // Stable, so texts equal without case keep their log order.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return texts;
}

} // namespace

QStringList listedCountiesWorked(const AppState& state) { return sortedWithoutCase(workedCountiesOfLog(state)); }

QStringList listedDXCountries(const AppState& state) { return sortedWithoutCase(dxCountriesOfLog(state)); }

ScoreFigures scoreFigures(const AppState& state, bool inHostState)
{
    // DX multipliers count only in the host state, and are the distinct countries of the whole log
    // rather than per band.
    const double dx = inHostState ? double(dxCountriesOfLog(state).size()) : 0;
    return scoreFigures(state.score, dx);
}

ScoreFigures scoreFigures(const ScoreState& score, double dxMultipliers)
{
    ScoreFigures figures;
    figures.phoneContacts = score.QsoCountPH;
    figures.cwAndDigitalContacts = double(score.QsoCountCW) + double(score.QsoCountDG);
    // With 40 points, 10 worked multipliers and 3 DX, multipliers are 13 and the score 520.
    figures.multipliers = double(score.WorkedMultCount) + dxMultipliers;
    figures.score = double(score.QsoPoints) * figures.multipliers;
    return figures;
}
