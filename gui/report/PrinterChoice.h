#pragma once
// The printer part of both print dialogs: the list of installed printers with the default one
// selected, and the copies field ("Kopien:") with its key filter: digits of the main keyboard
// and the keypad, Backspace, Delete and Enter; Ctrl+C; Ctrl+V only when the clipboard holds a
// whole number; every other key's character is dropped. At most three digits.
#include <QObject>

class QComboBox;
class QLineEdit;

namespace PrinterChoice {
// Fills the list and selects the default printer; false when there is no printer.
bool FillPrinters(QComboBox* combo);
// Sets up the copies field: "1", three characters, the key filter.
void SetUpCopies(QLineEdit* edit);
// The copies to print; an empty field or 0 is set to "1" first.
int Copies(QLineEdit* edit);
}  // namespace PrinterChoice

class CopiesKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
