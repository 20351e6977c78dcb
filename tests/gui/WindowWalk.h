#pragma once
// A walk over every page of every window of the gallery, for tests that look at their controls
// (names, mnemonics), and the controls a user works with.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/app/TranslationTable.h"

class QWidget;
class TMainForm;

namespace GuiTest {

struct WalkedWindow {
    QString name;
    std::unique_ptr<QWidget> window;
    TranslationTable texts;  // the window's table in the walked language
};

// Every page of every window of WindowGallery in `language`, each window once, with what
// `faultsOf` finds on each (message boxes that open are answered). The main window is not among
// them: it switches its language itself (OpenMainWindow).
QStringList FaultsOfEveryPage(const QString& language,
                              const std::function<QStringList(WalkedWindow& walked)>& faultsOf);

// The main window on a fresh Config.ini, shown and switched to `language` from another one (so
// that every text has to change).
std::unique_ptr<TMainForm> OpenMainWindow(const QString& language);

// Buttons, fields, drop-downs, spin boxes, lists, tab bars and charts shown in `window`.
QList<QWidget*> InteractiveControls(QWidget* window);

// Calls `look` once for the window as it shows and once more for every other page of each of its
// tab widgets (controls on hidden pages are not shown).
void ForEachPage(QWidget* window, const std::function<void(const QString& page)>& look);

// "Typ: QPushButton 'BitBtnOK' in TKommunikationForm" for failure messages.
QString Describe(const QWidget* control);

}  // namespace GuiTest
