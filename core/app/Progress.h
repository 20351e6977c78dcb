#pragma once
// How far a long job (load, save, merge, import, readout, statistics, export) has come, in the
// one shape every progress window and the command line show: the amount done, the amount
// announced (0 while unknown; it may change on the way), the date text of the latest row and,
// for jobs over several files, the file at work.
#include <QString>
#include <functional>

struct Progress {
    qint64 rowsDone = 0;   // rows, records, events (or a report's pages) handled so far
    qint64 announced = 0;  // how many there will be; 0 while unknown
    QString dateText;      // Datum of the latest row, "dd.mm.yyyy"; empty when not known
    QString fileName;      // several files: the one at work, without folder
    int fileIndex = 0;     // several files: its index in the list
    int pass = 0;          // jobs of several passes (a report: rows laid out, then pages): from 0
};

// Called on the job's thread; a window hands each report to its own thread.
using ProgressCallback = std::function<void(const Progress&)>;
