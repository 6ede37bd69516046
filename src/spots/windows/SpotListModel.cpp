/*
 * A flat table model over spot rows kept as plain text, newest first. addNewest trims the foot and
 * then inserts the new rows on top, each change wrapped in its begin/end signals. data and the
 * view's reads go through cellText, which maps a column to one SpotListRow field.
 */
#include "spots/windows/SpotListModel.h"

#include <algorithm>
#include <array>

namespace {

constexpr int ColumnCount = 8;

const std::array<QString, ColumnCount>& columnTitles()
{
    static const std::array<QString, ColumnCount> titles{
        QStringLiteral("Call"),     QStringLiteral("Frequency"), QStringLiteral("QTH"),  QStringLiteral("Status"),
        QStringLiteral("Comments"), QStringLiteral("Prefix"),    QStringLiteral("Time"), QStringLiteral("From")};
    return titles;
}

// Columns 0 to 6 map one to one; any other column falls to From, so callers check the range first,
// as cellText does.
const QString& cellOf(const SpotListRow& row, int column)
{
    switch (column) {
    case 0: return row.Call;
    case 1: return row.Frequency;
    case 2: return row.QTH;
    case 3: return row.Status;
    case 4: return row.Comments;
    case 5: return row.Prefix;
    case 6: return row.Time;
    default: return row.From;
    }
}

} // namespace

SpotListModel::SpotListModel(QObject* parent) : QAbstractTableModel(parent) {}

void SpotListModel::addNewest(const QList<SpotListRow>& newestFirst)
{
    // Example: 3 new rows on a full list leave kept = MaxSpotListRows - 3. Rows from kept to the
    // end go first, then the 3 go in at 0..2, so the count never passes the cap.
    const qsizetype added = std::min<qsizetype>(newestFirst.size(), MaxSpotListRows);
    if (added == 0)
        return;
    const qsizetype kept = MaxSpotListRows - added;
    if (m_rows.size() > kept) {
        beginRemoveRows({}, int(kept), int(m_rows.size() - 1));
        m_rows.resize(kept);
        endRemoveRows();
    }
    beginInsertRows({}, 0, int(added - 1));
    // Only the newest 'added' rows are taken when a read brought more than the cap.
    m_rows = newestFirst.first(added) + m_rows;
    endInsertRows();
}

QString SpotListModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return {};
    return cellOf(m_rows[row], column);
}

// A valid parent means a child level, which this flat table never has.
int SpotListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int SpotListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SpotListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The frequency to the right, the status centred; the others as the view sets them.
        if (index.column() == 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == 3)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant SpotListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnTitles()[size_t(section)];
}

Qt::ItemFlags SpotListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
