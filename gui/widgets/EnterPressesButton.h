#pragma once
// Enter (or Return) on a focused push button presses it, in every window of the program, as
// Space does; without this only a dialog's default button reacts to Enter.
#include <QObject>

class EnterPressesButton : public QObject {
public:
    // Installs the filter on the application once; later calls do nothing.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
