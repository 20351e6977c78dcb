#pragma once
// The operating-log list: row number, date, time and the entry's text from the catalogue (the
// code itself when the catalogue has none), filled on demand from the window's entries.
#include <QAbstractTableModel>
#include <QList>

#include "core/app/TranslationTable.h"
#include "core/module/OperatingLogReadout.h"

class OperatingLogListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    OperatingLogListModel(const QList<TBetriebsprotokoll>& entries, const TranslationTable& texts,
                          const QString& language, QObject* parent);
    // The entries' count changed (a readout started or ended).
    void Reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QList<TBetriebsprotokoll>& entries_;
    const TranslationTable& texts_;
    TranslationTable catalogue_;
    int count_ = 0;
};
