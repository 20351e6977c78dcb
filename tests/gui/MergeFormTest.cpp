// The merge window: adding and removing with its checks, the merged identity, the differences
// question, the merge into the session's table, the error report, and the main window around it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

#include "core/app/Session.h"
#include "gui/app/MainForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/logfile/TOv4ZusammenfuegenFehlerBerichtForm.h"
#include "gui/logfile/TOv4ZusammenfuegenForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/LogFileTestFiles.h"

using GuiTest::MessageWatcher;
using GuiTest::WaitUntil;
using Form = TOv4ZusammenfuegenForm;

namespace {

using LogFileTestFiles::MayLine;

// Builds one record per day at 12 o'clock, both ends included, so Days(1, 3) gives three lines.
// Two calls whose ranges overlap give identical lines for the shared days, which is how the tests
// make duplicates.
QList<QByteArray> Days(int from, int to) {
    QList<QByteArray> lines;
    for (int day = from; day <= to; ++day) lines << MayLine(day, 12);
    return lines;
}

// gtest builds this fixture anew for each test, so the folder and the session are shared only
// within one test. A test that loops over cases therefore keeps the table from one case to the
// next.
class MergeFormTest : public ::testing::Test {
protected:
    // The expected messages are German literals, so the language is fixed before a window is built
    // on the session.
    void SetUp() override {
        GuiTest::WriteConfig({});
        session.Settings().Sprache = QStringLiteral("de");
    }
    QString File(const char* name, const QList<QByteArray>& records,
                 const QByteArray& identity = "SWM 1;Hof;2.3.9.5;4.1;1.4",
                 std::optional<QByteArray> checksum = std::nullopt) {
        QList<QByteArray> lines = {"fill", QByteArray::number(records.size()), identity};
        lines += records;
        const QString path = dir.filePath(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because the fatal macros can only be used in a function that
        // returns void.
        EXPECT_TRUE(LogFileTestFiles::Write(path, LogFileTestFiles::Build(lines, checksum)));
        return path;
    }
    // open() returns at once, unlike exec(), so the test goes on to drive the window itself. The
    // step pause is set to 0 first, before a merge can start.
    std::unique_ptr<Form> NewForm() {
        auto form = std::make_unique<Form>(session, nullptr);
        form->SetStepPause(0);
        form->open();
        return form;
    }
    // Merges and waits until the window has closed itself.
    void Merge(Form& form) {
        // The spy has to exist before the click, or a finished signal sent during the click would
        // be missed. Use this helper only where the window really closes: a refused or empty merge
        // leaves it open, and the wait would fail.
        QSignalSpy finished(&form, &QDialog::finished);
        form.BitBtnZusammenfuegenClick();
        ASSERT_TRUE(WaitUntil([&] { return finished.count() > 0; }));
    }
    // Translates the number under StateRole into a word by using it as an index. The order of the
    // names must therefore match the numbers 0 to 3 that the form stores.
    static QStringList States(const Form& form) {
        static const char* const names[] = {"added", "good", "differs", "faulty"};
        QStringList states;
        for (int row = 0; row < form.ListViewDateien()->topLevelItemCount(); ++row)
            states << QString::fromLatin1(
                names[form.ListViewDateien()->topLevelItem(row)->data(0, Form::StateRole).toInt()]);
        return states;
    }
    // Looks the button up by its object name, which must exist in the form, since the result is
    // used without a null check.
    static bool Enabled(const Form& form, const char* button) {
        return form.findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
    }
    // "dd.hh" of every row of the session's table.
    QStringList Rows() const {
        // The time is in seconds, so dividing by 3600 leaves the full hour: 43200 becomes 12, and
        // minutes are dropped. Date and time are both dereferenced, so call this only when each
        // row has them.
        QStringList rows;
        const LogTable& table = session.MemData();
        for (qsizetype row = 0; row < table.RowCount(); ++row)
            rows << QStringLiteral("%1.%2")
                        .arg(table.Datum(row)->day())
                        .arg(*table.Uhrzeit(row) / 3600);
        return rows;
    }

    // Deletes the folder and the files written into it when the fixture goes away.
    QTemporaryDir dir;
    Session session;
};

// Only lines that are wholly equal count as duplicates. In the third case two records share day 2,
// 8 o'clock, but have events 5 and 7, so both stay, and the one from the first file comes first.
// Day 1 moves to the front although it is in the second file.
TEST_F(MergeFormTest, MergesIntoOneChronologicalLogWithoutDuplicates) {
    struct Case {
        const char* name;
        QList<QList<QByteArray>> files;
        QStringList rows;   // "day.hour" in table order
        QList<int> events;  // event codes in table order (empty: not checked)
    };
    // Ten records and sixteen records make 26; days 5 to 10 are in both files, so six copies go
    // and 20 rows remain.
    QStringList mayFirstToTwentieth;
    for (int day = 1; day <= 20; ++day) mayFirstToTwentieth << QStringLiteral("%1.12").arg(day);
    const std::vector<Case> cases = {
        {"two copies of one file", {Days(1, 3), Days(1, 3)}, {"1.12", "2.12", "3.12"}, {}},
        {"overlapping ranges", {Days(1, 10), Days(5, 20)}, mayFirstToTwentieth, {}},
        {"equal time, different lines: both, in file order",
         {{MayLine(2, 8, 5)}, {MayLine(1, 8, 1), MayLine(2, 8, 7)}},
         {"1.8", "2.8", "2.8"},
         {1, 5, 7}},
    };
    // The session is not reset between cases. Comparing all rows thus also shows that a merge
    // replaces the table: if it appended, the second case would end with 23 rows instead of 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths;
        for (int i = 0; i < c.files.size(); ++i)
            paths << File(QByteArray::number(i).append(".ov4").constData(), c.files[i]);
        MessageWatcher watcher;
        auto form = NewForm();
        form->AddFiles(paths);
        EXPECT_EQ(States(*form), QStringList(paths.size(), QStringLiteral("good")));
        EXPECT_EQ(form->StatusText(), QStringLiteral("Bereit"));
        Merge(*form);
        EXPECT_TRUE(watcher.Messages().empty());
        EXPECT_TRUE(form->Merged());
        EXPECT_EQ(Rows(), c.rows);
        // Does not run for cases without event codes. Position is checked as the row number
        // counted from 1 in the merged order, not as the place in the source file.
        for (int i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(*session.MemData().Record(i).HiddenEreignis, c.events[i]);
            EXPECT_EQ(session.MemData().Record(i).Position, i + 1);
        }
        EXPECT_EQ(session.Identity().ModuleName, QStringLiteral("SWM 1"));
        EXPECT_EQ(session.Identity().ProtocolVersion, QStringLiteral("1.4"));
    }
}

// The table and the identity get recognisable contents first, so that "left alone" can be told
// apart from "emptied". The same window is then used again with the answer Yes, which shows that a
// refusal does not spoil a later merge.
TEST_F(MergeFormTest, DifferingModuleAsksAndNoLeavesEverythingAsItWas) {
    const QString first = File("a.ov4", Days(1, 2));
    const QString other = File("b.ov4", Days(3, 4), "SWM 2;Feld;2.3.9.5;4.1;1.4");
    session.MemData().Append(LogRecord{});
    session.Identity().ModuleName = QStringLiteral("before");

    auto form = NewForm();
    form->AddFiles({first, other});
    EXPECT_EQ(States(*form), (QStringList{"good", "differs"}));
    EXPECT_EQ(form->LastCheck().differenceCount, 2);  // module name and location
    EXPECT_TRUE(Enabled(*form, "BitBtnZusammenfuegen"));
    {
        // The inner block ends this watcher, and with it the answer No, before the one that
        // answers Yes is created.
        MessageWatcher no(QMessageBox::No);
        // Clicked directly instead of through Merge, because after No the window stays open and
        // finished is not sent.
        form->BitBtnZusammenfuegenClick();
        // Fatal on purpose: the next lines read element 0, which must exist.
        ASSERT_EQ(no.Messages().size(), 1u);
        EXPECT_EQ(no.Messages()[0].icon, QMessageBox::Question);
        EXPECT_EQ(no.Messages()[0].caption, QStringLiteral("Warnung"));
        // The question names the first file and every file that differs from it.
        EXPECT_EQ(no.Messages()[0].text,
                  QStringLiteral("Bei den hinzugefügten Dateien handelt es sich möglicherweise um "
                                 "unterschiedliche Projekte.\n\nAbweichend von a.ov4 (SWM 1, "
                                 "Hof):\nb.ov4 (SWM 2, Feld)\n\nWollen Sie die Dateien trotzdem "
                                 "zusammenfügen?"));
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Merged());
    EXPECT_EQ(session.MemData().RowCount(), 1);
    EXPECT_EQ(session.Identity().ModuleName, QStringLiteral("before"));
    for (const char* button : {"BitBtnHinzufuegen", "BitBtnEntfernen", "BitBtnZusammenfuegen"})
        EXPECT_TRUE(Enabled(*form, button)) << button;

    MessageWatcher yes(QMessageBox::Yes);
    Merge(*form);
    EXPECT_EQ(Rows(), (QStringList{"1.12", "2.12", "3.12", "4.12"}));
    // With differing files the name and location are taken from the first one in the list.
    EXPECT_EQ(session.Identity().ModuleName, QStringLiteral("SWM 1"));
    EXPECT_EQ(session.Identity().Location, QStringLiteral("Hof"));
}

// The rejected files have valid contents, so only their extension can keep them out. The
// comparison is case-sensitive: .OV4 and .Ov4 are refused just like .ov3. Of the five paths in the
// first call one row remains, and a later call with the same path adds nothing.
TEST_F(MergeFormTest, AddingTakesEachPathOnceAndOnlyTheOv4Extension) {
    const QString a = File("a.ov4", Days(1, 1));
    const QString capital = File("C.OV4", Days(2, 2));
    const QString mixed = File("d.Ov4", Days(2, 2));
    const QString other = File("e.ov3", Days(2, 2));
    const QString b = File("b.ov4", Days(3, 3));
    auto form = NewForm();
    form->AddFiles({a, a, capital, mixed, other});
    form->AddFiles({a});
    EXPECT_EQ(form->ListViewDateien()->topLevelItemCount(), 1);

    // Files dropped from a file manager go the same way.
    QMimeData data;
    // Of the three files only b is new and has the right extension. The events keep just a pointer
    // to this data, so it must outlive both of them.
    data.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(capital), QUrl::fromLocalFile(a)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Clears the accepted flag first, so that the check below can only pass if the window itself
    // accepts the drag.
    enter.ignore();
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    // Waits for the row instead of reading the count at once, so the test also holds if the files
    // are added after the drop handler has returned.
    ASSERT_TRUE(WaitUntil([&] { return form->ListViewDateien()->topLevelItemCount() == 2; }));
    EXPECT_EQ(form->ListViewDateien()->topLevelItem(1)->text(Form::ColPfad), b);
    EXPECT_EQ(form->ListViewDateien()->topLevelItem(1)->text(Form::ColAnzahl), QStringLiteral("1"));
}

// The record without a date is left out, while the rest of its file is still merged: two good
// records plus three, less the faulty one, give four rows.
TEST_F(MergeFormTest, ABadDateCountsOneErrorShowsTheReportAndTheMergeCompletes) {
    QByteArray noDate = MayLine(2, 9);
    noDate.replace("02.05.2021", "");
    const QString good = File("good.ov4", Days(1, 2));
    const QString bad = File("bad.ov4", {MayLine(1, 9), noDate, MayLine(3, 9)});

    MessageWatcher watcher;
    QList<QStringList> shown;
    watcher.OnOtherModal([&](QWidget* modal) {
        auto* report = qobject_cast<TOv4ZusammenfuegenFehlerBerichtForm*>(modal);
        // The callback may see the same dialog more than once. The property marks a report already
        // recorded, so it is listed and closed a single time.
        if (!report || report->property("seen").toBool()) return;
        report->setProperty("seen", true);
        shown << QStringList{report->windowTitle()};
        for (int row = 0; row < report->ListViewFehler()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = report->ListViewFehler()->topLevelItem(row);
            // Joins the three columns into one string. "3|1|bad.ov4" means three records, one of
            // them an error; the faulty record is included in the three.
            shown.last() << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
        }
        // Queued, so the report closes from the event loop after this callback has returned, not
        // while it is still being examined.
        QMetaObject::invokeMethod(report, &QDialog::accept, Qt::QueuedConnection);
    });
    auto form = NewForm();
    form->AddFiles({good, bad});
    Merge(*form);
    EXPECT_TRUE(watcher.Messages().empty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], (QStringList{"Fehlerbericht", "2|0|good.ov4", "3|1|bad.ov4"}));
    EXPECT_TRUE(form->Merged());
    EXPECT_EQ(Rows(), (QStringList{"1.9", "1.12", "2.12", "3.9"}));
}

// A faulty file blocks merging, but an empty list does not. The click on the empty list must leave
// the window open and the row already in the session untouched.
TEST_F(MergeFormTest, RemovingAllEnablesMergeWhichThenDoesNothing) {
    const QString missing = dir.filePath(QStringLiteral("gone.ov4"));
    const QString good = File("a.ov4", Days(1, 1));
    session.MemData().Append(LogRecord{});
    auto form = NewForm();
    form->AddFiles({good, missing});
    EXPECT_EQ(States(*form), (QStringList{"good", "faulty"}));
    EXPECT_FALSE(Enabled(*form, "BitBtnZusammenfuegen"));

    form->ListViewDateien()->selectAll();
    form->BitBtnEntfernenClick();
    EXPECT_EQ(form->ListViewDateien()->topLevelItemCount(), 0);
    EXPECT_TRUE(Enabled(*form, "BitBtnZusammenfuegen"));
    EXPECT_EQ(form->InfoText(Form::ColModul), QStringLiteral("-"));
    form->BitBtnZusammenfuegenClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(session.MemData().RowCount(), 1);
}

TEST_F(MergeFormTest, AFaultyFileSaysWhyTheMergeIsBlocked) {
    struct Case {
        const char* name;
        QList<QByteArray> lines;  // empty: the file does not exist
        const char* reason;
    } cases[] = {
        {"missing", {}, "Die Datei existiert nicht."},
        {"no count",
         {"fill", "zwei", "SWM 1;Hof;2.3.9.5;4.1;1.4"},
         "Zeile 2 enthält keine Anzahl Daten."},
        {"short identity", {"fill", "0", "SWM 1;Hof"}, "Zeile 3 enthält keine Modulkennung."},
        {"version no number",
         {"fill", "0", "SWM 1;Hof;2.x.9.5;4.1;1.4"},
         "Eine Versionsnummer ist keine Zahl."},
    };
    const QString good = File("a.ov4", Days(1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ov4"));
        if (!c.lines.isEmpty())
            ASSERT_TRUE(LogFileTestFiles::Write(bad, LogFileTestFiles::Build(c.lines)));
        auto form = NewForm();
        form->AddFiles({good, bad});
        EXPECT_EQ(States(*form), (QStringList{"good", "faulty"}));
        // The same text must appear in the button's tooltip and in the status line, for example
        // "Fehlerhafte Datei missing.ov4: Die Datei existiert nicht." The row's own tooltip has
        // the reason alone.
        const QString why = QStringLiteral("Fehlerhafte Datei %1.ov4: %2")
                                .arg(QString::fromLatin1(c.name), QString::fromUtf8(c.reason));
        auto* merge = form->findChild<QPushButton*>(QStringLiteral("BitBtnZusammenfuegen"));
        EXPECT_FALSE(merge->isEnabled());
        EXPECT_EQ(merge->toolTip(), why);
        EXPECT_EQ(form->StatusText(), why);
        EXPECT_EQ(form->ListViewDateien()->topLevelItem(1)->toolTip(Form::ColPfad),
                  QString::fromUtf8(c.reason));

        // Removing the faulty file lifts the block and its explanation.
        form->ListViewDateien()->topLevelItem(1)->setSelected(true);
        form->BitBtnEntfernenClick();
        EXPECT_TRUE(merge->isEnabled());
        EXPECT_TRUE(merge->toolTip().isEmpty());
        EXPECT_EQ(form->StatusText(), QStringLiteral("Bereit"));
    }
}

// Rows 0 and 2 are chosen because they are not adjacent. Once row 0 is gone, the old row 2 has
// index 1, so a removal that went by stale indexes would fail here.
TEST_F(MergeFormTest, DeleteKeyRemovesTheSelectedRows) {
    const QStringList paths = {File("a.ov4", Days(1, 1)), File("b.ov4", Days(2, 2)),
                               File("c.ov4", Days(3, 3))};
    auto form = NewForm();
    form->AddFiles(paths);
    QTreeWidget* list = form->ListViewDateien();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    list->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delivered straight to the list and handled before the call returns, so the count can be
    // checked without waiting.
    QApplication::sendEvent(list, &press);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(Form::ColPfad), paths[1]);
    EXPECT_EQ(States(*form), QStringList{QStringLiteral("good")});
}

TEST_F(MergeFormTest, InfoFrameShowsTheFirstNameAndTheHighestComparableVersion) {
    struct Case {
        QByteArray first, second;
        const char* version;
    } cases[] = {
        {"SWM 1;Hof;2.3.9.5;4.1;1.4", "SWM 1;Hof;2.4.0.0;4.1;1.5", "2.4.0.0"},
        {"SWM 1;Hof;2.4.0.0;4.1;1.4", "SWM 1;Hof;2.3.9.5;4.1;1.5", "2.4.0.0"},
        {"SWM 1;Hof;2.4;4.1;1.4", "SWM 1;Hof;2.4.0.0;4.1;1.5", "2.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto form = NewForm();
        form->AddFiles({File("x.ov4", Days(1, 1), c.first), File("y.ov4", Days(2, 2), c.second)});
        EXPECT_EQ(form->InfoText(Form::ColModul), QStringLiteral("SWM 1"));
        EXPECT_EQ(form->InfoText(Form::ColStandort), QStringLiteral("Hof"));
        EXPECT_EQ(form->InfoText(Form::ColVersion), QString::fromLatin1(c.version));
        EXPECT_EQ(form->InfoText(Form::ColProtokoll), QStringLiteral("1.5"));
    }
}

// The record already in the session must be gone afterwards, and nothing from the good file may
// remain, so a failed merge leaves neither old nor half-merged data.
TEST_F(MergeFormTest, ChecksumErrorEmptiesTheTableAndClosesTheWindow) {
    const QString good = File("a.ov4", Days(1, 2));
    const QString broken = File("b.ov4", Days(3, 4), "SWM 1;Hof;2.3.9.5;4.1;1.4", "12");
    session.MemData().Append(LogRecord{});
    MessageWatcher watcher;
    auto form = NewForm();
    form->AddFiles({good, broken});
    // Adding does not report the wrong checksum; it comes to light only when the merge runs.
    EXPECT_EQ(States(*form), (QStringList{"good", "good"}));
    Merge(*form);
    ASSERT_EQ(watcher.Messages().size(), 1u);
    EXPECT_EQ(watcher.Messages()[0].caption, QStringLiteral("Fehler"));
    EXPECT_EQ(watcher.Messages()[0].text, QStringLiteral("Fehler in der Checksumme."));
    EXPECT_FALSE(form->Merged());
    EXPECT_EQ(session.MemData().RowCount(), 0);
}

// Runs the merge through the main window, which has its own data, so the results are read through
// the probe and not from the fixture's session.
TEST_F(MergeFormTest, MainWindowShowsTheMergedLogAndItsHeaderLine) {
    const QStringList paths = {File("a.ov4", Days(1, 3)),
                               File("b.ov4", Days(3, 5), "SWM 1;Hof;2.4.0.0;4.1.5.11;1.5")};
    TMainForm main({QStringLiteral("/debug")});
    MessageWatcher watcher;
    bool started = false;
    watcher.OnOtherModal([&](QWidget* modal) {
        auto* form = qobject_cast<Form*>(modal);
        // Setting the flag before the work starts keeps a second call for the same window from
        // adding the files and clicking again.
        if (!form || started) return;
        started = true;
        form->SetStepPause(0);
        form->AddFiles(paths);
        form->BitBtnZusammenfuegenClick();
    });
    MainFormProbe(main).ZusammenfuegenClick();
    EXPECT_TRUE(started);
    // The two files differ in version but not in module name or location, and this raises no
    // question.
    EXPECT_TRUE(watcher.Messages().empty());
    // Three records from each file, less the shared day 3, make five.
    EXPECT_EQ(MainFormProbe(main).MemData().RowCount(), 5);
    EXPECT_EQ(MainFormProbe(main).Grid()->ShownRowCount(), 5);
    // "4.1" stays: "4.1.5.11" has another number of parts.
    EXPECT_EQ(MainFormProbe(main).HeaderLine().toStdString(),
              "Schattenwurfmodul: SWM 1    Standort: Hof    Version: 2.4.0.0    "
              "OV Version: 4.1    Protokoll: 1.5");
    // Day 3 is in both files: its second copy was dropped, and the status bar says so.
    EXPECT_EQ(MainFormProbe(main).NoteText(), QStringLiteral("Doppelte Datensätze verworfen: 1"));
    main.close();
}

}  // namespace
