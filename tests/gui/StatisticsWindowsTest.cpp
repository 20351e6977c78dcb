// The two statistics windows, their event lists and the compliance and chart pages, with the
// rows a grid would show.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <numeric>

#include "core/app/EventText.h"
#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/statistics/DowntimeTimeline.h"
#include "gui/app/MainForm.h"
#include "gui/statistics/DowntimeChartsPage.h"
#include "gui/statistics/EventListForm.h"
#include "gui/statistics/ShadowCompliancePage.h"
#include "gui/statistics/TStatistikSchattenwurfForm.h"
#include "gui/statistics/TStatistikStandzeitenForm.h"
#include "testlog/LogGenerator.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestLogTable.h"

using GuiTest::WaitUntil;

namespace {

// One log record in short form. An empty optional means that the record lacks that field, which
// some tests rely on, such as a shadow event with no receptor.
struct Row {
    int code;
    const char* datum;
    // Seconds since midnight: 22500 is 06:15:00 and 20 * 3600 is 20:00.
    int uhrzeit;
    std::optional<int> io;
    std::optional<int> wea;
    // Seconds as well, written to both the year and the day counter by Fill; 160 is shown as
    // 00:02:40.
    std::optional<int> counter;
};

// Appends the rows in the order given and numbers them from 1. Position 0 is therefore never a
// filled row, which lets a test recognise an event that the calculation has added by itself.
void Fill(Session& session, const std::vector<Row>& rows) {
    int position = 0;
    for (const Row& r : rows)
        session.MemData().Append(LogRecordBuilder(r.code)
                                     .Position(++position)
                                     .Datum(r.datum)
                                     .Uhrzeit(r.uhrzeit)
                                     .IO(r.io)
                                     .WEA(r.wea)
                                     .Jahreszaehler(r.counter)
                                     .Tageszaehler(r.counter)
                                     .WithEventText());
}

// The row list of a grid that hides nothing. The windows count just the rows they are handed, so a
// test that imitates a filter passes its own list instead.
std::vector<qsizetype> AllRows(const Session& session) {
    return TestLogTable::AllRows(session.MemData());
}

// A template because the two windows share no base here that offers Finished(). The ASSERT leaves
// this helper alone and not the calling test, so after a timeout the failure is recorded and the
// test still runs on with an incomplete result.
template <typename Form>
void WaitDone(Form& form) {
    ASSERT_TRUE(WaitUntil([&] { return form.Finished(); }, 20000));
}

// Reads the cells without a null check, so each row must have an item in this column. The windows
// meet this by writing "-" where there is no value.
QStringList Column(const QTableWidget* list, int column) {
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) texts << list->item(r, column)->text();
    return texts;
}

// Runs `check` on the modal window that `open` shows, then closes it.
void OnModal(const std::function<void()>& open, const std::function<void(QWidget*)>& check) {
    // `open` blocks in the modal window's own event loop, so the check has to come from a timer
    // that fires inside that loop. `seen` catches the case where `open` returns without having
    // shown an event list, as the check would then be skipped silently.
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // On an early tick the window may not be up yet, or another modal window may be in front;
        // the timer simply tries again 20 ms later.
        if (!modal || !modal->inherits("EventListForm")) return;
        // Must come before the check. Some checks call QTest::qWait(50), which runs events, and a
        // timer still ticking every 20 ms would start the same check again inside itself.
        timer.stop();
        seen = true;
        check(modal);
        // Ends the modal loop so that `open` returns. It is reached even when an ASSERT in the
        // check fails, since that leaves the check's lambda and nothing more.
        modal->close();
    });
    timer.start();
    open();
    EXPECT_TRUE(seen);
}

}  // namespace

// Receptor 7 comes first in the log but last in the list, so the order is by number and not by
// appearance. Of the six rows four count: the one with code 3 is ignored, and the one without a
// receptor is left out of the list but reported in the skipped line.
TEST(StatistikSchattenwurfForm, ReceptorsInOrderWithHeadingChooserAndSkippedLine) {
    Session session;
    Fill(session, {{2, "03.06.2019", 36000, 7, 1, 100},
                   {2, "03.06.2019", 36100, 2, 1, 50},
                   {7, "03.06.2019", 36200, 7, 1, 160},
                   {1, "03.06.2019", 36300, 4, 1, 10},
                   {3, "03.06.2019", 36400, 4, 1, 999},             // not a shadow event
                   {2, "03.06.2019", 36500, std::nullopt, 1, 5}});  // no receptor
    TStatistikSchattenwurfForm form(session, AllRows(session), nullptr);
    form.show();
    WaitDone(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Statistik - Schattenwurf"));
    EXPECT_EQ(form.Heading()->text(), QStringLiteral("Schattenwurf:  (03.06.2019)"));
    EXPECT_EQ(Column(form.ResultList(), 0), (QStringList{"2", "4", "7"}));
    // Receptor 7 has the readings 100 and 160 and shows 160 s, neither their sum of 260 nor their
    // difference of 60. Receptor 4 shows 10 s, so the 999 of the row with code 3 has not slipped
    // in.
    EXPECT_EQ(Column(form.ResultList(), 1), (QStringList{"00:00:50", "00:00:10", "00:02:40"}));
    EXPECT_EQ(Column(form.ResultList(), 2), (QStringList{"-", "-", "-"}));
    ASSERT_EQ(form.Chooser()->count(), 3);
    EXPECT_EQ(form.Chooser()->itemText(0), QStringLiteral("IO 2"));
    EXPECT_EQ(form.Chooser()->currentIndex(), 0);
    EXPECT_TRUE(form.Anzeigen()->isEnabled());
    // isHidden() tells whether the label itself was hidden. isVisible() would also depend on its
    // parents and on whether the window is on screen.
    EXPECT_FALSE(form.SkippedLine()->isHidden());
    EXPECT_TRUE(form.SkippedLine()->text().startsWith(QStringLiteral("1 Schattenwurf-Ereignisse")));
    // The progress bar may outlast Finished() for a moment, so its disappearance is waited for
    // separately.
    ASSERT_TRUE(WaitUntil([&] { return form.Bar()->isHidden(); }, 3000));

    // A click selects the chooser entry; a double click opens that receptor's event list.
    form.ResultList()->selectRow(2);
    // List rows and chooser entries share one order, so row 2 and entry 2 both mean receptor 7.
    EXPECT_EQ(form.Chooser()->currentIndex(), 2);
    OnModal([&] { form.ButtonAnzeigenClick(); },
            [](QWidget* modal) {
                EXPECT_EQ(modal->windowTitle(), QStringLiteral("Ereignisliste: IO 7"));
                auto* list = modal->findChild<QTableView*>(QStringLiteral("ListViewEreignisse"));
                ASSERT_NE(list, nullptr);
                QAbstractItemModel* model = list->model();
                // Just the two events of receptor 7. Row 1 is then its second event, with the
                // counter 160 in column 4 and the event text in column 5.
                ASSERT_EQ(model->rowCount(), 2);
                EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(),
                          QString::fromUtf8("Jahreszähler"));
                EXPECT_EQ(model->index(1, 4).data().toString(), QStringLiteral("00:02:40"));
                EXPECT_EQ(model->index(1, 5).data().toString(),
                          QStringLiteral("Schattenwurf Ende"));
            });
}

// The period in the heading comes from all rows handed over, not from the shadow events alone. It
// therefore spans May to August even though neither code 3 nor code 5 yields a receptor.
TEST(StatistikSchattenwurfForm, NoShadowEventLeavesTheWindowEmptyButShowsThePeriod) {
    Session session;
    Fill(session, {{3, "01.05.2019", 3600, 1, 1, 10}, {5, "31.08.2019", 3600, 1, 1, 10}});
    TStatistikSchattenwurfForm form(session, AllRows(session), nullptr);
    WaitDone(form);
    EXPECT_EQ(form.Heading()->text(), QStringLiteral("Schattenwurf:  (01.05.2019 - 31.08.2019)"));
    EXPECT_EQ(form.ResultList()->rowCount(), 0);
    EXPECT_EQ(form.Chooser()->count(), 0);
    EXPECT_FALSE(form.Anzeigen()->isEnabled());
    // This window is never shown, so isVisible() would be false in any case and prove nothing;
    // isHidden() still tells the two states apart.
    EXPECT_TRUE(form.SkippedLine()->isHidden());
}

TEST(StatistikSchattenwurfForm, EnglishTextsAndTheShownRowsOnly) {
    Session session;
    // Set before the window is built, so that it starts with the English texts.
    session.Settings().Sprache = QStringLiteral("uk");
    Fill(session, {{2, "03.06.2019", 36000, 3, 1, 600}, {2, "03.06.2019", 37000, 3, 1, 900}});
    // A grid filter that hides the second row: only the first counts.
    TStatistikSchattenwurfForm form(session, {0}, nullptr);
    WaitDone(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Statistics - Shadow impact"));
    EXPECT_EQ(form.Chooser()->itemText(0), QStringLiteral("PI 3"));
    // 600 s from row 0 alone. Had the hidden second row counted, its reading of 900 would give
    // 00:15:00.
    EXPECT_EQ(Column(form.ResultList(), 1), QStringList{"00:10:00"});
    EXPECT_EQ(form.Tabs()->tabText(1), QStringLiteral("C&ompliance"));
    OnModal([&] { form.ButtonAnzeigenClick(); },
            [](QWidget* modal) {
                EXPECT_EQ(modal->windowTitle(), QStringLiteral("Eventlist: PI 3"));
                auto* list = modal->findChild<QTableView*>(QStringLiteral("ListViewEreignisse"));
                EXPECT_EQ(list->model()->headerData(4, Qt::Horizontal).toString(),
                          QStringLiteral("Yearcounter"));
                EXPECT_EQ(list->model()->index(0, 5).data().toString(),
                          QStringLiteral("Shadow impact"));
            });
}

TEST(StatistikSchattenwurfForm, CompliancePageFollowsTheLimitsAndExports) {
    Session session;
    Fill(session, {{2, "03.06.2019", 36000, 3, 1, 600},
                   {7, "03.06.2019", 38000, 3, 1, 1500},  // 25 minutes on the first day
                   {2, "04.06.2019", 36000, 3, 1, 1500},
                   {7, "04.06.2019", 39000, 3, 1, 4000}});  // 2500 s on the second day
    TStatistikSchattenwurfForm form(session, AllRows(session), nullptr);
    form.resize(1000, 650);
    form.show();
    WaitDone(form);
    ShadowCompliancePage* page = form.CompliancePage();
    form.Tabs()->setCurrentWidget(page);
    EXPECT_EQ(page->Year(), 2019);
    ASSERT_EQ(page->DaysTable()->rowCount(), 2);
    EXPECT_EQ(page->DaysTable()->item(0, 1)->text(), QStringLiteral("00:25:00"));
    EXPECT_EQ(page->DaysTable()->item(1, 3)->text(), QStringLiteral("ja"));
    EXPECT_EQ(page->DaysTable()->item(0, 3)->text(), QStringLiteral("nein"));
    EXPECT_TRUE(page->Summary()->text().contains(QStringLiteral("1 Tage")));
    // The bars: one set within the limit, one over it.
    auto* bars = qobject_cast<QStackedBarSeries*>(page->DayChart()->chart()->series().at(0));
    ASSERT_NE(bars, nullptr);
    // Each set holds a value per day of the year, counted from 0, so 3 June 2019, day 154, is at
    // index 153. Values are minutes.
    EXPECT_DOUBLE_EQ(bars->barSets().at(0)->at(QDate(2019, 6, 3).dayOfYear() - 1), 25.0);
    // A day over the limit stands in the second set with its whole duration of 41.67 minutes, not
    // just with the part above the limit.
    EXPECT_DOUBLE_EQ(bars->barSets().at(1)->at(QDate(2019, 6, 4).dayOfYear() - 1), 2500.0 / 60);

    // A limit of 45 minutes: no day is over; the setting follows.
    page->SetLimits(45, 8);
    EXPECT_EQ(page->DaysTable()->item(1, 3)->text(), QStringLiteral("nein"));
    EXPECT_EQ(session.Settings().NachweisTagesgrenze, 45);
    // The setting keeps minutes while the calculation works in seconds; this pins the conversion
    // between them.
    EXPECT_EQ(page->Compliance().Limits.DaySeconds, 45 * 60);

    QTemporaryDir dir;
    EXPECT_TRUE(page->ExportCsv(dir.filePath(QStringLiteral("n.csv"))));
    EXPECT_TRUE(page->ExportPdf(dir.filePath(QStringLiteral("n.pdf"))));
    QFile pdf(dir.filePath(QStringLiteral("n.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF starts with this mark, so a file that is empty or of another kind fails here even if
    // the export returned true.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));

    // Has to exist before the failing export, because the error box is modal and needs someone to
    // answer it.
    GuiTest::MessageWatcher watcher;
    // The folder does not exist and the export is expected not to create it: it returns false and
    // shows exactly one error box.
    EXPECT_FALSE(page->ExportCsv(dir.filePath(QStringLiteral("missing/folder/n.csv"))));
    ASSERT_EQ(watcher.Messages().size(), 1u);
    EXPECT_EQ(watcher.Messages()[0].caption, QStringLiteral("Fehler"));
}

// Three kinds of stop. WEA 4 has a start and an end, 36000 to 37800, thus 30 minutes. WEA 1 has
// just an end at 06:15, so its beginning is assumed at midnight and the stop lasts 06:15:00. WEA 2
// has just a beginning, so no duration can be given and "-" stands there.
TEST(StatistikStandzeitenForm, TurbinesInOrderAssumedEventsFirstAndColoured) {
    Session session;
    Fill(session, {{28, "03.06.2019", 36000, std::nullopt, 4, std::nullopt},
                   {35, "03.06.2019", 37800, std::nullopt, 4, std::nullopt},
                   {19, "03.06.2019", 22500, std::nullopt, 1, std::nullopt},
                   {86, "03.06.2019", 40000, std::nullopt, 2, std::nullopt}});
    TStatistikStandzeitenForm form(session, AllRows(session), nullptr);
    form.show();
    WaitDone(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Statistik - Standzeiten"));
    EXPECT_EQ(Column(form.ResultList(), 0), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(Column(form.ResultList(), 1), (QStringList{"06:15:00", "-", "00:30:00"}));
    EXPECT_EQ(Column(form.ResultList(), 6), (QStringList{"06:15:00", "-", "-"}));
    // Column 9 counts the uncertain stops: one for the assumed beginning of WEA 1, one for the
    // missing end of WEA 2, none for the complete stop of WEA 4.
    EXPECT_EQ(Column(form.ResultList(), 9), (QStringList{"1", "1", "-"}));
    EXPECT_EQ(form.Chooser()->itemText(2), QStringLiteral("WEA 4"));

    // WEA 1: the assumed load-management stop stands first, painted light orange.
    form.Chooser()->setCurrentIndex(0);
    OnModal([&] { form.ButtonAnzeigenClick(); },
            [](QWidget* modal) {
                EXPECT_EQ(modal->windowTitle(), QStringLiteral("Ereignisliste: WEA 1"));
                auto* list = modal->findChild<QTableView*>(QStringLiteral("ListViewEreignisse"));
                // The log holds one event for this turbine; the other row is the assumed one. It
                // carries position 0 and the time 00:00:00, as no log record stands behind it.
                ASSERT_EQ(list->model()->rowCount(), 2);
                EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("0"));
                EXPECT_EQ(list->model()->index(0, 2).data().toString(), QStringLiteral("00:00:00"));
                EXPECT_EQ(list->model()->index(0, 4).data().toString(),
                          QStringLiteral("Angenommener WEA Stop Lastmanagement"));
                // The colours are read from the painted list, so it gets time to lay out and paint
                // first.
                QTest::qWait(50);
                const QImage image = list->viewport()->grab().toImage();
                // visualRect() is in viewport coordinates, which is why the viewport is grabbed
                // and not the whole list. The sample lies two pixels from the cell's left edge, to
                // meet the background and not the text.
                const int y = list->visualRect(list->model()->index(0, 1)).center().y();
                EXPECT_EQ(
                    image.pixelColor(list->visualRect(list->model()->index(0, 1)).left() + 2, y),
                    QColor(255, 210, 165));
            });
    // WEA 2: the stop without a later start is light red.
    form.Chooser()->setCurrentIndex(1);
    OnModal([&] { form.ButtonAnzeigenClick(); },
            [](QWidget* modal) {
                auto* list = modal->findChild<QTableView*>(QStringLiteral("ListViewEreignisse"));
                QTest::qWait(50);
                const QImage image = list->viewport()->grab().toImage();
                const QRect cell = list->visualRect(list->model()->index(0, 1));
                EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()),
                          QColor(255, 216, 213));
            });

    // The chart page: a bar set per lane of the time line, and the time line of the chosen
    // turbine.
    DowntimeChartsPage* page = form.ChartsPage();
    auto* bars = qobject_cast<QStackedBarSeries*>(page->CauseChart()->chart()->series().at(0));
    ASSERT_NE(bars, nullptr);
    // Holds although the log has far fewer causes than that: a cause that did not occur keeps its
    // bar set, so a set's index equals the value of its StopCause.
    EXPECT_EQ(bars->count(), StopCauseCount);
    // Entry 2 is WEA 4. The page must follow the chooser at once, as its stops are read without
    // waiting.
    form.Chooser()->setCurrentIndex(2);
    ASSERT_EQ(page->Stops().size(), 1u);
    EXPECT_EQ(page->Stops()[0].Cause, StopCause::Schattenwurf);
    EXPECT_EQ(page->TimelineChart()->chart()->series().size(), 1);
}

// Closes the window without WaitDone, while the 50000 rows are still being worked on. The row
// count matters: with a small log the calculation could be over before the click, and the last
// check would fail.
TEST(StatistikStandzeitenForm, SchliessenStopsTheCalculationAndWaits) {
    Session session;
    LogGeneratorOptions options;
    LogGenerator::FillRows(session.MemData(), 50000, options);
    TStatistikStandzeitenForm form(session, AllRows(session), nullptr);
    form.show();
    form.BitBtnSchliessenClick();
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(WaitUntil([&] { return form.Finished(); }, 2000));
    // Finished() is true after a stop as well as after a full run, so the stage is what shows that
    // the calculation was broken off.
    EXPECT_NE(form.Result().Stage, StatisticsStage::Done);
}

// The window is built with no file, so there is no row to evaluate and both entries must be
// disabled from the start.
TEST(MainFormStatistics, MenuEntriesNeedAShownRow) {
    GuiTest::WriteConfig({});
    TMainForm form({});
    auto* schattenwurf = form.findChild<QAction*>(QStringLiteral("BarButtonSchattenwurf"));
    auto* standzeiten = form.findChild<QAction*>(QStringLiteral("BarButtonStandzeiten"));
    ASSERT_NE(schattenwurf, nullptr);
    ASSERT_NE(standzeiten, nullptr);
    EXPECT_FALSE(schattenwurf->isEnabled());
    EXPECT_FALSE(standzeiten->isEnabled());
}

namespace {

const QStringList Languages = {QStringLiteral("de"), QStringLiteral("uk"), QStringLiteral("dk")};
const QList<QSize> WindowSizes = {QSize(1000, 700), QSize(1400, 900)};

// The texts a chart shows, as it drew them: a label cut to its room ends in "..." (Qt Charts)
// or an ellipsis.
QStringList ShownTexts(QChartView* view) {
    // Goes through the drawn items rather than the axis data, because what matters is what became
    // of a label in the space it had. The chart must be laid out before, and the order of the
    // result means nothing, so callers just search in it.
    QStringList texts;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts;
}

// Returns the cut texts themselves, joined, so that a failed comparison with "" names the labels
// in question.
std::string Elided(const QStringList& texts) {
    QStringList cut;
    for (const QString& t : texts)
        if (t.contains(QChar(0x2026)) || t.contains(QStringLiteral("..."))) cut << t;
    return cut.join(QStringLiteral(" | ")).toStdString();
}

// Captions that their column cuts, and captions whose header tooltip is not the full caption.
std::string CutCaptions(const QTableView* view) {
    QStringList cut;
    const QHeaderView* header = view->horizontalHeader();
    // The header keeps this margin on both sides of a caption. With a margin of 4, a caption 60
    // pixels wide needs a section of at least 68.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        if (metrics.horizontalAdvance(caption) + 2 * margin > header->sectionSize(c))
            cut << caption;
        const QString tip =
            view->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (tip.isEmpty()) cut << caption + QStringLiteral(" (no tooltip)");
    }
    return cut.join(QStringLiteral(" | ")).toStdString();
}

// Two rounds of events with a pause between them, since handling a resize or a tab change can post
// further layout and paint work. Texts and widths read before that may belong to the old size.
void Settle(QWidget& form) {
    QApplication::processEvents();
    QTest::qWait(50);
    QApplication::processEvents();
    (void)form;
}

// The first and the last row set the period that the time line test expects, 3 June 20:00 to 7
// June 02:00, so changing either changes that test. For WEA 3 the stops run from 20 to 22 and from
// 21 to 23 o'clock and share one hour.
const std::vector<Row> DowntimeRows = {
    // WEA 3: bat and noise protection overlap (causes 4 h, holding time 3 h).
    {16, "03.06.2019", 20 * 3600, std::nullopt, 3, std::nullopt},
    {12, "03.06.2019", 21 * 3600, std::nullopt, 3, std::nullopt},
    {17, "03.06.2019", 22 * 3600, std::nullopt, 3, std::nullopt},
    {13, "03.06.2019", 23 * 3600, std::nullopt, 3, std::nullopt},
    // WEA 2: a manual stop of an hour.
    {6, "04.06.2019", 36000, std::nullopt, 2, std::nullopt},
    {10, "04.06.2019", 39600, std::nullopt, 2, std::nullopt},
    // WEA 1: a shadow stop of half an hour on a later day.
    {28, "05.06.2019", 36000, std::nullopt, 1, std::nullopt},
    {35, "05.06.2019", 37800, std::nullopt, 1, std::nullopt},
    {16, "07.06.2019", 3600, std::nullopt, 1, std::nullopt},
    {17, "07.06.2019", 7200, std::nullopt, 1, std::nullopt}};

}  // namespace

TEST(StatisticsLayout, ComplianceChartsLabelMonthsInFullAndTheTableFitsItsCaptions) {
    for (const QString& language : Languages)
        for (const QSize& size : WindowSizes) {
            SCOPED_TRACE((language + u' ' + QString::number(size.width())).toStdString());
            Session session;
            session.Settings().Sprache = language;
            Fill(session, {{2, "03.06.2019", 36000, 3, 1, 600},
                           {7, "03.06.2019", 38000, 3, 1, 2500},
                           {2, "20.11.2019", 36000, 3, 1, 2500},
                           {7, "20.11.2019", 39000, 3, 1, 4000}});
            TStatistikSchattenwurfForm form(session, AllRows(session), nullptr);
            form.resize(size);
            form.show();
            WaitDone(form);
            ShadowCompliancePage* page = form.CompliancePage();
            // The page has to be the current tab, or its charts are not laid out at the window's
            // real size.
            form.Tabs()->setCurrentWidget(page);
            Settle(form);
            for (QChartView* chart : {page->DayChart(), page->YearChart()}) {
                const QStringList shown = ShownTexts(chart);
                EXPECT_EQ(Elided(shown), "");
                // At least every third month is labelled by a name that reads.
                auto* months =
                    qobject_cast<QCategoryAxis*>(chart->chart()->axes(Qt::Horizontal).value(0));
                ASSERT_NE(months, nullptr);
                // Twelve months with a label at every third one make four.
                EXPECT_GE(months->count(), 4);
            }
            EXPECT_EQ(CutCaptions(page->DaysTable()), "");
            EXPECT_EQ(CutCaptions(form.ResultList()), "");
        }
}

// Both the charts and the printed report have to use the same lane names, order, colours and
// period. The expected names are therefore looked up in the ComplianceReport table for each
// language instead of being written out here.
TEST(StatisticsLayout, DowntimeCaptionsFitAndTheTimelineMatchesTheReport) {
    for (const QString& language : Languages)
        for (const QSize& size : WindowSizes) {
            SCOPED_TRACE((language + u' ' + QString::number(size.width())).toStdString());
            Session session;
            session.Settings().Sprache = language;
            Fill(session, DowntimeRows);
            TStatistikStandzeitenForm form(session, AllRows(session), nullptr);
            form.resize(size);
            form.show();
            WaitDone(form);
            Settle(form);
            EXPECT_EQ(CutCaptions(form.ResultList()), "");
            // "≈" explains itself.
            TranslationTable texts(QStringLiteral("TStatistikStandzeitenForm"));
            texts.SetLanguage(language);
            EXPECT_EQ(form.ResultList()->horizontalHeaderItem(9)->toolTip(),
                      texts.Lookup(QStringLiteral("strUnsicherHinweis")));
            // The comparison above would also hold if both texts were empty; the length rules that
            // out.
            EXPECT_GT(form.ResultList()->horizontalHeaderItem(9)->toolTip().size(), 20);

            DowntimeChartsPage* page = form.ChartsPage();
            form.Tabs()->setCurrentWidget(page);
            form.Chooser()->setCurrentIndex(0);  // WEA 1
            Settle(form);
            TranslationTable report(QStringLiteral("ComplianceReport"));
            report.SetLanguage(language);
            // The overlap of WEA 3 is told on the chart.
            EXPECT_TRUE(ShownTexts(page->CauseChart())
                            .contains(report.Lookup(QStringLiteral("strOverlap"))));
            EXPECT_EQ(Elided(ShownTexts(page->CauseChart())), "");
            // Every lane the report draws has its label, top to bottom in the report's order.
            const QStringList shown = ShownTexts(page->TimelineChart());
            EXPECT_EQ(Elided(shown), "");
            auto* lanes = qobject_cast<QCategoryAxis*>(
                page->TimelineChart()->chart()->axes(Qt::Vertical).value(0));
            ASSERT_NE(lanes, nullptr);
            // A vertical category axis lists its labels from the bottom up, while lane 0 belongs
            // at the top. Prepending turns the order round: lanes 0, 1, 2 become 2, 1, 0.
            QStringList bottomUp;
            for (int c = 0; c < StopCauseCount; ++c) {
                const QString lane = report.Lookup(QStringLiteral("strCause_%1").arg(c));
                EXPECT_TRUE(shown.contains(lane)) << lane.toStdString();
                bottomUp.prepend(lane);
            }
            EXPECT_EQ(lanes->categoriesLabels(), bottomUp);
            // The stacked bars have the same lanes in the same colours, manual stops included.
            auto* bars =
                qobject_cast<QStackedBarSeries*>(page->CauseChart()->chart()->series().value(0));
            ASSERT_NE(bars, nullptr);
            QStringList barLanes;
            for (int c = 0; c < bars->count(); ++c) {
                QBarSet* set = bars->barSets().at(c);
                barLanes.prepend(set->label());
                // Relies on the set at index c belonging to the cause with the value c.
                const MarkColour colour = DowntimeTimeline::CauseColour(StopCause(c));
                EXPECT_EQ(set->color(), QColor(colour.Red, colour.Green, colour.Blue))
                    << set->label().toStdString();
            }
            EXPECT_EQ(barLanes, bottomUp);
            QBarSet* manual = bars->barSets().value(int(StopCause::Manuell));
            ASSERT_NE(manual, nullptr);
            // Turbines stand in ascending order, so index 1 is WEA 2. Values are hours: (39600 -
            // 36000) / 3600 = 1.
            EXPECT_DOUBLE_EQ(manual->at(1), 1.0);  // WEA 2
            // The period is the report's: all turbines, not WEA 1's own events.
            auto* period = qobject_cast<QDateTimeAxis*>(
                page->TimelineChart()->chart()->axes(Qt::Horizontal).value(0));
            ASSERT_NE(period, nullptr);
            // This is the first event of WEA 3. The chosen WEA 1 has its own first event on 5 June
            // at 10:00, so an axis that followed the chosen turbine would fail here.
            EXPECT_EQ(period->min(), QDateTime(QDate(2019, 6, 3), QTime(20, 0)));
            EXPECT_EQ(period->max(), QDateTime(QDate(2019, 6, 7), QTime(2, 0)));
        }
}

TEST(StatisticsLayout, EventListCaptionsFitTheirColumns) {
    for (const QString& language : Languages) {
        SCOPED_TRACE(language.toStdString());
        Session session;
        session.Settings().Sprache = language;
        Fill(session, DowntimeRows);
        TStatistikStandzeitenForm form(session, AllRows(session), nullptr);
        form.show();
        WaitDone(form);
        // No entry is chosen first, so the list is that of the chooser's initial turbine.
        OnModal([&] { form.ButtonAnzeigenClick(); },
                [](QWidget* modal) {
                    auto* list =
                        modal->findChild<QTableView*>(QStringLiteral("ListViewEreignisse"));
                    QTest::qWait(50);
                    EXPECT_EQ(CutCaptions(list), "");
                    // The position column is as wide as its numbers need, not a default.
                    EXPECT_LT(list->columnWidth(0), list->horizontalHeader()->defaultSectionSize());
                });
    }
}
