// The program's file dialog when the platform has none of its own: its size, columns that fit,
// dates and sizes in the program's language and formats, and the folder it starts in.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>

#include "core/app/TranslationTable.h"
#include "gui/widgets/DialogLocalizer.h"
#include "gui/widgets/FileDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Only the TMainForm texts are loaded, which is where the test looks up the expected title.
TranslationTable MainTexts(const char* language) {
    TranslationTable texts(QStringLiteral("TMainForm"));
    texts.SetLanguage(QString::fromLatin1(language));
    return texts;
}

}  // namespace

TEST(FileDialogs, QtDialogFitsItsColumnsAndShowsDatesInTheProgramsFormat) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.ov4"));
    // 1536 bytes are exactly 1.5 * 1024, so the size column has to show two decimals: "1,50 KiB"
    // or "1.50 KiB".
    ASSERT_TRUE(TestSupport::WriteFile(path, QByteArray(1536, 'x')));
    {
        // The inner scope closes the file before a dialog lists it. setFileTime() needs an open
        // file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A one-digit day and minute and an afternoon hour prove the leading zeros and the 24-hour
        // clock in "03.11.2025 14:05".
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2025, 11, 3), QTime(14, 5)),
                                     QFileDevice::FileModificationTime));
    }
    struct Case {
        const char* language;
        QString size;
    };
    // Only the decimal sign of the size depends on the language here; the date is expected in the
    // same format for all three.
    for (const Case& c :
         {Case{"de", QStringLiteral("1,50 KiB")}, Case{"dk", QStringLiteral("1,50 KiB")},
          Case{"uk", QStringLiteral("1.50 KiB")}}) {
        SCOPED_TRACE(c.language);
        DialogLocalizer localizer;
        localizer.Switch(QString::fromLatin1(c.language));
        const TranslationTable texts = MainTexts(c.language);
        FileDialog::Request request;
        request.name = QStringLiteral("OpenDialog");
        request.folder = dir.path();
        const auto dialog = FileDialog::Create(nullptr, texts, request);
        EXPECT_EQ(dialog->windowTitle(),
                  texts.Text(TranslationTable::Section::Other, QStringLiteral("OpenDialog.Title")));
        dialog->show();
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(tree);
        // The listing may arrive after show(), so events are handled until the one file is there;
        // everything below reads row 0.
        ASSERT_TRUE(GuiTest::WaitUntil(
            [&] { return tree->model()->rowCount(tree->rootIndex()) == 1; }, 5000));

        const QSize screen = dialog->screen()->availableGeometry().size();
        // The bound shrinks with the screen: at 1920 pixels it is 900, at 800 pixels it is 800 * 9
        // / 10 = 720.
        EXPECT_GE(dialog->width(), qMin(900, screen.width() * 9 / 10));
        EXPECT_GE(dialog->height(), qMin(580, screen.height() * 9 / 10));
        EXPECT_LE(dialog->width(), screen.width());

        const QModelIndex row = tree->model()->index(0, 0, tree->rootIndex());
        // Gives the text as the user sees it: a column with the dialog's own delegate is formatted
        // by that delegate, any other shows the model's text as it is.
        auto text = [&](int column) {
            const QModelIndex cell = row.siblingAtColumn(column);
            auto* delegate =
                qobject_cast<FileDialog::ColumnDelegate*>(tree->itemDelegateForIndex(cell));
            return delegate ? delegate->Text(cell) : cell.data().toString();
        };
        EXPECT_EQ(text(3), QStringLiteral("03.11.2025 14:05"));
        EXPECT_EQ(text(1), c.size);
        // No column is narrower than its caption or its text.
        const QFontMetrics metrics(tree->font());
        for (int column = 0; column < 4; ++column) {
            const QString caption = tree->model()->headerData(column, Qt::Horizontal).toString();
            const int needed =
                qMax(metrics.horizontalAdvance(caption), metrics.horizontalAdvance(text(column)));
            // The comparison is strict, so a column exactly as wide as its text fails.
            EXPECT_GT(tree->header()->sectionSize(column), needed) << column;
        }
        dialog->close();
    }
}

TEST(FileDialogs, StartInTheLastFolderRememberedAfterSuccess) {
    QTemporaryDir first;
    QTemporaryDir second;
    const TranslationTable texts = MainTexts("de");
    // The remembered folder outlives a single dialog, so it is cleared here and again at the end
    // to keep the tests independent of each other.
    FileDialog::ForgetLastFolder();
    FileDialog::Request request;
    request.name = QStringLiteral("SaveDialog");
    request.mode = FileDialog::Mode::Save;
    request.suffix = QStringLiteral("ov4");

    // The file is never created: remembering its path must yield the folder without the file
    // existing.
    FileDialog::Remember(first.filePath(QStringLiteral("a.ov4")));
    EXPECT_EQ(FileDialog::Create(nullptr, texts, request)->directory().absolutePath(),
              QFileInfo(first.path()).absoluteFilePath());
    FileDialog::Remember(second.path());  // a folder is remembered as itself
    EXPECT_EQ(FileDialog::Create(nullptr, texts, request)->directory().absolutePath(),
              QFileInfo(second.path()).absoluteFilePath());
    // A folder given by the caller wins.
    request.folder = first.path();
    // The second folder is still the remembered one, so the first can only come from the request.
    EXPECT_EQ(FileDialog::Create(nullptr, texts, request)->directory().absolutePath(),
              QFileInfo(first.path()).absoluteFilePath());
    FileDialog::ForgetLastFolder();
}
