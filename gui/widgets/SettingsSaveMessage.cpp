/*
 * Loads the save texts in the requested language and shows them as a warning through
 * MessageDialog, with the path and the reason each on a line of their own below the message.
 */
#include "gui/widgets/SettingsSaveMessage.h"

#include "core/app/TranslationTable.h"
#include "gui/widgets/MessageDialog.h"

void SettingsSaveMessage::Show(QWidget* parent, const QString& language, const QString& path,
                               const QString& reason) {
    TranslationTable texts(QStringLiteral("TSpeichernProgressForm"), {QStringLiteral("SaveTexts")});
    texts.SetLanguage(language);
    MessageDialog::Show(parent, texts, QMessageBox::Warning,
                        texts.Lookup(QStringLiteral("strCaption_1")),
                        texts.Lookup(QStringLiteral("strMsg_1")) + u'\n' + path + u'\n' + reason);
}
