// orvane4-cli stats shadow|downtime FILE: the contract's JSON, and its errors.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileWriter.h"
#include "core/logfile/LogScrambler.h"
#include "tests/support/TestLogTable.h"
#include "tests/support/TestSupport.h"

namespace {

class StatisticsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const LogTable table = TestLogTable::Make({
            LogRecordBuilder(28).Datum("03.06.2019").Uhrzeit(36000).WEA(2),
            LogRecordBuilder(35).Datum("03.06.2019").Uhrzeit(37800).WEA(2),
            LogRecordBuilder(2).Datum("03.06.2019").Uhrzeit(43200).WEA(2).IO(3).Jahreszaehler(600),
            LogRecordBuilder(19).Datum("04.06.2019").Uhrzeit(22500).WEA(1),
            LogRecordBuilder(3).Datum("04.06.2019").Uhrzeit(25200),  // no turbine
        });
        ModuleIdentity identity;
        identity.ModuleName = QStringLiteral("SWM 7");
        identity.ProtocolVersion = QStringLiteral("1.5");
        identity.ProtocolLevel = 5;
        const TranslationTable texts(QStringLiteral("LogTexts"));
        ASSERT_EQ(SaveLogFile(file, table, identity, texts).outcome, SaveOutcome::Complete);
    }

    TestSupport::ProcessResult Stats(const QStringList& args) const {
        return TestSupport::Run(TestSupport::BinaryPath(QStringLiteral("orvane4-cli")),
                                QStringList{QStringLiteral("stats")} + args);
    }

    // A copy of the file whose checksum line does not match its lines.
    QString WithWrongChecksum() const {
        QList<QByteArray> lines = TestSupport::ReadFile(file).split('\n');
        lines.removeLast();  // after the last CR LF
        LogScrambler reader;
        for (QByteArray& line : lines) {
            line.chop(1);  // CR
            reader.Unscramble(line.data(), size_t(line.size()), true);
        }
        lines.last() = QByteArray::number(reader.Checksum() + 1);
        LogScrambler writer;
        QByteArray bytes;
        for (QByteArray& line : lines) {
            writer.Scramble(line.data(), size_t(line.size()));
            bytes += line + "\r\n";
        }
        const QString path = dir.filePath(QStringLiteral("wrong.ov4"));
        return TestSupport::WriteFile(path, bytes) ? path : QString();
    }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("log.ov4"));
};

}  // namespace

TEST_F(StatisticsCommandTest, WritesTheContractJson) {
    const QByteArray shadow =
        R"({"Period":"03.06.2019 - 04.06.2019","Receptors":[{"IO":3,"Tatsaechlich":600,)"
        R"("MaxMoeglich":0,"Events":[{"Position":3,"IO":3,"Datum":"03.06.2019",)"
        R"("Uhrzeit":"12:00:00","Jahreszaehler":"00:10:00","Ereigniscode":2,"Markierung":0}]}],)"
        R"("Skipped":0})"
        "\n";
    const QByteArray downtime =
        R"({"Period":"03.06.2019 - 04.06.2019","Turbines":[)"
        R"({"WEA":1,"Gesamt":22500,"Schattenwurf":0,"Fledermausschutz":0,"Vogelschutz":0,)"
        R"("Abschaltkalender":0,"Lastmanagement":22500,"Schallschutz":0,"Sektorabschaltung":0,)"
        R"("Unsicher":1,"Events":[)"
        R"({"Position":0,"WEA":1,"Datum":"04.06.2019","Uhrzeit":"00:00:00","Ereigniscode":-4,)"
        R"("Markierung":2},)"
        R"({"Position":4,"WEA":1,"Datum":"04.06.2019","Uhrzeit":"06:15:00","Ereigniscode":19,)"
        R"("Markierung":1}]},)"
        R"({"WEA":2,"Gesamt":1800,"Schattenwurf":1800,"Fledermausschutz":0,"Vogelschutz":0,)"
        R"("Abschaltkalender":0,"Lastmanagement":0,"Schallschutz":0,"Sektorabschaltung":0,)"
        R"("Unsicher":0,"Events":[)"
        R"({"Position":1,"WEA":2,"Datum":"03.06.2019","Uhrzeit":"10:00:00","Ereigniscode":28,)"
        R"("Markierung":1},)"
        R"({"Position":2,"WEA":2,"Datum":"03.06.2019","Uhrzeit":"10:30:00","Ereigniscode":35,)"
        R"("Markierung":1}]}],"Skipped":1})"
        "\n";
    for (const char* language : {"de", "uk"}) {
        SCOPED_TRACE(language);
        const QString lang = QString::fromLatin1(language);
        auto result = Stats({QStringLiteral("shadow"), file, QStringLiteral("--lang"), lang});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, shadow);
        result = Stats({QStringLiteral("downtime"), file, QStringLiteral("--lang"), lang});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, downtime);
    }
    // A checksum that differs keeps the rows: the statistics are given, with exit code 3.
    const QString wrong = WithWrongChecksum();
    auto result = Stats({QStringLiteral("downtime"), wrong});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, downtime);
    EXPECT_FALSE(result.err.isEmpty());
}

TEST_F(StatisticsCommandTest, RefusesWhatItCannotEvaluate) {
    const QString notALog = dir.filePath(QStringLiteral("notes.ov4"));
    ASSERT_TRUE(TestSupport::WriteFile(notALog, "just some text\r\n"));
    struct Case {
        QStringList args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{}, 1},
        {{QStringLiteral("shadow")}, 1},
        {{QStringLiteral("median"), file}, 1},
        {{QStringLiteral("downtime"), file, file}, 1},
        {{QStringLiteral("shadow"), file, QStringLiteral("--out"), QStringLiteral("x")}, 1},
        {{QStringLiteral("shadow"), dir.filePath(QStringLiteral("missing.ov4"))}, 2},
        {{QStringLiteral("downtime"), notALog}, 4},
        {{QStringLiteral("shadow"), file, QStringLiteral("--day-limit"), QStringLiteral("abc")}, 1},
        {{QStringLiteral("shadow"), file, QStringLiteral("--year-limit"), QStringLiteral("-5")}, 1},
        {{QStringLiteral("downtime"), file, QStringLiteral("--by-day")}, 1},
        {{QStringLiteral("shadow"), file, QStringLiteral("--csv"),
          dir.filePath(QStringLiteral("missing/r.csv"))},
         2},
        {{QStringLiteral("downtime"), file, QStringLiteral("--pdf"),
          dir.filePath(QStringLiteral("missing/r.pdf"))},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto result = Stats(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.trimmed().isEmpty());
    }
}

TEST_F(StatisticsCommandTest, ByDayAddsDaysYearsAndLimits) {
    const QByteArray events =
        R"("Events":[{"Position":3,"IO":3,"Datum":"03.06.2019","Uhrzeit":"12:00:00",)"
        R"("Jahreszaehler":"00:10:00","Ereigniscode":2,"Markierung":0}])";
    struct Case {
        QStringList options;
        QByteArray days;
        QByteArray limits;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--by-day")},
         R"("Days":[{"Date":"03.06.2019","Seconds":600,"DayCounterMax":null,"OverLimit":false}],)"
         R"("Years":[{"Year":2019,"Seconds":600,"OverLimit":false}])",
         R"("Limits":{"DaySeconds":1800,"YearSeconds":28800})"},
        {{QStringLiteral("--by-day"), QStringLiteral("--day-limit"), QStringLiteral("5"),
          QStringLiteral("--year-limit"), QStringLiteral("0")},
         R"("Days":[{"Date":"03.06.2019","Seconds":600,"DayCounterMax":null,"OverLimit":true}],)"
         R"("Years":[{"Year":2019,"Seconds":600,"OverLimit":true}])",
         R"("Limits":{"DaySeconds":300,"YearSeconds":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const auto result = Stats(QStringList{QStringLiteral("shadow"), file} + c.options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out,
                  R"({"Period":"03.06.2019 - 04.06.2019","Receptors":[{"IO":3,"Tatsaechlich":600,)"
                  R"("MaxMoeglich":0,)" +
                      events + ',' + c.days + "}]," + c.limits + R"(,"Skipped":0})" + '\n');
    }
}

TEST_F(StatisticsCommandTest, WritesTheReportsAsCsvAndPdf) {
    const QString csv = dir.filePath(QStringLiteral("n.csv"));
    const QString pdf = dir.filePath(QStringLiteral("n.pdf"));
    auto result = Stats({QStringLiteral("shadow"), file, QStringLiteral("--day-limit"),
                         QStringLiteral("5"), QStringLiteral("--csv"), csv, QStringLiteral("--pdf"),
                         pdf, QStringLiteral("--lang"), QStringLiteral("uk")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(R"({"Period")"));
    const QByteArray text = TestSupport::ReadFile(csv);
    for (const char* line :
         {"Shadow impact compliance\r\n", "Shadow module;SWM 7\r\n", "Daily limit;00:05:00\r\n",
          "PI;Date;Shadow impact;Seconds;Day counter max.;Over limit\r\n",
          "3;03.06.2019;00:10:00;600;;yes\r\n", "3;2019;00:10:00;600;no\r\n"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    EXPECT_TRUE(TestSupport::ReadFile(pdf).startsWith("%PDF-"));

    result = Stats({QStringLiteral("downtime"), file, QStringLiteral("--csv"), csv});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(TestSupport::ReadFile(csv).contains(
        "2;00:30:00;00:30:00;00:00:00;00:00:00;00:00:00;00:00:00;00:00:00;00:00:00;0\r\n"));
}

TEST_F(StatisticsCommandTest, DowntimePdfShowsEveryColumnCaptionInFull) {
    // The cause captions are wider than their columns in every language: they wrap, or their
    // font shrinks, but never lose letters.
    TranslationTable texts(QStringLiteral("ComplianceReport"));
    for (const char* language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language);
        texts.SetLanguage(QString::fromLatin1(language));
        const QString pdf = dir.filePath(QStringLiteral("downtime-%1.pdf").arg(language));
        const auto result = Stats({QStringLiteral("downtime"), file, QStringLiteral("--pdf"), pdf,
                                   QStringLiteral("--lang"), QString::fromLatin1(language)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Read in text order, which joins a word broken with a hyphen.
        const QString text = QString::fromUtf8(
            TestSupport::Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out);
        EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
        QStringList keys = {QStringLiteral("strTurbine"), QStringLiteral("strGesamt"),
                            QStringLiteral("strUnsicher")};
        for (int c = 0; c < 7; ++c) keys << QStringLiteral("strCause_%1").arg(c);
        for (const QString& key : keys)
            for (const QString& word : texts.Lookup(key).split(u' '))
                EXPECT_TRUE(text.contains(word)) << key.toStdString() << ": " << word.toStdString();
    }
}
