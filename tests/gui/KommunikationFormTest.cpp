// The communication settings dialog: field checks and colours, the "Ok" check, the two
// exclusive "Aktiv" boxes, the serial device list and the main window's command.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/Session.h"
#include "gui/app/MainForm.h"
#include "gui/module/TKommunikationForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;

namespace {

// Opens the settings dialog on a session with known values, works its child widgets by object
// name, and reads the outcome from field text, field colour and the session. Typing is imitated by
// a focus-in event, a text change and a focus-out event, because leaving a field starts its check.
// Settings a dialog is to show must be in the session before it is opened, and they are compared
// again after "Ok" or cancel. The last test takes the route through the main window's command
// instead, with a config file in place of the fixture.
const QColor Green = TKommunikationForm::ValidColor();
const QColor Red = TKommunikationForm::InvalidColor();
const QColor White = TKommunikationForm::FocusColor();

// GoogleTest builds a new fixture for each test, so changed settings do not leak into the next
// one. Dialogs are locals of the test bodies and are gone before the session and the directory
// they were given.
class KommunikationFormTest : public ::testing::Test {
protected:
    KommunikationFormTest() {
        AppSettings& s = session.Settings();
        s.KomAktiv = "tcp";
        s.IP = "10.0.0.1";
        s.Port = "8000";
        s.TimeOutTCP = 60;
        s.TimeOutCOM = 20;
    }
    // show() does not block, unlike exec(), so the test goes on while the dialog is open and can
    // click its buttons itself.
    std::unique_ptr<TKommunikationForm> Open() {
        auto form = std::make_unique<TKommunikationForm>(session, dir.filePath("Adressliste.xml"),
                                                         QDate(2021, 1, 1), QDate(2021, 1, 2));
        form->show();
        return form;
    }
    // A wrong object name is reported with that name. The check is an EXPECT because GoogleTest's
    // fatal ASSERT macros need a function that returns void.
    template <typename T>
    static T* Child(QWidget& form, const char* name) {
        T* child = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // The user enters the field, types `text` and leaves it.
    static void Type(QLineEdit* edit, const QString& text) {
        // The events go straight to the widget, so the result does not depend on which window the
        // desktop has given the focus. setText sends no key events; limits on typed keys need
        // QTest::keyClicks.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &in);
        edit->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }

    Session session;
    QTemporaryDir dir;
};

TEST_F(KommunikationFormTest, OpeningChecksEveryFieldAndFocusesOk) {
    session.Settings().IP = "192.168.1.10";
    session.Settings().Port = "abc";
    session.Settings().TimeOutTCP = 86400;  // more than the field lets the user type
    auto form = Open();
    // No focus event has been sent to a field so far, so the padding and the colours below come
    // from opening alone.
    auto* ip = Child<QLineEdit>(*form, "EditIPAdresse");
    EXPECT_EQ(ip->text(), "192.168.001.010");
    EXPECT_EQ(TKommunikationForm::FieldColor(ip), Green);
    EXPECT_EQ(TKommunikationForm::FieldColor(Child<QLineEdit>(*form, "EditPort")), Red);
    EXPECT_EQ(Child<QLineEdit>(*form, "EditTimeOutTCP")->text(), "86400");
    EXPECT_EQ(TKommunikationForm::FieldColor(Child<QLineEdit>(*form, "EditTimeOutCOM")), Green);
    // With the focus on the button no field is being edited, so none has its check colour replaced
    // by white.
    EXPECT_EQ(form->focusWidget(), Child<QPushButton>(*form, "BitBtnOK"));
    EXPECT_TRUE(Child<QCheckBox>(*form, "CheckBoxTCPIPAktive")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*form, "CheckBoxComAktive")->isChecked());
    EXPECT_EQ(form->windowTitle(), "Kommunikation");
}

TEST_F(KommunikationFormTest, FieldsAreCheckedAndClampedWhenLeft) {
    // One dialog serves all rows, so a row starts with the text and colour an earlier row left in
    // that field; Type replaces both.
    auto form = Open();
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
        QColor color;
    };
    // Too small numbers are raised to the minimum and then count as valid: port 0 becomes 1, TCP
    // time-out 30 becomes 60, COM time-out -5 becomes 1. Large ones such as port 99999 stay. An
    // address needs four numeric parts, and a fifth is dropped. A part above 255 gives neither
    // green nor red: the field stays white, as it was on entry.
    const Case cases[] = {
        {"EditIPAdresse", "10.0.0.1", "010.000.000.001", Green},
        {"EditIPAdresse", "10.0.0", "10.0.0", Red},
        {"EditIPAdresse", "10.0.0.300", "10.0.0.300", White},
        {"EditIPAdresse", "1.2.3.4.5", "001.002.003.004", Green},
        {"EditIPAdresse", "a.1.2.3", "a.1.2.3", Red},
        {"EditPort", "0", "1", Green},
        {"EditPort", "99999", "99999", Green},
        {"EditPort", "80a", "80a", Red},
        {"EditTimeOutTCP", "30", "60", Green},
        {"EditTimeOutTCP", "9999", "9999", Green},
        {"EditTimeOutTCP", "", "", Red},
        {"EditTimeOutCOM", "0", "1", Green},
        {"EditTimeOutCOM", "-5", "1", Green},
        {"EditTimeOutCOM", "x", "x", Red},
    };
    for (const auto& c : cases) {
        auto* edit = Child<QLineEdit>(*form, c.field);
        Type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.field << " " << c.typed;
        EXPECT_EQ(TKommunikationForm::FieldColor(edit), c.color) << c.field << " " << c.typed;
    }
    // Entering a field makes it white.
    auto* port = Child<QLineEdit>(*form, "EditPort");
    // Only the focus-in is sent, since leaving would check the field again. The last port row left
    // "80a" in red, so white here is a real change.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(port, &in);
    EXPECT_EQ(TKommunikationForm::FieldColor(port), White);
    // The time-out fields take four typed characters (a stored 86400 still shows whole).
    auto* com = Child<QLineEdit>(*form, "EditTimeOutCOM");
    // The last row left "x" in this field, which would otherwise mix with the typed digits.
    com->clear();
    QTest::keyClicks(com, "123456");
    EXPECT_EQ(com->text(), "1234");
}

TEST_F(KommunikationFormTest, OkBlocksOnBadTcpFieldsOnlyWhileTcpIsActive) {
    {
        auto form = Open();
        Type(Child<QLineEdit>(*form, "EditIPAdresse"), "10.0.0.300");
        MessageWatcher watcher;
        Child<QPushButton>(*form, "BitBtnOK")->click();
        // Fatal, because the next lines index the first message.
        ASSERT_EQ(watcher.Messages().size(), 1u);
        EXPECT_EQ(watcher.Messages()[0].text, "Es wurden nicht alle Felder korrekt ausgefüllt.");
        EXPECT_EQ(watcher.Messages()[0].caption, "Eingabefehler");
        EXPECT_EQ(watcher.Messages()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(form->isVisible());
        // 0 is also the value of QDialog::Rejected, so only together with the visible window does
        // it show that the dialog is still open.
        EXPECT_EQ(form->result(), 0);
        EXPECT_EQ(session.Settings().IP, "10.0.0.1");  // nothing taken
    }
    {
        // With COM active the same fields do not block; a time-out that is no number keeps
        // its value.
        auto form = Open();
        // Checking this box also clears the TCP box, which the fixture's "tcp" had set.
        Child<QCheckBox>(*form, "CheckBoxComAktive")->setChecked(true);
        Type(Child<QLineEdit>(*form, "EditIPAdresse"), "10.0.0.300");
        Type(Child<QLineEdit>(*form, "EditTimeOutTCP"), "abc");
        Type(Child<QLineEdit>(*form, "EditTimeOutCOM"), "0");
        MessageWatcher watcher;
        Child<QPushButton>(*form, "BitBtnOK")->click();
        EXPECT_TRUE(watcher.Messages().empty());
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // The address is taken as typed although it is not valid. "abc" leaves the stored 60
        // alone, while the COM time-out was already raised from 0 to 1 when its field was left.
        const AppSettings& s = session.Settings();
        EXPECT_EQ(s.KomAktiv, "com");
        EXPECT_EQ(s.IP, "10.0.0.300");
        EXPECT_EQ(s.TimeOutTCP, 60);
        EXPECT_EQ(s.TimeOutCOM, 1);
    }
}

TEST_F(KommunikationFormTest, OkTakesTheValuesAndCancelTakesNothing) {
    auto form = Open();
    Type(Child<QLineEdit>(*form, "EditIPAdresse"), "127.0.0.1");
    Type(Child<QLineEdit>(*form, "EditPort"), "0");
    Type(Child<QLineEdit>(*form, "EditTimeOutTCP"), "30");
    Child<QPushButton>(*form, "BitBtnAbbrechen")->click();
    EXPECT_EQ(session.Settings().IP, "10.0.0.1");

    // The same three entries are made again, so the button alone accounts for the different
    // outcome. The new dialog is built before the assignment destroys the cancelled one.
    form = Open();
    Type(Child<QLineEdit>(*form, "EditIPAdresse"), "127.0.0.1");
    Type(Child<QLineEdit>(*form, "EditPort"), "0");
    Type(Child<QLineEdit>(*form, "EditTimeOutTCP"), "30");
    Child<QPushButton>(*form, "BitBtnOK")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const AppSettings& s = session.Settings();
    // What is stored is the corrected field text, not the typed one: padded address, port 1 for 0,
    // time-out 60 for 30.
    EXPECT_EQ(s.IP, "127.000.000.001");
    EXPECT_EQ(s.Port, "1");
    EXPECT_EQ(s.TimeOutTCP, 60);
    EXPECT_EQ(s.KomAktiv, "tcp");
    EXPECT_EQ(s.ComPort, "");
}

TEST_F(KommunikationFormTest, ExactlyOneAktivBoxIsChecked) {
    auto form = Open();
    auto* com = Child<QCheckBox>(*form, "CheckBoxComAktive");
    auto* tcp = Child<QCheckBox>(*form, "CheckBoxTCPIPAktive");
    tcp->click();  // unchecking the checked box checks the other
    EXPECT_TRUE(com->isChecked());
    EXPECT_FALSE(tcp->isChecked());
    // The box is unchecked by now, so this click covers the other direction: checking one box
    // clears its partner.
    tcp->click();
    EXPECT_TRUE(tcp->isChecked());
    EXPECT_FALSE(com->isChecked());
    com->click();
    EXPECT_TRUE(com->isChecked());
    EXPECT_FALSE(tcp->isChecked());
}

TEST_F(KommunikationFormTest, StoredDeviceIsListedWhenItExistsAndDroppedWhenNot) {
    // A pseudo-terminal (here a stand-in file) named by the stored setting can be chosen.
    const QString device = dir.filePath("pty");
    ASSERT_TRUE(TestSupport::WriteFile(device, ""));
    session.Settings().ComPort = device;
    auto form = Open();
    auto* combo = Child<QComboBox>(*form, "ComboBoxComPort");
    EXPECT_EQ(combo->currentText(), device);
    EXPECT_FALSE(combo->isEditable());

    // No such device exists, so the name is neither selected nor added to the list. "Ok" then
    // stores an empty port, and the old name is lost even though TCP is the active link.
    session.Settings().ComPort = "COM9";
    form = Open();
    combo = Child<QComboBox>(*form, "ComboBoxComPort");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->findText("COM9"), -1);
    Child<QPushButton>(*form, "BitBtnOK")->click();
    EXPECT_EQ(session.Settings().ComPort, "");
}

TEST_F(KommunikationFormTest, TextsFollowTheLanguage) {
    // Set before opening, so that the dialog is built with English texts. The "&" in "&Cancel" is
    // Qt's mark for the shortcut letter.
    session.Settings().Sprache = "uk";
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Communication");
    EXPECT_EQ(Child<QPushButton>(*form, "BitBtnAbbrechen")->text(), "&Cancel");
    EXPECT_EQ(Child<QCheckBox>(*form, "CheckBoxComAktive")->text(), "Active");
}

TEST(MainFormKommunikation, OkSetsTheLinkOfTheNextReadout) {
    GuiTest::WriteConfig({});
    TMainForm main({});
    QAction* command = main.findChild<QAction*>("BarButtonKommunikation");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    // Both passes use the same window, so the second has to switch from "com" back to "tcp" and
    // cannot pass on a leftover value.
    for (const char* box : {"CheckBoxComAktive", "CheckBoxTCPIPAktive"}) {
        MessageWatcher watcher;
        // trigger() returns only after the modal dialog has closed, so the handler that fills it
        // in and clicks "Ok" must be in place beforehand. Other modal windows are left alone.
        watcher.OnOtherModal([box](QWidget* modal) {
            if (modal->objectName() != "TKommunikationForm") return;
            modal->findChild<QCheckBox*>(box)->setChecked(true);
            modal->findChild<QLineEdit*>("EditIPAdresse")->setText("127.0.0.1");
            modal->findChild<QLineEdit*>("EditPort")->setText("8000");
            modal->findChild<QPushButton*>("BitBtnOK")->click();
        });
        command->trigger();
        EXPECT_TRUE(watcher.Messages().empty());
        EXPECT_EQ(MainFormProbe(main).Settings().KomAktiv,
                  QString::fromLatin1(box) == "CheckBoxComAktive" ? "com" : "tcp");
    }
}

}  // namespace
