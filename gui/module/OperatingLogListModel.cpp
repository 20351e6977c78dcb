/*
 * Serves the caller's entries to a view as a read-only table of four columns. Entries and column
 * texts are held by reference and must outlive the model; only the catalogue table is its own.
 */
#include "gui/module/OperatingLogListModel.h"

#include "core/module/OperatingEventCatalogue.h"

OperatingLogListModel::OperatingLogListModel(const QList<TBetriebsprotokoll>& entries,
                                             const TranslationTable& texts, const QString& language,
                                             QObject* parent)
    : QAbstractTableModel(parent),
      entries_(entries),
      texts_(texts),
      catalogue_(QString::fromLatin1(OperatingEventCatalogue::TableName)) {
    catalogue_.SetLanguage(language);
}

// Takes a snapshot of the list's size. Before the first call the view has no rows, and entries
// added later stay hidden until the next one.
void OperatingLogListModel::Reset() {
    beginResetModel();
    count_ = int(entries_.size());
    endResetModel();
}

int OperatingLogListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int OperatingLogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant OperatingLogListModel::data(const QModelIndex& index, int role) const {
    // The bound is count_, not the list's size, so the list must not become shorter than count_
    // without a Reset().
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_) return {};
    const TBetriebsprotokoll& e = entries_[index.row()];
    switch (index.column()) {
        case 0:
            return QString::number(index.row() + 1);
        case 1:
            return e.Datum;
        case 2:
            return e.Uhrzeit;
        default:
            return OperatingEventCatalogue::TextOrCode(e.Ereignis, catalogue_);
    }
}

QVariant OperatingLogListModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    // The tooltip gives the full caption, as in the log grid.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return texts_.Lookup(QStringLiteral("strSpalte_") + QString::number(section));
}
