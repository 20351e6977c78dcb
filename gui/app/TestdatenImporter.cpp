#include "gui/app/TestdatenImporter.h"

#include <QApplication>

#include "core/app/TestDataImport.h"
#include "gui/app/MainForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/widgets/MessageDialog.h"

namespace TestdatenImporter {

void Run(TMainForm* mainForm, const QString& path) {
    LogGrid* grid = mainForm->Grid();
    grid->DetachTable();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TestDataImportResult result =
        ImportTestData(path, mainForm->MemData(), mainForm->Identity(), mainForm->Texts());
    QApplication::restoreOverrideCursor();
    if (result.outcome != TestDataOutcome::CannotOpen) mainForm->RebuildHeaderLine();
    grid->AttachTable();
    grid->MakeFirstRowCurrent();
    // A file that cannot be opened ends the import silently; a bad line is reported.
    if (result.outcome == TestDataOutcome::Stopped && !result.messageKey.isEmpty()) {
        TranslationTable texts(QStringLiteral("TestDataImport"));
        texts.SetLanguage(mainForm->Language());
        QString text = texts.Lookup(result.messageKey);
        for (const QString& arg : result.messageArgs) text = text.arg(arg);
        MessageDialog::Show(mainForm, texts, QMessageBox::Warning,
                            texts.Lookup(QStringLiteral("strCaption_1")), text);
    }
}

}  // namespace TestdatenImporter
