#include "gui/logfile/TOeffnenProgressForm.h"

#include "core/app/Session.h"
#include "gui/widgets/MessageDialog.h"

TOeffnenProgressForm::TOeffnenProgressForm(Session& session, const QString& path, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TOeffnenProgressForm"), session.Language(),
                       Layout{false, true, "cxButtonAbbrechen"}, parent,
                       {QStringLiteral("LoadTexts")}),
      session_(session),
      before_(session.Identity()),
      identity_(session.Identity()) {
    connect(
        this, &TOeffnenProgressForm::IdentityRead, this,
        [this](const ModuleIdentity& identity) {
            if (settled_) return;
            session_.Identity() = identity;
            Q_EMIT IdentityChanged();
        },
        Qt::QueuedConnection);

    LogTable* table = &loaded_;
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(session.Language());
    StartJob([this, path, table, texts] {
        LoadOptions options;
        options.stop = &Stop();
        options.progress = [this](const Progress& p) { ReportProgress(p); };
        options.identityRead = [this](const ModuleIdentity& id) { Q_EMIT IdentityRead(id); };
        result_ = LoadLogFile(path, *table, identity_, texts, options);
    });
}

TOeffnenProgressForm::~TOeffnenProgressForm() {
    // The job writes into loaded_; it must have ended before the table goes.
    StopJobBlocking();
}

void TOeffnenProgressForm::Settle() {
    if (settled_) return;
    settled_ = true;
    const LoadOutcome outcome = result_.outcome;
    cancelled_ = outcome == LoadOutcome::Cancelled;
    replaced_ = result_.knownExtension &&
                (outcome == LoadOutcome::Complete || outcome == LoadOutcome::ChecksumDiffers);
    if (replaced_) {
        session_.MemData() = std::move(loaded_);
    } else if (cancelled_) {
        session_.MemData().Clear();  // nothing of the file stays, nor what was there before
    }
    // A file read as a log gives its identity, with the protocol level found in its records;
    // an unreadable one gives back the identity from before, which may have shown meanwhile.
    const ModuleIdentity& identity = replaced_ || cancelled_ ? identity_ : before_;
    if (identity != session_.Identity()) {
        session_.Identity() = identity;
        Q_EMIT IdentityChanged();
    }
}

void TOeffnenProgressForm::OnClosing() {
    StopJob();
    Settle();
}

void TOeffnenProgressForm::JobFinished() {
    Settle();
    if (!result_.messageKey.isEmpty())
        MessageDialog::ShowKeys(this, Texts(), QMessageBox::Critical,
                                QStringLiteral("strCaption_1"), result_.messageKey);
    CloseOnce();
}
