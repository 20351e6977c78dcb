#pragma once
// Covered and uncovered days of a module from the day ranges of its files and readouts.
#include <QList>
#include <utility>

#include "core/archive/ArchiveTypes.h"

namespace ArchiveCoverage {
// Julian day ranges (first, last), in any order and overlapping, give the runs from `first` to
// `last` (the module's first and last record) in order: covered and uncovered alternate.
QList<ArchiveDayRun> Runs(QList<std::pair<qint64, qint64>> ranges, qint64 first, qint64 last);
// Uncovered days in the runs.
qint64 GapDays(const QList<ArchiveDayRun>& runs);
}  // namespace ArchiveCoverage
