/*
 * Fills the printer list and guards the copies field of a print dialog. SetUpCopies attaches a
 * CopiesKeyFilter that decides for each key press whether the field gets to see it. Filtering keys
 * cannot rule out an empty field or a 0, so Copies checks the text again when the number is
 * needed.
 */
#include "gui/report/PrinterChoice.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinterInfo>

#include "core/app/Formats.h"

namespace PrinterChoice {

bool FillPrinters(QComboBox* combo) {
    combo->clear();
    combo->addItems(QPrinterInfo::availablePrinterNames());
    const int index = combo->findText(QPrinterInfo::defaultPrinterName());
    // If the default printer is missing from the list, the first entry stays selected.
    if (index >= 0) combo->setCurrentIndex(index);
    return combo->count() > 0;
}

void SetUpCopies(QLineEdit* edit) {
    edit->setMaxLength(3);
    edit->setText(QStringLiteral("1"));
    // The edit is the filter's parent, so the filter lives exactly as long as the field.
    edit->installEventFilter(new CopiesKeyFilter(edit));
}

int Copies(QLineEdit* edit) {
    const auto value = Formats::ParseInt32(QStringView(edit->text()));
    if (!value || *value <= 0) {
        // Corrects the field as well, so the dialog shows the number that is used.
        edit->setText(QStringLiteral("1"));
        return 1;
    }
    return *value;
}

}  // namespace PrinterChoice

bool CopiesKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
        if (key->key() == Qt::Key_C) return false;
        if (key->key() == Qt::Key_V) {
            const QString text = QApplication::clipboard()->text();
            // True swallows the key, hence the negation: "12" lets the paste through, "abc" drops
            // it.
            return !Formats::ParseInteger(QStringView(text.trimmed())).has_value();
        }
        return true;
    }
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // Moving on and closing are no characters: Tab must not trap the focus in the field.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return false;
        default:
            break;
    }
    // Keys without a character (arrows, Home, Tab) keep their function.
    if (key->text().isEmpty()) return false;
    return !(key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
}
