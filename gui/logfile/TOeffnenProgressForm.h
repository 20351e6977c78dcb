#pragma once
// "Protokoll laden": loads a log file into the session's emptied table on a worker thread, shows
// count, date and a progress bar, and cancels on "Abbrechen" or the close box (a cancelled load
// leaves the table empty). The identity read from the file goes into the session; the window
// tells when it changed so the owner can show it.
#include "core/app/ModuleIdentity.h"
#include "core/logfile/LogFileReader.h"
#include "gui/widgets/ProgressFormBase.h"

class Session;

class TOeffnenProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    TOeffnenProgressForm(Session& session, const QString& path, QWidget* parent);
    const LoadResult& Result() const { return result_; }

Q_SIGNALS:
    // The session's identity was set from the file.
    void IdentityChanged();
    // From the worker thread: the identity in the file's first line.
    void IdentityRead(const ModuleIdentity& identity);

protected:
    void JobFinished() override;

private:
    Session& session_;
    ModuleIdentity identity_;
    LoadResult result_;
};
