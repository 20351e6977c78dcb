/*
 * Runs a test-data import straight into the session's table and identity and hands the result
 * back, so that the caller can pass it to ShowOutcome() afterwards.
 */
#include "gui/app/TestdatenImporter.h"

#include <QApplication>

#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "gui/widgets/MessageDialog.h"

namespace TestdatenImporter {

TestDataImportResult Import(Session& session, const QString& path) {
    TranslationTable logTexts(QStringLiteral("LogTexts"));
    logTexts.SetLanguage(session.Language());
    // Override cursors form a stack, so this one needs exactly one restoreOverrideCursor() after
    // the import.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TestDataImportResult result =
        ImportTestData(path, session.MemData(), session.Identity(), logTexts);
    QApplication::restoreOverrideCursor();
    return result;
}

void ShowOutcome(const TestDataImportResult& result, const QString& language, QWidget* parent) {
    if (result.outcome != TestDataOutcome::Stopped || result.messageKey.isEmpty()) return;
    TranslationTable texts(QStringLiteral("TestDataImport"));
    texts.SetLanguage(language);
    QString text = texts.Lookup(result.messageKey);
    // Each arg() fills the lowest place number still open, so messageArgs must be in the order of
    // the places in the text.
    for (const QString& arg : result.messageArgs) text = text.arg(arg);
    MessageDialog::Show(parent, texts, QMessageBox::Warning,
                        texts.Lookup(QStringLiteral("strCaption_1")), text);
}

}  // namespace TestdatenImporter
