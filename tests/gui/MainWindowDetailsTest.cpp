// Details of the main window a technician meets every day: rows and header line after a failed
// load, the row counts in the status bar, "Speichern" on an empty table, the grid's current row,
// one font for every window, and where the open dialog starts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QAbstractItemView>
#include "gui/app/MainForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "gui/module/TBetriebsprotokollDruckenForm.h"
#include "gui/module/TBetriebsprotokollForm.h"
#include "gui/report/TDruckenForm.h"
#include "gui/statistics/StatisticsFormBase.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/ProgressFormBase.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;
using GuiTest::WriteConfig;

namespace {

// The first line is the identity: module, location, firmware, OV version and protocol version. The
// rows begin with date and time, so 200604 and 143005 mean 2020-06-04, 14:30:05. The fourth value
// is the WEA: 2, 3 and 3. Tests below rely on these numbers, for example on two rows being left
// when WEA 3 is filtered.
const QByteArray TestData =
    "ZM 7;Nordfeld;3.0.0.17;4.1.5.11;1.5\r\n"
    "200604#143005#1#2#3600#7200#5#123#150#245#1500#RUN#5\r\n"
    "200604#150000#1#3#3600#7200#5#123#150#245#1500#RUN#2#-250#4550\r\n"
    "200604#151500#1#3#3600#7200#5#123#150#245#1500#RUN#2#-250#4550\r\n";

// A valid log file of three rows of module "ZM 7" in `dir`.
QString WriteLogFile(const QTemporaryDir& dir) {
    // The text data goes in through a window of its own and comes out through its save function,
    // so the file has the format and checksum that the program itself writes. Closing that window
    // also stores Config.ini, and the next window of the test starts from it.
    const QString csv = dir.filePath(QStringLiteral("test.csv"));
    const QString ov4 = dir.filePath(QStringLiteral("good.ov4"));
    // EXPECT and not ASSERT, because the ASSERT macros can be used only in functions that return
    // void.
    EXPECT_TRUE(TestSupport::WriteFile(csv, TestData));
    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    MainFormProbe(form).LoadTestData(csv);
    MainFormProbe(form).SaveFile(ov4);
    form.close();
    return ov4;
}

// Gives null if the window has no action with this object name, so the name has to match exactly.
QAction* Action(TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

// A file that turns out unreadable leaves the rows, the identity and the header line as they were;
// the status bar says which file could not be read. Only the boxes of the loading window come.
TEST(MainWindowDetails, UnreadableFileKeepsRowsIdentityAndHeaderLine) {
    WriteConfig({});
    QTemporaryDir dir;
    const QString good = WriteLogFile(dir);
    // Writes the file and returns its full path, which lets the list of cases below create its
    // files in place.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(TestSupport::WriteFile(path, bytes));
        return path;
    };
    // Starts from the complete file, so the lost checksum line is the only difference from one
    // that loads.
    QByteArray cut = TestSupport::ReadFile(good);
    // Takes off the last line end first. From "a\r\nb\r\n99\r\n" this leaves "a\r\nb\r\n99", where
    // the last line end is now the one before the final line; cutting just after it gives
    // "a\r\nb\r\n". Without this step the search would find the end of the file and nothing would
    // be cut.
    cut.chop(2);
    cut = cut.left(cut.lastIndexOf("\r\n") + 2);  // without its checksum line
    struct Case {
        QString path;
        QStringList messages;
    };
    // Only the file without its checksum and the missing one bring a box; the other four are
    // refused silently and show up in the note alone. "good.txt" has the same bytes as the good
    // file, so it is the name that rules it out. The last path is deliberately not written.
    const std::vector<Case> cases = {
        {write("text.ov4", "this is no log file\r\n"), {}},
        // Filler, count, then an identity whose protocol version cannot be read.
        {write("version.ov4", "x\r\n0\r\nZM 9;Ort;1.0;4.1;1.x\r\n0\r\n"), {}},
        {write("cut.ov4", cut), {QStringLiteral("Fehler in der Checksumme.")}},
        {write("manual.pdf", "%PDF-1.7\r\n1 0 obj\r\n"), {}},
        {write("good.txt", TestSupport::ReadFile(good)), {}},  // a log, but not named as one
        {dir.filePath(QStringLiteral("missing.ov4")),
         {QString::fromUtf8("Die Datei konnte nicht geöffnet werden.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        WriteConfig({});  // German again: the last round closed in English
        TMainForm form({QStringLiteral("/debug")});
        // Made before the good file is loaded, so the list of messages compared below also proves
        // that loading it brought no box.
        MessageWatcher watcher;
        MainFormProbe(form).LoadFile(good, true);
        ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
        // Hides one of the three rows. A failed load that reset the grid would show up as three
        // visible rows.
        MainFormProbe(form).Grid()->Model()->SetColumnFilter(4, {3});  // WEA 3 only
        // A copy, not a reference: Identity() gives access to the window's own values, and a
        // reference would compare them with themselves after the failed load.
        const ModuleIdentity identity = MainFormProbe(form).Identity();
        const QString header = MainFormProbe(form).HeaderLine();
        // Makes sure that the line really shows the loaded module. Otherwise an unchanged but
        // wrong line would pass the comparison further down.
        ASSERT_TRUE(header.startsWith(QStringLiteral("Schattenwurfmodul: ZM 7    ")))
            << header.toStdString();

        MainFormProbe(form).LoadFile(c.path, true);
        QStringList texts;
        for (const auto& m : watcher.Messages()) texts << m.text;
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
        EXPECT_EQ(MainFormProbe(form).Grid()->ShownRowCount(), 2) << "the filter stays too";
        EXPECT_EQ(MainFormProbe(form).Identity(), identity);
        EXPECT_EQ(MainFormProbe(form).HeaderLine(), header);
        // The note names the file without its folder.
        EXPECT_EQ(MainFormProbe(form).NoteText(),
                  QStringLiteral("Keine lesbare Protokolldatei: ") + QFileInfo(c.path).fileName());
        // A language switch rebuilds the line from the identity kept, and the note with it.
        MainFormProbe(form).SwitchLanguage(QStringLiteral("uk"));
        EXPECT_TRUE(MainFormProbe(form).HeaderLine().startsWith(
            QStringLiteral("Shadow impact module: ZM 7    Location: Nordfeld")))
            << MainFormProbe(form).HeaderLine().toStdString();
        EXPECT_EQ(MainFormProbe(form).NoteText(),
                  QStringLiteral("No readable log file: ") + QFileInfo(c.path).fileName());
        // The next file that loads takes the note away.
        MainFormProbe(form).LoadFile(good, true);
        EXPECT_EQ(MainFormProbe(form).NoteText(), QString());
        form.close();
    }

    // Started with a file that is no log: nothing loaded, silently, and the note says so.
    WriteConfig({});
    // Has to be there before the window starts loading, since this part also proves that no box
    // came up.
    MessageWatcher watcher;
    TMainForm form({dir.filePath(QStringLiteral("manual.pdf"))});
    form.show();
    // The note is the only sign to wait for here: this file brings no box and no rows.
    ASSERT_TRUE(
        GuiTest::WaitUntil([&] { return !MainFormProbe(form).NoteText().isEmpty(); }, 5000));
    EXPECT_EQ(MainFormProbe(form).NoteText(),
              QStringLiteral("Keine lesbare Protokolldatei: manual.pdf"));
    EXPECT_TRUE(MainFormProbe(form).MemData().IsEmpty());
    EXPECT_TRUE(watcher.Messages().empty());
    form.close();
}

// Covers values that are empty, as opposed to values that already hold a placeholder word.
TEST(MainWindowDetails, HeaderLineShowsUnknownForEmptyValues) {
    WriteConfig({});
    TMainForm form({QStringLiteral("/debug")});
    // Identity() refers to the window's own data, so this clears each value, including the
    // placeholders set at start-up.
    MainFormProbe(form).Identity() = ModuleIdentity{};
    MainFormProbe(form).Identity().ModuleName = QStringLiteral("ZM 7");
    // The identity was changed behind the window's back; the switch makes it build the line again.
    // The four empty values then appear as "ukendt".
    MainFormProbe(form).SwitchLanguage(QStringLiteral("dk"));
    EXPECT_EQ(MainFormProbe(form).HeaderLine(),
              QStringLiteral("Skyggekastmodul: ZM 7    Lokalisiering: ukendt    Version: ukendt    "
                             "OV Version: ukendt    Protokol: ukendt"));
    form.close();
}

// Follows the save entry and the two counts through one window: empty, loaded, filtered, in
// another language, and after a file that could not be read.
TEST(MainWindowDetails, StatusBarCountsRowsAndSaveNeedsRows) {
    WriteConfig("[Colums]\r\n4=1\r\n15=1\r\n");
    QTemporaryDir dir;
    const QString good = WriteLogFile(dir);
    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    QAction* speichern = Action(form, "BarButtonSpeichern");
    ASSERT_TRUE(speichern);
    // The table is empty at the start, so there is nothing to save yet.
    EXPECT_FALSE(speichern->isEnabled());
    EXPECT_EQ(MainFormProbe(form).RowCountText(), QStringLiteral("Zeilen: 0    angezeigt: 0"));

    MainFormProbe(form).LoadFile(good, true);
    EXPECT_TRUE(speichern->isEnabled());
    EXPECT_EQ(MainFormProbe(form).RowCountText(), QStringLiteral("Zeilen: 3    angezeigt: 3"));
    // The filter changes only the second number: WEA 2 is hidden, which leaves 2 of 3 rows shown.
    // The table itself still holds all three.
    MainFormProbe(form).Grid()->Model()->SetColumnFilter(4, {3});  // WEA 3 only
    EXPECT_EQ(MainFormProbe(form).RowCountText(), QStringLiteral("Zeilen: 3    angezeigt: 2"));
    MainFormProbe(form).SwitchLanguage(QStringLiteral("uk"));
    // The counts are not only translated but kept, with the filter still in force.
    EXPECT_EQ(MainFormProbe(form).RowCountText(), QStringLiteral("Rows: 3    shown: 2"));

    // A file that is no log changes nothing: the rows can still be saved.
    const QString notALog = dir.filePath(QStringLiteral("text.ov4"));
    ASSERT_TRUE(TestSupport::WriteFile(notALog, "no log\r\n"));
    MainFormProbe(form).LoadFile(notALog, true);
    EXPECT_TRUE(speichern->isEnabled());
    // The failed load must neither clear the rows nor drop the filter, so the text is the same as
    // before it.
    EXPECT_EQ(MainFormProbe(form).RowCountText(), QStringLiteral("Rows: 3    shown: 2"));
    form.close();
}

namespace {
// Counts the focus frames a widget asks its style to draw.
class FocusFrameCounter : public QProxyStyle {
public:
    // Counts and then passes each element on unchanged, so the widget is painted as it would be
    // without the counter.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect) ++frames;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    // Mutable because drawPrimitive() is const in QStyle but still has to count.
    mutable int frames = 0;
};
}  // namespace

// Swaps in a counting style and paints the grid into an image, once with the current row selected
// and once without.
TEST(MainWindowDetails, GridDrawsNoFocusFrameAroundTheCurrentRow) {
    WriteConfig("[Colums]\r\n1=1\r\n2=1\r\n4=1\r\n15=1\r\n");
    QTemporaryDir dir;
    const QString good = WriteLogFile(dir);
    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    MainFormProbe(form).LoadFile(good, true);
    form.show();
    // The view can take the keyboard focus only in a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAbstractItemView* view = MainFormProbe(form).Grid()->View();
    // QWidget::setStyle() does not take ownership. Making the view the parent ties the style's
    // lifetime to the widget that uses it.
    auto* style = new FocusFrameCounter;
    style->setParent(view);
    view->setStyle(style);
    view->setFocus(Qt::TabFocusReason);  // keyboard focus: where styles draw their frame
    // The current row both selected and not (a Ctrl+click leaves it current but unselected).
    for (bool selected : {true, false}) {
        const QModelIndex second = view->model()->index(1, 0);
        view->setCurrentIndex(second);
        // clearSelection() leaves the current index alone, which gives the state of a row that is
        // current but not selected.
        if (!selected) view->selectionModel()->clearSelection();
        // Set back just before painting, so that only the frames of the rendering below are
        // counted.
        style->frames = 0;
        QImage image(view->viewport()->size(), QImage::Format_ARGB32);
        // render() paints at once, without waiting for a paint event. The image is never looked
        // at; it only gives the view something to paint on.
        view->viewport()->render(&image);
        EXPECT_EQ(style->frames, 0) << "selected " << selected;
    }
    form.close();
}

// Checks two windows that do not belong to the main window, one from Qt and one of the program's
// own.
TEST(MainWindowDetails, EveryWindowUsesTheMainWindowsFont) {
    WriteConfig({});
    TMainForm form({QStringLiteral("/debug")});
    const QFont main = form.font();
    EXPECT_EQ(main.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(main.pointSize(), 8);
    // Neither this box nor the progress window is given the main window as parent, so they cannot
    // inherit its font. They match only if the font is set for the whole application.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Achtung"), QStringLiteral("Text"));
    ProgressFormBase progress(QStringLiteral("TOeffnenProgressForm"), QStringLiteral("de"), {},
                              nullptr);
    // The casts give both pointers one common type, which the braced list needs.
    for (const QWidget* widget :
         {static_cast<const QWidget*>(&box), static_cast<const QWidget*>(&progress)}) {
        EXPECT_EQ(widget->font().family(), main.family());
        EXPECT_EQ(widget->font().pointSize(), main.pointSize());
    }
    form.close();
}

// Opens the dialog three times: for a good file, a bad file in another folder and a good file
// again. Each time the folder where the dialog starts is noted.
TEST(MainWindowDetails, OpenDialogStartsWhereALogWasLastOpenedWithSuccess) {
    WriteConfig({});
    // The last folder is kept outside the window and would otherwise still hold the one from an
    // earlier test.
    FileDialog::ForgetLastFolder();
    QTemporaryDir goodDir;
    QTemporaryDir badDir;
    const QString good = WriteLogFile(goodDir);
    const QString bad = badDir.filePath(QStringLiteral("text.ov4"));
    ASSERT_TRUE(TestSupport::WriteFile(bad, "no log\r\n"));

    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    // The handler below refers to both variables, so it can be set once: `choose` is changed
    // before each round and `startedIn` read after it.
    QString startedIn;
    QString choose;
    watcher.OnOtherModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // The handler may be called more than once for the same dialog. The property marks it as
        // done, so that it is answered only once.
        if (!dialog || dialog->property("answered").toBool()) return;
        dialog->setProperty("answered", true);
        // Read before selectFile(), because selecting a file by its full path moves the dialog to
        // the folder of that file.
        startedIn = dialog->directory().absolutePath();
        dialog->selectFile(choose);
        // Queued, so that the dialog is closed from its own event loop after this handler has
        // returned.
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    });
    choose = good;
    MainFormProbe(form).OeffnenClick();
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
    // A file that fails to load is not where the next dialog starts.
    choose = bad;
    MainFormProbe(form).OeffnenClick();
    // The second dialog started in the folder of the first file, which loaded. The bad file has
    // been chosen by now but must not count.
    EXPECT_EQ(startedIn, QFileInfo(goodDir.path()).absoluteFilePath());
    EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
    choose = good;
    MainFormProbe(form).OeffnenClick();
    // This is the check that matters for the bad file: the dialog before it was accepted in the
    // other folder, yet this one starts in the good folder again.
    EXPECT_EQ(startedIn, QFileInfo(goodDir.path()).absoluteFilePath());
    form.close();
}

namespace {

// The name a save dialog offers, read when it opens; the dialog is then cancelled.
class OfferedName {
public:
    // The handler captures `this` and adds to `names`, so the object must stay in place for as
    // long as the watcher may still report dialogs.
    explicit OfferedName(MessageWatcher& watcher) {
        watcher.OnOtherModal([this](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || dialog->property("answered").toBool()) return;
            dialog->setProperty("answered", true);
            // value(0) gives an empty string if nothing is selected, so a dialog without a name
            // adds an empty entry instead of ending the test.
            names << QFileInfo(dialog->selectedFiles().value(0)).fileName();
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        });
    }
    QStringList names;
};

}  // namespace

// Nothing is written here: both file dialogs are cancelled, and only the names they offered are
// compared.
TEST(MainWindowDetails, SaveAndExportDialogsOfferModuleLocationAndRangeAsName) {
    WriteConfig({});
    QTemporaryDir dir;
    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    ASSERT_TRUE(TestSupport::WriteFile(csv, TestData));
    MainFormProbe(form).LoadTestData(csv);
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
    OfferedName offered(watcher);
    MainFormProbe(form).SpeichernClick();
    // The export dialogs of the print window offer the same name with their own suffix.
    MessageWatcher printWatcher;
    // The handler sees first the print window, where it starts the PDF export, and then the file
    // dialog of that export. The watcher behind `offered` still exists and may see that dialog
    // too. Whichever marks it as "answered" first adds the name and the other leaves it alone, so
    // there is one entry per dialog.
    printWatcher.OnOtherModal([&](QWidget* modal) {
        if (auto* print = qobject_cast<TDruckenForm*>(modal);
            print && !print->property("answered").toBool()) {
            print->setProperty("answered", true);
            QMetaObject::invokeMethod(print, &TDruckenForm::BitBtnPDFClick, Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal);
                   dialog && !dialog->property("answered").toBool()) {
            dialog->setProperty("answered", true);
            offered.names << QFileInfo(dialog->selectedFiles().value(0)).fileName();
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    Action(form, "BarButtonDrucken")->trigger();
    // The name is made of location, module, first and last date. All three rows are from
    // 2020-06-04, so the same date appears twice.
    EXPECT_EQ(offered.names, (QStringList{"Nordfeld_ZM 7_2020-06-04_2020-06-04.ov4",
                                          "Nordfeld_ZM 7_2020-06-04_2020-06-04.pdf"}));
    form.close();
}

// Exports once in each of three formats and checks after each that the file exists and that the
// main window names its path.
TEST(MainWindowDetails, AFinishedExportSaysWhereItWasWritten) {
    WriteConfig({});
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    ASSERT_TRUE(TestSupport::WriteFile(csv, TestData));
    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    MainFormProbe(form).LoadTestData(csv);
    struct Case {
        const char* file;
        // A pointer to the click method of the button, so one loop can serve all three exports.
        void (TDruckenForm::*click)();
    } cases[] = {{"out.csv", &TDruckenForm::BitBtnCSVClick},
                 {"out.pdf", &TDruckenForm::BitBtnPDFClick},
                 {"out.html", &TDruckenForm::BitBtnHTMLClick}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString target = dir.filePath(QString::fromLatin1(c.file));
        // Set again in each round, because it uses the file and the click method of the current
        // case.
        watcher.OnOtherModal([&](QWidget* modal) {
            auto* print = qobject_cast<TDruckenForm*>(modal);
            if (!print || print->property("answered").toBool()) return;
            print->setProperty("answered", true);
            // Replaces the question for a file name by a fixed answer, so no file dialog has to be
            // handled here. `target` is captured by value, since the print window keeps the
            // function after this handler has returned.
            print->SetFileAsker([target](const QString&, const QString&) { return target; });
            QMetaObject::invokeMethod(print, c.click, Qt::QueuedConnection);
        });
        Action(form, "BarButtonDrucken")->trigger();
        ASSERT_TRUE(QFileInfo::exists(target));
        // The note shows the path with the separators of the platform, so the expected path has to
        // be converted too.
        EXPECT_EQ(MainFormProbe(form).NoteText(),
                  QStringLiteral("Exportiert nach %1").arg(QDir::toNativeSeparators(target)));
    }
    // The note is translated along with the window. Only its beginning is compared, as the path
    // was checked above.
    MainFormProbe(form).SwitchLanguage(QStringLiteral("uk"));
    EXPECT_TRUE(MainFormProbe(form).NoteText().startsWith(QStringLiteral("Exported to ")));
    form.close();
}

// The exports of the operating-log print window and of both statistics windows offer the name
// of their rows and say in the main window where they were written, as the print window does.
TEST(MainWindowDetails, OperatingLogAndStatisticsExportsOfferANameAndSayWhereTheyWent) {
    // The operating log is read over a connection, so this test needs a simulator process; the
    // other data comes from the CSV file.
    SimProcess sim = SimProcess::Tcp({QStringLiteral("--generate"), QStringLiteral("10"),
                                      QStringLiteral("--oplog-per-day"), QStringLiteral("3")});
    ASSERT_TRUE(sim.Started());
    // Written after the simulator has started and before the window is made, since the window
    // takes its connection settings from the config.
    WriteConfig(sim.ConfigLines());
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    ASSERT_TRUE(TestSupport::WriteFile(csv, TestData));
    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    MainFormProbe(form).LoadTestData(csv);
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
    // This range is for the operating log only. The statistics go by the dates of the loaded rows,
    // which the expected names below show.
    MainFormProbe(form).SetDatumVon(QDate(2021, 1, 2));
    MainFormProbe(form).SetDatumBis(QDate(2021, 1, 4));

    QStringList offered;
    QString target;
    // Marks the object and tells whether it was marked before: false on the first call, true on
    // each later one. Calling it therefore uses up the one chance to answer that window.
    auto answered = [](QObject* object) {
        const bool seen = object->property("answered").toBool();
        object->setProperty("answered", true);
        return seen;
    };
    // One handler serves all windows of the three cases. They open on top of each other, and the
    // type of the modal window decides what is done next.
    watcher.OnOtherModal([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (answered(dialog)) return;
            offered << QFileInfo(dialog->selectedFiles().value(0)).fileName();
            // Here the dialog is accepted, unlike in the test of the offered names, because the
            // file has to be written.
            dialog->selectFile(target);
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        } else if (auto* oplog = qobject_cast<TBetriebsprotokollForm*>(modal)) {
            // Read, then print, then close: one step each time the window is on top again.
            const int step = oplog->property("step").toInt();
            // The step is kept on the window itself. A window without the property reads as 0, so
            // each new one starts with reading.
            oplog->setProperty("step", step + 1);
            if (step == 0)
                QMetaObject::invokeMethod(oplog, &TBetriebsprotokollForm::BitBtnProAuslesenClick,
                                          Qt::QueuedConnection);
            else if (step == 1)
                QMetaObject::invokeMethod(oplog, &TBetriebsprotokollForm::BitBtnDruckerClick,
                                          Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(oplog, &QDialog::reject, Qt::QueuedConnection);
        } else if (auto* print = qobject_cast<TBetriebsprotokollDruckenForm*>(modal)) {
            if (!answered(print))
                QMetaObject::invokeMethod(print, &TBetriebsprotokollDruckenForm::BitBtnPDFClick,
                                          Qt::QueuedConnection);
        } else if (auto* statistics = qobject_cast<StatisticsFormBase*>(modal)) {
            // The order of the two checks matters: a window that is still calculating is left
            // unmarked, so that it is looked at again later. Asking answered() first would mark it
            // too early, and it would never be exported or closed.
            if (!statistics->Finished() || answered(statistics)) return;
            QMetaObject::invokeMethod(
                statistics,
                [statistics] {
                    // The close() comes after click() in the same queued call, so the window is
                    // asked to close only once the click has been dealt with.
                    statistics->findChild<QPushButton*>(QStringLiteral("ButtonCsv"))->click();
                    statistics->close();
                },
                Qt::QueuedConnection);
        }
    });
    struct Case {
        const char* action;
        const char* file;
        const char* name;
    } cases[] = {
        {"BarButtonBetriebsprotokoll", "oplog.pdf",
         "Windpark Nord_ZM 0815_2021-01-02_2021-01-04.pdf"},
        {"BarButtonSchattenwurf", "shadow.csv", "Nordfeld_ZM 7_2020-06-04_2020-06-04.csv"},
        {"BarButtonStandzeiten", "downtime.csv", "Nordfeld_ZM 7_2020-06-04_2020-06-04.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The handler reads `target` and adds to `offered`, so both have to be set before the
        // action is triggered.
        target = dir.filePath(QString::fromLatin1(c.file));
        offered.clear();
        Action(form, c.action)->trigger();
        // A list with exactly one entry, so a second file dialog would fail as well. The operating
        // log is named after the module that was read and the range of the main window, the
        // statistics after the loaded rows.
        EXPECT_EQ(offered, QStringList{QString::fromUtf8(c.name)});
        ASSERT_TRUE(QFileInfo::exists(target));
        EXPECT_EQ(MainFormProbe(form).NoteText(),
                  QStringLiteral("Exportiert nach %1").arg(QDir::toNativeSeparators(target)));
    }
    form.close();
}

TEST(MainWindowDetails, LanguageMenuMarksTheCurrentLanguage) {
    WriteConfig("[Sprache]\r\nSprache=uk\r\n");
    TMainForm form({QStringLiteral("/debug")});
    // Collects the names of all checked entries, so comparing with a list of one proves both that
    // the right one is marked and that the others are not.
    const auto marked = [&] {
        QStringList names;
        for (const char* name : {"BarButtonDeutsch", "BarButtonEnglish", "BarButtonDansk"}) {
            EXPECT_TRUE(Action(form, name)->isCheckable()) << name;
            if (Action(form, name)->isChecked()) names << QString::fromLatin1(name);
        }
        return names;
    };
    // The mark must be right from the start, for a language that comes from the config and not
    // from a click.
    EXPECT_EQ(marked(), QStringList{QStringLiteral("BarButtonEnglish")});
    Action(form, "BarButtonDansk")->trigger();
    EXPECT_EQ(MainFormProbe(form).Language(), QStringLiteral("dk"));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("BarButtonDansk")});
    // Choosing the marked language again keeps it marked.
    Action(form, "BarButtonDansk")->trigger();
    // Triggering a checked action normally unchecks it, which would leave the menu without a mark.
    EXPECT_EQ(marked(), QStringList{QStringLiteral("BarButtonDansk")});
    form.close();
}

// Sends key events to a button in a window that has nothing to do with the main window, with both
// Enter keys and then with the button disabled.
TEST(MainWindowDetails, EnterOnAFocusedButtonPressesItInEveryWindow) {
    WriteConfig({});
    TMainForm form({QStringLiteral("/debug")});
    form.show();
    // A button of the main window, and one of a dialog whose buttons are no default buttons.
    QWidget dialog;
    auto* button = new QPushButton(QStringLiteral("x"), &dialog);
    // Without this, Qt's own handling of default buttons could press the button, and the test
    // would prove nothing.
    button->setAutoDefault(false);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    dialog.show();
    // Qt has two key codes: Key_Return for the main key and Key_Enter for the one on the number
    // pad, which also carries the keypad modifier.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        button->setFocus();
        QKeyEvent press(QEvent::KeyPress, key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // sendEvent() delivers the event before it returns, so the count can be read without
        // running the event loop.
        QApplication::sendEvent(button, &press);
        // The release is sent as well, as with a real key. If press and release each caused a
        // click, the count after both keys would be 4 and not 2.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    }
    EXPECT_EQ(pressed, 2);
    // A disabled button stays unpressed.
    button->setEnabled(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // Still the 2 from before, so the key press on the disabled button added nothing.
    EXPECT_EQ(pressed, 2);
    form.close();
}
