#pragma once

// The spot list's rows: the newest spot on top, at most MaxSpotListRows. Rows are kept as
// their texts (no item object per cell), and the spots of one read go in together: one
// removal at the foot and one insertion on top for the whole read, so a burst of spots
// costs the list view one update, and a row the operator selected moves down with its spot.

#include "spots/SpotStore.h"

#include <QAbstractTableModel>
#include <QList>

class SpotListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpotListModel(QObject* parent = nullptr);

    // The rows of spots filed since the last, newest first, go on top; the rows past the
    // newest MaxSpotListRows leave.
    void addNewest(const QList<SpotListRow>& newestFirst);

    // The text of one cell, as the list shows it; empty outside the rows.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<SpotListRow> m_rows; // newest first
};
