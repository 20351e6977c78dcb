/*
 * Checks how several log files become one table in order of time. CheckMergeFiles looks at the
 * files beforehand, gives each a state and works out the identity of the merged log. MergeLogFiles
 * then reads the records, leaves out duplicates and numbers the rows anew, replacing what the
 * table held. A file that cannot be read, a wrong checksum or a stop ends the merge with an empty
 * table, while a single faulty record is merely counted. The fixture writes the input files into a
 * scratch directory and holds the table and texts.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileMerge.h"
#include "tests/support/LogFileTestFiles.h"

namespace {

using LogFileTestFiles::Build;

using LogFileTestFiles::MayLine;

// Googletest builds a new fixture for each test, so file names can be used again without meeting
// files of another test. Within a test the table is shared by successive merges.
class LogFileMergeTest : public ::testing::Test {
protected:
    void SetUp() override { texts.SetLanguage(QStringLiteral("de")); }
    // Writes a file of the given record lines and returns its path.
    QString File(const char* name, const QList<QByteArray>& records,
                 const QByteArray& identity = "SWM 1;Hof;2.3.9.5;4.1;1.4") {
        // A file starts with a filler line, the announced number of records and the identity line;
        // the records follow. The count is taken from the list, so files made here announce what
        // they hold.
        QList<QByteArray> lines = {"fill", QByteArray::number(records.size()), identity};
        lines += records;
        const QString path = dir.filePath(QString::fromLatin1(name));
        // EXPECT reports a failed write but does not stop, so the path comes back even then.
        EXPECT_TRUE(LogFileTestFiles::Write(path, Build(lines)));
        return path;
    }
    // Date and hour of every merged row as "dd:hh".
    QStringList Days() const {
        // Date and time are read without a check for Null, so this may be called just for tables
        // whose rows have both.
        QStringList days;
        for (qsizetype row = 0; row < table.RowCount(); ++row)
            days << QStringLiteral("%1:%2")
                        .arg(table.Datum(row)->day())
                        .arg(*table.Uhrzeit(row) / 3600);
        return days;
    }

    QTemporaryDir dir;
    TranslationTable texts{QStringLiteral("LogTexts")};
    LogTable table;
};

TEST(MergeVersions, HigherVersion) {
    const struct {
        const char* a;
        const char* b;
        bool higher;
        bool failed;
    } cases[] = {
        {"2.4.0.0", "2.3.9.5", true, false}, {"2.3.9.5", "2.4.0.0", false, false},
        {"2.4", "2.4.0.0", false, false},    {"2.4.0.0", "2.4", false, false},
        {"1.10", "1.9", true, false},        {"1.4", "1.4", false, false},
        {"", "1.4", false, false},           {"1.4", "", true, false},
        {"1.x", "1.4", false, true},         {"2.x", "1.4", true, false},
    };
    for (const auto& c : cases) {
        bool failed = false;
        EXPECT_EQ(IsHigherVersion(QString::fromLatin1(c.a), QString::fromLatin1(c.b), &failed),
                  c.higher)
            << c.a << " " << c.b;
        EXPECT_EQ(failed, c.failed) << c.a << " " << c.b;
    }
}

TEST_F(LogFileMergeTest, CheckGivesStatesDifferencesAndTheMergedIdentity) {
    const QString first = File("a.ov4", {MayLine(1, 1)});
    // A newer firmware alone is no difference; the file stays Good.
    const QString newer = File("b.ov4", {MayLine(2, 1)}, "SWM 1;Hof;2.4.0.0;4.1;1.4");
    const QString other = File("c.ov4", {MayLine(3, 1)}, "SWM 2;Feld;2.4;4.2;1.5");
    // Three identity fields are too few for a merge, so this file counts as Faulty.
    const QString shortId = File("d.ov4", {MayLine(3, 1)}, "SWM 1;Hof;2.4");
    const QString badVersion = File("e.ov4", {MayLine(3, 1)}, "SWM 1;Hof;2.x.0.0;4.1;1.4");
    const QString noCount = dir.filePath(QStringLiteral("f.ov4"));
    // The announced count is the word "many", which cannot be read as a number.
    LogFileTestFiles::Write(noCount, Build({"fill", "many", "SWM 1;Hof;1;1;1"}));
    const QString missing = dir.filePath(QStringLiteral("missing.ov4"));

    const MergeCheck check =
        CheckMergeFiles({first, newer, other, shortId, badVersion, noCount, missing});
    // One state per file in the order of the arguments; a faulty file does not keep the ones
    // behind it from being checked.
    const MergeFileState states[] = {MergeFileState::Good,    MergeFileState::Good,
                                     MergeFileState::Differs, MergeFileState::Faulty,
                                     MergeFileState::Faulty,  MergeFileState::Faulty,
                                     MergeFileState::Faulty};
    ASSERT_EQ(check.files.size(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(check.files[i].state, states[i]) << i;
    EXPECT_EQ(check.faultyCount, 4);
    EXPECT_EQ(check.differenceCount, 2);  // module name and location of c.ov4
    EXPECT_EQ(check.files[2].location, QStringLiteral("Feld"));
    EXPECT_EQ(check.files[0].announced, 1);
    // Name and location come from the first file and stay, although the third file has others.
    EXPECT_EQ(check.identity.ModuleName, QStringLiteral("SWM 1"));
    EXPECT_EQ(check.identity.Location, QStringLiteral("Hof"));
    EXPECT_EQ(check.identity.FirmwareVersion, QStringLiteral("2.4.0.0"));  // "2.4" not comparable
    // The highest versions win, even out of a file that is marked as differing: program 4.2 and
    // protocol 1.5 both stand in c.ov4.
    EXPECT_EQ(check.identity.ProgramVersion, QStringLiteral("4.2"));
    EXPECT_EQ(check.identity.ProtocolVersion, QStringLiteral("1.5"));
}

TEST_F(LogFileMergeTest, MergesChronologicallyWithoutDuplicates) {
    QList<QByteArray> early, late;
    // The files overlap from 5 to 10 May. The third argument of MayLine is the event code, 5
    // unless given, so the changed line of 5 May carries code 6.
    for (int day = 1; day <= 10; ++day) early << MayLine(day, 8);
    for (int day = 5; day <= 20; ++day) late << MayLine(day, 8);
    late[0] = MayLine(5, 8, 6);  // same time as 5 May in the first file, different line
    const QString a = File("a.ov4", early), b = File("b.ov4", late);

    // The same path given twice is allowed and is read as two files.
    MergeResult r = MergeLogFiles({a, a}, table, texts);
    ASSERT_EQ(r.outcome, MergeOutcome::Complete);
    EXPECT_EQ(table.RowCount(), 10);  // the second copy is all duplicates

    r = MergeLogFiles({a, b}, table, texts);
    ASSERT_EQ(r.outcome, MergeOutcome::Complete);
    // 10 and 16 records make 26; those of 6 to 10 May are in both files and count once, which
    // leaves 21.
    ASSERT_EQ(table.RowCount(), 21);  // 1..20 May plus the second line of 5 May
    EXPECT_EQ(table.Position(0), 1);
    EXPECT_EQ(table.Position(20), 21);
    const QStringList days = Days();
    EXPECT_EQ(days.first(), QStringLiteral("1:8"));
    EXPECT_EQ(days.last(), QStringLiteral("20:8"));
    // 5 May twice, the line of the earlier file first.
    EXPECT_EQ(days[4], QStringLiteral("5:8"));
    EXPECT_EQ(days[5], QStringLiteral("5:8"));
    EXPECT_EQ(table.Int(4, LogField::HiddenEreignis), 5);
    EXPECT_EQ(table.Int(5, LogField::HiddenEreignis), 6);
    EXPECT_EQ(r.protocolLevel, 4);  // from the 15 fields of the lines
    EXPECT_EQ(table.Number(0, LogField::Luftfeuchte), 5.0);
    ASSERT_EQ(r.report.size(), 2);
    EXPECT_EQ(r.report[1].fileName, QStringLiteral("b.ov4"));
    // The report holds the number the file announces, not the 11 rows it added.
    EXPECT_EQ(r.report[1].announced, 16);
    EXPECT_FALSE(r.HasErrors());

    // A later file is merged in assuming its own order: an older record lands after its
    // predecessor in that file.
    const QString c = File("c.ov4", {MayLine(3, 12), MayLine(2, 12)});
    r = MergeLogFiles({a, c}, table, texts);
    ASSERT_EQ(r.outcome, MergeOutcome::Complete);
    // 2 May at 12 is older than 3 May at 8 but still follows 3 May at 12, its predecessor in
    // c.ov4. Sorting the complete result would move it.
    EXPECT_EQ(Days().mid(2, 3), (QStringList{"3:8", "3:12", "2:12"}));
}

TEST_F(LogFileMergeTest, ErrorsAndFailures) {
    const QString a = File("a.ov4", {MayLine(1, 8), MayLine(2, 8)});
    QByteArray noDate = MayLine(3, 8);
    // With the date gone the record has no place in time. It is left out and counted as an error,
    // so three of the four records become rows.
    noDate.replace("03.05.2021", "");
    const QString withError = File("err.ov4", {MayLine(1, 9), noDate});
    MergeResult r = MergeLogFiles({a, withError}, table, texts);
    ASSERT_EQ(r.outcome, MergeOutcome::Complete);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_TRUE(r.HasErrors());
    EXPECT_EQ(r.report[1].errors, 1);

    const QString shortLine = File("short.ov4", {MayLine(1, 8), "5;1;2"});
    QByteArray altered = Build({"f", "1", "M;L;1;1;1.4", MayLine(4, 4)});
    // Raising one character behind the finished checksum makes the content and the sum disagree.
    altered[altered.size() - 20] = char(altered[altered.size() - 20] + 1);
    const QString badSum = dir.filePath(QStringLiteral("sum.ov4"));
    LogFileTestFiles::Write(badSum, altered);
    const QString truncated = dir.filePath(QStringLiteral("trunc.ov4"));
    // The file announces three records, holds one and has no checksum.
    LogFileTestFiles::Write(truncated, Build({"f", "3", "M;L;1;1;1.4", MayLine(4, 4)}, ""));
    const struct {
        QString path;
        MergeOutcome outcome;
        const char* key;
    } cases[] = {
        {shortLine, MergeOutcome::CannotOpen, "strMsg_1"},
        {badSum, MergeOutcome::ChecksumError, "strMsg_2"},
        {truncated, MergeOutcome::CannotOpen, "strMsg_1"},
        {dir.filePath(QStringLiteral("missing.ov4")), MergeOutcome::CannotOpen, "strMsg_1"},
    };
    for (const auto& c : cases) {
        r = MergeLogFiles({a, c.path}, table, texts);
        EXPECT_EQ(r.outcome, c.outcome) << c.path.toStdString();
        EXPECT_EQ(r.messageKey, QString::fromLatin1(c.key));
        EXPECT_EQ(r.failedPath, c.path);
        // The good first file does not survive either: a failure leaves no partial merge in the
        // table.
        EXPECT_EQ(table.RowCount(), 0);
    }

    StopRequest stop;
    // The stop is requested before the merge begins, so a file that would merge without trouble
    // still ends as Cancelled. The options hold a pointer, so the StopRequest must live until the
    // call returns.
    stop.Request();
    MergeOptions options;
    options.stop = &stop;
    EXPECT_EQ(MergeLogFiles({a}, table, texts, options).outcome, MergeOutcome::Cancelled);
    EXPECT_EQ(table.RowCount(), 0);
}

}  // namespace
