#include "gui/widgets/TranslationApplier.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "core/app/TranslationTable.h"

namespace TranslationApplier {

namespace {

// Sets the text through `set` when `object` is a T.
template <typename T>
bool SetAs(QObject* object, void (T::*set)(const QString&), const QString& text) {
    auto* typed = qobject_cast<T*>(object);
    if (typed) (typed->*set)(text);
    return typed != nullptr;
}

}  // namespace

bool SetCaption(QObject* object, const QString& text) {
    if (SetAs(object, &QMenu::setTitle, text) || SetAs(object, &QAction::setText, text) ||
        SetAs(object, &QLabel::setText, text) || SetAs(object, &QAbstractButton::setText, text) ||
        SetAs(object, &QGroupBox::setTitle, text))
        return true;
    if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) {
        widget->setWindowTitle(text);
        return true;
    }
    return false;
}

namespace {

void SetHint(QObject* object, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setToolTip(text);
        action->setStatusTip(text);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->setToolTip(text);
        widget->setStatusTip(text);
    }
}

void ApplyTo(QObject* object, const TranslationTable& texts) {
    const QString name = object->objectName();
    if (!name.isEmpty()) {
        if (texts.Contains(TranslationTable::Section::Caption, name))
            SetCaption(object, texts.Text(TranslationTable::Section::Caption, name));
        if (texts.Contains(TranslationTable::Section::Hint, name))
            SetHint(object, texts.Text(TranslationTable::Section::Hint, name));
    }
}

}  // namespace

void Apply(QObject* root, const TranslationTable& texts) {
    ApplyTo(root, texts);
    const QList<QObject*> children = root->findChildren<QObject*>();
    for (QObject* child : children) ApplyTo(child, texts);
}

}  // namespace TranslationApplier
