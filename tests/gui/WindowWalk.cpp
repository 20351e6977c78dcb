/*
 * Opens the gallery's windows in turn, turns each to all of its tab pages and gathers the faults a
 * caller's check finds there. Beside that walk stand the helpers such checks use: one picks the
 * controls a user operates, one names a control for a failure message. The main window is opened
 * separately, since its language is switched while it runs.
 */
#include "tests/gui/WindowWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include "gui/app/MainForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/gui/WindowGallery.h"

namespace GuiTest {

QStringList FaultsOfEveryPage(const QString& language,
                              const std::function<QStringList(WalkedWindow& walked)>& faultsOf) {
    // Created before the gallery and destroyed after it, so it covers every window's whole life.
    MessageWatcher watcher;
    WindowGallery gallery(language);
    QStringList faults;
    for (const QString& name : gallery.WindowNames()) {
        if (name == QLatin1String("main")) continue;
        std::unique_ptr<QWidget> window = gallery.Open(name);
        if (!window) {
            faults << name + QStringLiteral(": does not open");
            // Reported as a fault, so that one broken window does not end the walk.
            continue;
        }
        TranslationTable texts(window->objectName());
        texts.SetLanguage(language);
        // Braced values are evaluated from left to right: the name is read before the move empties
        // `window`.
        WalkedWindow walked{window->objectName(), std::move(window), texts};
        // The window closes at the end of this round, before the next one opens.
        ForEachPage(walked.window.get(), [&](const QString&) { faults << faultsOf(walked); });
    }
    return faults;
}

std::unique_ptr<TMainForm> OpenMainWindow(const QString& language) {
    WriteConfig({});
    auto form = std::make_unique<TMainForm>(QStringList{});
    form->show();
    QApplication::processEvents();
    // The detour is "dk" for "uk" and "uk" for any other language, so it always differs from the
    // target.
    MainFormProbe(*form).SwitchLanguage(language == QLatin1String("uk") ? QStringLiteral("dk")
                                                                        : QStringLiteral("uk"));
    MainFormProbe(*form).SwitchLanguage(language);
    QApplication::processEvents();
    return form;
}

QList<QWidget*> InteractiveControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Skips controls on hidden pages and those in separate windows that are children of this
        // one.
        if (!w->isVisibleTo(window) || w->window() != window) continue;
        // The parts Qt builds inside a control (a spin box's field, a view's scroll bars) are
        // the control's own business.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // A view's header and a field's clear button are read as parts of their control.
        if (qobject_cast<QHeaderView*>(w) || qobject_cast<QLineEdit*>(w->parentWidget())) continue;
        // Runs after the exclusions because a header is itself an item view and a clear button is
        // a button; both would be taken here.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || qobject_cast<QSlider*>(w) ||
            qobject_cast<QTabBar*>(w) || qobject_cast<QGraphicsView*>(w))
            controls.append(w);
    }
    return controls;
}

void ForEachPage(QWidget* window, const std::function<void(const QString& page)>& look) {
    look(window->objectName());
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // Put back at the end, so the next tab widget is walked with this one as it was. With
        // three pages and page 1 showing, the calls after the first are for pages 0 and 2.
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown) continue;
            tabs->setCurrentIndex(i);
            look(window->objectName() + QStringLiteral(" page %1").arg(i));
        }
        tabs->setCurrentIndex(shown);
    }
}

// Gives the class and the named objects from the window down, such as "QPushButton
// TKommunikationForm/BitBtnOK". Unnamed parents are left out.
QString Describe(const QWidget* control) {
    QString path;
    for (const QObject* o = control; o; o = o->parent()) {
        if (!o->objectName().isEmpty()) {
            path = o->objectName() + (path.isEmpty() ? QString() : QStringLiteral("/") + path);
            if (qobject_cast<const QWidget*>(o) && static_cast<const QWidget*>(o)->isWindow())
                break;
        }
    }
    return QString::fromLatin1(control->metaObject()->className()) + u' ' + path;
}

}  // namespace GuiTest
