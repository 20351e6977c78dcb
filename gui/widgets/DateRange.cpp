/*
 * Validates two date fields in order and stops at the first problem, so one call shows at most one
 * warning.
 */
#include "gui/widgets/DateRange.h"

#include "gui/widgets/DateEdit.h"
#include "gui/widgets/MessageDialog.h"

bool DateRange::Check(QWidget* parent, const TranslationTable& texts, const QString& captionKey,
                      DateEdit* von, DateEdit* bis) {
    for (DateEdit* edit : {von, bis}) {
        if (edit->HasValidDate()) continue;
        MessageDialog::ShowKeys(parent, texts, QMessageBox::Warning, captionKey,
                                QStringLiteral("strMsgDatumUngueltig"));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // Both dates are valid here, so comparing them is meaningful; equal dates pass as a range.
    if (bis->Date() < von->Date()) {
        MessageDialog::ShowKeys(parent, texts, QMessageBox::Warning, captionKey,
                                QStringLiteral("strMsg_1"));
        return false;
    }
    return true;
}
