#pragma once
// The operating-log readout over TCP: identification with "1#$84", then "3#" for the date
// range; entries of three fields are appended in the order received. Nothing is traced.
// Threading as EventLogReadout: Run() on the worker, Abort()/Stop() from any thread.
#include <QList>
#include <QObject>
#include <QString>

#include "core/app/Progress.h"
#include "core/app/StopRequest.h"
#include "core/module/ReadoutTypes.h"

// One operating-log entry, texts as built from the reply (no validation).
struct TBetriebsprotokoll {
    QString Datum;     // dd.mm.20yy
    QString Uhrzeit;   // hh:mm:ss
    QString Ereignis;  // the code's digits as received
    bool operator==(const TBetriebsprotokoll&) const = default;
};

// What the identification gave, for the printout; does not touch the main window's identity.
struct OperatingLogModuleDetails {
    QString ModuleName;
    QString Location;
    QString FirmwareVersion;
    QString ProgramVersion;
};

class OperatingLogReadout : public QObject {
    Q_OBJECT
public:
    // `entries` should be empty; the readout appends to it.
    OperatingLogReadout(const ReadoutOptions& options, QList<TBetriebsprotokoll>& entries,
                        OperatingLogModuleDetails& details, QObject* parent = nullptr);
    ~OperatingLogReadout() override;

    // Returns Finished, ConnectionLost or Cancelled (never UnknownProtocol).
    ReadoutResult Run();
    // Thread-safe: "Abbrechen" sends "102#$182" (within 50 ms) and ends the readout.
    void Abort();
    // Thread-safe: the close box, without the abort command.
    void Stop();

Q_SIGNALS:
    // After every entry: the list view's item count.
    void EntryCountChanged(int count);
    // After each block: the date text of the last entry (empty while none) and the count.
    void ProgressReported(const Progress& progress);
    void LinkInitFailed(const QString& message);
    void Finished(ReadoutResult result);

private:
    class Worker;
    friend class Worker;
    ReadoutOptions options_;
    QList<TBetriebsprotokoll>& entries_;
    OperatingLogModuleDetails& details_;
    StopRequest stop_;  // follows options.Stop
};
