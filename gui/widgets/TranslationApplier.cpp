#include "gui/widgets/TranslationApplier.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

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

// Whether Qt names the control by itself, from its own text or a label whose buddy it is; a
// text without a letter or digit ("...") names nothing.
bool HasOwnName(QWidget* widget) {
    if (!widget->accessibleName().isEmpty()) return true;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    const QString name = face ? face->text(QAccessible::Name) : QString();
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

void SetHint(QObject* object, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setToolTip(text);
        action->setStatusTip(text);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->setToolTip(text);
        widget->setStatusTip(text);
    }
}

// A label's text as a name: without its mnemonic mark and closing colon.
QString LabelName(const QLabel* label) {
    QString text = label->text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.trimmed();
    if (text.endsWith(u':')) text.chop(1);
    return text.trimmed();
}

constexpr const char* NamedHere = "accessibleNameFromTable";

// What a screen reader says for a control: "Other" entries "<control>.AccessibleName" and
// "<control>.AccessibleDescription". A control that Qt does not name by itself is named by the
// label pointing to it (lists and tables do not take it), else by its hint; a tool bar's button
// by its command's hint. Names set here are set again on every change of language.
void SetAccessibleTexts(QWidget* widget, const TranslationTable& texts,
                        const QHash<QWidget*, QLabel*>& labelOf) {
    const QString name = widget->objectName();
    const QString nameKey = name + QStringLiteral(".AccessibleName");
    const QString descriptionKey = name + QStringLiteral(".AccessibleDescription");
    QString derived;
    if (widget->property(NamedHere).toBool() || !HasOwnName(widget)) {
        if (const QLabel* label = labelOf.value(widget))
            derived = LabelName(label);
        else if (!name.isEmpty() && texts.Contains(TranslationTable::Section::Hint, name))
            derived = texts.Text(TranslationTable::Section::Hint, name);
        else if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->defaultAction())
            derived = tool->defaultAction()->toolTip();
    }
    if (!name.isEmpty() && texts.Contains(TranslationTable::Section::Other, nameKey))
        derived = texts.Text(TranslationTable::Section::Other, nameKey);
    if (!derived.isEmpty()) {
        widget->setAccessibleName(derived);
        widget->setProperty(NamedHere, true);
    }
    if (!name.isEmpty() && texts.Contains(TranslationTable::Section::Other, descriptionKey))
        widget->setAccessibleDescription(
            texts.Text(TranslationTable::Section::Other, descriptionKey));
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
    // Names last: a label's new text may name its buddy.
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    QHash<QWidget*, QLabel*> labelOf;
    for (QWidget* widget : widgets)
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            labelOf.insert(label->buddy(), label);
    for (QWidget* widget : widgets) SetAccessibleTexts(widget, texts, labelOf);
}

}  // namespace TranslationApplier
