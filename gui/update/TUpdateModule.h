#pragma once
// The update module of the running program: the silent check at start and the interactive one
// from the Info menu, each on a worker thread; the result comes back to the interface thread
// through a 500 ms timer, shows TUpdatesVorhandenForm and, when the user accepts, downloads
// and verifies the signed installer and hands over to the system's package installer.
#include <QObject>
#include <QString>
#include <functional>

#include "core/app/TranslationTable.h"
#include "core/update/UpdateCheck.h"
#include "gui/widgets/Job.h"

class QTimer;
class QWidget;
class Session;

class TUpdateModule : public QObject {
    Q_OBJECT
public:
    // `window` is the main window: parent of the dialogs, closed after the hand-over.
    TUpdateModule(Session& session, QWidget* window);
    ~TUpdateModule() override;

    void CheckUpdateSilent();
    void CheckUpdateInteractive();
    // Whether the computer is online; "unknown" counts as online.
    static bool InternetConnected();
    bool Checking() const;

    bool SilentCheck() const { return silentCheck_; }
    bool UpdateAvailable() const { return updateAvailable_; }
    QString NewVersion() const { return newVersion_; }
    QString ServerPath() const { return serverPath_; }
    QString UserAnswer() const { return userAnswer_; }
    QString DialogKind() const { return dialogKind_; }

    // Starts the verified installer; true when it was started. The default is the system's
    // privileged package installer (Linux) or the installer itself with "/SILENT" (Windows).
    using Launcher = std::function<bool(const QString& installer)>;
    void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    static bool StartInstaller(const QString& installer);
    // Asked after the user accepted an update and before anything is downloaded: may the
    // program end now? (The main window asks about rows that were not saved.) None: it may.
    using LeaveCheck = std::function<bool()>;
    void SetLeaveCheck(LeaveCheck check) { leaveCheck_ = std::move(check); }

Q_SIGNALS:
    // A check has ended, whatever its result (after the dialog, if one was shown).
    void CheckEnded();

private:
    void StartCheck(bool silent);
    void IdThreadCheckUpdateRun();
    void CheckWorkerDone();
    void DoUpdateTimer();
    void InstallUpdate();
    void ShowMessage(const QString& textKey);
    void EndCheck();

    Session& session_;
    QWidget* window_;
    TranslationTable texts_{QStringLiteral("TUpdateModule")};
    QTimer* doUpdate_ = nullptr;
    Job check_;
    Job download_;
    UpdateCheckRequest request_;
    UpdateCheckResult result_;
    bool busyCursor_ = false;
    bool silentCheck_ = true;
    bool updateAvailable_ = false;
    QString newVersion_;
    QString serverPath_;
    QString userAnswer_;
    QString dialogKind_;
    Launcher launcher_ = &TUpdateModule::StartInstaller;
    LeaveCheck leaveCheck_;
};
