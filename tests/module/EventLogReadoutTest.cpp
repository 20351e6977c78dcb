// The event-log readout against swm-sim: every result of the dialogue, over TCP and a pty.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "core/app/TranslationTable.h"
#include "core/module/EventLogReadout.h"
#include "testlog/LogGenerator.h"
#include "tests/support/SimProcess.h"

namespace {

// Runs whole readouts against a simulator in a process of its own and compares the result, rows,
// identity and trace with what is expected. The expected rows come from the log generator, set to
// the same days as the simulator's log, so Start must be the day on which that log begins. Readout
// runs on the calling thread; the tests that cancel put Run on a worker and call Abort or Stop
// from outside. The simulator's own log shows what really reached the module, such as the range
// request or the abort command.
const QDate Start(2021, 1, 1);

ReadoutOptions TcpOptions(const SimProcess& sim, int timeoutSeconds = 5) {
    ReadoutOptions o;
    o.Settings.KomAktiv = QStringLiteral("tcp");
    o.Settings.IP = QStringLiteral("127.000.000.001");  // padded as the settings keep it
    o.Settings.Port = QString::number(sim.Port());
    o.Settings.TimeOutTCP = timeoutSeconds;
    // The range leaves out the first day of the log, so the module has to pick the right days: 2
    // to 4 January go out as 210102 and 210104.
    o.From = Start.addDays(1);
    o.To = Start.addDays(3);
    return o;
}

// The rows the simulator's log holds for the range, as the readout must deliver them.
LogTable ExpectedRows(const ReadoutOptions& o, int level, int days = 10) {
    LogGeneratorOptions g;
    g.StartDate = Start;
    // Has to match the number of days given to the simulator with --generate, which is 10 in the
    // tests that compare rows.
    g.Days = days;
    g.ProtocolLevel = level;
    LogTable table;
    LogGenerator::FillRange(table, o.From, o.To, g);
    return table;
}

// Everything one readout leaves behind. The table and identity are filled by the readout itself
// through references, the header lines and init errors are collected from its signals, and the
// trace and raw lines are fetched after Run has returned.
struct Outcome {
    ReadoutResult result;
    LogTable table;
    ModuleIdentity identity;
    QStringList headerLines;
    QStringList initErrors;
    QStringList trace, raw;
};

Outcome Readout(const ReadoutOptions& options) {
    Outcome run;
    // The readout writes into run while it works, so run is declared first and outlives it.
    EventLogReadout readout(options, run.table, run.identity);
    // A connection without a receiver object calls the lambda directly in the emitting thread. Run
    // works on this thread, so the lists are filled without an event loop or a lock.
    QObject::connect(&readout, &EventLogReadout::HeaderLineChanged,
                     [&](const QString& line) { run.headerLines.append(line); });
    QObject::connect(&readout, &EventLogReadout::LinkInitFailed,
                     [&](const QString& m) { run.initErrors.append(m); });
    run.result = readout.Run();
    run.trace = readout.RawTraceLines();
    run.raw = readout.RawRecordLines();
    return run;
}

void ExpectSameRows(const LogTable& got, const LogTable& expected) {
    // The counts are compared first so that the loop asks neither table for a row it does not
    // have. A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(got.RowCount(), expected.RowCount());
    for (qsizetype row = 0; row < got.RowCount(); ++row)
        ASSERT_EQ(got.Record(row), expected.Record(row)) << "row " << row;
}

TEST(EventLogReadoutTest, EveryProtocolLevelDeliversTheModulesRecordsExactly) {
    struct Case {
        const char* firmware;
        const char* protocol;
        int level;
        const char* version;
    };
    for (const Case& c : {Case{"2.1.2.9", "", 1, "1.1"}, Case{"2.1.3.0", "", 2, "1.3"},
                          Case{"2.3.9.5", "", 4, "1.4"}, Case{"2.4.0.0", "1.5", 5, "1.5"},
                          Case{"3.0.0.16", "1.5", 4, "1.4"}}) {
        QStringList args = {"--generate", "10", "--firmware", c.firmware, "--block", "37"};
        // An empty string here means a module that announces no protocol at all, which needs a
        // switch of its own.
        if (*c.protocol)
            args << "--protocol" << c.protocol;
        else
            args << "--no-protocol";
        SimProcess sim = SimProcess::Tcp(args);
        ASSERT_TRUE(sim.Started());
        const ReadoutOptions options = TcpOptions(sim);
        const Outcome run = Readout(options);
        EXPECT_EQ(run.result, ReadoutResult::Finished) << c.firmware;
        EXPECT_EQ(run.identity.ProtocolLevel, c.level);
        EXPECT_EQ(run.identity.ProtocolVersion, QString::fromLatin1(c.version));
        EXPECT_EQ(run.identity.FirmwareVersion, QString::fromLatin1(c.firmware));
        EXPECT_EQ(run.identity.ModuleName, QStringLiteral("ZM 0815"));
        EXPECT_EQ(run.identity.ProgramVersion, QStringLiteral("4.1.5.11"));
        ASSERT_EQ(run.headerLines.size(), 1);
        EXPECT_TRUE(run.headerLines[0].endsWith(QStringLiteral("Protokoll: ") + c.version));
        ExpectSameRows(run.table, ExpectedRows(options, c.level));
        const QString log = sim.Log(QStringLiteral("client gone"));
        // From level 5 on the log is requested with command 4, below that with command 2; the
        // range is written the same way in both.
        const QString request =
            QString::fromLatin1(c.level >= 5 ? "<< 4#210102#210104#" : "<< 2#210102#210104#");
        EXPECT_TRUE(log.contains(request)) << log.toStdString();
    }
}

TEST(EventLogReadoutTest, FaultsOfTheModuleEndTheReadoutRight) {
    struct Case {
        QStringList faults;
        ReadoutResult result;
        int rows;  // -1: all rows of the range
        bool abortSent;
    };
    // Several cases come in pairs around a limit: four bad identifications or four garbage lines
    // are survived, the fifth ends the readout. Reply codes 2 and 7 are got over when repeated
    // three and four times, but code 0 five times ends with an abort command. When the link breaks
    // in the middle of the log, the full blocks already read stay in the table: with 40 records a
    // block, a break after the second leaves 80 rows.
    const Case cases[] = {
        {{"--identify-bad-checksum", "4"}, ReadoutResult::Finished, -1, false},
        {{"--identify-bad-checksum", "5"}, ReadoutResult::ConnectionLost, 0, false},
        {{"--identify-code", "2"}, ReadoutResult::ConnectionLost, 0, false},
        {{"--protocol", "1.6"}, ReadoutResult::UnknownProtocol, 0, false},
        {{"--garbage-lines", "4"}, ReadoutResult::Finished, -1, false},
        {{"--garbage-lines", "5"}, ReadoutResult::ConnectionLost, 0, false},
        {{"--reply-code", "2", "--reply-code-count", "3"}, ReadoutResult::Finished, -1, false},
        {{"--reply-code", "7", "--reply-code-count", "4"}, ReadoutResult::Finished, -1, false},
        {{"--reply-code", "0", "--reply-code-count", "5"}, ReadoutResult::ConnectionLost, 0, true},
        {{"--bad-checksum-every", "2"}, ReadoutResult::Finished, -1, false},
        {{"--extra-fields", "15"}, ReadoutResult::Finished, -1, false},  // not a whole record
        {{"--empty-blocks", "7"}, ReadoutResult::Finished, -1, false},   // acknowledged, no rows
        {{"--disconnect-after", "2"}, ReadoutResult::ConnectionLost, 2 * 40, false},
        {{"--long-line-after", "1"}, ReadoutResult::ConnectionLost, 40, false},
        {{"--half-line-after", "3"}, ReadoutResult::ConnectionLost, 3 * 40, false},
    };
    for (const Case& c : cases) {
        SimProcess sim =
            SimProcess::Tcp(QStringList{"--generate", "10", "--block", "40"} + c.faults);
        ASSERT_TRUE(sim.Started());
        // One second of timeout is enough against a local simulator and keeps short the cases
        // where the module stops answering.
        const ReadoutOptions options = TcpOptions(sim, 1);
        const Outcome run = Readout(options);
        const std::string name = c.faults.join(' ').toStdString();
        EXPECT_EQ(run.result, c.result) << name;
        const LogTable expected = ExpectedRows(options, 5);
        const qsizetype rows = c.rows < 0 ? expected.RowCount() : c.rows;
        ASSERT_EQ(run.table.RowCount(), rows) << name;
        // A shortened table must be the beginning of the expected one, in order and without gaps,
        // so the comparison by row number serves both kinds of case.
        for (qsizetype row = 0; row < rows; ++row)
            ASSERT_EQ(run.table.Record(row), expected.Record(row)) << name << " row " << row;
        // An expected abort gets a long wait because the simulator logs it from another process;
        // where none may come, a short wait keeps the test quick.
        EXPECT_EQ(sim.Log(QStringLiteral("abort received"), c.abortSent ? 5000 : 300)
                      .contains(QStringLiteral("abort received")),
                  c.abortSent)
            << name;
    }
}

TEST(EventLogReadoutTest, UnknownProtocolStoresTheIdentityAndRequestsNoLog) {
    SimProcess sim = SimProcess::Tcp({"--firmware", "3.0.0.17", "--protocol", "1.6"});
    ASSERT_TRUE(sim.Started());
    const Outcome run = Readout(TcpOptions(sim));
    EXPECT_EQ(run.result, ReadoutResult::UnknownProtocol);
    EXPECT_EQ(run.identity.ProtocolVersion, QStringLiteral("1.6"));
    EXPECT_EQ(run.identity.ProtocolLevel, 6);
    ASSERT_EQ(run.headerLines.size(), 1);
    EXPECT_TRUE(run.headerLines[0].endsWith(QStringLiteral("Protokoll: unbekannt")));
    // The log is taken once the client has gone, so a request that was sent late would be in it
    // too.
    EXPECT_FALSE(sim.Log(QStringLiteral("client gone")).contains(QStringLiteral("<< 4#")));
}

TEST(EventLogReadoutTest, RecordsThatCannotBeReadBecomeErrorRows) {
    // Every third record of the log has a sign and a letter in its tenths fields.
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--bad-fields-every", "3"});
    ASSERT_TRUE(sim.Started());
    ReadoutOptions options = TcpOptions(sim);
    // The range starts with the log, so row numbers and record numbers agree and the damaged
    // records are rows 2, 5, 8 and so on. With a later start the test on row + 1 would pick the
    // wrong rows.
    options.From = Start;
    options.To = Start;
    const Outcome run = Readout(options);
    EXPECT_EQ(run.result, ReadoutResult::Finished);
    const LogTable expected = ExpectedRows(options, 5);
    ASSERT_EQ(run.table.RowCount(), expected.RowCount());
    for (qsizetype row = 0; row < run.table.RowCount(); ++row) {
        const LogRecord got = run.table.Record(row);
        if ((row + 1) % 3 != 0) {
            ASSERT_EQ(got, expected.Record(row)) << "row " << row;
            continue;
        }
        // An unreadable record still takes its place in the numbering, so the rows after it keep
        // their positions.
        EXPECT_EQ(got.Position, row + 1);
        EXPECT_EQ(got.HiddenEreignis, 0);
        EXPECT_EQ(got.Ereignis, QStringLiteral("  Fehler im Protokoll"));
        // These fields are optional and stay unset, so an error row cannot be mistaken for one
        // with real zeros.
        EXPECT_FALSE(got.Datum || got.Uhrzeit || got.IO || got.WEA || got.HiddenTageszaehler ||
                     got.Niederschlag || got.Leistung || got.StatusWEA || got.Temperatur);
    }
}

TEST(EventLogReadoutTest, RawModeKeepsTheDialogueAndDebugModeWritesTheFile) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10"});
    ASSERT_TRUE(sim.Started());
    QTemporaryDir dir;
    ReadoutOptions options = TcpOptions(sim);
    options.RawMode = true;
    options.DebugMode = true;
    options.DebugFilePath = QDir(dir.path()).filePath(QStringLiteral("DebugFile.txt"));
    const Outcome run = Readout(options);
    ASSERT_EQ(run.result, ReadoutResult::Finished);
    // Each table row has one raw line, so the two can be matched by index.
    ASSERT_EQ(run.raw.size(), run.table.RowCount());
    EXPECT_TRUE(run.raw[0].startsWith(QStringLiteral("1: 210102#")));
    EXPECT_EQ(run.raw[0].count(u'#'), 14);  // fields 1 to 15, field 16 never shown
    ASSERT_GE(run.trace.size(), 5);
    // The number after the dollar sign equals the sum of the character codes before it: 1 is 49
    // and # is 35, which makes 84. In the same way 3# gives 51 + 35 = 86 in the last line.
    EXPECT_TRUE(run.trace[0].endsWith(QStringLiteral("  >>  1#$84")));
    EXPECT_TRUE(run.trace[1].contains(QStringLiteral("  <<  1#ZM 0815#Windpark Nord#")));
    EXPECT_TRUE(run.trace[2].contains(QStringLiteral("  >>  4#210102#210104#$")));
    EXPECT_TRUE(run.trace.last().endsWith(QStringLiteral("  <<  3#$86")));
    QFile file(options.DebugFilePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The debug file holds one line ending in CR LF for each trace line.
    EXPECT_EQ(file.readAll().count("\r\n"), run.trace.size());
}

TEST(EventLogReadoutTest, NoModuleOrBadSettingsLoseTheConnection) {
    QTcpServer probe;  // a port that nobody listens on any more
    // Without a port number the system picks a free one; once the probe is closed, a connection to
    // it is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    ReadoutOptions options;
    options.Settings.KomAktiv = QStringLiteral("tcp");
    options.Settings.IP = QStringLiteral("127.0.0.1");
    options.Settings.Port = QString::number(port);
    options.From = options.To = Start;
    EXPECT_EQ(Readout(options).result, ReadoutResult::ConnectionLost);

    // A port that is not a number already fails while the link is set up. This is reported through
    // LinkInitFailed in addition to the result.
    options.Settings.Port = QStringLiteral("port");
    const Outcome bad = Readout(options);
    EXPECT_EQ(bad.result, ReadoutResult::ConnectionLost);
    EXPECT_EQ(bad.initErrors, QStringList{QStringLiteral("error init tcp/ip")});

    // A serial device that does not exist gives the same result as a dead TCP port.
    options.Settings.KomAktiv = QStringLiteral("com");
    options.Settings.ComPort = QStringLiteral("/nonexistent/tty");
    EXPECT_EQ(Readout(options).result, ReadoutResult::ConnectionLost);
}

// Runs a readout on a worker thread, waits for its first progress and stops it.
Outcome CancelAfterFirstBlock(const ReadoutOptions& options, bool withAbort) {
    Outcome run;
    EventLogReadout readout(options, run.table, run.identity);
    // Set on the worker thread and read on this one, hence atomic.
    std::atomic<bool> progressed{false};
    // The direct connection runs the lambda on the worker. A queued call would wait for an event
    // loop on this thread, and none runs here, so the flag would never be set.
    QObject::connect(
        &readout, &EventLogReadout::ProgressReported, &readout,
        [&](const Progress&) { progressed = true; }, Qt::DirectConnection);
    std::unique_ptr<QThread> worker(QThread::create([&] { run.result = readout.Run(); }));
    // The wait below also ends when the thread does, so a readout that fails before its first
    // block cannot hang the test.
    worker->start();
    while (!progressed && !worker->isFinished()) QThread::msleep(5);
    if (withAbort)
        readout.Abort();
    else
        readout.Stop();
    // The worker writes the result and the rows, so run may be read only after it has ended.
    worker->wait();
    return run;
}

TEST(EventLogReadoutTest, CancelWhileWaitingForAReplyKeepsTheRows) {
    for (const bool withAbort : {true, false}) {
        // The module falls silent after one block; the worker waits in a long read.
        SimProcess sim =
            SimProcess::Tcp({"--generate", "10", "--block", "25", "--silence-after", "1"});
        ASSERT_TRUE(sim.Started());
        // With a timeout of 600 seconds the readout cannot end by itself in reasonable time; the
        // cancel has to break into the pending read.
        const Outcome run = CancelAfterFirstBlock(TcpOptions(sim, 600), withAbort);
        EXPECT_EQ(run.result, ReadoutResult::Cancelled);
        EXPECT_EQ(run.table.RowCount(), 25);
        const QString log = sim.Log(QStringLiteral("client gone"));
        // Both ways cancel and keep the rows, but only Abort tells the module.
        EXPECT_EQ(log.contains(QStringLiteral("abort received")), withAbort) << log.toStdString();
    }
}

ReadoutOptions SerialOptions(const SimProcess& sim) {
    ReadoutOptions o;
    o.Settings.KomAktiv = QStringLiteral("com");
    o.Settings.ComPort = sim.Device();
    o.Settings.TimeOutCOM = 5;
    o.From = Start.addDays(1);
    o.To = Start.addDays(3);
    // Raw mode is on because the serial test looks at the raw lines and searches the trace for the
    // checksum note.
    o.RawMode = true;
    return o;
}

TEST(EventLogReadoutTest, SerialDayLoopOverAPseudoTerminal) {
    struct Case {
        QStringList faults;
        bool emptyDay;  // the third day is answered with "CS0"
        bool checksumNote;
        int checkZeroEvery;
    };
    // A wrong checksum over a day is only noted in the trace: the second case still expects all
    // rows. An empty day takes away the rows of that day alone, and the last case spoils every
    // seventh record.
    const Case cases[] = {
        {{}, false, false, 0},
        {{"--serial-bad-checksum-day", "03.01.2021"}, false, true, 0},
        {{"--serial-empty-day", "03.01.2021"}, true, false, 0},
        {{"--serial-c0-every", "7"}, false, false, 7},
    };
    for (const Case& c : cases) {
        SimProcess sim(QStringList{"--pty", "--generate", "10"} + c.faults);
        ASSERT_TRUE(sim.Started());
        const ReadoutOptions options = SerialOptions(sim);
        const Outcome run = Readout(options);
        const std::string name = c.faults.join(' ').toStdString();
        ASSERT_EQ(run.result, ReadoutResult::Finished) << name;
        EXPECT_EQ(run.identity.ModuleName, QStringLiteral("ZM 0815"));
        // The blank at the end comes from the module and is kept.
        EXPECT_EQ(run.identity.Location, QStringLiteral("Windpark Nord "));
        EXPECT_EQ(run.identity.ProtocolLevel, 0);  // kept: the serial link decides none
        const LogTable all = ExpectedRows(options, 5);
        LogTable expected;
        // Start plus two days is 3 January, the day the simulator answers as empty.
        for (qsizetype row = 0; row < all.RowCount(); ++row)
            if (!c.emptyDay || all.Datum(row) != Start.addDays(2)) expected.Append(all.Record(row));
        // For the empty day this demands fewer rows than the full range, which proves that the day
        // had records to lose. In the other cases the added 1 lets equal counts pass.
        EXPECT_LT(expected.RowCount(), all.RowCount() + (c.emptyDay ? 0 : 1));
        ASSERT_EQ(run.table.RowCount(), expected.RowCount()) << name;
        EXPECT_EQ(run.raw.size(), run.table.RowCount());
        for (qsizetype row = 0; row < run.table.RowCount(); ++row) {
            const LogRecord got = run.table.Record(row);
            EXPECT_EQ(got.Position, row + 1);
            // Zero switches this off and must be tested first, since it would otherwise be the
            // divisor. With 7, rows 7, 14 and so on are error rows without a date.
            if (c.checkZeroEvery && (row + 1) % c.checkZeroEvery == 0) {
                EXPECT_EQ(got.HiddenEreignis, 0);
                EXPECT_FALSE(got.Datum);
                continue;
            }
            const LogRecord want = expected.Record(row);
            ASSERT_EQ(got.Datum, want.Datum) << name << " row " << row;
            EXPECT_EQ(got.Uhrzeit, want.Uhrzeit);
            EXPECT_EQ(got.HiddenEreignis, want.HiddenEreignis);
            // Whole-number division drops the seconds: 7259 / 60 * 60 gives 7200.
            EXPECT_EQ(got.HiddenJahreszaehler, *want.HiddenJahreszaehler / 60 * 60);  // minutes
            // The serial link carries the wind speed without decimals, and the fields checked next
            // are not carried at all, so they must be unset.
            EXPECT_EQ(got.Windgeschwindigkeit, std::round(*want.Windgeschwindigkeit));
            EXPECT_FALSE(got.Rotordrehzahl || got.Gondelposition || got.Temperatur ||
                         got.Luftfeuchte);
        }
        const bool note = std::any_of(run.trace.begin(), run.trace.end(), [](const QString& l) {
            return l.contains(QStringLiteral("  --  Checksumme falsch - empfangen : "));
        });
        EXPECT_EQ(note, c.checksumNote) << name;
    }
}

TEST(EventLogReadoutTest, SerialIdentificationRepeatsUntilCancelled) {
    // Far more bad answers than the test waits for. Over TCP the fifth ends the readout; here the
    // question is simply put again.
    SimProcess sim({"--pty", "--identify-bad-checksum", "1000"});
    ASSERT_TRUE(sim.Started());
    Outcome run;
    EventLogReadout readout(SerialOptions(sim), run.table, run.identity);
    // Run would not come back by itself here, so it needs a thread from which this one stays free
    // to cancel.
    std::unique_ptr<QThread> worker(QThread::create([&] { run.result = readout.Run(); }));
    worker->start();
    // Two attempts (about a second apart) show the loop; then the user cancels.
    const QString log = sim.Log(QStringLiteral("<< IDCS141\n<< IDCS141"), 10000);
    EXPECT_EQ(log.count(QStringLiteral("<< IDCS141")), 2);
    readout.Abort();
    worker->wait();
    EXPECT_EQ(run.result, ReadoutResult::Cancelled);
    EXPECT_EQ(run.identity.ModuleName, QString());  // nothing stored
}

}  // namespace

namespace {

// A module that answers every acknowledgement with another block is stopped at the row limit:
// the abort command goes out, the rows read are kept and so is the trace.
TEST(EventLogReadoutTest, EndlessModuleStopsAtTheRowLimit) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--block", "50", "--endless"});
    ASSERT_TRUE(sim.Started());
    ReadoutOptions options = TcpOptions(sim);
    // With blocks of 50 records the limit is reached after 40 blocks.
    options.Settings.ReadoutRowLimit = 2000;  // the range holds far fewer: it wraps many times
    options.RawMode = true;
    const Outcome run = Readout(options);
    EXPECT_EQ(run.result, ReadoutResult::RowLimit);
    EXPECT_GE(run.table.RowCount(), 2000);
    // The block that reaches the limit may still be taken in, but no further one, so the excess
    // stays below 50 rows.
    EXPECT_LT(run.table.RowCount(), 2050);
    EXPECT_EQ(run.raw.size(), run.table.RowCount());
    ASSERT_FALSE(run.trace.isEmpty());
    EXPECT_TRUE(run.trace.join(u'\n').contains(QStringLiteral("row limit 2000")));
    // The abort command is the last thing in the trace, so nothing is read after it. Its checksum
    // is 49 + 48 + 50 + 35 = 182.
    EXPECT_TRUE(run.trace.last().endsWith(QStringLiteral("  >>  102#$182")));
    const QString log = sim.Log(QStringLiteral("abort received"));
    EXPECT_TRUE(log.contains(QStringLiteral("abort received"))) << log.toStdString();
}

// Cancelling an endless readout is as quick as any other.
TEST(EventLogReadoutTest, EndlessModuleCanBeCancelled) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--endless"});
    ASSERT_TRUE(sim.Started());
    const Outcome run = CancelAfterFirstBlock(TcpOptions(sim), true);
    EXPECT_EQ(run.result, ReadoutResult::Cancelled);
    // How many blocks arrive before the cancel takes hold depends on timing, so only the presence
    // of rows is checked.
    EXPECT_GT(run.table.RowCount(), 0);
    const QString log = sim.Log(QStringLiteral("abort received"));
    EXPECT_TRUE(log.contains(QStringLiteral("abort received"))) << log.toStdString();
}

// Escape, bell and other control bytes from a module reach no trace, raw line or debug file
// as they are: a hostile module must not drive the terminal of whoever reads them.
TEST(EventLogReadoutTest, ControlBytesFromTheModuleAreWrittenEscaped) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("t.csv"));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line holds the identity and the second a single record, dated 2 January so that it
    // lies in the requested range. Control bytes sit in both, since the two take different ways
    // into the output.
    file.write(
        "SWM\x1b[31m\x07;Ort;2.4.0.0;4.1.5.11;1.5\r\n"
        "210102#143005#1#2#3600#7200#5#123#150#245#1500#R\x1b[2J#5\r\n");
    // Closing writes out the buffered bytes before the simulator opens the file.
    file.close();
    SimProcess sim = SimProcess::Tcp({"--testdata", data});
    ASSERT_TRUE(sim.Started());
    ReadoutOptions options = TcpOptions(sim);
    options.RawMode = true;
    options.DebugMode = true;
    options.DebugFilePath = dir.filePath(QStringLiteral("DebugFile.txt"));
    const Outcome run = Readout(options);
    ASSERT_EQ(run.result, ReadoutResult::Finished);
    ASSERT_EQ(run.raw.size(), 1);
    // The doubled backslash is C++ spelling; the raw line holds the four visible characters \x1b
    // in place of the one control byte.
    EXPECT_TRUE(run.raw[0].contains(QStringLiteral("R\\x1b[2J#"))) << run.raw[0].toStdString();
    const QString all = run.trace.join(u'\n') + run.raw.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("SWM\\x1b[31m\\x07"))) << all.toStdString();
    // The line feed is let through because the joins above put it there.
    for (const QChar c : all) EXPECT_FALSE(c.unicode() < 0x20 && c != u'\n') << int(c.unicode());
    QFile debug(options.DebugFilePath);
    ASSERT_TRUE(debug.open(QIODevice::ReadOnly));
    const QByteArray bytes = debug.readAll();
    EXPECT_FALSE(bytes.contains('\x1b'));
    EXPECT_FALSE(bytes.contains('\x07'));
    EXPECT_TRUE(bytes.contains("SWM\\x1b[31m\\x07"));
    // The file holds what the module sent, so neither the group nor others may read it.
    EXPECT_EQ(debug.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

}  // namespace
