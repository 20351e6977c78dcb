#include "gui/logfile/TOeffnenProgressForm.h"

#include "core/app/Session.h"
#include "gui/widgets/MessageDialog.h"

TOeffnenProgressForm::TOeffnenProgressForm(Session& session, const QString& path, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TOeffnenProgressForm"), session.Language(),
                       Layout{false, true, "cxButtonAbbrechen"}, parent),
      session_(session) {
    connect(
        this, &TOeffnenProgressForm::IdentityRead, this,
        [this](const ModuleIdentity& identity) {
            session_.Identity() = identity;
            Q_EMIT IdentityChanged();
        },
        Qt::QueuedConnection);

    LogTable* table = &session.MemData();
    TranslationTable texts(QStringLiteral("TMainForm"));
    texts.SetLanguage(session.Language());
    StartJob([this, path, table, texts] {
        LoadOptions options;
        options.cancel = &Stop();
        options.progress = [this](const Progress& p) { ReportProgress(p); };
        options.identityRead = [this](const ModuleIdentity& id) { Q_EMIT IdentityRead(id); };
        result_ = LoadLogFile(path, *table, identity_, texts, options);
    });
}

void TOeffnenProgressForm::JobFinished() {
    session_.Identity() = identity_;
    if (result_.outcome != LoadOutcome::CannotOpen) Q_EMIT IdentityChanged();
    if (!result_.messageKey.isEmpty())
        MessageDialog::ShowKeys(this, Texts(), QMessageBox::Critical,
                                QStringLiteral("strCaption_1"), result_.messageKey);
    CloseOnce();
}
