#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app/AnsiCodec.h"
#include "core/app/TranslationTable.h"
#include "core/module/OperatingEventCatalogue.h"
#include "core/report/OperatingLogCsv.h"
#include "core/report/OperatingLogReport.h"
#include "core/report/TableReport.h"
#include "tests/support/ReportTestSupport.h"

namespace {

TEST(OperatingLogReport, EventTextsInPrintListAndCsv) {
    TranslationTable catalogue(QString::fromLatin1(OperatingEventCatalogue::TableName));
    struct Case {
        QString code;
        QString printed;
        QString csv;
    } cases[] = {
        {QStringLiteral("28"), QStringLiteral(" Betriebsprotokoll wurde ausgelesen"),
         QStringLiteral("Betriebsprotokoll wurde ausgelesen")},
        {QStringLiteral("507"), QStringLiteral(" Stoppbefehl für WEA 07 wurde nicht ausgeführt"),
         QStringLiteral("Stoppbefehl für WEA 07 wurde nicht ausgeführt")},
        {QStringLiteral("999"), QStringLiteral(" 999"), QStringLiteral("999")},
    };
    QList<TBetriebsprotokoll> entries;
    for (const Case& c : cases) {
        const TBetriebsprotokoll e{QStringLiteral("04.06.2020"), QStringLiteral("12:00:00"),
                                   c.code};
        EXPECT_EQ(OperatingLogReport::PrintedEvent(e, catalogue), c.printed);
        entries.append(e);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("op.csv"));
    ASSERT_TRUE(OperatingLogCsv::Write(path, entries, QStringLiteral("de")));
    const QStringList lines =
        AnsiCodec::Decode(TestSupport::ReadFile(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);  // header, three entries, the empty rest after the last CR LF
    EXPECT_EQ(lines[0], QStringLiteral("Eintrag;Datum;Uhrzeit;Ereignis"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i + 1],
                  QStringLiteral("%1;04.06.2020;12:00:00;%2").arg(i + 1).arg(cases[i].csv));
    EXPECT_FALSE(OperatingLogCsv::Write(dir.filePath(QStringLiteral("no/dir.csv")), entries,
                                        QStringLiteral("de")));

    // The printed page: module details, the dates of the first and last entry, the entries.
    OperatingLogReportRequest request;
    request.entries = entries;
    request.entries.last().Datum = QStringLiteral("05.06.2020");
    request.details = {QStringLiteral("ZM 1"), QStringLiteral("Feld"), QStringLiteral("3.0"),
                       QStringLiteral("4.1.5.11")};
    request.language = QStringLiteral("uk");
    const auto report = OperatingLogReport::Make(request);
    const QString pdf = dir.filePath(QStringLiteral("op.pdf"));
    ASSERT_EQ(ReportOutput::WritePdf(*report, pdf, OperatingLogReport::DocumentInfo(request), {}),
              ReportOutcome::Written);
    const QString text = ReportTest::PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Date: 04.06.2020 to 05.06.2020")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Shadow impact module: ZM 1 Location: Feld")));
    EXPECT_TRUE(text.contains(QStringLiteral("Operating log was read out")));
    EXPECT_TRUE(ReportTest::PdfInfo(pdf).simplified().contains(
        QStringLiteral("Page size: 595 x 842 pts (A4)")));
}

}  // namespace
