/*
 * Filters the events of the watched views and turns certain keys into calls of the two commands.
 * Watch stores the header as a property of its view, and eventFilter reads it back from there, so
 * one object can serve several views. Focus and key events both rely on CurrentColumn, which the
 * header also uses to mark its section.
 */
#include "gui/grid/GridKeys.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "gui/grid/ShownColumns.h"

namespace {
const char* const HeaderProperty = "gridKeysHeader";
}

// Both commands must hold a function, as eventFilter calls them without a test.
GridKeys::GridKeys(Commands commands, QObject* parent)
    : QObject(parent), commands_(std::move(commands)) {}

// The view needs its model before this call: the connection is made to the selection model it has
// at this moment, and setting a model later brings a new one.
void GridKeys::Watch(QAbstractItemView* view, QHeaderView* header) {
    view->setProperty(HeaderProperty, QVariant::fromValue(static_cast<QObject*>(header)));
    view->installEventFilter(this);
    // The header marks the current column while the grid has the focus.
    auto update = [header] { header->viewport()->update(); };
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, header, update);
}

int GridKeys::CurrentColumn(const QAbstractItemView* view, const QHeaderView* header) {
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && !header->isSectionHidden(current.column())) return current.column();
    return ShownColumns::First(header);
}

// An existing selection stays as it is. Without a current index the first row is taken, in a shown
// column; with no rows or no shown column nothing is selected.
void GridKeys::ShowFocusBySelection(QAbstractItemView* view, const QHeaderView* header) {
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection || !view->model() || selection->hasSelection()) return;
    QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        const int column = CurrentColumn(view, header);
        if (column < 0 || view->model()->rowCount() == 0) return;
        current = view->model()->index(0, column);
    }
    selection->setCurrentIndex(current,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    auto* header =
        view ? qobject_cast<QHeaderView*>(view->property(HeaderProperty).value<QObject*>())
             : nullptr;
    if (!header) return false;
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        header->viewport()->update();
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            ShowFocusBySelection(view, header);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so that Alt+Down counts on the number pad too.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool filter = (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
                        (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier);
    const bool menu = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                      (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (!filter && !menu) return false;
    const int column = CurrentColumn(view, header);
    // The key is consumed even without a column, so the view does not act on it as well.
    if (column < 0) return true;
    if (filter) {
        commands_.filter(column);
    } else {
        const QPoint below(header->sectionViewportPosition(column), header->height());
        commands_.menu(column, header->viewport()->mapToGlobal(below));
    }
    return true;
}
