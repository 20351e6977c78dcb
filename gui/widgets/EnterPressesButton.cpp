/*
 * An application-wide event filter turns Enter on a push button into a click and consumes the key.
 */
#include "gui/widgets/EnterPressesButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

void EnterPressesButton::Install() {
    // The guarded pointer becomes null when the application deletes its child, so the filter can
    // then be installed anew.
    static QPointer<EnterPressesButton> installed;
    if (!qApp || installed) return;
    installed = new EnterPressesButton(qApp);
    qApp->installEventFilter(installed);
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The numeric Enter key carries the keypad modifier, hence the mask. Auto-repeat is ignored,
    // so a held key clicks once.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    button->click();
    return true;
}
