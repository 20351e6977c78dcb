// The archive window: the module list with its gaps and coverage strip, "Öffnen" into the
// session (all or a range, with the merged identity, and through the main window), adding files
// with a result per file, a newer archive left alone, and "Alle auslesen" into the archive.
#include <gtest/gtest.h>

#include <QSet>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "core/archive/Archive.h"
#include "gui/app/MainForm.h"
#include "gui/archive/CoverageStripDelegate.h"
#include "gui/archive/TArchivForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/module/TAlleAuslesenForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/LogFileTestFiles.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;
using GuiTest::WaitUntil;
using LogFileTestFiles::WriteMayLog;

namespace {

// Runs the archive window against a real archive file in a temporary folder that each test gets
// anew. The window works in the background, so a test starts an action, waits through Idle until
// the window is no longer busy, and only then looks at lists, session or file. AddMayFiles fills
// the archive before the window is built, and ArchivedRecords opens the file separately, so a
// count comes from what was stored and not from what the window displays.
class ArchivFormTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Db() const { return Path("archive.sqlite"); }

    // Days 1–10 and 15–20 of May 2024; the later file names a higher firmware version.
    void AddMayFiles() {
        // The archive object lives only inside this helper, so it is gone before a test opens its
        // window on the same path.
        Archive archive(*ArchiveLocation::Parse(Db(), nullptr));
        ASSERT_EQ(archive.Open(), Archive::OpenState::Ready);
        // The last two arguments are the first day and the number of days: 1 and 10 give 1–10 May,
        // 15 and 6 give 15–20 May. That makes 16 records with 11–14 May missing, the numbers that
        // the tests below count on.
        for (const QString& file :
             {WriteMayLog(Path("early.ov4"), "SWM 7;Nord;1.0;4.1.5.11;1.5", 1, 10),
              WriteMayLog(Path("late.ov4"), "SWM 7;Nord;2.0;4.1.5.11;1.5", 15, 6)})
            ASSERT_EQ(archive.AddFile(file).outcome, ArchiveAddOutcome::Added);
    }

    // Adds up the records of every module, so a file wrongly stored under a new module would
    // change the result too.
    qint64 ArchivedRecords() {
        Archive archive(*ArchiveLocation::Parse(Db(), nullptr));
        QList<ArchiveModule> modules;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a number.
        EXPECT_EQ(archive.Open(), Archive::OpenState::Ready);
        EXPECT_TRUE(archive.Modules(modules));
        qint64 records = 0;
        for (const ArchiveModule& m : modules) records += m.records;
        return records;
    }

    // Gives false when the wait runs out while the form is still busy, so callers wrap it in
    // ASSERT_TRUE and stop there instead of checking a half-filled window.
    static bool Idle(const TArchivForm& form) {
        return WaitUntil([&] { return !form.Busy(); });
    }

    // Declared before the session, so it is destroyed after it: the folder is removed only once
    // the session is gone.
    QTemporaryDir dir;
    Session session;
};

TEST_F(ArchivFormTest, ListShowsTheModuleWithItsGapInCountTooltipAndStrip) {
    AddMayFiles();
    MessageWatcher watcher;
    TArchivForm form(session, Db());
    form.resize(1000, 500);
    form.show();
    ASSERT_TRUE(Idle(form));
    EXPECT_TRUE(watcher.Messages().empty());
    EXPECT_EQ(form.LocationText(), Db());
    QTreeWidget* list = form.ModuleList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem* item = list->topLevelItem(0);
    const QStringList shown = {
        item->text(TArchivForm::ColModul),       item->text(TArchivForm::ColStandort),
        item->text(TArchivForm::ColErster),      item->text(TArchivForm::ColLetzter),
        item->text(TArchivForm::ColDatensaetze), item->text(TArchivForm::ColLuecken)};
    // 16 records are ten days plus six; the 4 counts the missing days 11 to 14, not the number of
    // gaps, which is one.
    EXPECT_EQ(shown, (QStringList{"SWM 7", "Nord", "01.05.2024", "20.05.2024", "16", "4"}));
    EXPECT_EQ(item->toolTip(TArchivForm::ColAbdeckung),
              QStringLiteral("Lücken:\n11.05.2024 – 14.05.2024"));

    // The strip spans 1–20 May: day 12 lies in the gap's colour, days 5 and 18 in the covered one.
    QCoreApplication::processEvents();
    const QModelIndex cell = list->model()->index(0, TArchivForm::ColAbdeckung);
    const QRect rect = list->visualRect(cell);
    // The probes below come as close as a fifth of a day to a boundary. With a cell of 101 pixels
    // the inner width is 95, so a day is 4.75 pixels wide and such a probe still lands about one
    // pixel past the edge.
    ASSERT_GT(rect.width(), 100);
    const QImage image = list->viewport()->grab().toImage();
    const QRect area = rect.adjusted(3, 4, -3, -4);
    // The selected row tints the strip a little; red and green stay far apart.
    auto colourAtDay = [&](double day) {
        // Day 1.0 is the left edge and 21.0 the right one, each day taking a twentieth of the
        // width. Day 12.5 gives 11.5 / 20, or 57.5 % of the way; the gap reaches from 50 % (start
        // of day 11) to 70 % (end of day 14).
        const int x = area.left() + int((day - 1.0) / 20.0 * area.width());
        const QColor c(image.pixel(x, area.center().y()));
        return c.red() > c.green() + 80 ? "gap" : c.green() > c.red() + 60 ? "covered" : "other";
    };
    // After the middle of the gap come points on both sides of its two borders and near both ends
    // of the strip, so a strip shifted by a day would fail.
    EXPECT_STREQ(colourAtDay(12.5), "gap");
    EXPECT_STREQ(colourAtDay(10.5), "covered");
    EXPECT_STREQ(colourAtDay(11.2), "gap");
    EXPECT_STREQ(colourAtDay(14.8), "gap");
    EXPECT_STREQ(colourAtDay(15.5), "covered");
    EXPECT_STREQ(colourAtDay(1.2), "covered");
    EXPECT_STREQ(colourAtDay(20.8), "covered");
    // Without telling the colours apart: the gap is hatched, the covered days are plain.
    auto shadesBetweenDays = [&](double from, double to) {
        // Collects the different colours along the middle pixel row: a plain stretch gives exactly
        // one, a hatched stretch at least two.
        QSet<QRgb> shades;
        for (int x = area.left() + int((from - 1.0) / 20.0 * area.width());
             x < area.left() + int((to - 1.0) / 20.0 * area.width()); ++x)
            shades.insert(image.pixel(x, area.center().y()));
        return shades.size();
    };
    // The limits stay a little inside the gap, so that the covered colour next to it cannot count
    // as a second shade.
    EXPECT_GE(shadesBetweenDays(11.3, 14.7), 2);
    EXPECT_EQ(shadesBetweenDays(2, 9), 1);
}

TEST_F(ArchivFormTest, OeffnenPutsTheModulesRowsAndMergedIdentityIntoTheSession) {
    AddMayFiles();
    struct Case {
        // Without a value SetRange is not called at all, and the window's own preset has to cover
        // the whole archive.
        std::optional<std::pair<QDate, QDate>> range;
        QStringList days;  // Datum of the first and last row
        qsizetype rows;
    };
    // 3 to 16 May holds days 3–10 (eight) and 15–16 (two), so 10 rows; the range starts and ends
    // on archived days, which shows that both limits are included.
    const Case cases[] = {
        {std::nullopt, {"01.05.2024", "20.05.2024"}, 16},
        {std::pair{QDate(2024, 5, 3), QDate(2024, 5, 16)}, {"03.05.2024", "16.05.2024"}, 10},
    };
    for (const Case& c : cases) {
        // A session of its own for each case, so rows left by the first case cannot satisfy the
        // second.
        Session target;
        MessageWatcher watcher;
        TArchivForm form(target, Db());
        ASSERT_TRUE(Idle(form));
        bool emptying = false;
        // Connected before the click, since the signal is sent in the course of opening and would
        // otherwise be missed.
        QObject::connect(&form, &TArchivForm::TableEmptying, [&] { emptying = true; });
        form.SelectModule(0);
        if (c.range) form.SetRange(c.range->first, c.range->second);
        form.BitBtnOeffnenClick();
        ASSERT_TRUE(Idle(form));
        EXPECT_TRUE(watcher.Messages().empty());
        EXPECT_TRUE(form.Opened());
        EXPECT_TRUE(emptying);
        const LogTable& table = target.MemData();
        ASSERT_EQ(table.RowCount(), c.rows);
        EXPECT_EQ(Formats::FormatDate(*table.Datum(0)), c.days[0]);
        EXPECT_EQ(Formats::FormatDate(*table.Datum(c.rows - 1)), c.days[1]);
        // The merged identity: first name and location, the highest firmware version.
        EXPECT_EQ(target.Identity().ModuleName, "SWM 7");
        EXPECT_EQ(target.Identity().Location, "Nord");
        EXPECT_EQ(target.Identity().FirmwareVersion, "2.0");
        EXPECT_GT(target.Identity().ProtocolLevel, 0);
    }
}

TEST_F(ArchivFormTest, MainWindowShowsTheOpenedModuleAfterAskingAboutUnsavedRows) {
    AddMayFiles();
    TMainForm main({QStringLiteral("/debug")});
    // Unsaved rows from an earlier readout; the question is answered "Abbrechen" first.
    {
        // Lives only for the import, so that its messages are not counted with the question
        // checked below.
        MessageWatcher imported;
        const QString path = Path("test.txt");
        ASSERT_TRUE(LogFileTestFiles::Write(path, GuiTest::TestData));
        MainFormProbe(main).LoadTestData(path);
    }
    ASSERT_EQ(MainFormProbe(main).MemData().RowCount(), 2);
    // Cancel has to come first: it must leave the two imported rows in place, and they are what
    // makes the question appear again in the second round, where Discard lets them be replaced.
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Discard}) {
        MessageWatcher watcher(answer);
        watcher.OnOtherModal([&](QWidget* modal) {
            auto* form = qobject_cast<TArchivForm*>(modal);
            // The callback can come repeatedly for the same window. It waits until the module list
            // is loaded, and the property on the form lets the button be pressed once per window;
            // the next round opens a new form without it.
            if (!form || form->Busy() || form->property("pressed").toBool()) return;
            form->setProperty("pressed", true);
            // Pressed outside the watcher's own poll, which then answers the question.
            QTimer::singleShot(0, form, [form] {
                form->SelectModule(0);
                form->BitBtnOeffnenClick();
                // Refused: the window stays, and is closed here.
                if (!form->Busy() && !form->Opened()) form->close();
            });
        });
        // Returns only when the archive window has closed, so everything in that window is driven
        // by the callback above.
        MainFormProbe(main).ArchivClick(Db());
        ASSERT_EQ(watcher.Messages().size(), 1u);
        EXPECT_TRUE(watcher.Messages()[0].text.contains("gespeichert"))
            << watcher.Messages()[0].text.toStdString();
        if (answer == QMessageBox::Cancel) EXPECT_EQ(MainFormProbe(main).MemData().RowCount(), 2);
    }
    EXPECT_EQ(MainFormProbe(main).MemData().RowCount(), 16);
    EXPECT_EQ(MainFormProbe(main).Grid()->ShownRowCount(), 16);
    EXPECT_TRUE(MainFormProbe(main).HeaderLine().contains("SWM 7"))
        << MainFormProbe(main).HeaderLine().toStdString();
    EXPECT_TRUE(MainFormProbe(main).HeaderLine().contains("Version: 2.0"))
        << MainFormProbe(main).HeaderLine().toStdString();
    // Rows from the archive are no file yet: closing asks again.
    MessageWatcher closing(QMessageBox::Discard);
    main.close();
    EXPECT_EQ(closing.Messages().size(), 1u);
}

TEST_F(ArchivFormTest, AddingShowsEachFilesResultAndAFaultyFileChangesNothing) {
    AddMayFiles();
    const qint64 before = ArchivedRecords();
    // A different module from the archived one: had the faulty file been taken over, the list
    // would show a second entry as well as a higher record count.
    QList<QByteArray> lines = {"fill", "1", "SWM 9;Sued;1.0;4.1.5.11;1.5",
                               LogFileTestFiles::RecordLine(QDate(2024, 6, 1))};
    const QString faulty = Path("faulty.ov4");
    ASSERT_TRUE(LogFileTestFiles::Write(faulty, LogFileTestFiles::Build(lines, "12345")));
    // Covers 10–15 May: days 10 and 15 are already archived and 11–14 are new, hence "4|2" in the
    // result list.
    const QString more = WriteMayLog(Path("more.ov4"), "SWM 7;Nord;1.0;4.1.5.11;1.5", 10, 6);

    MessageWatcher watcher;
    TArchivForm form(session, Db());
    ASSERT_TRUE(Idle(form));
    form.AddFiles({faulty});
    ASSERT_TRUE(Idle(form));
    EXPECT_EQ(ArchivedRecords(), before);
    EXPECT_EQ(form.ModuleList()->topLevelItemCount(), 1);

    // A file with news, one already archived and one that does not exist, in a single call: the
    // missing one must not undo the others.
    form.AddFiles({more, Path("early.ov4"), Path("missing.ov4")});
    ASSERT_TRUE(Idle(form));
    EXPECT_TRUE(watcher.Messages().empty());
    QStringList rows;
    for (int i = 0; i < form.FileList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = form.FileList()->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join('|');
    }
    // The columns are file, result, new and duplicate records. The faulty file's row from the
    // earlier call is still there, so results add up over calls.
    EXPECT_EQ(
        rows,
        (QStringList{"faulty.ov4|fehlgeschlagen: die Prüfsumme stimmt nicht, nichts übernommen|0|0",
                     "more.ov4|hinzugefügt|4|2", "early.ov4|unverändert (nichts Neues)|0|10",
                     "missing.ov4|fehlgeschlagen: die Datei kann nicht gelesen werden|0|0"}))
        << rows.join('\n').toStdString();
    // Days 11–14 are now covered: the refreshed list has no gap.
    const QTreeWidgetItem* module = form.ModuleList()->topLevelItem(0);
    EXPECT_EQ(module->text(TArchivForm::ColLuecken), "0");
    EXPECT_EQ(module->text(TArchivForm::ColDatensaetze), "20");
    EXPECT_EQ(module->toolTip(TArchivForm::ColAbdeckung), "Keine Lücken");
}

TEST_F(ArchivFormTest, ANewerArchiveShowsItsMessageAndStaysUnchanged) {
    AddMayFiles();
    {
        // The inner block ends the life of the handle before removeDatabase is called; Qt warns
        // about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        db.setDatabaseName(Db());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("UPDATE archive_schema SET version = 99"));
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    // Read after the version was raised and before the window opens, so the comparison at the end
    // covers only what the window does.
    const QByteArray bytes = TestSupport::ReadFile(Db());
    MessageWatcher watcher;
    TArchivForm form(session, Db());
    ASSERT_TRUE(Idle(form));
    // Waited for separately, because the message may appear after the window has stopped being
    // busy.
    ASSERT_TRUE(WaitUntil([&] { return !watcher.Messages().empty(); }));
    EXPECT_TRUE(watcher.Messages()[0].text.contains("neueren Programmversion"));
    EXPECT_TRUE(watcher.Messages()[0].text.contains("99"));
    EXPECT_FALSE(form.Usable());
    EXPECT_EQ(form.ModuleList()->topLevelItemCount(), 0);
    // An unusable archive must not even start the work, so Busy is checked at once, without
    // waiting.
    form.AddFiles({Path("early.ov4")});
    EXPECT_FALSE(form.Busy());
    EXPECT_TRUE(TestSupport::ReadFile(Db()) == bytes);
}

TEST_F(ArchivFormTest, AlleAuslesenInsArchivReadsEachModuleFromItsLastArchivedDay) {
    SimProcess sim = SimProcess::Tcp({"--generate", "5", "--location", "Nord", "--name", "A"});
    ASSERT_TRUE(sim.Started());
    const QList<TIPAdressen> modules = {
        {"127.000.000.001", QString::number(sim.Port()), "Modul 1"}};
    session.Settings().TimeOutTCP = 5;
    MessageWatcher watcher;
    TAlleAuslesenForm form(session, modules, QDate(2021, 1, 2), QDate(2021, 1, 3));
    form.SetArchiveLocation(Db());
    form.SetIntoArchive(true);
    // A folder that does not exist: the check further down would find it if the readout still used
    // the file target.
    form.SetFolder(Path("no-such/folder"));
    form.show();
    ASSERT_TRUE(form.BitBtnAuslesenClick());
    ASSERT_TRUE(WaitUntil([&] { return !form.IsRunning(); }, 60000));
    EXPECT_TRUE(watcher.Messages().empty());
    EXPECT_EQ(form.CellText(0, 3), "fertig");
    // The simulator decides how many records there are, so the count is taken from the archive and
    // reused for the row's text and for the second run.
    const qint64 first = ArchivedRecords();
    EXPECT_GT(first, 100);
    EXPECT_EQ(form.CellText(0, 6),
              QStringLiteral("%1 neu, 0 doppelt (02.01.2021 – 03.01.2021)").arg(first));
    EXPECT_EQ(form.ResultText(), "1 von 1 Modulen ausgelesen, 0 fehlgeschlagen.");
    // No file was written and no folder made.
    EXPECT_FALSE(QFileInfo::exists(Path("no-such")));

    // Again: only the last archived day is asked for, and all of it is already there.
    ASSERT_TRUE(form.BitBtnAuslesenClick());
    // The form still has 2 to 3 January as its range; the start moves to 3 January because that is
    // the last day archived by the first run.
    ASSERT_TRUE(WaitUntil([&] { return !form.IsRunning(); }, 60000));
    EXPECT_EQ(form.CellText(0, 3), "fertig");
    EXPECT_TRUE(form.CellText(0, 6).startsWith("0 neu, "));
    EXPECT_TRUE(form.CellText(0, 6).endsWith("(03.01.2021 – 03.01.2021)"));
    EXPECT_EQ(ArchivedRecords(), first);
    // The choice is kept for the next start.
    EXPECT_TRUE(GuiTest::ReadConfig().contains("Archiv=1"));
}

}  // namespace
