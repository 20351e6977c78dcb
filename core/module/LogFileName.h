#pragma once
// The name of a module's log file: location, module and date range, each part made safe for
// any file system ("Windpark Nord_ZM 0815_2021-01-02_2021-01-03"), without suffix. The fleet
// readout names its files so, and the save and export dialogs offer the same name.
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

class LogTable;
struct ModuleIdentity;
struct OperatingLogModuleDetails;
struct TBetriebsprotokoll;

class LogFileName {
public:
    static QString Base(const QString& location, const QString& module, const QDate& from,
                        const QDate& to);
    // For rows of a table (all rows when `rows` is null): the identity's location and module
    // and the earliest and latest day among the rows; without dates the range is left out.
    static QString ForRows(const ModuleIdentity& identity, const LogTable& table,
                           const std::vector<qsizetype>* rows = nullptr);
    // For an operating log: the module's location and name and its entries' earliest and
    // latest day.
    static QString ForEntries(const OperatingLogModuleDetails& details,
                              const QList<TBetriebsprotokoll>& entries);
};
