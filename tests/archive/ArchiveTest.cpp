// The fleet archive through orvane4-cli, the same table of cases against SQLite and against a
// private PostgreSQL cluster: export equals the merge, adding twice adds nothing, coverage and
// gaps, incremental readout of simulated modules, kill -9 during an add, concurrent adders, a
// newer archive refused unchanged, a PostgreSQL password never shown.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "core/app/TranslationTable.h"
#include "core/archive/ArchiveCoverage.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileWriter.h"
#include "core/module/AddressList.h"
#include "testlog/LogGenerator.h"
#include "tests/archive/PostgresCluster.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LogFileTestFiles.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

namespace {

QString Cli() {
    return TestSupport::BinaryPath(QStringLiteral("orvane4-cli"));
}

// Each non-empty output line becomes one object, in output order, so tests can pick a line by its
// index. A line that does not parse becomes an empty object and still takes its place in the list.
QList<QJsonObject> JsonLines(const QByteArray& out) {
    QList<QJsonObject> lines;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty()) lines.append(QJsonDocument::fromJson(line).object());
    return lines;
}

// Expected values are built as objects, and QJsonObject compares without regard to the order of
// the keys. A test that cares about key order must therefore compare the raw output bytes.
QJsonObject Json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// WriteDays and the tests that regenerate a range for its row count must share these options. With
// other options the expected counts would no longer belong to the rows in the files.
LogGeneratorOptions GeneratorOptions() {
    LogGeneratorOptions options;
    options.StartDate = QDate(2021, 1, 1);
    options.Turbines = 3;
    options.Receptors = 4;
    return options;
}

// An .ov4 of the generated log's days from..to (the same rows for the same days in every file).
QString WriteDays(const QString& path, const QDate& from, const QDate& to,
                  const QString& firmware = QStringLiteral("3.0.0.17")) {
    LogTable table;
    LogGenerator::FillRange(table, from, to, GeneratorOptions());
    // Only the firmware differs between callers. Module name and location stay the same, so files
    // written here belong to one module in the archive and can overlap there.
    ModuleIdentity identity;
    identity.ModuleName = QStringLiteral("ZM 0815");
    identity.Location = QStringLiteral("Windpark Süd");
    identity.FirmwareVersion = firmware;
    identity.ProgramVersion = QStringLiteral("4.1.5.11");
    identity.ProtocolVersion = QStringLiteral("1.5");
    EXPECT_EQ(
        SaveLogFile(path, table, identity, TranslationTable(QStringLiteral("LogTexts"))).outcome,
        SaveOutcome::Complete);
    return path;
}

// Where an archive of the test lives and how to look into it.
class Backend {
public:
    // The fixture owns its backend through a pointer to this base class, so deletion needs a
    // virtual destructor.
    virtual ~Backend() = default;
    // The reason why the backend cannot be used here; an empty string means that it can.
    virtual QString Skip() const { return {}; }
    // Gives the value for --db: a file path for SQLite, a database URL for PostgreSQL. A further
    // call gives a different archive.
    virtual QString NewArchive(const QTemporaryDir& dir) = 0;
    // Reaches the database without going through the tool under test, both to check what was
    // stored and to put an archive into a state the tool would not produce itself.
    virtual QByteArray Sql(const QString& url, const QString& statement) = 0;
};

class SqliteBackend : public Backend {
public:
    // Only makes up a name; the tool creates the file when it first opens the archive. The counter
    // rises before use, so the first path ends in archive-1.sqlite.
    QString NewArchive(const QTemporaryDir& dir) override {
        return dir.filePath(QStringLiteral("archive-%1.sqlite").arg(++count_));
    }
    // Runs the sqlite3 command line program, which has to be installed. The trailing newline is
    // trimmed so that a result compares directly with a text such as "99".
    QByteArray Sql(const QString& url, const QString& statement) override {
        return TestSupport::Run(QStringLiteral("sqlite3"), {url, statement}).out.trimmed();
    }

private:
    int count_ = 0;
};

class PostgresBackend : public Backend {
public:
    QString Skip() const override { return PostgresCluster::Instance().Unavailable(); }
    QString NewArchive(const QTemporaryDir&) override {
        return PostgresCluster::Instance().NewDatabase();
    }
    QByteArray Sql(const QString& url, const QString& statement) override {
        return PostgresCluster::Instance().Sql(url, statement);
    }
};

// Runs each case once per database; the test parameter picks the backend. A set `password` also
// marks the PostgreSQL half: it stays null for SQLite, where `db` is a plain file that a test may
// read byte by byte.
class ArchiveTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (QString(GetParam()) == QLatin1String("PostgreSQL")) {
            backend = std::make_unique<PostgresBackend>();
            // GTEST_SKIP returns from SetUp at once and the test body does not run, so `db`
            // staying empty does no harm.
            if (!backend->Skip().isEmpty())
                GTEST_SKIP() << "PostgreSQL half skipped: " << backend->Skip().toStdString();
            // Kept in a member because the setting has to outlive SetUp: the tool is started
            // later, from the test body, and takes the password from its environment.
            password = std::make_unique<TestSupport::ScopedEnvironment>(
                "PGPASSWORD", PostgresCluster::Instance().Password());
        } else {
            backend = std::make_unique<SqliteBackend>();
        }
        db = backend->NewArchive(dir);
    }

    // Runs one archive subcommand on this test's database. `words` starts with the subcommand, and
    // --db goes last, so callers pass neither "archive" nor the database.
    TestSupport::ProcessResult Archive(const QStringList& words) {
        auto r = TestSupport::Run(Cli(), QStringList{QStringLiteral("archive")} + words +
                                             QStringList{QStringLiteral("--db"), db});
        // Whatever happens, a password never shows.
        if (password) {
            const QByteArray secret = PostgresCluster::Instance().Password().toUtf8();
            EXPECT_FALSE(r.out.contains(secret));
            EXPECT_FALSE(r.err.contains(secret));
        }
        return r;
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Counts the records of the whole archive, across modules, by asking the database and not the
    // tool. Output that is not a number counts as 0.
    qint64 RecordCount() {
        return backend->Sql(db, QStringLiteral("SELECT count(*) FROM records")).toLongLong();
    }

    QTemporaryDir dir;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<TestSupport::ScopedEnvironment> password;
    QString db;
};

TEST_P(ArchiveTest, ExportEqualsTheMergeOfOverlappingFilesAndASecondAddAddsNothing) {
    // The files hold 12, 13 and 8 days, 33 together, but cover only the 25 days from 1 to 25
    // January. The 8th to the 12th and the 18th to the 20th occur twice, which gives both the
    // merge and the archive something to drop.
    const QStringList files = {WriteDays(Path("a.ov4"), {2021, 1, 1}, {2021, 1, 12}),
                               WriteDays(Path("b.ov4"), {2021, 1, 8}, {2021, 1, 20}, "3.1.0.2"),
                               WriteDays(Path("c.ov4"), {2021, 1, 18}, {2021, 1, 25})};
    const auto added = Archive(QStringList{"add"} + files);
    ASSERT_EQ(added.exitCode, 0) << added.err.constData();
    const auto merged =
        TestSupport::Run(Cli(), QStringList{"merge", "--out", Path("merged.ov4")} + files);
    ASSERT_EQ(merged.exitCode, 0) << merged.err.constData();
    const qint64 mergedRecords = JsonLines(merged.out)[0]["Records"].toInteger();

    const QList<QJsonObject> lines = JsonLines(added.out);
    // One line for each file in the order of the arguments, then a total line. That is why index 3
    // holds the sums.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0]["Duplicates"].toInt(), 0);
    EXPECT_GT(lines[1]["Duplicates"].toInt(), 0);  // the overlap with a.ov4
    EXPECT_EQ(lines[1]["From"].toString(), "08.01.2021");
    EXPECT_EQ(lines[1]["To"].toString(), "20.01.2021");
    // Rows in the overlaps count as added only once, for the file that brought them first, so the
    // sum of the additions must be the size of the merge.
    EXPECT_EQ(lines[3]["Added"].toInteger(), mergedRecords);
    EXPECT_EQ(lines[3]["Failed"].toInt(), 0);

    const auto exported = Archive({"export", "--module", "ZM 0815", "--location", "Windpark Süd",
                                   "--out", Path("export.ov4")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.constData();
    // The same rows and the same merged identity (the highest firmware).
    QJsonObject mergedIdentity = JsonLines(merged.out)[0];
    // The merge also reports how many files it read, which an export has no counterpart for.
    // Without that key the two result lines must agree completely.
    mergedIdentity.remove("Files");
    EXPECT_EQ(JsonLines(exported.out)[0], mergedIdentity);
    const auto exportRows = TestSupport::Run(Cli(), {"rows", Path("export.ov4")});
    const auto mergeRows = TestSupport::Run(Cli(), {"rows", Path("merged.ov4")});
    ASSERT_EQ(exportRows.exitCode, 0);
    EXPECT_EQ(exportRows.out.count('\n'), mergedRecords);
    // Compared as a bool, so that a difference prints this short message and not both row listings
    // in full.
    EXPECT_TRUE(exportRows.out == mergeRows.out) << "exported rows differ from the merge";

    // A range: only the rows of those days.
    const auto part = Archive({"export", "--module", "ZM 0815", "--from", "10.01.2021", "--to",
                               "11.01.2021", "--out", Path("part.ov4")});
    ASSERT_EQ(part.exitCode, 0) << part.err.constData();
    LogTable days;
    // The expected count comes from generating the two days afresh. This works because a day's
    // rows do not depend on the range they were generated in. Both end days belong to the range.
    LogGenerator::FillRange(days, {2021, 1, 10}, {2021, 1, 11}, GeneratorOptions());
    EXPECT_EQ(JsonLines(part.out)[0]["Records"].toInteger(), days.RowCount());

    // Idempotence: every file again adds nothing and says so.
    const auto again = Archive(QStringList{"add"} + files);
    ASSERT_EQ(again.exitCode, 0) << again.err.constData();
    // The first three lines are the files; mid leaves out the total line, which has no Result of
    // its own to check here.
    for (const QJsonObject& line : JsonLines(again.out).mid(0, 3)) {
        EXPECT_EQ(line["Result"].toString(), "unchanged");
        EXPECT_EQ(line["Added"].toInt(), 0);
        EXPECT_EQ(line["Duplicates"].toInt(), line["Records"].toInt());
    }
    EXPECT_EQ(RecordCount(), mergedRecords);
    const QList<QJsonObject> modules = JsonLines(Archive({"modules"}).out);
    ASSERT_EQ(modules.size(), 1);
    EXPECT_EQ(modules[0]["Records"].toInteger(), mergedRecords);
    EXPECT_EQ(modules[0]["FirmwareVersion"].toString(), "3.1.0.2");
}

TEST_P(ArchiveTest, CoverageShowsTheGapBetweenTwoFiles) {
    using LogFileTestFiles::WriteMayLog;
    // The fields are module name, location, firmware, program and protocol version, as the module
    // listing further down shows them.
    const QByteArray identity = "SWM 7;Feld;2.0.0.1;4.1.5.11;1.5";
    // The last two arguments are the first day in May and the number of days, with one record a
    // day: 1 and 10 give the 1st to the 10th, 15 and 6 give the 15th to the 20th. Together that
    // makes 16 records with four days missing between them.
    const auto added = Archive({"add", WriteMayLog(Path("early.ov4"), identity, 1, 10),
                                WriteMayLog(Path("late.ov4"), identity, 15, 6)});
    ASSERT_EQ(added.exitCode, 0) << added.err.constData();
    const auto coverage = Archive({"coverage", "--module", "SWM 7"});
    ASSERT_EQ(coverage.exitCode, 0) << coverage.err.constData();
    EXPECT_EQ(
        JsonLines(coverage.out),
        (QList<QJsonObject>{Json(R"({"From":"01.05.2024","To":"10.05.2024","Covered":true})"),
                            Json(R"({"From":"11.05.2024","To":"14.05.2024","Covered":false})"),
                            Json(R"({"From":"15.05.2024","To":"20.05.2024","Covered":true})")}));
    // The comparison above ignores key order, so the first line is checked as raw text as well.
    // This fixes the order of the keys and the absence of spaces.
    EXPECT_EQ(coverage.out.left(coverage.out.indexOf('\n')),
              R"({"From":"01.05.2024","To":"10.05.2024","Covered":true})");
    const QList<QJsonObject> modules = JsonLines(Archive({"modules"}).out);
    ASSERT_EQ(modules.size(), 1);
    // Gaps counts days, not stretches: the single gap from the 11th to the 14th gives 4.
    EXPECT_EQ(modules[0],
              Json(R"({"ModuleName":"SWM 7","Location":"Feld","FirmwareVersion":"2.0.0.1",
                       "ProgramVersion":"4.1.5.11","ProtocolVersion":"1.5","Records":16,
                       "First":"01.05.2024","Last":"20.05.2024","Gaps":4})"));
    // A file over the gap closes it.
    ASSERT_EQ(Archive({"add", WriteMayLog(Path("middle.ov4"), identity, 9, 8)}).exitCode, 0);
    // The added file runs from the 9th for 8 days, so to the 16th. It covers the four missing days
    // and overlaps both neighbours by two days.
    EXPECT_EQ(JsonLines(Archive({"modules"}).out)[0]["Gaps"].toInt(), 0);
}

// Lines equal within one file: next to each other, and again after the time went back; a
// stored module's days that a file reaches again.
TEST_P(ArchiveTest, EqualLinesOfOneFileAreOneRecordWhereverTheyStand) {
    using LogFileTestFiles::Build;
    using LogFileTestFiles::Write;
    // The four lines differ only in time or date: a, b and d are 12:00 on the 1st, 2nd and 3rd of
    // May, and c is 11:00 on the 1st, so it sorts before a.
    const QByteArray a = "5;1;12:00:00;01.05.2024;1;2;1;2;3;0;1;2;3;4;5";
    const QByteArray b = "5;1;12:00:00;02.05.2024;1;2;1;2;3;0;1;2;3;4;5";
    const QByteArray c = "5;1;11:00:00;01.05.2024;1;2;1;2;3;0;1;2;3;4;5";
    const QByteArray d = "5;1;12:00:00;03.05.2024;1;2;1;2;3;0;1;2;3;4;5";
    const QByteArray identity = "SWM 9;Ost;2.0.0.1;4.1.5.11;1.5";
    // Six lines with three distinct ones. The second a directly follows its equal, c steps back in
    // time, and the last b and a repeat lines from before that step. The result is 3 added and 3
    // duplicates.
    ASSERT_TRUE(Write(Path("twice.ov4"), Build({"fill", "6", identity, a, a, b, c, b, a})));
    // What one add must report, and in `stored` the total number of records in the archive after
    // it.
    struct Step {
        const char* file;
        int added;
        int duplicates;
        qint64 stored;
    };
    ASSERT_TRUE(Write(Path("later.ov4"), Build({"fill", "3", identity, c, d, d})));
    // The steps build on each other and must keep this order. Adding twice.ov4 again finds its 6
    // lines already stored. In later.ov4, c is known, the first d is new and the second d repeats
    // it: 1 added, 2 duplicates, 4 stored.
    for (const Step& step :
         {Step{"twice.ov4", 3, 3, 3}, Step{"twice.ov4", 0, 6, 3}, Step{"later.ov4", 1, 2, 4}}) {
        const auto added = Archive({"add", Path(step.file)});
        ASSERT_EQ(added.exitCode, 0) << added.err.constData();
        const QJsonObject line = JsonLines(added.out)[0];
        EXPECT_EQ(line["Added"].toInt(), step.added) << step.file;
        EXPECT_EQ(line["Duplicates"].toInt(), step.duplicates) << step.file;
        EXPECT_EQ(RecordCount(), step.stored) << step.file;
    }
    const QJsonObject module = JsonLines(Archive({"modules"}).out)[0];
    EXPECT_EQ(module["First"].toString(), "01.05.2024");
    EXPECT_EQ(module["Last"].toString(), "03.05.2024");
    const auto exported = Archive({"export", "--module", "SWM 9", "--out", Path("out.ov4")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.constData();
    const QList<QByteArray> lines =
        LogFileTestFiles::Unscramble(TestSupport::ReadFile(Path("out.ov4")));
    // Three lines stand before the records, as in the list given to Build, then come the four
    // distinct records and one closing line. The records are therefore at index 3 to 6.
    ASSERT_EQ(lines.size(), 3 + 4 + 1);
    // By date and time: c (11:00) before a (12:00) on the first.
    EXPECT_TRUE(lines[3].contains("11:00:00;01.05.2024")) << lines[3].constData();
    EXPECT_TRUE(lines[4].contains("12:00:00;01.05.2024")) << lines[4].constData();
    EXPECT_TRUE(lines[6].contains("03.05.2024")) << lines[6].constData();
}

// An archive of the first version (PostgreSQL then keyed its records on their lines) is brought
// to the current one when opened and keeps working.
TEST_P(ArchiveTest, AnArchiveOfTheFirstVersionIsUpgradedWhenOpened) {
    using LogFileTestFiles::WriteMayLog;
    const QByteArray identity = "SWM 7;Feld;2.0.0.1;4.1.5.11;1.5";
    // This add creates the tables in their current form, which the following statements then turn
    // back. Its ten records are distinct, so the old primary key can be put on them.
    ASSERT_EQ(Archive({"add", WriteMayLog(Path("early.ov4"), identity, 1, 10)}).exitCode, 0);
    const bool postgres = QString(GetParam()) == QLatin1String("PostgreSQL");
    // For PostgreSQL the key itself has to be restored, not only the version number. The
    // constraint gets PostgreSQL's default name, records_pkey, which is looked up at the end to
    // show that the upgrade removed it.
    if (postgres)
        backend->Sql(db, QStringLiteral("DROP INDEX records_days; ALTER TABLE records ADD PRIMARY "
                                        "KEY (module, day, seconds, line)"));
    backend->Sql(db, QStringLiteral("UPDATE archive_schema SET version = 1"));
    const auto added = Archive({"add", WriteMayLog(Path("more.ov4"), identity, 5, 10)});
    ASSERT_EQ(added.exitCode, 0) << added.err.constData();
    // The second file covers the 5th to the 14th. The 5th to the 10th are stored already, so only
    // the 11th to the 14th are new: 4 added, 14 in total.
    EXPECT_EQ(JsonLines(added.out)[0]["Added"].toInt(), 4);
    EXPECT_EQ(backend->Sql(db, QStringLiteral("SELECT version FROM archive_schema")), "2");
    EXPECT_EQ(RecordCount(), 14);
    if (postgres) {
        EXPECT_EQ(backend->Sql(db, QStringLiteral("SELECT count(*) FROM pg_constraint WHERE "
                                                  "conname = 'records_pkey'")),
                  "0");
    }
}

TEST_P(ArchiveTest, AFaultyFileFailsAloneAndTheNameNeedsItsLocationWhenShared) {
    using LogFileTestFiles::WriteMayLog;
    const QString good = WriteMayLog(Path("good.ov4"), "SWM 7;Nord;1.0;4.1.5.11;1.5", 1, 3);
    // The file spells the umlaut as &ue, while the coverage query further down asks for "Süd". The
    // location must therefore have been decoded on its way into the archive.
    const QString other = WriteMayLog(Path("other.ov4"), "SWM 7;S&ued;1.0;4.1.5.11;1.5", 1, 3);
    QByteArray bytes = TestSupport::ReadFile(good);
    // The replacement differs from whatever character stands there, so the file is damaged in
    // either case.
    bytes[bytes.size() - 4] = bytes[bytes.size() - 4] == 'A' ? 'B' : 'A';  // the checksum line
    ASSERT_TRUE(TestSupport::WriteFile(Path("bad.ov4"), bytes));
    // Faulty and good files alternate, so a good file is added after a failed one both times.
    const auto added = Archive({"add", Path("bad.ov4"), good, Path("missing.ov4"), other});
    EXPECT_EQ(added.exitCode, 3) << added.err.constData();  // the first failure's code
    const QList<QJsonObject> lines = JsonLines(added.out);
    // Files that failed, even the one that does not exist, get their own line, so four arguments
    // give four lines and the total.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0]["Result"].toString(), "failed");
    EXPECT_EQ(lines[0]["Added"].toInt(), 0);
    EXPECT_EQ(lines[2]["Result"].toString(), "failed");
    // The two good files bring three records each. They share a module name but not a location, so
    // their lines are not duplicates of each other.
    EXPECT_EQ(lines[4], Json(R"({"Files":4,"Added":6,"Duplicates":0,"Failed":2})"));
    EXPECT_EQ(RecordCount(), 6);

    // An equal line twice in one file is a duplicate too (whatever way the database goes).
    const QByteArray line = LogFileTestFiles::RecordLine(QDate(2024, 5, 2));
    ASSERT_TRUE(LogFileTestFiles::Write(
        Path("twice.ov4"),
        LogFileTestFiles::Build({"fill", "3", "SWM 8;Nord;1.0;4.1.5.11;1.5", line, line,
                                 LogFileTestFiles::RecordLine(QDate(2024, 5, 2), "12:00:01")})));
    const auto twice = Archive({"add", Path("twice.ov4")});
    ASSERT_EQ(twice.exitCode, 0) << twice.err.constData();
    // Two equal lines and one with another time: 2 added, 1 duplicate. Index 1 is the total, after
    // the line of the only file.
    EXPECT_EQ(JsonLines(twice.out)[1], Json(R"({"Files":1,"Added":2,"Duplicates":1,"Failed":0})"));

    // By now SWM 7 exists in Nord and in Süd, so the name alone is ambiguous and gives exit code
    // 1. A name that the archive does not hold gives 2 instead.
    EXPECT_EQ(Archive({"coverage", "--module", "SWM 7"}).exitCode, 1);
    const auto one = Archive({"coverage", "--module", "SWM 7", "--location", "Süd"});
    EXPECT_EQ(one.exitCode, 0) << one.err.constData();
    EXPECT_EQ(JsonLines(one.out).size(), 1);
    EXPECT_EQ(Archive({"coverage", "--module", "SWM 9"}).exitCode, 2);
}

TEST_P(ArchiveTest, IncrementalReadoutAddsOnlyTheNewDaysAndAFailedModuleKeepsWhatItDelivered) {
    // Port 0 lets the system choose a free port, so the address list can only be written once both
    // simulators have started and Port() is known.
    SimProcess good(QStringList{"--tcp", "0", "--generate", "30", "--name", "SWM 1"});
    SimProcess cut(QStringList{"--tcp", "0", "--generate", "30", "--name", "SWM 2",
                               "--disconnect-after", "3"});
    ASSERT_TRUE(good.Started() && cut.Started());
    const QString list = Path("Adressliste.xml");
    ASSERT_TRUE(
        AddressList::Write(list, {{"127.000.000.001", QString::number(good.Port()), "gut"},
                                  {"127.000.000.001", QString::number(cut.Port()), "bricht ab"}}));
    const auto first = Archive({"readout", "--addresses", list, "--from", "01.01.2021", "--to",
                                "05.01.2021", "--timeout", "2"});
    EXPECT_EQ(first.exitCode, 5) << first.err.constData();
    QMap<QString, QJsonObject> byName;
    // Keyed by name, so the checks do not depend on which module's line comes first. The total
    // line has no ModuleName and lands under the empty key.
    for (const QJsonObject& line : JsonLines(first.out))
        byName[line["ModuleName"].toString()] = line;
    EXPECT_EQ(byName["SWM 1"]["Result"].toString(), "finished");
    EXPECT_EQ(byName["SWM 1"]["From"].toString(), "01.01.2021");
    const qint64 firstAdded = byName["SWM 1"]["Added"].toInteger();
    // The archive held nothing of this module before, so each record that was read is new.
    EXPECT_EQ(firstAdded, byName["SWM 1"]["Records"].toInteger());
    EXPECT_EQ(byName["SWM 2"]["Result"].toString(), "connection-lost");
    // The simulator breaks off after 3 blocks, and 150 records means 50 to a block.
    EXPECT_EQ(byName["SWM 2"]["Added"].toInt(), 150);  // three blocks were delivered
    EXPECT_EQ(byName[""]["Modules"].toInt(), 2);

    // The failed module covers up to its last record only; the finished one the whole range.
    const auto cutCoverage = Archive({"coverage", "--module", "SWM 2"});
    const QList<QJsonObject> runs = JsonLines(cutCoverage.out);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0]["Covered"].toBool());
    // Remembered because the next readout of this module has to resume on exactly this day.
    const QString cutLast = runs[0]["To"].toString();

    // The second readout starts at the last archived day: only the new days come in.
    const auto second =
        Archive({"readout", "--addresses", list, "--to", "08.01.2021", "--timeout", "2"});
    // Without clearing, a module missing from the second output would still show its line from the
    // first readout.
    byName.clear();
    for (const QJsonObject& line : JsonLines(second.out))
        byName[line["ModuleName"].toString()] = line;
    EXPECT_EQ(byName["SWM 1"]["From"].toString(), "05.01.2021");
    EXPECT_EQ(byName["SWM 2"]["From"].toString(), cutLast);
    LogTable lastDay;
    LogTable newDays;
    LogGeneratorOptions options;
    options.StartDate = QDate(2021, 1, 1);
    options.Days = 30;
    LogGenerator::FillRange(lastDay, {2021, 1, 5}, {2021, 1, 5}, options);
    LogGenerator::FillRange(newDays, {2021, 1, 6}, {2021, 1, 8}, options);
    // The simulator serves a generated log of its own options; the counts must fit each other.
    EXPECT_EQ(byName["SWM 1"]["Duplicates"].toInteger() + byName["SWM 1"]["Added"].toInteger(),
              byName["SWM 1"]["Records"].toInteger());
    EXPECT_GT(byName["SWM 1"]["Duplicates"].toInteger(), 0);  // the last day, read again

    // The archive now holds exactly what one readout of the whole range gives.
    const auto whole =
        TestSupport::Run(Cli(), {"readout", "--tcp", good.Address(), "--from", "01.01.2021", "--to",
                                 "08.01.2021", "--out", Path("whole.ov4")});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.constData();
    const auto exported = Archive({"export", "--module", "SWM 1", "--out", Path("archived.ov4")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.constData();
    EXPECT_TRUE(TestSupport::Run(Cli(), {"rows", Path("whole.ov4")}).out ==
                TestSupport::Run(Cli(), {"rows", Path("archived.ov4")}).out);
    // The two readouts covered the 1st to the 5th and the 5th to the 8th. They share a day and
    // must join into one run.
    const QList<QJsonObject> coverage = JsonLines(Archive({"coverage", "--module", "SWM 1"}).out);
    ASSERT_EQ(coverage.size(), 1);
    EXPECT_EQ(coverage[0], Json(R"({"From":"01.01.2021","To":"08.01.2021","Covered":true})"));
}

TEST_P(ArchiveTest, KillDuringAddLeavesNothingOrTheWholeFile) {
    const QString file = WriteDays(Path("big.ov4"), {2021, 1, 1}, {2021, 1, 31});
    // The expected count comes from the file itself through the info command, independent of the
    // archive.
    const qint64 rows = [&] {
        const auto info = TestSupport::Run(Cli(), {"info", file});
        return JsonLines(info.out)[0]["Records"].toInteger();
    }();
    ASSERT_GT(rows, 1000);
    // One whole add first (the tables exist before the first kill): each kill then falls
    // somewhere within the time an add takes, process start included.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Archive({"add", file}).exitCode, 0);
    // bounded() needs an upper limit above its lower limit of 10. The floor of 40 ensures this
    // even when the add was very fast; the delay is then 10 to 39 ms.
    const int addMs = int(std::max<qint64>(clock.elapsed(), 40));
    int whole = 0;
    for (int round = 0; round < 10; ++round) {
        // An empty archive for each round.
        backend->Sql(db, QStringLiteral("DELETE FROM records; DELETE FROM coverage; "
                                        "DELETE FROM modules; SELECT 1"));
        // Started directly and not through the helper, because the process has to be reachable
        // while it is still running.
        QProcess add;
        add.start(Cli(), {"archive", "add", file, "--db", db});
        ASSERT_TRUE(add.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(10, addMs));
        // On Unix this sends SIGKILL, which a process cannot catch, so the tool gets no chance to
        // roll back or tidy up. What remains must already be consistent in the database.
        add.kill();
        add.waitForFinished();
        const qint64 count = RecordCount();
        EXPECT_TRUE(count == 0 || count == rows) << "round " << round << ": " << count;
        // Counts the rounds in which the file was in completely before the kill took effect.
        if (count == rows) ++whole;
        // The archive goes on working after the kill and then holds the whole file.
        const auto again = Archive({"add", file});
        // Must succeed from either state: after an empty round it adds the whole file, after a
        // complete one it adds nothing. The count is the same both ways.
        ASSERT_EQ(again.exitCode, 0) << again.err.constData();
        EXPECT_EQ(RecordCount(), rows);
    }
    // Only recorded in the test report and not checked, since how often the kill comes too late
    // depends on the machine's speed.
    RecordProperty("whole_before_kill", whole);
}

TEST_P(ArchiveTest, TwoAddersAtOnceBothSucceed) {
    const QString a = WriteDays(Path("a.ov4"), {2021, 1, 1}, {2021, 2, 15});
    const QString b = WriteDays(Path("b.ov4"), {2021, 2, 1}, {2021, 3, 15});
    // Opens the archive once beforehand, so the two processes compete over adding rows and not
    // over the first opening.
    ASSERT_EQ(Archive({"modules"}).exitCode, 0);
    QProcess first;
    QProcess second;
    // start() does not wait for the process to end, so both adds run at the same time.
    first.start(Cli(), {"archive", "add", a, "--db", db});
    second.start(Cli(), {"archive", "add", b, "--db", db});
    ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    const auto merged = TestSupport::Run(Cli(), {"merge", "--out", Path("m.ov4"), a, b});
    // The 1st to the 15th of February are in both files. Whichever process stores them first, they
    // may be there only once, just as in the merge.
    EXPECT_EQ(RecordCount(), JsonLines(merged.out)[0]["Records"].toInteger());
}

TEST_P(ArchiveTest, ANewerArchiveIsRefusedAndLeftUnchanged) {
    const QString file =
        LogFileTestFiles::WriteMayLog(Path("may.ov4"), "SWM 7;Feld;1.0;4.1.5.11;1.5", 1, 3);
    ASSERT_EQ(Archive({"add", file}).exitCode, 0);
    backend->Sql(db, QStringLiteral("UPDATE archive_schema SET version = 99"));
    const QByteArray before = backend->Sql(db, QStringLiteral("SELECT count(*) FROM records"));
    QByteArray fileBefore;
    // A null `password` means SQLite, where the archive is a file and can be compared byte for
    // byte. For PostgreSQL only the version and the record count are compared.
    if (!password) fileBefore = TestSupport::ReadFile(db);
    // Commands that only read are refused just like an add: the message must name the version
    // found, and nothing may reach standard output.
    for (const QStringList& words : {QStringList{"modules"}, QStringList{"add", file},
                                     QStringList{"coverage", "--module", "SWM 7"}}) {
        const auto r = Archive(words);
        EXPECT_EQ(r.exitCode, 2) << words.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("99")) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(backend->Sql(db, QStringLiteral("SELECT version FROM archive_schema")), "99");
    EXPECT_EQ(backend->Sql(db, QStringLiteral("SELECT count(*) FROM records")), before);
    if (!password) {
        EXPECT_TRUE(TestSupport::ReadFile(db) == fileBefore);
    }
}

// The parameter becomes the end of the test name, so its values may contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ArchiveTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

// A full disk during an add: the file fails with the reason, nothing of it is in, and the archive
// takes it whole once there is room again.
TEST(ArchiveFullDiskTest, AFullDiskAddsNothingOfTheFile) {
    FullDisk disk(8 * 1024 * 1024);
    REQUIRE_FULL_DISK(disk);
    QTemporaryDir dir;
    // Only the archive is on the small disk. The log files are in an ordinary temporary directory,
    // so the shortage hits the add and not the writing of its input.
    const QString db = disk.FilePath(QStringLiteral("archive.sqlite"));
    // The small file creates the archive while there is room and leaves records that must survive
    // the failure. The big one starts on the following day, so the two do not overlap.
    const QString small = WriteDays(dir.filePath("small.ov4"), {2021, 1, 1}, {2021, 1, 2});
    const QString big = WriteDays(dir.filePath("big.ov4"), {2021, 1, 3}, {2021, 4, 30});
    auto add = [&](const QString& file) {
        return TestSupport::Run(Cli(), {"archive", "add", file, "--db", db});
    };
    auto records = [&] {
        return TestSupport::Run(QStringLiteral("sqlite3"), {db, "SELECT count(*) FROM records"})
            .out.trimmed()
            .toLongLong();
    };
    ASSERT_EQ(add(small).exitCode, 0);
    const qint64 before = records();
    ASSERT_GT(before, 0);
    disk.Fill(64 * 1024);
    const auto full = add(big);
    EXPECT_EQ(full.exitCode, 2) << full.err.constData();
    EXPECT_FALSE(full.err.isEmpty());
    // value(0) gives an empty object when there is no output, so the check fails cleanly where an
    // index would be out of range.
    EXPECT_EQ(JsonLines(full.out).value(0)["Result"].toString(), "failed");
    disk.Free();
    EXPECT_EQ(records(), before);
    const auto roomy = add(big);
    ASSERT_EQ(roomy.exitCode, 0) << roomy.err.constData();
    // The second attempt may add only what it reports, on top of the count from before the
    // failure; leftovers of the failed add would break the sum.
    EXPECT_EQ(records(), before + JsonLines(roomy.out)[0]["Added"].toInteger());
}

// PostgreSQL logins: the password comes only from PGPASSWORD (or ~/.pgpass) and never shows,
// neither on success nor when it is wrong; one in the URL is refused without being echoed.
TEST(ArchivePasswordTest, APasswordNeverAppearsInOutput) {
    PostgresCluster& cluster = PostgresCluster::Instance();
    if (!cluster.Unavailable().isEmpty())
        GTEST_SKIP() << "PostgreSQL half skipped: " << cluster.Unavailable().toStdString();
    const QString url = cluster.NewDatabase();
    const QByteArray secret = cluster.Password().toUtf8();
    auto noSecret = [&](const TestSupport::ProcessResult& r) {
        EXPECT_FALSE(r.out.contains(secret)) << r.out.constData();
        EXPECT_FALSE(r.err.contains(secret)) << r.err.constData();
    };
    {
        // The block ends this setting before the next one sets the same variable.
        TestSupport::ScopedEnvironment good("PGPASSWORD", cluster.Password());
        const auto r = TestSupport::Run(Cli(), {"archive", "modules", "--db", url});
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        noSecret(r);
    }
    {
        TestSupport::ScopedEnvironment wrong("PGPASSWORD", cluster.Password() + "x");
        const auto r = TestSupport::Run(Cli(), {"archive", "modules", "--db", url});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.isEmpty());
        noSecret(r);
    }
    QString inUrl = url;
    // Puts the password after the user name, where a database URL allows it. This is refused with
    // exit code 1, unlike the failed login above, which gives 2.
    inUrl.replace("postgres@", "postgres:" + cluster.Password() + "@");
    const auto r = TestSupport::Run(Cli(), {"archive", "modules", "--db", inUrl});
    EXPECT_EQ(r.exitCode, 1);
    noSecret(r);
}

TEST(ArchiveCoverageTest, RunsOfCoveredAndUncoveredDays) {
    // Coverage ranges are pairs of Julian day numbers, in which consecutive dates differ by 1.
    // That makes it simple to tell that a range ending on the 9th touches one starting on the
    // 10th.
    const auto day = [](int d) { return QDate(2024, 5, d).toJulianDay(); };
    const auto run = [](int from, int to, bool covered) {
        return ArchiveDayRun{QDate(2024, 5, from), QDate(2024, 5, to), covered};
    };
    // `first` and `last` bound the days that the expected runs must fill without holes. Like the
    // ends of the ranges, both belong to the span.
    struct Case {
        QList<std::pair<qint64, qint64>> ranges;
        int first, last;
        QList<ArchiveDayRun> runs;
    };
    const QList<Case> cases = {
        // Overlapping and touching ranges in any order form one run.
        {{{day(5), day(9)}, {day(1), day(6)}, {day(10), day(12)}}, 1, 12, {run(1, 12, true)}},
        {{{day(1), day(10)}, {day(15), day(20)}},
         1,
         20,
         {run(1, 10, true), run(11, 14, false), run(15, 20, true)}},
        // Nothing covers the ends: they are gaps; a range beyond the ends is cut.
        {{{day(3), day(25)}}, 1, 20, {run(1, 2, false), run(3, 20, true)}},
        {{}, 1, 3, {run(1, 3, false)}},
    };
    for (const Case& c : cases) {
        const QList<ArchiveDayRun> runs =
            ArchiveCoverage::Runs(c.ranges, day(c.first), day(c.last));
        EXPECT_EQ(runs, c.runs);
    }
    // Only uncovered runs count, with both ends included: the 11th to the 14th are 4 days, and the
    // ten covered days add nothing.
    EXPECT_EQ(ArchiveCoverage::GapDays({run(1, 10, true), run(11, 14, false)}), 4);
}

}  // namespace
