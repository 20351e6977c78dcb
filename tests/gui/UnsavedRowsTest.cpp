// Rows of a readout, a merge or an import that were never saved are not replaced or dropped
// without asking: close, open, readout, merge and import ask save / discard / cancel first.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>

#include "core/app/TranslationTable.h"
#include "gui/app/MainForm.h"
#include "gui/logfile/TOv4ZusammenfuegenForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/LogFileTestFiles.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;
using GuiTest::TestData;
using GuiTest::WriteConfig;

namespace {

// Takes the expected question from the main window's own translation table, so the tests check
// which question comes and in which language, not its wording.
QString Question(const char* language) {
    TranslationTable texts(QStringLiteral("TMainForm"));
    return texts.Text(TranslationTable::Section::String, QStringLiteral("strMsgUngesichert"),
                      QString::fromLatin1(language));
}

QStringList Texts(const MessageWatcher& watcher) {
    QStringList out;
    for (const auto& m : watcher.Messages()) out << m.text;
    return out;
}

// A port where nothing listens: a readout there starts and fails at once.
int ClosedPort() {
    // Port 0 lets the system pick a free port. The server is closed when it goes out of scope, so
    // nothing listens on the returned number any more.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Each source file carries its own module name: ZM 7 in the first import, ZM 8 in the second and
// SWM B in the log file. The name in the window thus tells which rows it holds, and whether a
// command has replaced them.
class UnsavedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        csv_ = dir_.filePath(QStringLiteral("test.csv"));
        ASSERT_TRUE(TestSupport::WriteFile(csv_, TestData));
        otherCsv_ = dir_.filePath(QStringLiteral("other.csv"));
        ASSERT_TRUE(
            TestSupport::WriteFile(otherCsv_, QByteArray(TestData).replace("ZM 7", "ZM 8")));
        log_ = dir_.filePath(QStringLiteral("other.ov4"));
        // A single record line, so a window that holds this file or its merge has one row, against
        // the two of the import.
        const QList<QByteArray> lines = {"fill", "1", "SWM B;Hof;2.3.9.5;4.1;1.4",
                                         LogFileTestFiles::RecordLine(QDate(2021, 5, 1))};
        ASSERT_TRUE(LogFileTestFiles::Write(log_, LogFileTestFiles::Build(lines)));
        WriteConfig("[Kommunikation]\r\nKomAktiv=tcp\r\nIP=127.0.0.1\r\nPort=" +
                    QByteArray::number(ClosedPort()) + "\r\n");
    }

    // A window holding the two unsaved rows of a test-data import.
    std::unique_ptr<TMainForm> WindowWithUnsavedRows() {
        auto form = std::make_unique<TMainForm>(QStringList{QStringLiteral("/debug")});
        // Lives only during the import, so a message shown there does not count in the watcher
        // that the test creates later.
        MessageWatcher watcher;
        MainFormProbe(*form).LoadTestData(csv_);
        EXPECT_EQ(MainFormProbe(*form).MemData().RowCount(), 2);
        return form;
    }

    // In the merge window: merges the other log file. Queued, so that the watcher can answer the
    // question that may come; `closeWhenRefused` closes the window when the merge did not start.
    void StartMerge(QWidget* modal, bool closeWhenRefused) {
        auto* merge = qobject_cast<TOv4ZusammenfuegenForm*>(modal);
        // The watcher may report the same window more than once; the property makes sure that its
        // merge is started a single time.
        if (!merge || merge->property("started").toBool()) return;
        merge->setProperty("started", true);
        QMetaObject::invokeMethod(
            merge,
            [this, merge, closeWhenRefused] {
                merge->SetStepPause(0);
                merge->AddFiles({log_});
                merge->BitBtnZusammenfuegenClick();
                // Refused, the window offers the merge again; a running merge closes it itself.
                auto* button =
                    merge->findChild<QPushButton*>(QStringLiteral("BitBtnZusammenfuegen"));
                // Without this the refused merge window would stay open and ZusammenfuegenClick,
                // which is waiting for it, would not return.
                if (closeWhenRefused && button && button->isEnabled()) merge->close();
            },
            Qt::QueuedConnection);
    }

    // Each command that replaces or drops the rows; true when it went ahead (for close: the
    // window closed).
    struct Command {
        const char* name;
        // The result is read from the state of the window afterwards. The watcher is passed in
        // because the merge needs it to operate its own window.
        std::function<bool(TMainForm&, MessageWatcher&)> run;
    };
    // The functions capture the fixture and must not outlive it. Each may run twice on the same
    // window, first refused and then allowed.
    std::vector<Command> Commands() {
        return {
            {"close", [](TMainForm& form, MessageWatcher&) { return form.close(); }},
            {"open",
             [this](TMainForm& form, MessageWatcher&) {
                 MainFormProbe(form).LoadFile(log_, true);
                 return MainFormProbe(form).Identity().ModuleName == QLatin1String("SWM B");
             }},
            {"import",
             [this](TMainForm& form, MessageWatcher&) {
                 // A second file with another module name: importing the first one again would
                 // look the same whether or not the rows were replaced.
                 MainFormProbe(form).LoadTestData(otherCsv_);
                 return MainFormProbe(form).Identity().ModuleName == QLatin1String("ZM 8");
             }},
            {"readout",
             [](TMainForm& form, MessageWatcher&) {
                 MainFormProbe(form).BitBtnProAuslesenClick();
                 return MainFormProbe(form)
                     .MemData()
                     .IsEmpty();  // the readout emptied the table and failed
             }},
            {"merge",
             [this](TMainForm& form, MessageWatcher& watcher) {
                 watcher.OnOtherModal([this](QWidget* modal) { StartMerge(modal, true); });
                 MainFormProbe(form).ZusammenfuegenClick();
                 return MainFormProbe(form).Identity().ModuleName == QLatin1String("SWM B");
             }},
        };
    }

    QTemporaryDir dir_;
    QString csv_;
    QString otherCsv_;
    QString log_;
};

}  // namespace

TEST_F(UnsavedRowsTest, CancelLeavesEverythingAndDiscardGoesAhead) {
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        const auto form = WindowWithUnsavedRows();
        const QString header = MainFormProbe(*form).HeaderLine();
        {
            // This watcher must be gone before the one that answers Discard is created, hence the
            // inner block. The window stays the same, so the second run starts from the rows that
            // the refusal has kept.
            MessageWatcher watcher(QMessageBox::Cancel);
            EXPECT_FALSE(command.run(*form, watcher));
            EXPECT_EQ(Texts(watcher), QStringList{Question("de")});
            if (!watcher.Messages().empty())
                EXPECT_EQ(watcher.Messages()[0].icon, QMessageBox::Question);
            EXPECT_EQ(MainFormProbe(*form).MemData().RowCount(), 2);
            EXPECT_EQ(MainFormProbe(*form).Identity().ModuleName, QStringLiteral("ZM 7"));
            EXPECT_EQ(MainFormProbe(*form).HeaderLine(), header);
        }
        MessageWatcher watcher(QMessageBox::Discard);
        EXPECT_TRUE(command.run(*form, watcher));
        // Just the first message is compared, as a command that goes ahead may show more, such as
        // the readout that fails at the closed port.
        EXPECT_EQ(Texts(watcher).value(0), Question("de"));
        // Still under the watcher that discards, because rows from a merge are unsaved again and
        // closing asks once more.
        form->close();
    }
}

TEST_F(UnsavedRowsTest, SaveRunsTheSaveDialogAndGoesOnOnlyOnceSaved) {
    const QString saved = dir_.filePath(QStringLiteral("saved.ov4"));
    for (const char* language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language);
        WriteConfig(QByteArray("[Sprache]\r\nSprache=") + language + "\r\n");
        const auto form = WindowWithUnsavedRows();
        // Captured by reference, so setting it later changes how the handler already installed
        // answers the next save dialog.
        QString choose;  // empty: the save dialog is cancelled
        MessageWatcher watcher(QMessageBox::Save);
        watcher.OnOtherModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || dialog->property("answered").toBool()) return;
            // Marks the dialog because accept or reject is only queued, and the handler could meet
            // the same dialog again before it runs.
            dialog->setProperty("answered", true);
            if (choose.isEmpty()) {
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            dialog->selectFile(choose);
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        });
        // The answer is Save but the dialog is cancelled, so nothing has been written and the
        // window has to stay open with its rows.
        EXPECT_FALSE(form->close());
        EXPECT_EQ(Texts(watcher), QStringList{Question(language)});
        EXPECT_EQ(MainFormProbe(*form).MemData().RowCount(), 2);
        EXPECT_FALSE(QFileInfo::exists(saved));

        choose = saved;
        EXPECT_TRUE(form->close());
        // One question for each attempt to close: the cancelled save has not marked the rows as
        // saved.
        EXPECT_EQ(Texts(watcher), (QStringList{Question(language), Question(language)}));
        EXPECT_TRUE(QFileInfo::exists(saved));
        // Loads the file in a fresh window to show that both rows were really written, not just
        // that a file exists.
        TMainForm check({QStringLiteral("/debug")});
        MainFormProbe(check).LoadFile(saved, true);
        EXPECT_EQ(MainFormProbe(check).MemData().RowCount(), 2);
        EXPECT_TRUE(check.close());
        // The next language checks that this file does not exist before it saves.
        QFile::remove(saved);
    }
}

TEST_F(UnsavedRowsTest, RowsFromAFileOrSavedAskNothingRowsFromAMergeAsk) {
    // Answers Cancel throughout the test. A question that should not come would be recorded and
    // would also stop its command.
    MessageWatcher watcher(QMessageBox::Cancel);
    {
        TMainForm form({QStringLiteral("/debug")});
        MainFormProbe(form).LoadFile(log_, true);
        MainFormProbe(form).LoadTestData(csv_);  // replaces rows loaded from a file without asking
        // Two rows prove that the import ran; a refused one would have left the single row of the
        // log file.
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 2);
        EXPECT_TRUE(MainFormProbe(form).SaveFile(dir_.filePath(QStringLiteral("kept.ov4"))));
        // Replaces the imported rows, which needs no question now that they have been saved.
        MainFormProbe(form).LoadFile(log_, true);
        MainFormProbe(form).SwitchLanguage(QStringLiteral("uk"));  // rewrites texts, changes no row
        EXPECT_TRUE(form.close());
    }
    EXPECT_TRUE(watcher.Messages().empty()) << Texts(watcher).join(u'|').toStdString();

    WriteConfig({});  // German again: the window before closed in English
    TMainForm form({QStringLiteral("/debug")});
    // The window is empty, so there is nothing to lose: the merge starts without a question,
    // closes its window itself and needs no closing from here.
    watcher.OnOtherModal([this](QWidget* modal) { StartMerge(modal, false); });
    MainFormProbe(form).ZusammenfuegenClick();
    EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 1);
    EXPECT_TRUE(watcher.Messages().empty());
    // Merged rows exist in no file yet, so closing asks, and the answer Cancel keeps the window
    // open.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(Texts(watcher), QStringList{Question("de")});
}
