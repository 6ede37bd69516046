/*
 * Keeps the band map's spot store and builds the rows of the spot list. fileSpot pushes each
 * accepted spot into four parallel fixed-size arrays (call, frequency, arrival, prefix), oldest at
 * slot 0 and newest at the last slot, and a frequency of 0 marks a slot as deleted. takeSpot
 * checks an incoming spot, files it and turns its record into a list row through spotListRow.
 * Frequencies are written and read back with the same group-separator-free locale.
 */
#include "spots/SpotStore.h"

#include "core/NumberFormat.h"
#include "core/Tables.h"
#include "spots/SpotLines.h"

#include <QLocale>
#include <algorithm>

// Examples: "W1AW" has its last digit at 2 and gives "W1"; "VP2/W1AW" (slash 4, below 8/2+1 = 5)
// gives "VP2"; "W1AW/KH6" (slash 5, not below 5) gives "KH6"; "W1AW/7" gives the letters before
// its first digit plus "7", "W7".
QString CallPrefix(const QString& call)
{
    const qsizetype n = call.size();
    // Calls shorter than three characters get no prefix.
    if (n < 3)
        return {};
    qsizetype slash = 0; // 1-based positions, 0 for none
    qsizetype digit = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (call[i] == u'/')
            slash = i + 1;
        if (call[i] >= u'0' && call[i] <= u'9')
            digit = i + 1;
    }
    // A call with no digit runs up to its end.
    if (digit == 0)
        digit = n;
    if (slash == 0)
        return call.left(digit);
    const double half = double(n) / 2 + 1;
    if (double(slash) < half)
        return call.left(slash - 1);
    // mid takes the text after the slash; digit is only a length cap here.
    const QString after = call.mid(slash, digit);
    bool allDigits = !after.isEmpty();
    for (const QChar c : after)
        allDigits = allDigits && c.isDigit();
    if (!allDigits)
        return after;
    qsizetype firstDigit = 0;
    while (firstDigit < n && !(call[firstDigit] >= u'0' && call[firstDigit] <= u'9'))
        ++firstDigit;
    // A bare digit after the slash replaces the call's own digit: the letters before the first
    // digit are kept.
    return call.left(firstDigit) + after;
}

void fileSpot(SpotStoreState& store, const QString& call, float frequencyMHz, const QDateTime& arrival)
{
    // Every array shifts together, so one index names the same spot in all four.
    constexpr int newest = MaxBandMapSpots - 1;
    // Moved down, not copied: a burst files hundreds of spots one after another.
    const auto moveDown = [](auto& slots) { std::move(slots.begin() + 1, slots.begin() + newest + 1, slots.begin()); };
    moveDown(store.SpotCall);
    moveDown(store.SpotFrequency);
    moveDown(store.SpotArrival);
    moveDown(store.SpotPrefix);
    store.SpotCall[newest] = call;
    store.SpotFrequency[newest] = frequencyMHz;
    store.SpotArrival[newest] = arrival;
    store.SpotPrefix[newest] = CallPrefix(call);
    // Filed counts every spot filed, including ones that displaced older spots.
    ++store.Filed;
    // Only the nearest older copy of the same call, compared case-insensitively, is cleared, and
    // the search goes no lower than slot 1.
    for (int i = newest - 1; i >= 1; --i) {
        if (store.SpotCall[i].compare(call, Qt::CaseInsensitive) == 0) {
            store.SpotFrequency[i] = 0;
            break;
        }
    }
}

void deleteSpot(SpotStoreState& store, int slot)
{
    // Out-of-range slots are ignored; the slot stays in place, marked deleted.
    if (slot >= 0 && slot < MaxBandMapSpots)
        store.SpotFrequency[slot] = 0;
}

namespace {

// Characters first to last (1-based) of a text; empty beyond its end.
QString columns(const QString& text, int first, int last) { return text.mid(first - 1, last - first + 1); }

// Without group separators "14025.5" stays one token that spotListFrequency can parse back.
QLocale listLocale()
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

SpotListRow spotListRow(const QString& call, double frequencyMHz, const QString& record, const QString& country)
{
    SpotListRow row;
    row.Call = call;
    // Shortest form that reads back to the same value, so no trailing zeros are added.
    row.Frequency = listLocale().toString(frequencyMHz, 'f', QLocale::FloatingPointShortest);
    row.QTH = country;
    // A line its columns do not hold is read by its words, and its fields go to the columns
    // a line of the cluster layout gives them.
    const QString line = QStringLiteral("DX ") + record;
    if (!spotLineByColumns(line)) {
        if (const auto words = spotLineWords(line)) {
            row.Comments = words->spotter + QStringLiteral("  ") + trimSpaces(words->comment);
            row.Time = words->time;
            row.From = words->from;
            return row;
        }
    }
    // Fixed cluster columns: spotter 1–11, comment 35–59, prefix 62–66, time 68–71, origin 73–76.
    row.Comments = trimSpaces(columns(record, 1, 11)) + QStringLiteral("  ") + trimSpaces(columns(record, 35, 59));
    row.Prefix = trimSpaces(columns(record, 62, 66));
    row.Time = columns(record, 68, 71);
    row.From = trimSpaces(columns(record, 73, 76));
    return row;
}

std::optional<double> spotListFrequency(const QString& text)
{
    bool ok = false;
    const double value = listLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void insertSpotListRow(QList<SpotListRow>& rows, const SpotListRow& row)
{
    // Trims to one below the limit before prepending, so the newest row is first and the list
    // never exceeds MaxSpotListRows.
    while (rows.size() >= MaxSpotListRows)
        rows.removeLast();
    rows.prepend(row);
}

std::optional<AcceptedSpot> takeSpot(SpotStoreState& store, const ReferenceTables& tables, const QString& call,
                                     const QString& frequencyKHz, const QString& record, const QDateTime& now)
{
    const std::optional<double> mHz = spotFrequencyMHz(frequencyKHz);
    // An unreadable frequency or a call isSpotCall rejects leaves the store untouched.
    if (!mHz || !isSpotCall(call))
        return std::nullopt;
    // Only the record's first line goes into the list row.
    const QString cut = upToLineEnd(record);
    fileSpot(store, call, float(*mHz), now);
    return AcceptedSpot{float(*mHz), spotListRow(call, *mHz, cut, CountryFromCall(tables, call))};
}
