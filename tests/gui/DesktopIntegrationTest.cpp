// The main window as a desktop program: files dropped from a file manager, and the list of
// recently opened files in the "Datei" menu, kept in Config.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "gui/app/MainForm.h"
#include "gui/app/RecentFilesMenu.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/LogFileTestFiles.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes small log files with one record each, opens them in the main window directly or by
// simulated drag and drop, and checks which file, rows and module identity the window ends up
// with. The module name in the header is what tells the files apart after loading. Drop sends the
// two events a real drag would bring; loading may finish later, so the tests wait for the file
// name, the identity or the status note. The restart is played by destroying one form and building
// a second, with the configuration as the link between them.
QString WriteLog(const QString& path, const QByteArray& module) {
    const QList<QByteArray> lines = {"fill", "1", module + ";Hof;2.3.9.5;4.1;1.4",
                                     LogFileTestFiles::RecordLine(QDate(2021, 5, 1))};
    EXPECT_TRUE(LogFileTestFiles::Write(path, LogFileTestFiles::Build(lines)));
    return path;
}

// Sends both events straight to the target and returns after its handlers have run. The mime data
// lives on the stack, so it is gone once this function returns. A target that refuses the drag is
// not sent the drop.
void Drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts from refused, so an accepted event afterwards is the work of the target's handler.
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

TEST(DesktopIntegration, DroppedFileLoadsAndRecentFilesSurviveARestart) {
    GuiTest::WriteConfig({});
    QTemporaryDir dir;
    const QString first = WriteLog(dir.filePath(QStringLiteral("first.ov4")), "SWM A");
    const QString second = WriteLog(dir.filePath(QStringLiteral("second.ov4")), "SWM B");
    GuiTest::MessageWatcher watcher;
    {
        TMainForm form({QStringLiteral("/debug")});
        MainFormProbe(form).LoadFile(first, true);
        // Only the first of several dropped files is opened, as with "Öffnen".
        Drop(&form, {QUrl::fromLocalFile(second), QUrl::fromLocalFile(first)});
        // The drop may return before the file is loaded, so both the name and the identity are
        // waited for.
        ASSERT_TRUE(
            GuiTest::WaitUntil([&] { return MainFormProbe(form).LoadFileName() == second; }));
        ASSERT_TRUE(GuiTest::WaitUntil(
            [&] { return MainFormProbe(form).Identity().ModuleName == "SWM B"; }));
        // One row, not two: the dropped file replaced the rows of the first one.
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 1);
        // A file that did not load is not listed.
        MainFormProbe(form).LoadFile(dir.filePath(QStringLiteral("none.ov4")), true);
        // The newest comes first: "second" was opened after "first".
        EXPECT_EQ(MainFormProbe(form).Recent().Paths(), (QStringList{second, first}));
        form.close();
    }
    // The newest path is written as Datei0, so the order survives as well as the names.
    EXPECT_TRUE(GuiTest::ReadConfig().contains(QStringLiteral("[Zuletzt]\r\nDatei0=") + second));
    EXPECT_EQ(watcher.Messages().size(), 1u);  // the file that could not be opened

    // Removed between the two runs: the entry must stay in the list and merely be greyed.
    QFile::remove(second);
    TMainForm form({QStringLiteral("/debug")});
    EXPECT_EQ(MainFormProbe(form).Recent().Paths(), (QStringList{second, first}));
    auto* menu = form.findChild<RecentFilesMenu*>(QStringLiteral("BarSubItemZuletzt"));
    ASSERT_TRUE(menu);
    // Called directly, since the menu is not opened on the screen here.
    menu->Rebuild();
    const QList<QAction*> actions = menu->actions();
    // The two files take the first places, in list order; at least two more actions follow them.
    ASSERT_GE(actions.size(), 4);
    EXPECT_FALSE(actions[0]->isEnabled());  // the removed file, greyed
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_EQ(menu->title(), QStringLiteral("&Zuletzt geöffnet"));
    actions[1]->trigger();
    // Checked without waiting: opening from the menu is done when the trigger returns.
    EXPECT_EQ(MainFormProbe(form).LoadFileName(), first);
    EXPECT_EQ(MainFormProbe(form).Identity().ModuleName, QStringLiteral("SWM A"));
    form.close();
}

// A drop takes log files only (.ov4, .ov3, .ov2); one that turns out unreadable leaves the rows
// and the identity as they were, silently, and the status bar names it.
TEST(DesktopIntegration, DropTakesLogFilesOnlyAndAnUnreadableOneChangesNothing) {
    GuiTest::WriteConfig({});
    QTemporaryDir dir;
    const QString good = WriteLog(dir.filePath(QStringLiteral("good.ov4")), "SWM A");
    const QString pdf = dir.filePath(QStringLiteral("manual.pdf"));
    ASSERT_TRUE(TestSupport::WriteFile(pdf, "%PDF-1.7\r\n"));
    // The suffix in capitals must count as a log file too, as Drop below insists on the drag being
    // accepted.
    const QString corrupt = dir.filePath(QStringLiteral("corrupt.OV3"));
    ASSERT_TRUE(TestSupport::WriteFile(corrupt, "\x01\x02garbage\r\n"));
    GuiTest::MessageWatcher watcher;
    TMainForm form({QStringLiteral("/debug")});
    MainFormProbe(form).LoadFile(good, true);
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 1);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pdf)});
    // Sent by hand, because Drop would fail on the refusal that is expected here.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(&form, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Sent although the drag was refused, to show that the drop itself also turns the file away.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // There is no sign to wait for when nothing should happen, so a late load gets a short time to
    // show itself.
    QTest::qWait(50);
    EXPECT_EQ(MainFormProbe(form).LoadFileName(), good);

    Drop(&form, {QUrl::fromLocalFile(corrupt)});
    // The note shows that the attempt is over; before that, unchanged rows would prove nothing.
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return !MainFormProbe(form).NoteText().isEmpty(); }));
    EXPECT_EQ(MainFormProbe(form).NoteText(),
              QStringLiteral("Keine lesbare Protokolldatei: corrupt.OV3"));
    EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 1);
    EXPECT_EQ(MainFormProbe(form).Identity().ModuleName, QStringLiteral("SWM A"));
    // Opening a missing file in the test above raises a message; an unreadable dropped one must
    // leave it at the note.
    EXPECT_TRUE(watcher.Messages().empty());
    form.close();
}
