// Loading in parallel slices must give exactly what loading on one thread gives: the same rows,
// the same pooled text ids, the same outcome, wherever the cuts fall.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileLines.h"
#include "core/logfile/LogFileReader.h"
#include "tests/support/LogFileTestFiles.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using LogFileTestFiles::Build;

// One load's results together. LoadLogFile fills table and identity through references, so a
// Loaded has to outlive the call that fills it.
struct Loaded {
    LoadResult result;
    LogTable table;
    ModuleIdentity identity;
    QList<Progress> reports;
};

// Each test runs in a new fixture with its own temporary folder, so file names may repeat between
// tests. Within one test, writing a name again replaces the file.
class LogFileSliceTest : public ::testing::Test {
protected:
    void SetUp() override { texts.SetLanguage(QStringLiteral("de")); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    std::unique_ptr<Loaded> Load(const QString& name, const QByteArray& bytes, int slices,
                                 const StopRequest* stop = nullptr) {
        // An EXPECT, because a function that returns a value cannot use the ASSERT macros; a
        // failed write is reported and the load is still tried.
        EXPECT_TRUE(LogFileTestFiles::Write(Path(name), bytes));
        auto loaded = std::make_unique<Loaded>();
        LoadOptions options;
        options.slices = slices;
        options.stop = stop;
        // The callback refers to the local pointer, so it may run only while LoadLogFile is
        // running. It appends without a lock and so counts on reports not overlapping, however
        // many slices are at work.
        options.progress = [&loaded](const Progress& p) { loaded->reports << p; };
        loaded->result = LoadLogFile(Path(name), loaded->table, loaded->identity, texts, options);
        return loaded;
    }
    // Rows, ids and pool of `b` are those of `a`.
    static void ExpectSame(const Loaded& a, const Loaded& b) {
        EXPECT_EQ(b.result.outcome, a.result.outcome);
        EXPECT_EQ(b.result.messageKey, a.result.messageKey);
        EXPECT_EQ(b.identity.ProtocolLevel, a.identity.ProtocolLevel);
        // The counts are fatal checks because the loops below index `b` by the counts of `a`. A
        // fatal failure leaves only this function; the calling test goes on with its next slice
        // count.
        ASSERT_EQ(b.table.RowCount(), a.table.RowCount());
        ASSERT_EQ(b.table.Texts().Count(), a.table.Texts().Count());
        // Comparing the pool id by id also fixes its order: slices that found the same texts but
        // numbered them differently would fail here.
        for (uint32_t id = 0; id < a.table.Texts().Count(); ++id)
            EXPECT_EQ(b.table.Texts().Text(id), a.table.Texts().Text(id)) << id;
        for (qsizetype row = 0; row < a.table.RowCount(); ++row) {
            ASSERT_EQ(b.table.Record(row), a.table.Record(row)) << row;
            ASSERT_EQ(b.table.TextId(row, LogField::StatusWEA),
                      a.table.TextId(row, LogField::StatusWEA));
            ASSERT_EQ(b.table.TextId(row, LogField::Ereignis),
                      a.table.TextId(row, LogField::Ereignis));
        }
    }

    QTemporaryDir dir;
    TranslationTable texts{QStringLiteral("LogTexts")};
};

// Record lines of every kind: good rows, error rows, blanks and ";" in the status, empty lines,
// a long line, and field counts that leave the protocol level open until line 5.
QList<QByteArray> MixedLines(int records) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated and equal
    // record counts build equal lines.
    std::mt19937 random(7);
    QList<QByteArray> lines = {"filler", QByteArray::number(records), "SWM;Ort;1.0"};
    for (int i = 0; i < records; ++i) {
        // Days stop at 28, so the date exists in any month: i = 30 gives 3.04.2010.
        const QByteArray date = QByteArray::number(i % 28 + 1) + ".0" +
                                QByteArray::number(i % 9 + 1) + ".20" +
                                QByteArray::number(10 + i % 15);
        // Only five different states, "S 0" to "S 4", so the same text turns up in several slices
        // and must still end under the id it has on one thread.
        const QByteArray status = QByteArray("S ") + QByteArray::number(random() % 5);
        // The first four records are forced to the twelve-field kind. After them the draw runs
        // from 0 to 8, and 7 and 8 both fall to the default.
        switch (i < 4 ? 5 : random() % 9) {
            case 0:  // error row: a number with a point
                lines << "5;1;10:00:00;" + date + ";1;2;1.5;2;3;" + status + ";1;2;3;4;5";
                break;
            case 1:  // error row: impossible date
                lines << "7;1;10:00:00;31.02.2021;1;2;1;2;3;" + status + ";1;2;3;4;5";
                break;
            case 2:  // status holding ";"
                // Seventeen fields instead of fifteen: the state "A;B; C" brings two separators of
                // its own. The eighth field is empty.
                lines << "12;9;23:59:59;" + date + ";3;4;0,5;;7;A;B; C;8;9;10;11,5;12";
                break;
            case 3:
                lines << "";
                break;
            case 4:
                // A row of fifteen fields with decimal commas and an empty seventh field. The
                // event code in front runs from 0 to 1199.
                lines << QByteArray::number(int(random() % 1200)) + ";" +
                             QByteArray::number(i * 7) + ";" + QByteArray::number(i % 24) +
                             ":15:00;" + date + ";1;1;;12,3;1500;" + status + ";" +
                             QByteArray::number(i) + ";245;15,5;-2,5;" +
                             QByteArray::number(i % 100) + ",5";
                break;
            case 5:  // twelve fields: no protocol level yet
                lines << "3;1;01:02:03;" + date + ";1;2;3;4;5;" + status + ";6;7";
                break;
            case 6:
                lines << QByteArray(3000, '9');
                break;
            default:
                // Values in unusual spellings: a time without seconds, a negative zero and an
                // exponent.
                lines << "1;2;3:4;" + date + ";5;6;-0;1e3;" + status + ";7;8;9;10;11;12";
                break;
        }
    }
    return lines;
}

// LF line ends on every other line (the key ignores line ends of either kind).
QByteArray WithSomeBareLineFeeds(QByteArray crlf, bool all) {
    QByteArray out;
    int line = 0;
    for (const QByteArray& piece : crlf.split('\n')) {
        // An empty line of the CR LF file arrives here as a lone "\r" and is kept. What is skipped
        // is the empty piece behind the last line feed.
        if (piece.isEmpty()) continue;
        QByteArray text = piece;
        // `line` counts from 0, so the second, fourth and sixth lines lose their carriage return;
        // with `all` set, the others do too.
        if ((all || line % 2 == 1) && text.endsWith('\r')) text.chop(1);
        out += text + '\n';
        ++line;
    }
    return out;
}

TEST_F(LogFileSliceTest, EverySliceCountLoadsWhatOneSliceLoads) {
    // 40 records make 44 lines with the three leading lines and the checksum, so 50 slices are
    // more than there are lines.
    const QByteArray crlf = Build(MixedLines(40));
    // The last two entries reuse the CR LF bytes under other file endings; the expected outcome
    // and protocol level stay the same.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"crlf.ov4", crlf},
        {"mixed.ov4", WithSomeBareLineFeeds(crlf, false)},
        {"lf.ov4", WithSomeBareLineFeeds(crlf, true)},
        {"ov2.ov2", crlf},
        {"other.txt", crlf},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString name = QString::fromLatin1(file.name);
        const auto one = Load(name, file.bytes, 1);
        ASSERT_EQ(one->result.outcome, LoadOutcome::Complete);
        EXPECT_EQ(one->identity.ProtocolLevel, 4);  // decided after the first four lines
        // Cuts at every line, more slices than lines, and a few counts in between.
        for (int slices : {2, 3, 5, 16, 50}) {
            SCOPED_TRACE(slices);
            ExpectSame(*one, *Load(name, file.bytes, slices));
        }
    }
}

TEST_F(LogFileSliceTest, DamagedFilesEndAsWithOneSlice) {
    const QList<QByteArray> lines = MixedLines(30);
    QByteArray altered = Build(lines);
    // The byte must really change: an 'a' becomes 'b', anything else becomes 'a'.
    altered[altered.size() / 2] = char(altered[altered.size() / 2] == 'a' ? 'b' : 'a');
    QByteArray moreLines = Build(lines);
    moreLines += moreLines.mid(moreLines.indexOf('\n') + 1);
    const QByteArray noChecksum = Build(lines, "");
    const struct {
        const char* name;
        QByteArray bytes;
        LoadOutcome outcome;
    } cases[] = {
        {"altered.ov4", altered, LoadOutcome::ChecksumDiffers},
        {"no-checksum.ov4", noChecksum, LoadOutcome::ChecksumUnreadable},
        {"truncated.ov4", noChecksum.left(noChecksum.size() * 2 / 3),
         LoadOutcome::ChecksumUnreadable},
        {"more-lines.ov4", moreLines, LoadOutcome::Complete},
        {"count-0.ov4", Build({"f", "0", "M;L;1"}), LoadOutcome::Complete},
        {"huge-count.ov4", Build({"f", "2000000000", "M;L;1", "1;2"}),
         LoadOutcome::ChecksumUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const auto one = Load(name, c.bytes, 1);
        EXPECT_EQ(one->result.outcome, c.outcome);
        for (int slices : {2, 4, 9, 64}) {
            SCOPED_TRACE(slices);
            ExpectSame(*one, *Load(name, c.bytes, slices));
        }
    }
}

TEST_F(LogFileSliceTest, ProgressAndCancelWithSeveralSlices) {
    const QByteArray bytes = Build(MixedLines(3000));
    const auto loaded = Load(QStringLiteral("p.ov4"), bytes, 4);
    ASSERT_EQ(loaded->result.outcome, LoadOutcome::Complete);
    ASSERT_FALSE(loaded->reports.isEmpty());
    // Slices may finish in any order, yet rowsDone must not fall from one report to the next.
    for (qsizetype i = 1; i < loaded->reports.size(); ++i)
        EXPECT_GE(loaded->reports[i].rowsDone, loaded->reports[i - 1].rowsDone);
    EXPECT_EQ(loaded->reports.last().rowsDone, 3000);
    EXPECT_EQ(loaded->reports.last().announced, 3000);
    const auto one = Load(QStringLiteral("p.ov4"), bytes, 1);
    EXPECT_EQ(loaded->reports.last().dateText, one->reports.last().dateText);

    // The stop is requested before the load begins, so the result does not depend on timing. No
    // partial rows may stay in the table.
    StopRequest stop;
    stop.Request();
    const auto cancelled = Load(QStringLiteral("p.ov4"), bytes, 4, &stop);
    EXPECT_EQ(cancelled->result.outcome, LoadOutcome::Cancelled);
    EXPECT_EQ(cancelled->table.RowCount(), 0);
}

// Another process cuts the file once its first lines are read, while the rest is still mapped:
// deep cuts take whole pages away, a cut of a few bytes only the end of the last one. The load
// ends as loading the cut file ends, on one thread or several, and the program goes on.
TEST_F(LogFileSliceTest, AFileCutWhileLoadingEndsAsTheCutFile) {
    const QByteArray bytes = Build(MixedLines(3000));
    // Guards the set-up: the file must span many memory pages for a deep cut to take whole ones
    // away. About one record in nine is 3000 bytes long, which alone gives roughly a megabyte.
    ASSERT_GT(bytes.size(), 256 * 1024);
    const QString path = Path(QStringLiteral("cut.ov4"));
    // Cutting 3 bytes removes the final CR LF and the last digit of the checksum.
    for (qint64 cutAt : {bytes.size() / 3, bytes.size() - 3}) {
        SCOPED_TRACE(cutAt);
        const auto cut = Load(QStringLiteral("cut-before.ov4"), bytes.left(cutAt), 1);
        for (int slices : {1, 2, 4}) {
            SCOPED_TRACE(slices);
            // The round before left the file shortened, so it is written in full again.
            ASSERT_TRUE(LogFileTestFiles::Write(path, bytes));
            Loaded loaded;
            LoadOptions options;
            options.slices = slices;
            int cuts = 0;
            // This hook places the cut inside the load instead of before it. Being called more
            // than once does no harm, as resizing to the same length changes nothing more.
            options.identityRead = [&](const ModuleIdentity&) {
                cuts += QFile::resize(path, cutAt) ? 1 : 0;
            };
            loaded.result = LoadLogFile(path, loaded.table, loaded.identity, texts, options);
            EXPECT_GE(cuts, 1);
            ExpectSame(*cut, loaded);
        }
    }
}

TEST(LogFileLines, CountsWhatTheLineCursorReads) {
    std::mt19937 random(3);
    // A brace list of characters has no closing zero, so sizeof gives 6. Two of the six are
    // line-end characters, which makes empty lines, lone CR or LF and pairs in either order
    // frequent.
    const char alphabet[] = {'a', ';', '\r', '\n', ' ', '7'};
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 99, so the empty range is covered too.
        std::string text(random() % 100, ' ');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        LogFileLines lines(text.data(), text.data() + text.size());
        LogFileLines::Count expected;
        const char* data = nullptr;
        size_t size = 0;
        while (lines.Next(data, size)) {
            ++expected.lines;
            expected.characters += qint64(size);
        }
        // CountOf must agree with Next on where a line ends and on which characters belong to it.
        const auto count = LogFileLines::CountOf(text.data(), text.data() + text.size());
        ASSERT_EQ(count.lines, expected.lines) << text;
        ASSERT_EQ(count.characters, expected.characters) << text;
    }
}

#ifdef Q_OS_UNIX
TEST_F(LogFileSliceTest, RefusesPipesAndDevices) {
    const QString fifo = Path(QStringLiteral("pipe.ov4"));
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends. The load
    // has to turn both away by their kind, or this test could hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        LogTable table;
        ModuleIdentity identity;
        EXPECT_EQ(LoadLogFile(path, table, identity, texts).outcome, LoadOutcome::CannotOpen)
            << path.toStdString();
    }
}
#endif

}  // namespace
