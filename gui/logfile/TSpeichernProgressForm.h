#pragma once
// "Protokoll speichern": writes every row of the session's table and its identity to a file on a
// worker thread, shows count, date and a progress bar. "Abbrechen" stops the job and leaves no
// file; a complete save stays visible for a second with the full progress shown.
#include "core/logfile/LogFileWriter.h"
#include "gui/widgets/ProgressFormBase.h"

class Session;

class TSpeichernProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    TSpeichernProgressForm(const Session& session, const QString& path, QWidget* parent);
    const SaveResult& Result() const { return result_; }

protected:
    void JobFinished() override;

private:
    SaveResult result_;
};
