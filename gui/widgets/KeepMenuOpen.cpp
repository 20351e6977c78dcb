/*
 * The filter triggers a checkable action itself and swallows the mouse release or key press, so
 * QMenu never reaches the handling that would close it.
 */
#include "gui/widgets/KeepMenuOpen.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

void KeepMenuOpen::Install(QMenu* menu) {
    // Only direct children count, so a submenu's own filter does not stand in for this one.
    if (menu->findChild<KeepMenuOpen*>(QString(), Qt::FindDirectChildrenOnly)) return;
    menu->installEventFilter(new KeepMenuOpen(menu));
}

bool KeepMenuOpen::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    QAction* action = nullptr;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        action = menu->actionAt(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
            key->key() != Qt::Key_Space)
            return false;
        action = menu->activeAction();
    }
    // Returning false hands the event on to QMenu, so plain, disabled and submenu entries behave
    // as usual.
    if (!action || !action->isCheckable() || !action->isEnabled() || action->menu()) return false;
    action->trigger();
    return true;
}
