#pragma once
// Sets the captions and hints of a window's controls from its TranslationTable. Controls are
// found by object name: the Caption entry of a name becomes the text (or title) of the control,
// the Hint entry its tool tip and status tip. The window itself takes its Caption entry under
// its own object name. Screen readers get "Other" entries "<name>.AccessibleName" and
// "<name>.AccessibleDescription"; a control that has neither its own text nor a label pointing
// to it is named by its hint.
#include <QString>

class QObject;
class TranslationTable;

namespace TranslationApplier {
void Apply(QObject* root, const TranslationTable& texts);
// Caption of one object (label, button, action, menu, window); false when the kind is unknown.
bool SetCaption(QObject* object, const QString& text);
}  // namespace TranslationApplier
