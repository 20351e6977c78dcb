#include "gui/update/TUpdateModule.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkInformation>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/app/SettingsHandOver.h"
#include "core/log/ModuleIdentity.h"
#include "core/update/UpdateDownload.h"
#include "gui/update/TUpdatesVorhandenForm.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/SettingsSaveMessage.h"

namespace {

// While alive, the busy cursor shows (and is taken back on every way out).
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The next start removes the downloaded installer (AfterUpdateInstalled); the package
// installer cannot reach this user's settings itself. False (with the reason) when the flag
// could not be saved.
bool MarkUpdateHandedOver(QString* error) {
    IniFile ini(ConfigFile::PathIn(ProgramDir()));
    ini.WriteInteger(QStringLiteral("Update"), QStringLiteral("UpdateInstalliert"), 1);
    return ini.Save(error);
}

}  // namespace

TUpdateModule::TUpdateModule(Session& session, QWidget* window)
    : QObject(window), session_(session), window_(window) {
    setObjectName(QStringLiteral("TUpdateModule"));
    doUpdate_ = new QTimer(this);
    doUpdate_->setObjectName(QStringLiteral("DoUpdate"));
    doUpdate_->setSingleShot(true);
    doUpdate_->setInterval(500);
    connect(doUpdate_, &QTimer::timeout, this, &TUpdateModule::DoUpdateTimer);
    connect(&check_, &Job::Finished, this, &TUpdateModule::CheckWorkerDone);
}

TUpdateModule::~TUpdateModule() {
    check_.StopBlocking();
    download_.StopBlocking();
    if (busyCursor_) QApplication::restoreOverrideCursor();
}

bool TUpdateModule::InternetConnected() {
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info) return true;
    switch (info->reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site:
            return false;
        default:
            return true;  // online, or unknown
    }
}

bool TUpdateModule::Checking() const {
    return check_.Running() || doUpdate_->isActive();
}

void TUpdateModule::CheckUpdateSilent() {
    StartCheck(true);
}

void TUpdateModule::CheckUpdateInteractive() {
    StartCheck(false);
}

void TUpdateModule::StartCheck(bool silent) {
    if (Checking()) return;  // one check at a time
    silentCheck_ = silent;
    texts_.SetLanguage(session_.Language());
    if (!silent) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
    }
    updateAvailable_ = false;
    newVersion_.clear();
    serverPath_.clear();
    userAnswer_.clear();
    request_ = {};
    request_.Server = {session_.Settings().ServerAdresse, session_.Settings().ServerPort};
    request_.Settings = UpdateSettings::ReadFrom(ProgramDir());
    request_.CurrentVersion = QString::fromLatin1(ProgramOwnVersion);
    request_.Stop = &check_.Stop();  // a fresh request for each check
    request_.DownloadFolder = UpdateDownloadFolder();
    check_.Start([this] { IdThreadCheckUpdateRun(); });
}

void TUpdateModule::IdThreadCheckUpdateRun() {
    // Worker thread: only the request (read) and the result (written) are touched here.
    result_ = RunUpdateCheck(request_);
}

void TUpdateModule::CheckWorkerDone() {
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    const UpdateCheckResult& r = result_;
    if (r.LookedUp) {
        // Kept for the next start; Config.ini gets it when the program closes.
        session_.Settings().ServerAdresse = r.Server.Host;
        session_.Settings().ServerPort = r.Server.Port;
    }
    using Outcome = UpdateCheckResult::Outcome;
    switch (r.Result) {
        case Outcome::UpdateAvailable:
        case Outcome::NoUpdate:
            updateAvailable_ = r.Result == Outcome::UpdateAvailable;
            newVersion_ = r.NewVersion;
            serverPath_ = r.ServerPath;
            doUpdate_->start();
            return;
        case Outcome::NoConnection:
        case Outcome::LookupFailed:
            // Neither the stored server nor the look-up answered. Silence after the user's own
            // check would read as "no update"; the silent check at start stays silent.
            if (!silentCheck_) ShowMessage(QStringLiteral("MsgBox_Text_001"));
            break;
        default:
            break;  // no result, stopped: no message
    }
    EndCheck();
}

void TUpdateModule::DoUpdateTimer() {
    doUpdate_->stop();
    // Another window's job runs: the answer waits until it has closed.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_) {
        doUpdate_->start();
        return;
    }
    if (!updateAvailable_) {
        if (!silentCheck_) {
            dialogKind_ = TUpdatesVorhandenForm::KindKeinUpdate;
            TUpdatesVorhandenForm form(session_, dialogKind_, newVersion_, window_);
            form.exec();
            userAnswer_ = form.UserAnswer();
        }
        EndCheck();
        return;
    }
    dialogKind_ = TUpdatesVorhandenForm::KindUpdateGefunden;
    {
        TUpdatesVorhandenForm form(session_, dialogKind_, newVersion_, window_);
        form.exec();
        userAnswer_ = form.UserAnswer();
    }
    // The program ends after the hand-over: what it holds unsaved is settled first.
    if (userAnswer_ == QLatin1String("Ja") && (!leaveCheck_ || leaveCheck_())) InstallUpdate();
    EndCheck();
}

void TUpdateModule::InstallUpdate() {
    UpdateDownloadResult download;
    {
        BusyCursor busy;
        const UpdateServer server = result_.Server;
        const UpdateSettings settings = request_.Settings;
        const QString path = serverPath_;
        const QString folder = UpdateDownloadFolder();
        download_.Start([&] {
            download = DownloadInstaller(server, settings, path, folder, &download_.Stop());
        });
        download_.Wait();
    }
    using Outcome = UpdateDownloadResult::Outcome;
    switch (download.Result) {
        case Outcome::Downloaded:
            break;
        case Outcome::NoConnection:
            if (!silentCheck_) ShowMessage(QStringLiteral("MsgBox_Text_001"));
            return;
        case Outcome::SignatureInvalid:
            if (!silentCheck_) ShowMessage(QStringLiteral("MsgBox_Text_002"));
            return;
        case Outcome::Failed:
            if (!silentCheck_) ShowMessage(QStringLiteral("MsgBox_Text_003"));
            return;
        case Outcome::Cancelled:
            return;
    }
    if (!launcher_(download.Path)) {
        QFile::remove(download.Path);
        if (!silentCheck_) ShowMessage(QStringLiteral("MsgBox_Text_004"));
        return;
    }
    if (QString reason; !MarkUpdateHandedOver(&reason))
        SettingsSaveMessage::Show(window_, session_.Language(), ConfigFile::PathIn(ProgramDir()),
                                  reason);
    // Closing the main window saves the settings and ends the program.
    if (window_) QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
}

bool TUpdateModule::StartInstaller(const QString& installer) {
#ifdef Q_OS_WIN
    return QProcess::startDetached(installer, {QStringLiteral("/SILENT")},
                                   QFileInfo(installer).absolutePath());
#else
    // The privileged package installer; pkexec asks for the administrator's consent. The shell
    // stays pkexec's parent (pkexec refuses an orphaned caller); the path is an argument, never
    // part of the command text.
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    const QString aptGet = QStandardPaths::findExecutable(QStringLiteral("apt-get"));
    if (!pkexec.isEmpty() && !aptGet.isEmpty())
        return QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("\"$1\" \"$2\" install -y \"$3\""),
             QStringLiteral("sh"), pkexec, aptGet, installer},
            QFileInfo(installer).absolutePath());
    // Without pkexec: the desktop's software installer, which asks for the rights itself.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(installer));
#endif
}

void TUpdateModule::ShowMessage(const QString& textKey) {
    MessageDialog::ShowKeys(window_, texts_, QMessageBox::Critical,
                            QStringLiteral("MsgBox_Caption_001"), textKey);
}

void TUpdateModule::EndCheck() {
    Q_EMIT CheckEnded();
}
