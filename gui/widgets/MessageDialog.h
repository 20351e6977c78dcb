#pragma once
// Message boxes whose caption, text and buttons come from a window's TranslationTable.
// Button texts are taken from the table's DialogCaption entries ("OK", "Yes", "No", "Cancel",
// "Save", "Discard") when it has them; otherwise Qt's own (translated) button texts show.
#include <QMessageBox>
#include <QString>

class TranslationTable;

namespace MessageDialog {
// `detail`, when given, shows below the text (why it happened, in the user's language).
QMessageBox::StandardButton Show(QWidget* parent, const TranslationTable& texts,
                                 QMessageBox::Icon icon, const QString& caption,
                                 const QString& text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 const QString& detail = QString());
// Caption and text given by String keys of the table.
QMessageBox::StandardButton ShowKeys(QWidget* parent, const TranslationTable& texts,
                                     QMessageBox::Icon icon, const QString& captionKey,
                                     const QString& textKey,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);
}  // namespace MessageDialog
