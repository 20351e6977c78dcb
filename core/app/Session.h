#pragma once
// What the main window owns for the whole run, handed to every window it opens: the log table
// (MemData), the module identity, the settings, the run-time flags, the raw lists of the RAW
// window and the names of the last loaded and saved files. Windows read and fill it; only the
// main window turns it into its header line and grid.
#include <QString>
#include <QStringList>

#include "core/app/AppSettings.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"

class Session {
public:
    LogTable& MemData() { return memData_; }
    const LogTable& MemData() const { return memData_; }
    ModuleIdentity& Identity() { return identity_; }
    const ModuleIdentity& Identity() const { return identity_; }
    AppSettings& Settings() { return settings_; }
    const AppSettings& Settings() const { return settings_; }
    QString Language() const { return settings_.Sprache; }

    // "/debug" on the command line: no update check, the dialogue trace written.
    bool DebugMode() const { return debugMode_; }
    void SetDebugMode(bool on) { debugMode_ = on; }
    // RAW mode: a readout also keeps the raw record and trace lines.
    bool RawMode() const { return rawMode_; }
    void SetRawMode(bool on) { rawMode_ = on; }
    QStringList& RawRecordLines() { return rawRecordLines_; }
    QStringList& RawTraceLines() { return rawTraceLines_; }

    QString LoadFileName() const { return loadFileName_; }
    void SetLoadFileName(const QString& name) { loadFileName_ = name; }
    QString SaveFileName() const { return saveFileName_; }
    void SetSaveFileName(const QString& name) { saveFileName_ = name; }

    // The table holds rows of a readout, a merge or an import that were not saved since: they
    // must not be replaced or dropped without asking. Rows loaded from a file are not unsaved.
    bool Unsaved() const { return unsaved_; }
    void SetUnsaved(bool unsaved) { unsaved_ = unsaved; }

private:
    LogTable memData_;
    ModuleIdentity identity_;
    AppSettings settings_;
    bool debugMode_ = false;
    bool rawMode_ = false;
    bool unsaved_ = false;
    QStringList rawRecordLines_;
    QStringList rawTraceLines_;
    QString loadFileName_;
    QString saveFileName_;
};
