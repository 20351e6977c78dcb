// Date fields: a date typed in one go, over a selection or pasted is taken exactly; a text that
// is no date stays visible as typed, is marked, and refuses the readout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "gui/app/MainForm.h"
#include "gui/module/TAlleAuslesenForm.h"
#include "gui/module/TBetriebsprotokollForm.h"
#include "gui/widgets/DateEdit.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"

namespace {

// Drives date fields by keyboard, clipboard and calendar and checks the date read back, the text
// left standing and the error mark. The widget is tested alone first, in a small window of its
// own; then the same kind of input goes through the forms that use it, up to the press of their
// readout button. CheckWindowDates carries a shared case table for two of these forms and gets the
// differences as callbacks, while the main window has a test of its own. An entry is finished when
// the focus leaves the field, so the typing tests move the focus before they read the date.
const QColor InvalidColour(255, 216, 213);

// Reads the mark from the palette's base colour. The comparison is exact, so the constant above
// has to match the colour the widget sets to the last digit.
bool Marked(const DateEdit& edit) {
    return edit.palette().color(QPalette::Base) == InvalidColour;
}

using GuiTest::SelectAllAndPaste;
using GuiTest::SelectAllAndType;

// A date field and a button that can take the focus from it. The parent is declared first: it is
// built before its two children and destroyed after them, so the children, being plain members,
// leave its child list before it could delete them.
struct Window {
    Window() {
        // Differs from the dates the input cases expect, so a field that ignored its input would
        // fail. The arrow key test counts its steps from this date.
        edit.SetDate(QDate(2025, 11, 16));
        other.move(0, 60);
        layoutless.resize(300, 120);
        layoutless.show();
        // Typing needs an active window, as the focus depends on it. EXPECT is used because a
        // fatal ASSERT cannot return from a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&layoutless));
    }
    QWidget layoutless;
    DateEdit edit{&layoutless};
    QPushButton other{&layoutless};
};

// Whole dates typed or pasted into both fields of a readout window; an impossible one goes into
// "Bis" only.
struct WindowCase {
    const char* how;
    QString input;
    bool paste;
    QDate expected;  // invalid: an impossible date
};

const std::vector<WindowCase> WindowCases = {
    {"select all and type", QStringLiteral("03.11.2025"), false, {2025, 11, 3}},
    {"one-digit day and month", QStringLiteral("3.1.2025"), false, {2025, 1, 3}},
    {"two-digit year", QStringLiteral("29.2.24"), false, {2024, 2, 29}},
    {"paste with blanks", QStringLiteral(" 31.12.2025\n"), true, {2025, 12, 31}},
    {"paste ISO", QStringLiteral("2025-11-03"), true, {2025, 11, 3}},
    {"impossible day typed", QStringLiteral("31.02.2025"), false, QDate()},
    {"impossible day pasted", QStringLiteral("29.02.2025"), true, QDate()},
};

// Runs the cases in each language on the window `make` builds. `readout` presses its readout
// button; an impossible date must refuse it with the window's own warning and point to "Bis".
void CheckWindowDates(const QString& window,
                      const std::function<std::unique_ptr<QWidget>(Session&)>& make,
                      const std::function<void(QWidget&)>& readout) {
    // Collects one warning per language for the comparison after the loops.
    QStringList warnings;
    for (const char* language : {"de", "uk", "dk"}) {
        Session session;
        // Set before the form is built and before the table below asks for the language, so the
        // expected warning and the shown one are in the same language.
        session.Settings().Sprache = QString::fromLatin1(language);
        TranslationTable texts(window);
        texts.SetLanguage(session.Language());
        const QString warning = texts.Lookup(QStringLiteral("strMsgDatumUngueltig"));
        warnings << warning;
        for (const WindowCase& c : WindowCases) {
            SCOPED_TRACE(std::string(language) + ": " + c.how);
            // A new form for each case, so neither a date nor a mark is carried over from the case
            // before.
            const std::unique_ptr<QWidget> form = make(session);
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            auto* von = form->findChild<DateEdit*>(QStringLiteral("DateEditVon"));
            auto* bis = form->findChild<DateEdit*>(QStringLiteral("DateEditBis"));
            ASSERT_TRUE(von && bis);
            for (DateEdit* edit : {von, bis}) {
                // "Von" keeps the valid date the form was opened with. The refusal can then have
                // its cause in "Bis" alone, and the focus check below has one right answer.
                if (!c.expected.isValid() && edit == von) continue;
                if (c.paste)
                    SelectAllAndPaste(*edit, c.input);
                else
                    SelectAllAndType(*edit, c.input);
                QTest::keyClick(edit, Qt::Key_Tab);  // leaving the field finishes the entry
                // Had the focus stayed, the entry would not be finished and the checks below would
                // judge a half-done state.
                ASSERT_NE(form->focusWidget(), edit);
            }
            // Holds for the impossible dates too: their expected value is a null QDate, and this
            // equals what the field returns just when that is invalid as well.
            EXPECT_EQ(bis->Date(), c.expected);
            if (c.expected.isValid()) {
                EXPECT_EQ(von->Date(), c.expected);
                // A taken date is rewritten in full form, so "3.1.2025" reads "03.01.2025"
                // afterwards.
                EXPECT_EQ(bis->text(), c.expected.toString(QStringLiteral("dd.MM.yyyy")));
                continue;
            }
            EXPECT_TRUE(von->HasValidDate());
            EXPECT_EQ(bis->text(), c.input.trimmed());  // kept as typed, never another date
            // Has to exist before the button is pressed, since the message comes up during that
            // call.
            GuiTest::MessageWatcher watcher;
            readout(*form);
            // Fatal, because the next lines read the first message by index.
            ASSERT_EQ(watcher.Messages().size(), 1u);
            EXPECT_EQ(watcher.Messages()[0].icon, QMessageBox::Warning);
            EXPECT_EQ(watcher.Messages()[0].text, warning);
            EXPECT_EQ(form->focusWidget(), bis);
            // The whole entry is selected, so the user can type the right date straight over it.
            EXPECT_EQ(bis->selectedText(), c.input.trimmed());
        }
    }
    // removeDuplicates returns how many entries it took out; 0 means the three texts all differ. A
    // text that fell back to another language would show up here.
    EXPECT_EQ(warnings.removeDuplicates(), 0);  // the warning in each language
}

}  // namespace

TEST(DateEdit, TypedPastedOrRetypedDatesAreTakenExactly) {
    struct Case {
        const char* how;
        QString input;
        bool paste;
        QDate expected;
        QString shown;
    };
    // Each case gives the date and the full form the field must show for it. With digits only, the
    // first two are the day, the next two the month and the last four the year: 29022024 becomes
    // 29.02.2024.
    const std::vector<Case> cases = {
        {"select all and type",
         QStringLiteral("03.11.2025"),
         false,
         {2025, 11, 3},
         QStringLiteral("03.11.2025")},
        {"one-digit day and month",
         QStringLiteral("3.1.2025"),
         false,
         {2025, 1, 3},
         QStringLiteral("03.01.2025")},
        {"two-digit year",
         QStringLiteral("3.11.25"),
         false,
         {2025, 11, 3},
         QStringLiteral("03.11.2025")},
        {"digits only",
         QStringLiteral("29022024"),
         false,
         {2024, 2, 29},
         QStringLiteral("29.02.2024")},
        {"paste", QStringLiteral("03.11.2025"), true, {2025, 11, 3}, QStringLiteral("03.11.2025")},
        {"paste with blanks",
         QStringLiteral("  31.12.2025\n"),
         true,
         {2025, 12, 31},
         QStringLiteral("31.12.2025")},
        {"paste ISO",
         QStringLiteral("2025-11-03"),
         true,
         {2025, 11, 3},
         QStringLiteral("03.11.2025")},
    };
    // The program uses its own date form in every language; the calendar follows the locale.
    for (const auto& [language, locale] :
         {std::pair{"de", QLocale::German}, {"uk", QLocale::English}, {"dk", QLocale::Danish}}) {
        // Changes the default for the whole process before the field is built, so a field that
        // took its date form from the locale would show something other than dd.MM.yyyy.
        QLocale::setDefault(QLocale(locale));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.how);
            Window w;
            w.edit.SetLanguage(QString::fromLatin1(language));
            if (c.paste)
                SelectAllAndPaste(w.edit, c.input);
            else
                SelectAllAndType(w.edit, c.input);
            w.other.setFocus();  // leaving the field finishes the entry
            EXPECT_EQ(w.edit.Date(), c.expected);
            EXPECT_EQ(w.edit.text(), c.shown);
            EXPECT_FALSE(Marked(w.edit));
        }
    }
    // Without this the Danish locale of the last round would stay in force for the tests that run
    // later in the same process.
    QLocale::setDefault(QLocale::c());
}

TEST(DateEdit, ImpossibleOrUnfinishedDatesStayVisibleAndMarked) {
    Window w;
    // Filled with the tool tip of the marked field in each language.
    QStringList hints;
    for (const char* language : {"de", "uk", "dk"}) {
        w.edit.SetLanguage(QString::fromLatin1(language));
        SelectAllAndType(w.edit, QStringLiteral("31.02.2025"));
        // Marked at once while typing, since the text is complete.
        EXPECT_TRUE(Marked(w.edit)) << language;
        w.other.setFocus();
        EXPECT_EQ(w.edit.text(), QStringLiteral("31.02.2025"));
        // The readable text and the invalid date belong together: leaving the field must neither
        // correct 31.02. to a neighbouring day nor bring back the earlier date.
        EXPECT_FALSE(w.edit.Date().isValid());
        EXPECT_TRUE(Marked(w.edit));
        hints << w.edit.toolTip();
    }
    EXPECT_EQ(hints.removeDuplicates(), 0);  // a hint in each language
    // Unfinished text is not marked while typing, but is after leaving the field.
    SelectAllAndType(w.edit, QStringLiteral("03.1"));
    // "03.1" can still grow into 03.11.2025, so a mark at this point would come too early.
    EXPECT_FALSE(Marked(w.edit));
    w.other.setFocus();
    EXPECT_TRUE(Marked(w.edit));
    EXPECT_FALSE(w.edit.Date().isValid());
    // Letters are not taken at all; mending the date removes the mark and the hint.
    w.edit.setToolTip(QStringLiteral("Erster Tag"));
    // Without the "a" and the "b" the input is 10.02.2025. The separators and the other digits
    // must come through in their places.
    SelectAllAndType(w.edit, QStringLiteral("1a0.b02.2025"));
    EXPECT_EQ(w.edit.text(), QStringLiteral("10.02.2025"));
    w.other.setFocus();
    EXPECT_EQ(w.edit.Date(), QDate(2025, 2, 10));
    EXPECT_FALSE(Marked(w.edit));
    // This tool tip was set while the field was still marked. It has to be what remains after
    // mending, not the error hint.
    EXPECT_EQ(w.edit.toolTip(), QStringLiteral("Erster Tag"));
}

TEST(DateEdit, ArrowKeysStepTheSectionAndTheCalendarPicksToday) {
    Window w;
    w.edit.setFocus();
    // The cursor picks the section to step. In "16.11.2025" position 0 belongs to the day, so Up
    // gives the 17th.
    w.edit.setCursorPosition(0);
    QTest::keyClick(&w.edit, Qt::Key_Up);
    EXPECT_EQ(w.edit.Date(), QDate(2025, 11, 17));
    // Position 4 lies between the two digits of the month: November goes down to October and the
    // day stays at 17.
    w.edit.setCursorPosition(4);
    QTest::keyClick(&w.edit, Qt::Key_Down);
    EXPECT_EQ(w.edit.Date(), QDate(2025, 10, 17));
    // Position 10 is the end of the text and still counts as the year, so 2025 becomes 2026.
    w.edit.setCursorPosition(10);
    QTest::keyClick(&w.edit, Qt::Key_Up);
    EXPECT_EQ(w.edit.Date(), QDate(2026, 10, 17));
    EXPECT_EQ(w.edit.text(), QStringLiteral("17.10.2026"));

    // With Alt held the same key opens the calendar instead of stepping the year, although the
    // cursor still stands there.
    QTest::keyClick(&w.edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(w.edit.CalendarPopup()->isVisible());
    // The calendar opens on the date of the field, not on today.
    EXPECT_EQ(w.edit.CalendarWidget()->selectedDate(), QDate(2026, 10, 17));
    auto* today = w.edit.CalendarPopup()->findChild<QPushButton*>(QStringLiteral("ButtonHeute"));
    ASSERT_TRUE(today);
    today->click();
    EXPECT_FALSE(w.edit.CalendarPopup()->isVisible());
    EXPECT_EQ(w.edit.Date(), QDate::currentDate());
}

TEST(MainFormDates, RetypedDatesReachTheReadoutAndAnImpossibleOneRefusesIt) {
    for (const char* language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language);
        // The form is given no session here, so the language has to reach it through the
        // configuration, written before the form is built.
        GuiTest::WriteConfig(QByteArray("[Sprache]\r\nSprache=") + language + "\r\n");
        TMainForm form({QStringLiteral("/debug")});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* von = form.findChild<DateEdit*>(QStringLiteral("DateEditVon"));
        auto* bis = form.findChild<DateEdit*>(QStringLiteral("DateEditBis"));
        ASSERT_TRUE(von && bis);
        SelectAllAndType(*von, QStringLiteral("03.11.2025"));
        SelectAllAndType(*bis, QStringLiteral("31.02.2025"));
        // Read after typing into the second field has moved the focus on, which finishes the entry
        // in "Von".
        EXPECT_EQ(MainFormProbe(form).DatumVon(), QDate(2025, 11, 3));
        EXPECT_EQ(bis->text(), QStringLiteral("31.02.2025"));

        // One row as a marker: if the refused readout cleared or filled the table, the count below
        // would no longer be 1.
        MainFormProbe(form).MemData().Append(
            LogRecord{});  // a refused readout leaves the table alone
        GuiTest::MessageWatcher watcher;
        // Pressed without leaving "Bis" first, so the refusal must also work on a field that still
        // has the focus.
        MainFormProbe(form).BitBtnProAuslesenClick();
        ASSERT_EQ(watcher.Messages().size(), 1u);
        EXPECT_EQ(watcher.Messages()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(watcher.Messages()[0].text,
                  MainFormProbe(form).Texts().Lookup(QStringLiteral("strMsgDatumUngueltig")));
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 1);
        EXPECT_EQ(form.focusWidget(), bis);
        EXPECT_EQ(bis->selectedText(), QStringLiteral("31.02.2025"));
        form.close();
    }
}

TEST(OperatingLogDates, WholeDatesAreTakenExactlyAndAnImpossibleOneRefusesTheReadout) {
    GuiTest::WriteConfig({});
    CheckWindowDates(
        QStringLiteral("TBetriebsprotokollForm"),
        [](Session& session) {
            // The opening dates differ from those of the cases, so a value left unchanged cannot
            // pass for a taken one.
            return std::make_unique<TBetriebsprotokollForm>(session, QDate(2021, 1, 2),
                                                            QDate(2021, 1, 3), nullptr);
        },
        [](QWidget& form) { static_cast<TBetriebsprotokollForm&>(form).BitBtnProAuslesenClick(); });
}

TEST(FleetReadoutDates, WholeDatesAreTakenExactlyAndAnImpossibleOneRefusesTheReadout) {
    QTemporaryDir dir;
    // With one module in the list, an empty list cannot be the reason for the refusal.
    const QList<TIPAdressen> modules = {{"127.0.0.1", "1", "x"}};
    CheckWindowDates(
        QStringLiteral("TAlleAuslesenForm"),
        [&](Session& session) {
            auto form = std::make_unique<TAlleAuslesenForm>(session, modules, QDate(2021, 1, 2),
                                                            QDate(2021, 1, 3));
            // An empty folder of its own, so any file found there at the end would come from a
            // readout.
            form->SetFolder(dir.path());
            return form;
        },
        [](QWidget& form) {
            EXPECT_FALSE(static_cast<TAlleAuslesenForm&>(form).BitBtnAuslesenClick());
        });
    // The cases with valid dates do not press the button, and the impossible ones must be refused,
    // so no file may appear.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
