#pragma once
// What a readout of the module needs and how it ends.
#include <QDate>
#include <QString>

#include "core/app/AppSettings.h"
#include "core/app/StopRequest.h"

enum class ReadoutResult {
    Finished,         // end of data received (or, on the serial link, every day read)
    ConnectionLost,   // link failure, five bad lines or five failed replies: show strMsg_1
    UnknownProtocol,  // identification found an unknown protocol: show strMsg_2, then strMsg_1
    Cancelled,        // Abort() or Stop() (or the external stop request): show nothing
    RowLimit,         // more rows than AppSettings::ReadoutRowLimit: abort sent, rows kept
};

struct ReadoutOptions {
    // KomAktiv ("tcp" or "com"), IP, Port, TimeOutTCP, ComPort and TimeOutCOM are used; the
    // operating-log readout is TCP only.
    AppSettings Settings;
    QDate From;  // first and last day of the range, inclusive; From <= To
    QDate To;
    bool DebugMode = false;  // trace lines appended to DebugFilePath
    bool RawMode = false;    // trace lines and raw record lines kept in memory
    QString DebugFilePath;   // empty: DebugFile.txt in ProgramDir()
    // Language ("de", "uk", "dk") of the event texts and of the "unknown" placeholder.
    QString Language = QStringLiteral("de");
    // Also polled for a stop request (the command line's SIGINT/SIGTERM flag); on TCP a set
    // flag ends the readout like Abort().
    const StopRequest* Stop = nullptr;
};
