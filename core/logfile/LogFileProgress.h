#pragma once
// Progress of a log-file job (load, save, merge, import) as the progress windows show it.
#include <QString>
#include <functional>

struct LogFileProgress {
    qint64 rowsDone = 0;   // rows handled so far in the current file
    qint64 announced = 0;  // rows announced in line 2 (load, merge) or rows to write (save)
    QString dateText;      // Datum text of the latest row, "dd.mm.yyyy" as in the file
    QString fileName;      // merge: the file being merged, without folder
    int fileIndex = 0;     // merge: its index in the list
};

// Called from the worker thread every progress step (1, 10, 100 or 1000 rows by the size of the
// job) and once more when a file is finished.
using LogFileProgressCallback = std::function<void(const LogFileProgress&)>;

// Rows between two progress reports: 1 up to 1000 rows, 10 above, 100 above 10000, 1000 above
// 100000.
qint64 LogFileProgressStep(qint64 announced);
