// swm-sim as a program: its command line and a log served from a test-data file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app/AnsiCodec.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/TestDataImport.h"
#include "core/module/EventLogReadout.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

namespace {

QString Sim() {
    return TestSupport::BinaryPath(QStringLiteral("swm-sim"));
}

TEST(SimTest, CommandLine) {
    const auto help = TestSupport::Run(Sim(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--generate DAYS"));
    const QStringList bad[] = {{},
                               {"--tcp", "x"},
                               {"--tcp", "0", "--pty"},
                               {"--tcp", "0", "--block", "0"},
                               {"--tcp", "0", "--frobnicate"},
                               {"--tcp", "0", "--start", "2021-01-01"}};
    for (const QStringList& args : bad) {
        const auto r = TestSupport::Run(Sim(), args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage:"));
    }
    EXPECT_EQ(TestSupport::Run(Sim(), {"--tcp", "0", "--testdata", "/nonexistent.csv"}).exitCode,
              2);
}

// The simulator serves a test-data file's records as they are written; a readout of them
// gives the rows that the test-data import makes of the same file.
TEST(SimTest, TestDataFileIsServedAsWritten) {
    QTemporaryDir dir;
    const QString file = dir.filePath("test.csv");
    const QByteArray data = AnsiCodec::Encode(
        QStringLiteral("ZM 4711;Hügelfeld;3.0.0.17;4.1.5.11;1.5\r\n"
                       "200604#143005#1#2#3600#7200#5#123#150#245#1500#RUN#5#-250#4550\r\n"
                       "200604#150000#1#2#3660#7260##0#0#245,5#0#STOP#28#-240#4600\r\n"
                       "200605#090000###########\r\n"
                       "200605#100000#1#2#0#0#x#0#0#0#0#0#7#0#0#0\r\n"
                       "200606#235959#3#4#0#0#1#1#1#1#1#1#99#1#1#1\r\n"));
    ASSERT_TRUE(TestSupport::WriteFile(file, data));
    SimProcess sim = SimProcess::Tcp({"--testdata", file});
    ASSERT_TRUE(sim.Started());

    ReadoutOptions options;
    options.Settings.KomAktiv = QStringLiteral("tcp");
    options.Settings.IP = QStringLiteral("127.0.0.1");
    options.Settings.Port = QString::number(sim.Port());
    options.Settings.TimeOutTCP = 5;
    options.From = QDate(2020, 6, 4);
    options.To = QDate(2020, 6, 5);
    LogTable table;
    ModuleIdentity identity;
    EventLogReadout readout(options, table, identity);
    ASSERT_EQ(readout.Run(), ReadoutResult::Finished);
    EXPECT_EQ(identity.ModuleName, QStringLiteral("ZM 4711"));
    EXPECT_EQ(identity.Location, QStringLiteral("Hügelfeld"));
    ASSERT_EQ(table.RowCount(), 4);  // the range leaves out 6 June

    LogTable imported;
    ModuleIdentity importedIdentity;
    const TranslationTable logTexts(QStringLiteral("LogTexts"));
    ImportTestData(file, imported, importedIdentity, logTexts);
    ASSERT_GE(imported.RowCount(), 3);
    for (qsizetype row = 0; row < 3; ++row)
        EXPECT_EQ(table.Record(row), imported.Record(row)) << "row " << row;
    // A letter in the tenths: the readout keeps an error row where the import stops.
    const LogRecord error = table.Record(3);
    EXPECT_EQ(error.Position, 4);
    EXPECT_EQ(error.HiddenEreignis, 0);
    EXPECT_EQ(error.Ereignis, QStringLiteral("  Fehler im Protokoll"));
}

}  // namespace
