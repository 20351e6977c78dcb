#include "gui/logfile/TSpeichernProgressForm.h"

#include <QTimer>

#include "gui/app/MainForm.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/WorkerThread.h"

TSpeichernProgressForm::TSpeichernProgressForm(TMainForm* mainForm)
    : ProgressFormBase(QStringLiteral("TSpeichernProgressForm"), mainForm->Language(),
                       Layout{false, true, "cxButtonAbbrechen"}, mainForm) {
    const qint64 rows = mainForm->MemData().RowCount();
    SetProgressMaximum(int(qMin<qint64>(rows, INT_MAX)));
    connect(
        this, &TSpeichernProgressForm::ProgressReported, this,
        [this](qint64 rowsDone, const QString& dateText) {
            if (IsClosing()) return;
            SetCount(rowsDone);
            if (!dateText.isEmpty()) SetDate(dateText);
            SetProgressValue(int(qMin<qint64>(rowsDone, INT_MAX)));
        },
        Qt::QueuedConnection);

    const QString path = mainForm->SaveFileName();
    const LogTable* table = &mainForm->MemData();
    const ModuleIdentity identity = mainForm->Identity();
    const TranslationTable texts = mainForm->Texts();
    thread_ = std::make_unique<WorkerThread>(
        [this, path, table, identity, texts] {
            SaveOptions options;
            options.cancel = &cancel_;
            options.progress = [this](const LogFileProgress& p) {
                Q_EMIT ProgressReported(p.rowsDone, p.dateText);
            };
            result_ = SaveLogFile(path, *table, identity, texts, options);
        },
        nullptr);
    connect(thread_.get(), &QThread::finished, this, &TSpeichernProgressForm::JobFinished,
            Qt::QueuedConnection);
    thread_->StartIdle();
}

TSpeichernProgressForm::~TSpeichernProgressForm() {
    cancel_.Request();
    thread_->wait();
}

void TSpeichernProgressForm::JobFinished() {
    if (IsClosing()) return;
    if (!result_.messageKey.isEmpty()) {
        // The system's reason (a full disk, ...) on a line of its own below the message.
        QString text = Texts().Lookup(result_.messageKey);
        if (!result_.reason.isEmpty()) text += u'\n' + result_.reason;
        MessageDialog::Show(this, Texts(), QMessageBox::Critical,
                            Texts().Lookup(QStringLiteral("strCaption_1")), text);
        CloseOnce();
        return;
    }
    // The full progress stays visible for a moment before the window goes.
    SetCount(result_.rowsWritten);
    SetProgressValue(ProgressMaximum());
    QTimer::singleShot(1000, this, [this] { CloseOnce(); });
}

void TSpeichernProgressForm::OnClosing() {
    cancel_.Request();
    thread_->WaitResponsive();
}
