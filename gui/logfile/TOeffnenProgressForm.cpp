#include "gui/logfile/TOeffnenProgressForm.h"

#include "core/app/Session.h"
#include "gui/widgets/MessageDialog.h"

TOeffnenProgressForm::TOeffnenProgressForm(Session& session, const QString& path, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TOeffnenProgressForm"), session.Language(),
                       Layout{false, true, "cxButtonAbbrechen"}, parent),
      session_(session),
      identity_(session.Identity()) {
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
    // A file that could not be opened or is not a log leaves the identity as it was; one whose
    // identity line was read gives its identity, with the protocol level found in its records.
    if (identity_ != session_.Identity()) {
        session_.Identity() = identity_;
        Q_EMIT IdentityChanged();
    }
    if (!result_.messageKey.isEmpty())
        MessageDialog::ShowKeys(this, Texts(), QMessageBox::Critical,
                                QStringLiteral("strCaption_1"), result_.messageKey);
    CloseOnce();
}
