/*
 * Event filter on a menu that triggers check entries itself and swallows the event, so QMenu does
 * not see the click or key that would close it.
 */
#include "app/GridMenuKeeper.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

GridMenuKeeper::GridMenuKeeper(QMenu* menu) : QObject(menu) {}

void GridMenuKeeper::Install(QMenu* menu) {
    // The keeper is a direct child of its menu, so a repeated call finds it and adds no second
    // one.
    if (menu->findChild<GridMenuKeeper*>(QString(), Qt::FindDirectChildrenOnly)) return;
    menu->installEventFilter(new GridMenuKeeper(menu));
}

bool GridMenuKeeper::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    QAction* action = nullptr;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) action = menu->actionAt(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            action = menu->activeAction();
    }
    // Disabled entries and entries with a submenu are left to QMenu.
    if (!action || !action->isCheckable() || !action->isEnabled() || action->menu()) return false;
    action->trigger();
    return true;
}
