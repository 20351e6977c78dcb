/*
 * Builds a QMessageBox on the stack and relabels its standard buttons from the table before
 * running it modally. ShowKeys looks its two keys up and passes the results to Show, so the button
 * handling sits in one place.
 */
#include "gui/widgets/MessageDialog.h"

#include <QAbstractButton>

#include "core/app/TranslationTable.h"

namespace MessageDialog {

QMessageBox::StandardButton Show(QWidget* parent, const TranslationTable& texts,
                                 QMessageBox::Icon icon, const QString& caption,
                                 const QString& text, QMessageBox::StandardButtons buttons,
                                 const QString& detail) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageDialog"));
    if (!detail.isEmpty()) box.setInformativeText(detail);
    // Only these six buttons can be relabelled; a caller asking for another StandardButton gets
    // Qt's text for it.
    static const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Ok, "OK"},     {QMessageBox::Yes, "Yes"},
        {QMessageBox::No, "No"},     {QMessageBox::Cancel, "Cancel"},
        {QMessageBox::Save, "Save"}, {QMessageBox::Discard, "Discard"},
    };
    for (const auto& [button, name] : names) {
        const QString key = QString::fromLatin1(name);
        // button() returns null for a button that was not asked for, so the list may name more
        // than the box has.
        if (QAbstractButton* b = box.button(button);
            b && texts.Contains(TranslationTable::Section::DialogCaption, key))
            b->setText(texts.Text(TranslationTable::Section::DialogCaption, key));
    }
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton ShowKeys(QWidget* parent, const TranslationTable& texts,
                                     QMessageBox::Icon icon, const QString& captionKey,
                                     const QString& textKey, QMessageBox::StandardButtons buttons) {
    return Show(parent, texts, icon, texts.Lookup(captionKey), texts.Lookup(textKey), buttons);
}

}  // namespace MessageDialog
