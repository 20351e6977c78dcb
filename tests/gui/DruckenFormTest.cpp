// The print dialog of the log, its preview and the operating-log window, driven as a user
// would: check boxes, the copies field, the export buttons with a given file, the preview's
// navigation and search.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "core/report/TableReport.h"
#include "gui/grid/FlatView.h"
#include "gui/module/TBetriebsprotokollDruckenForm.h"
#include "gui/module/TBetriebsprotokollForm.h"
#include "gui/report/TDruckenForm.h"
#include "gui/report/TVorschauForm.h"
#include "gui/widgets/DateEdit.h"
#include "testlog/LogGenerator.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/ReportTestSupport.h"
#include "tests/support/SimProcess.h"

namespace {

// Opens the print dialog, the preview and the operating-log window, works their buttons and
// fields, and checks widgets, status texts and written files. Each test starts with an empty
// configuration and a generated log of three days in the session. The dialog is handed row
// numbers, which say what is printed and in which order. For exports a callback stands in for the
// save dialog, and the written file is read back as text. Tests that read an operating log start a
// simulator process and put its port into the settings before opening the window.
class DruckenFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog keeps its choice of columns in the configuration, so one test's choice would
        // otherwise reach the next.
        GuiTest::WriteConfig({});
        LogGeneratorOptions options;
        options.Days = 3;
        LogGenerator::FillDays(session.MemData(), options);
        session.Identity().ModuleName = QStringLiteral("ZM 4711");
    }
    // Row numbers counted from 0 without gaps, which is the whole log in its own order.
    std::vector<qsizetype> AllRows() const {
        std::vector<qsizetype> rows(size_t(session.MemData().RowCount()));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    // A log of `days` days in place of the fixture's; all its rows.
    std::vector<qsizetype> Days(int days) {
        LogGeneratorOptions options;
        options.Days = days;
        // Cleared before filling, so that the log holds the new days alone and the returned row
        // numbers fit it.
        session.MemData().Clear();
        LogGenerator::FillDays(session.MemData(), options);
        return AllRows();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    Session session;
};

TEST_F(DruckenFormTest, PageWidthBarAndCheckBoxesFollowTheRule) {
    TDruckenForm form(session, AllRows(), {}, nullptr);
    // The width with the columns chosen by an empty configuration; the later numbers build on it.
    EXPECT_EQ(form.BarPosition(), 638);
    for (ReportColumn c : {ReportColumn::Windgeschwindigkeit, ReportColumn::Niederschlag,
                           ReportColumn::Rotordrehzahl, ReportColumn::Gondelposition})
        form.CheckBox(c)->click();
    // The four added columns take 306 together: 638 + 306 = 944.
    EXPECT_EQ(form.BarPosition(), 944);
    EXPECT_TRUE(form.CheckBox(ReportColumn::Leistung)->isEnabled());
    form.CheckBox(ReportColumn::Leistung)->click();
    // Leistung adds 54: 944 + 54 = 998. After that Temp and Luftfeuchte can no longer be added,
    // while Ereignis can still be switched.
    EXPECT_EQ(form.BarPosition(), 998);
    EXPECT_FALSE(form.CheckBox(ReportColumn::Temp)->isEnabled());
    EXPECT_FALSE(form.CheckBox(ReportColumn::Luftfeuchte)->isEnabled());
    EXPECT_TRUE(form.CheckBox(ReportColumn::Ereignis)->isEnabled());
    // Closed by cancelling, and the choice must be stored even so.
    form.reject();
    // The choice is kept for the next opening.
    EXPECT_TRUE(GuiTest::ReadConfig().contains(QStringLiteral("Leistung=1")));
    // A second dialog has no link to the first but the configuration, so the same width shows that
    // the choice was read back.
    TDruckenForm again(session, AllRows(), {}, nullptr);
    EXPECT_EQ(again.BarPosition(), 998);
}

TEST_F(DruckenFormTest, AllKeysOneLeavesTheEventColumnOut) {
    QByteArray config = "[PrintRows]\r\n";
    // Goes through the column table rather than a fixed list, so a new column would be switched on
    // here too and could change the width expected below.
    for (const auto& info : ReportColumns()) config += QByteArray(info.key) + "=1\r\n";
    GuiTest::WriteConfig(config);
    TDruckenForm form(session, AllRows(), {}, nullptr);
    // With every key set to 1 it is Ereignis that gives way: its box is unchecked and locked, and
    // the bar stands at 897.
    EXPECT_EQ(form.BarPosition(), 897);
    EXPECT_FALSE(form.CheckBox(ReportColumn::Ereignis)->isChecked());
    EXPECT_FALSE(form.CheckBox(ReportColumn::Ereignis)->isEnabled());
}

TEST_F(DruckenFormTest, CopiesFieldTakesDigitsOnlyAndEmptyMeansOne) {
    TDruckenForm form(session, AllRows(), {}, nullptr);
    auto* copies = form.findChild<QLineEdit*>(QStringLiteral("EditKopien"));
    ASSERT_TRUE(copies);
    copies->clear();
    // The digits in this input are 1, 2, 3 and 4. The letters, the hyphen and the blank are
    // dropped, and the 4 no longer fits.
    QTest::keyClicks(copies, QStringLiteral("a1-b2 x34"));
    EXPECT_EQ(copies->text(), QStringLiteral("123"));  // three digits at most
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    copies->clear();
    QTest::keyClick(copies, Qt::Key_V, Qt::ControlModifier);
    // Pasting goes by another way than typing, so it is checked on its own: a text without digits
    // must leave the field empty.
    EXPECT_EQ(copies->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(copies, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(copies->text(), QStringLiteral("7"));
}

TEST_F(DruckenFormTest, CancelledSaveDialogClosesTheDialogAndWritesNothing) {
    // Pointers to the three button methods, so each export goes through the same steps.
    for (auto click : {&TDruckenForm::BitBtnPDFClick, &TDruckenForm::BitBtnHTMLClick,
                       &TDruckenForm::BitBtnCSVClick}) {
        TDruckenForm form(session, AllRows(), {}, nullptr);
        // An empty file name is the answer of a cancelled save dialog.
        form.SetFileAsker([](const QString&, const QString&) { return QString(); });
        form.show();
        (form.*click)();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(DruckenFormTest, ExportsHoldTheShownRowsWithFilterText) {
    // The grid shows two rows in its order, filtered.
    const std::vector<qsizetype> rows = {5, 2};
    // Given to the dialog as text to print. The rows themselves are chosen by the list above:
    // numbers 5 and 2 count from 0 and hold the positions 6 and 3.
    const QString filter = QStringLiteral("[Position] IN (3, 6)");
    for (const char* name : {"shown.pdf", "shown.csv", "shown.html"}) {
        TDruckenForm form(session, rows, filter, nullptr);
        const QString path = Path(name);
        // The dialog asks with its file types and suffix. The types have to name the suffix in
        // capitals, such as PDF for "pdf".
        form.SetFileAsker([&](const QString& types, const QString& suffix) {
            EXPECT_TRUE(types.contains(suffix.toUpper()));
            return path;
        });
        form.show();
        const QString kind = QFileInfo(path).suffix();
        if (kind == QLatin1String("pdf")) form.BitBtnPDFClick();
        if (kind == QLatin1String("csv")) form.BitBtnCSVClick();
        if (kind == QLatin1String("html")) form.BitBtnHTMLClick();
        EXPECT_FALSE(form.isVisible());
        // A PDF has to have its text extracted; the other two are text files, read here in the
        // ANSI code page.
        const QString text = kind == QLatin1String("pdf")
                                 ? ReportTest::PdfText(path)
                                 : AnsiCodec::Decode(TestSupport::ReadFile(path));
        EXPECT_TRUE(text.contains(filter.toHtmlEscaped()) || text.contains(filter)) << name;
        const QStringList lines = text.split(u'\n');
        // Looks for a row by its position number in the shape each format gives it: "6 " at the
        // start of a PDF line, "6;" at the start of a CSV line, ">6<" as an HTML cell. The
        // character after the number keeps 6 from matching 60.
        auto rowLine = [&](int position) {
            for (const QString& line : lines) {
                const QString t = line.trimmed();
                if (t.startsWith(QString::number(position) + u' ') ||
                    t.startsWith(QString::number(position) + u';') ||
                    t.contains(QStringLiteral(">%1<").arg(position)))
                    return true;
            }
            return false;
        };
        // Both chosen rows must be there; the check below makes sure that neighbours such as 4 and
        // 1 were left out.
        EXPECT_TRUE(rowLine(6) && rowLine(3)) << name;
        // (An HTML cell ">4<" may as well be a turbine number.)
        if (kind != QLatin1String("html")) EXPECT_FALSE(rowLine(4) || rowLine(1)) << name;
    }
}

TEST_F(DruckenFormTest, PreviewOpensAtOnceAndNavigatesAndFinds) {
    TDruckenForm form(session, Days(60), {}, nullptr);
    // The preview gets its report from the dialog, so it shows what would be printed. Its language
    // is given apart, hence the English status texts below.
    TVorschauForm preview(QStringLiteral("uk"), form.MakeReport(), {}, nullptr);
    EXPECT_FALSE(preview.Report().IsPaginated());  // laid out while the window is up
    // The total is left out of the comparison, since the pages are not yet counted at this point.
    EXPECT_TRUE(preview.StatusText().startsWith(QStringLiteral("Page 1 of")));
    preview.NextPage();
    // CurrentPage counts from 0 while the status text counts from 1, so the second page is 1 here.
    EXPECT_EQ(preview.CurrentPage(), 1);
    preview.LastPage();
    // Read after the jump to the last page, which needs the layout to be finished; before it the
    // count might not be final.
    const qsizetype pages = preview.Report().PageCount();
    EXPECT_GT(pages, 50);
    EXPECT_EQ(preview.CurrentPage(), pages - 1);
    // Both places are %1, so one arg call fills them with the same number: on the last page the
    // current page equals the total.
    EXPECT_EQ(preview.StatusText(), QStringLiteral("Page %1 of %1").arg(pages));
    preview.FirstPage();
    EXPECT_TRUE(preview.Find(QStringLiteral("sonnenuntergang")));
    EXPECT_GE(preview.MatchItem(), 0);
    const qsizetype firstMatch = preview.CurrentPage();
    // The same text again goes on from the last match instead of finding it once more.
    EXPECT_TRUE(preview.Find(QStringLiteral("sonnenuntergang")));
    EXPECT_GT(preview.CurrentPage(), firstMatch);  // one sunset per day, some days per page
    EXPECT_FALSE(preview.Find(QStringLiteral("kein solcher Text")));
    EXPECT_TRUE(preview.StatusText().contains(QStringLiteral("Not found.")));
}

// The preview opens inside the screen at the page's width, and a search started on the last
// page ends there instead of going round to the first.
TEST_F(DruckenFormTest, PreviewFitsTheScreenAtPageWidthAndSearchStopsAtTheEnd) {
    TDruckenForm form(session, Days(30), {}, nullptr);
    TVorschauForm preview(QStringLiteral("de"), form.MakeReport(), {}, nullptr);
    // Has to be on the screen first, as the frame and the room for the page get their real sizes
    // then.
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QRect screen = preview.screen()->availableGeometry();
    // The frame includes the title bar and borders, so these may not stick out of the screen
    // either.
    EXPECT_TRUE(screen.contains(preview.frameGeometry()))
        << preview.frameGeometry().width() << "x" << preview.frameGeometry().height() << " on "
        << screen.width() << "x" << screen.height();
    const auto* scroll = preview.findChild<QScrollArea*>(QStringLiteral("ScrollBoxSeite"));
    ASSERT_NE(scroll, nullptr);
    const int room = scroll->viewport()->width();
    EXPECT_LE(scroll->widget()->width(), room);
    // Together with the line above this keeps the page between nine tenths and the full width of
    // the view: for a room of 1000 pixels, from 900 to 1000. A wider page would need scrolling
    // sideways.
    EXPECT_GE(scroll->widget()->width(), room * 9 / 10) << "zoom " << preview.Zoom();

    // A date of the second day stands on the first pages only (the header names the first and
    // the last day).
    const QString day =
        Formats::FormatDate(QDate::fromJulianDay(*session.MemData().Row(0).DatumJulianDay() + 1));
    // The date comes from the first row's Julian day plus one, so it follows whatever start date
    // the generator uses.
    EXPECT_TRUE(preview.Find(day)) << day.toStdString();
    EXPECT_LT(preview.CurrentPage(), 10);
    preview.LastPage();
    const qsizetype last = preview.CurrentPage();
    // The same text was found a moment ago, so failing here means that the search stopped at the
    // end, not that the text is missing.
    EXPECT_FALSE(preview.Find(day));
    EXPECT_EQ(preview.CurrentPage(), last);
    EXPECT_TRUE(preview.StatusText().contains(QStringLiteral("Nicht gefunden.")))
        << preview.StatusText().toStdString();
}

// The operating-log window takes the range it is opened with and shows its rows as high as the
// log grid's.
TEST_F(DruckenFormTest, OperatingLogWindowTakesTheRangeAndTheGridsRowHeight) {
    TBetriebsprotokollForm window(session, QDate(2023, 3, 5), QDate(2023, 4, 1), nullptr);
    EXPECT_EQ(window.DateEditVon()->Date(), QDate(2023, 3, 5));
    EXPECT_EQ(window.DateEditBis()->Date(), QDate(2023, 4, 1));
    // An untouched grid supplies the height to compare with, so no pixel number has to be kept
    // here.
    FlatView grid;
    EXPECT_EQ(window.List()->verticalHeader()->defaultSectionSize(),
              grid.verticalHeader()->defaultSectionSize());
}

namespace {

// Cells and captions of the first `columns` columns that their column cuts.
std::string CutTexts(const QTableView& list, int columns) {
    // Gathers what does not fit; an empty result means that everything is shown in full.
    QStringList cut;
    const QHeaderView* header = list.horizontalHeader();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The delegate of Qt's views leaves the focus frame margin plus one pixel on each side of a
    // cell's text, so the same is added here.
    const int cellMargin =
        list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const QFontMetrics captionMetrics(header->font()), valueMetrics(list.font());
    for (int c = 0; c < columns; ++c) {
        const QString caption = list.model()->headerData(c, Qt::Horizontal).toString();
        // The caption needs its own width and the margin on both sides: 60 pixels of text with a
        // margin of 4 need a column of 68.
        if (captionMetrics.horizontalAdvance(caption) + 2 * headerMargin > list.columnWidth(c))
            cut << caption;
        // The tool tip has to repeat the caption word for word.
        if (list.model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString() != caption)
            cut << caption + QStringLiteral(" (tooltip)");
        // Without rows this loop does nothing, so before a readout it is the captions and their
        // tool tips that are checked.
        for (int r = 0; r < list.model()->rowCount(); ++r) {
            const QString value = list.model()->index(r, c).data().toString();
            if (valueMetrics.horizontalAdvance(value) + 2 * cellMargin > list.columnWidth(c))
                cut << value;
        }
    }
    return cut.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace

// The operating-log list shows its captions, dates and times uncut in every language, before
// and after a readout.
TEST_F(DruckenFormTest, OperatingLogColumnsHoldCaptionsDatesAndTimes) {
    // Has to live through the loop below, because each language reads from it again.
    SimProcess sim = SimProcess::Tcp({QStringLiteral("--generate"), QStringLiteral("10"),
                                      QStringLiteral("--oplog-per-day"), QStringLiteral("3")});
    ASSERT_TRUE(sim.Started());
    session.Settings().IP = QStringLiteral("127.0.0.1");
    // The port is asked from the running process, so it can be set only after the start has
    // succeeded.
    session.Settings().Port = QString::number(sim.Port());
    for (const char* language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language);
        session.Settings().Sprache = QString::fromLatin1(language);
        // Built anew for each language, after the setting was changed, so the column widths are
        // worked out for that language's captions.
        TBetriebsprotokollForm window(session, QDate(2021, 1, 2), QDate(2021, 1, 8), nullptr);
        window.resize(1000, 700);
        const QFontMetrics metrics(window.List()->font());
        // Before the readout a date of the widest digits fits.
        EXPECT_GE(window.List()->columnWidth(1),
                  metrics.horizontalAdvance(QStringLiteral("28.08.2000")) + 4);
        EXPECT_EQ(CutTexts(*window.List(), 3), "");
        window.BitBtnProAuslesenClick();
        // With an empty list the check below would pass without looking at a single value.
        ASSERT_GT(window.Entries().size(), 0);
        EXPECT_EQ(CutTexts(*window.List(), 3), "");
    }
}

TEST_F(DruckenFormTest, OperatingLogWindowWarnsOnReversedRangeAndPrintsEmptyList) {
    TBetriebsprotokollForm window(session, QDate(2021, 1, 2), QDate(2021, 1, 4), nullptr);
    // Turns the range round by a single day, the smallest case that must be refused.
    window.DateEditVon()->SetDate(QDate(2024, 5, 2));
    window.DateEditBis()->SetDate(QDate(2024, 5, 1));
    {
        // The block ends the watching before the print tests begin.
        GuiTest::MessageWatcher watcher;
        window.BitBtnProAuslesenClick();
        ASSERT_EQ(watcher.Messages().size(), 1u);
        EXPECT_EQ(watcher.Messages()[0].text,
                  QStringLiteral("Datum 'Vom' muss kleiner sein als Datum 'Bis zum'."));
    }
    // The refused readout left no entries, so this prints an empty list.
    TBetriebsprotokollDruckenForm print(session, window.Entries(), window.Details(), nullptr);
    const QString pdf = Path("empty.pdf");
    print.SetFileAsker([&](const QString&, const QString&) { return pdf; });
    print.BitBtnPDFClick();
    const QString text = ReportTest::PdfText(pdf);
    // Without a first and a last entry both ends of the printed range read 00.00.0000, hence two.
    EXPECT_EQ(text.count(QStringLiteral("00.00.0000")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Eintrag")));
    const QString csv = Path("empty.csv");
    TBetriebsprotokollDruckenForm csvPrint(session, window.Entries(), window.Details(), nullptr);
    csvPrint.SetFileAsker([&](const QString&, const QString&) { return csv; });
    csvPrint.BitBtnCSVClick();
    // An empty list still gives the line of captions with its line end, and nothing after it.
    EXPECT_EQ(TestSupport::ReadFile(csv), QByteArray("Eintrag;Datum;Uhrzeit;Ereignis\r\n"));
}

TEST_F(DruckenFormTest, OperatingLogReadFromTheSimulatorListsPrintsAndExports) {
    SimProcess sim = SimProcess::Tcp({QStringLiteral("--generate"), QStringLiteral("10"),
                                      QStringLiteral("--oplog-per-day"), QStringLiteral("3")});
    ASSERT_TRUE(sim.Started());
    session.Settings().IP = QStringLiteral("127.0.0.1");
    session.Settings().Port = QString::number(sim.Port());
    TBetriebsprotokollForm window(session, QDate(2021, 1, 2), QDate(2021, 1, 4), nullptr);
    // The range as a user enters it: typed over the selection and pasted.
    GuiTest::SelectAllAndType(*window.DateEditVon(), QStringLiteral("02.01.2021"));
    // Pasted without leading zeros and without leaving the field afterwards; the button press
    // alone must pick up 4 January.
    GuiTest::SelectAllAndPaste(*window.DateEditBis(), QStringLiteral("4.1.2021"));
    window.BitBtnProAuslesenClick();
    ASSERT_GT(window.Entries().size(), 0);
    EXPECT_EQ(window.List()->model()->rowCount(), window.Entries().size());
    // The first column numbers the entries from 1, while the rows are counted from 0.
    EXPECT_EQ(window.RowTexts(0).value(0), QStringLiteral("1"));
    EXPECT_EQ(window.RowTexts(0).value(1), window.Entries()[0].Datum);
    // The session itself holds ZM 4711, so this name shows that the details come from the
    // simulator that was read.
    EXPECT_EQ(window.Details().ModuleName, QStringLiteral("ZM 0815"));
    // Both ends of the range belong to it: the entries start on its first day and run in order to
    // its last.
    EXPECT_EQ(window.Entries().first().Datum, QStringLiteral("02.01.2021"));
    EXPECT_EQ(window.Entries().last().Datum, QStringLiteral("04.01.2021"));

    TBetriebsprotokollDruckenForm print(session, window.Entries(), window.Details(), nullptr);
    const QString pdf = Path("oplog.pdf");
    print.SetFileAsker([&](const QString&, const QString&) { return pdf; });
    print.BitBtnPDFClick();
    const QString text = ReportTest::PdfText(pdf);
    // The printed range is taken from the first and the last entry.
    EXPECT_TRUE(
        text.contains(QStringLiteral("%1 bis %2")
                          .arg(window.Entries().first().Datum, window.Entries().last().Datum)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ZM 0815")));
    // Column 3 is the event text. Looking for the one in the last row shows that the print reaches
    // the end of the list.
    EXPECT_TRUE(text.contains(window.RowTexts(int(window.Entries().size()) - 1).value(3)));
}

}  // namespace
