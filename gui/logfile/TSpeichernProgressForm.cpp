/*
 * Starts the save in the constructor and closes the window when the job ends. The worker writes
 * result_, which JobFinished reads to choose between an error message and a short view of the full
 * bar.
 */
#include "gui/logfile/TSpeichernProgressForm.h"

#include <QTimer>

#include "core/app/Session.h"
#include "gui/widgets/MessageDialog.h"

TSpeichernProgressForm::TSpeichernProgressForm(const Session& session, const QString& path,
                                               QWidget* parent)
    : ProgressFormBase(QStringLiteral("TSpeichernProgressForm"), session.Language(),
                       Layout{false, true, "cxButtonAbbrechen"}, parent,
                       {QStringLiteral("SaveTexts")}) {
    // The table is not copied: its rows must stay unchanged and alive until the job has ended.
    // Identity and texts are copied for the worker.
    const LogTable* table = &session.MemData();
    // The progress bar counts in int, so larger row counts are capped.
    SetProgressMaximum(int(qMin<qint64>(table->RowCount(), INT_MAX)));
    const ModuleIdentity identity = session.Identity();
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(session.Language());
    StartJob([this, path, table, identity, texts] {
        SaveOptions options;
        options.stop = &Stop();
        options.progress = [this](const Progress& p) { ReportProgress(p); };
        result_ = SaveLogFile(path, *table, identity, texts, options);
    });
}

void TSpeichernProgressForm::JobFinished() {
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
    // With this as context, the timer is dropped if the window is destroyed first.
    QTimer::singleShot(1000, this, [this] { CloseOnce(); });
}
