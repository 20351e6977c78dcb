#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/report/CompliancePdf.h"
#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/DowntimeTimeline.h"
#include "tests/support/ReportTestSupport.h"

namespace {

// The downtime table's header stands in whole words in every language: a caption wraps at its
// blanks only, never inside a word ("Fledermausch-utz").
TEST(CompliancePdf, DowntimeHeaderNeverBreaksInsideAWord) {
    DowntimeResult result;
    result.Period = QStringLiteral("01.01.2024 - 31.12.2024");
    DowntimeList liste;
    liste.WEA = 3;
    liste.Total.Gesamt = 7200;
    liste.Total.Fledermausschutz = 3600;
    liste.Total.Lastmanagement = 3600;
    result.Lists.push_back(liste);
    QTemporaryDir dir;
    for (const char* language : {"de", "uk", "dk"}) {
        StatisticsReportInfo info;
        info.ModuleName = QStringLiteral("ZM 4711");
        info.Period = result.Period;
        info.Texts.SetLanguage(QString::fromLatin1(language));
        const QString path = dir.filePath(QString::fromLatin1(language) + QStringLiteral(".pdf"));
        ASSERT_TRUE(CompliancePdf::WriteDowntime(path, result, info));
        // The head and the table's header, up to the turbine's row (the chart's legend below
        // repeats the causes).
        QString text = ReportTest::PdfText(path, {QStringLiteral("-raw")});
        const qsizetype row = text.indexOf(QRegularExpression(QStringLiteral("\\n3 ")));
        ASSERT_GT(row, 0) << text.toStdString();
        text.truncate(row + 1);
        QStringList captions = {info.Text("strTurbine"), info.Text("strGesamt"),
                                info.Text("strUnsicher")};
        for (int c = 0; c < 7; ++c)
            captions << info.Texts.Lookup(QStringLiteral("strCause_%1").arg(c));
        for (const QString& caption : captions)
            for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(text.contains(QRegularExpression(
                    QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(word)))))
                    << language << ": " << word.toStdString() << "\n"
                    << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\w-\\s"))))
            << language << "\n"
            << text.toStdString();
    }
}

// The legend of the stacked bars names every lane of the time line, in its order: manual stops
// and stops of unknown cause as well.
TEST(CompliancePdf, BarLegendNamesEveryLaneOfTheTimeline) {
    DowntimeResult result;
    result.Period = QStringLiteral("01.06.2024 - 30.06.2024");
    DowntimeList liste;
    liste.WEA = 1;
    // A manual stop of an hour (10 starts it, 6 ends it).
    liste.Events = {{1, 1, QDate(2024, 6, 3), 36000, 6, TStandzeitEreignis::Paired},
                    {2, 1, QDate(2024, 6, 3), 39600, 10, TStandzeitEreignis::Paired}};
    liste.Total.Gesamt = 3600;
    result.Lists.push_back(liste);
    QTemporaryDir dir;
    for (const char* language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language);
        StatisticsReportInfo info;
        info.Period = result.Period;
        info.Texts.SetLanguage(QString::fromLatin1(language));
        const QString path = dir.filePath(QString::fromLatin1(language) + QStringLiteral(".pdf"));
        ASSERT_TRUE(CompliancePdf::WriteDowntime(path, result, info));
        const QString text = ReportTest::PdfText(path, {QStringLiteral("-raw")});
        // The bar chart, from its title to the time line's title.
        const qsizetype begin = text.indexOf(info.Text("strChartCauses"));
        const qsizetype end = text.indexOf(info.Text("strChartTimeline"), begin);
        ASSERT_GT(begin, 0) << text.toStdString();
        ASSERT_GT(end, begin) << text.toStdString();
        const QString bars = text.mid(begin, end - begin);
        qsizetype at = 0;
        for (int c = 0; c < StopCauseCount; ++c) {
            const QString lane = info.Texts.Lookup(QStringLiteral("strCause_%1").arg(c));
            at = bars.indexOf(lane, at);
            EXPECT_GE(at, 0) << lane.toStdString() << "\n" << bars.toStdString();
            if (at < 0) break;
        }
    }
}

}  // namespace
