#include "gui/logfile/TOeffnenProgressForm.h"

#include "gui/app/MainForm.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/WorkerThread.h"

TOeffnenProgressForm::TOeffnenProgressForm(TMainForm* mainForm)
    : ProgressFormBase(QStringLiteral("TOeffnenProgressForm"), mainForm->Language(),
                       Layout{false, true, "cxButtonAbbrechen"}, mainForm),
      mainForm_(mainForm) {
    connect(
        this, &TOeffnenProgressForm::ProgressReported, this,
        [this](qint64 rowsDone, qint64 announced, const QString& dateText) {
            if (IsClosing()) return;
            SetProgressMaximum(int(qMin<qint64>(announced, INT_MAX)));
            SetCount(rowsDone);
            if (!dateText.isEmpty()) SetDate(dateText);
            SetProgressValue(int(qMin<qint64>(rowsDone, INT_MAX)));
        },
        Qt::QueuedConnection);
    connect(
        this, &TOeffnenProgressForm::IdentityRead, this,
        [this](const ModuleIdentity& identity) {
            mainForm_->Identity() = identity;
            mainForm_->RebuildHeaderLine();
        },
        Qt::QueuedConnection);

    const QString path = mainForm->LoadFileName();
    LogTable* table = &mainForm->MemData();
    const TranslationTable texts = mainForm->Texts();
    thread_ = std::make_unique<WorkerThread>(
        [this, path, table, texts] {
            LoadOptions options;
            options.cancel = &cancel_;
            options.progress = [this](const LogFileProgress& p) {
                Q_EMIT ProgressReported(p.rowsDone, p.announced, p.dateText);
            };
            options.identityRead = [this](const ModuleIdentity& id) { Q_EMIT IdentityRead(id); };
            result_ = LoadLogFile(path, *table, identity_, texts, options);
        },
        nullptr);
    connect(thread_.get(), &QThread::finished, this, &TOeffnenProgressForm::JobFinished,
            Qt::QueuedConnection);
    thread_->StartIdle();
}

TOeffnenProgressForm::~TOeffnenProgressForm() {
    cancel_.Request();
    thread_->wait();
}

void TOeffnenProgressForm::JobFinished() {
    if (IsClosing()) return;
    mainForm_->Identity() = identity_;
    if (result_.outcome != LoadOutcome::CannotOpen) mainForm_->RebuildHeaderLine();
    if (!result_.messageKey.isEmpty())
        MessageDialog::ShowKeys(this, Texts(), QMessageBox::Critical,
                                QStringLiteral("strCaption_1"), result_.messageKey);
    CloseOnce();
}

void TOeffnenProgressForm::OnClosing() {
    cancel_.Request();
    thread_->WaitResponsive();
}
