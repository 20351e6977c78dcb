#pragma once
// "Protokoll laden": loads a log file on a worker thread, shows count, date and a progress bar,
// and cancels on "Abbrechen" or the close box. The file is read into a table of its own: only a
// file that could be read replaces the session's table and identity, so a file that turns out
// unreadable leaves the rows before it as they were; a cancelled load leaves the table empty.
// The identity read from the file shows while it loads; the window tells when the session's
// identity changed so the owner can show it.
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileReader.h"
#include "gui/widgets/ProgressFormBase.h"

class Session;

class TOeffnenProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    TOeffnenProgressForm(Session& session, const QString& path, QWidget* parent);
    ~TOeffnenProgressForm() override;
    const LoadResult& Result() const { return result_; }
    // Whether the file's rows replaced the session's table.
    bool Replaced() const { return replaced_; }
    // Whether the file could not be read as a log file: the session kept its rows.
    bool Unreadable() const { return settled_ && !replaced_ && !cancelled_; }

Q_SIGNALS:
    // The session's identity was set from the file (or given back after an unreadable one).
    void IdentityChanged();
    // From the worker thread: the identity in the file's first line.
    void IdentityRead(const ModuleIdentity& identity);

protected:
    void JobFinished() override;
    void OnClosing() override;

private:
    // Hands the outcome of the ended job to the session, once.
    void Settle();

    Session& session_;
    const ModuleIdentity before_;
    ModuleIdentity identity_;
    LogTable loaded_;
    LoadResult result_;
    bool settled_ = false;
    bool replaced_ = false;
    bool cancelled_ = false;
};
