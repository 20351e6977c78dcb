#pragma once
// Progress of a log-file job (load, save, merge, import): reported every LogFileProgressStep rows
// and once more when a file is finished, in the shape of core/app/Progress.h. `announced` is the
// count of line 2 (load, merge) or the rows to write (save).
#include "core/app/Progress.h"

// Rows between two progress reports: 1 up to 1000 rows, 10 above, 100 above 10000, 1000 above
// 100000.
qint64 LogFileProgressStep(qint64 announced);
