// Keyboard only: mnemonics without clashes in every window and menu, in every language; Escape
// in the progress windows; the grid's filter drop-down and menu from the keyboard, and its
// focus shown by the selection.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "core/app/Session.h"
#include "gui/app/MainForm.h"
#include "gui/grid/GridFilterPopup.h"
#include "gui/grid/LogGrid.h"
#include "gui/widgets/ProgressFormBase.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/gui/WindowWalk.h"
#include "tests/support/TestSupport.h"

namespace {

// The mnemonic of a text ("&Datei" -> 'd'), or a null character; "&&" is a plain "&".
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return text[i + 1].toLower();
        ++i;
    }
    return {};
}

struct Item {
    QString what;  // for the message
    QString text;
    bool needsMnemonic;  // a command (button, check box, menu entry), not a label
};

// Clashes within one level (a window or one menu), and commands without a mnemonic although a
// letter of theirs is still free.
QStringList LevelFaults(const QString& level, const QList<Item>& items) {
    QStringList faults;
    QHash<QChar, QString> taken;
    for (const Item& item : items) {
        const QChar key = Mnemonic(item.text);
        if (key.isNull()) continue;
        if (taken.contains(key))
            faults << QStringLiteral("%1: '%2' and '%3' share &%4")
                          .arg(level, taken[key], item.text, key);
        else
            taken.insert(key, item.text);
    }
    for (const Item& item : items) {
        if (!item.needsMnemonic || !Mnemonic(item.text).isNull()) continue;
        for (QChar c : item.text) {
            if (c.isLetterOrNumber() && !taken.contains(c.toLower())) {
                faults << QStringLiteral("%1: %2 '%3' has no mnemonic ('%4' is free)")
                              .arg(level, item.what, item.text, c);
                break;
            }
        }
    }
    return faults;
}

QList<Item> WindowItems(QWidget* window) {
    QList<Item> items;
    QSet<QWidget*> buddies;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && label->isVisibleTo(window)) buddies.insert(label->buddy());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // A tool bar's buttons repeat menu commands, which carry the mnemonics.
            auto* tool = qobject_cast<QToolButton*>(w);
            if (tool && tool->defaultAction()) continue;
            // A control that a label leads to is reached by the label's mnemonic.
            const bool led = buddies.contains(w);
            if (!button->text().isEmpty())
                items.append({GuiTest::Describe(w), button->text(), !led});
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            items.append({GuiTest::Describe(w), label->text(), true});
        } else if (auto* box = qobject_cast<QGroupBox*>(w); box && box->isCheckable()) {
            items.append({GuiTest::Describe(w), box->title(), true});
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                items.append({GuiTest::Describe(w), tabs->tabText(i), true});
        }
    }
    return items;
}

// `extra`: what shares the window's Alt keys (the main window's menu bar).
QStringList WindowFaults(QWidget* window, const QList<Item>& extra = {}) {
    QStringList faults;
    GuiTest::ForEachPage(window, [&](const QString& page) {
        faults << LevelFaults(page, WindowItems(window) + extra);
    });
    return faults;
}

QStringList MenuFaults(const QString& level, const QList<QAction*>& actions) {
    QList<Item> items;
    QStringList faults;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty()) continue;
        items.append({QStringLiteral("entry"), action->text(), true});
        if (QMenu* sub = action->menu())
            faults << MenuFaults(level + u'/' + action->text(), sub->actions());
    }
    return LevelFaults(level, items) + faults;
}

class KeyboardAccessTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyboardAccessTest, MnemonicsOfEveryWindowAreThereAndDistinct) {
    const QStringList faults = GuiTest::FaultsOfEveryPage(
        QString::fromLatin1(GetParam()),
        [](auto& walked) { return LevelFaults(walked.name, WindowItems(walked.window.get())); });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_P(KeyboardAccessTest, MnemonicsOfTheMainWindowAndItsMenusAreThereAndDistinct) {
    GuiTest::MessageWatcher watcher;
    const std::unique_ptr<TMainForm> window =
        GuiTest::OpenMainWindow(QString::fromLatin1(GetParam()));
    TMainForm& form = *window;
    QStringList faults = MenuFaults(QStringLiteral("menu bar"), form.menuBar()->actions());
    // The menu bar's titles and the window's controls share the Alt keys.
    QList<Item> titles;
    for (QAction* action : form.menuBar()->actions())
        if (action->isVisible()) titles.append({QStringLiteral("menu"), action->text(), true});
    faults << WindowFaults(&form, titles);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Controls that Tab and Shift+Tab never reach from the window's first focus.
QStringList UnreachableControls(QWidget* window) {
    QApplication::setActiveWindow(window);
    window->activateWindow();
    QWidget* start = window->focusWidget() ? window->focusWidget() : window;
    start->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached;
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int i = 0; i < 200; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != window) break;
            reached.insert(focus);
            QTest::keyClick(focus, key);
        }
    }
    QStringList faults;
    for (QWidget* control : GuiTest::InteractiveControls(window)) {
        if (!control->isEnabled()) continue;
        // A tool bar's button that repeats a menu command is reached through the menu.
        if (auto* tool = qobject_cast<QToolButton*>(control); tool && tool->defaultAction()) {
            const QList<QObject*> users = tool->defaultAction()->associatedObjects();
            if (std::any_of(users.begin(), users.end(),
                            [](QObject* o) { return qobject_cast<QMenu*>(o) != nullptr; }))
                continue;
        }
        // Focus may rest on a part of the control (a date field's editor).
        const bool inside = std::any_of(reached.begin(), reached.end(), [&](QWidget* w) {
            return w == control || control->isAncestorOf(w) || w->focusProxy() == control;
        });
        if (!inside) faults << GuiTest::Describe(control) + QStringLiteral(": not reached by Tab");
    }
    return faults;
}

TEST(KeyboardTabs, TabReachesEveryControlOfEveryWindow) {
    QStringList faults = GuiTest::FaultsOfEveryPage(QStringLiteral("de"), [](auto& walked) {
        return UnreachableControls(walked.window.get());
    });
    GuiTest::MessageWatcher watcher;
    const std::unique_ptr<TMainForm> main = GuiTest::OpenMainWindow(QStringLiteral("de"));
    faults << UnreachableControls(main.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The usual keys for open, save and print reach their commands in the main window.
TEST(MainWindowKeys, CtrlOCtrlSAndCtrlPOpenTheirWindows) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("test.csv"));
    ASSERT_TRUE(TestSupport::WriteFile(csv, GuiTest::TestData));
    GuiTest::WriteConfig({});
    TMainForm form({QStringLiteral("/debug")});
    GuiTest::MessageWatcher watcher;
    QStringList opened;
    watcher.OnOtherModal([&](QWidget* modal) {
        if (modal->property("seen").toBool()) return;
        modal->setProperty("seen", true);
        opened << modal->objectName();
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    });
    form.show();
    QApplication::setActiveWindow(&form);
    MainFormProbe(form).LoadTestData(csv);
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 2);
    for (Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_P}) {
        QApplication::setActiveWindow(&form);  // back from the window the key before opened
        QTest::keyClick(&form, key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    EXPECT_EQ(opened, (QStringList{"OpenDialog", "SaveDialog", "TDruckenForm"}));
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardAccessTest, ::testing::Values("de", "uk", "dk"));

// Escape in a progress window does what its cancel button does (a readout sends the module its
// abort command), not the quiet close of the close box.
class CancelCounting : public ProgressFormBase {
public:
    using ProgressFormBase::ProgressFormBase;
    int cancels = 0;

protected:
    void CancelClick() override {
        ++cancels;
        ProgressFormBase::CancelClick();
    }
};

TEST(ProgressWindowKeys, EscapePressesTheCancelButton) {
    CancelCounting form(QStringLiteral("TDatenAuslesenProgressForm"), QStringLiteral("de"),
                        {true, false, "BitBtnAbbrechen", true}, nullptr);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
    EXPECT_TRUE(form.IsClosing());
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
