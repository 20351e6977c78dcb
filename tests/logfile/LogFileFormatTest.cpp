/*
 * Tests the building blocks that turn log file lines into values and back. The scrambler shifts
 * characters by a repeating key while it sums their plain codes, and keeps both key position and
 * sum from call to call. Around it stand helpers without shared state: splitting a line, escaping
 * texts, and choosing protocol level, progress step and file kind. The number cache must give the
 * same bytes as Formats::AppendNumber, with which it is compared value by value.
 */
#include <gtest/gtest.h>

#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogFileProgress.h"
#include "core/logfile/LogScrambler.h"
#include "core/logfile/NumberTextCache.h"

#include <random>

namespace {

// The key repeats after 27 characters, so 285 characters use each key position at least ten times.
// Not every pair of character and key position occurs; that would take 27 * 95 characters.
TEST(LogScrambler, RoundTripsPrintableCharactersAtEveryKeyPositionAndSumsPlainCodes) {
    QByteArray plain;
    for (int round = 0; round < 3; ++round)
        for (int c = 32; c <= 126; ++c) plain += char(c);  // 285 characters: all positions
    QByteArray data = plain;
    LogScrambler writer;
    writer.Scramble(data.data(), size_t(data.size()));
    // The checksum is taken over the plain text in both directions: 3 * 7505 = 22515 for this
    // input.
    int32_t expected = 0;
    for (char c : plain) expected += uint8_t(c);
    EXPECT_EQ(writer.Checksum(), expected);
    // Scrambled text stays within the 95 printable codes, so it can never contain a line end that
    // would split a record.
    for (char c : data) {
        EXPECT_GE(uint8_t(c), 32);
        EXPECT_LE(uint8_t(c), 126);
    }
    EXPECT_NE(data, plain);

    // A fresh object is needed because the writer's key position has moved on; reading has to
    // start at the first key again.
    LogScrambler reader;
    reader.Unscramble(data.data(), size_t(data.size()), true);
    EXPECT_EQ(data, plain);
    EXPECT_EQ(reader.Checksum(), expected);
    // Key positions count from 1: 285 is ten full rounds and 15 more, so the next one is 16.
    EXPECT_EQ(reader.KeyPosition(), 285 % 27 + 1);
}

TEST(LogScrambler, KeyRunsOnAcrossCallsAndUncountedTextLeavesTheSum) {
    // "A" (65) with key 10 is "K"; "~" (126) with key 57 wraps to 88 ("X").
    QByteArray a = "A", b = "~";
    LogScrambler s;
    s.Scramble(a.data(), 1);
    // The second call must go on with the second key. 126 + 57 = 183 lies above 126, so 95 is
    // taken off and 88 remains; starting again with key 10 would give 41, a ")".
    s.Scramble(b.data(), 1);
    EXPECT_EQ(a, "K");
    EXPECT_EQ(b, "X");
    EXPECT_EQ(s.Checksum(), 65 + 126);

    QByteArray ab = "KX";
    LogScrambler r;
    // With false as last argument the text is decoded and the key moves on, but the sum stays as
    // it was.
    r.Unscramble(ab.data(), 2, false);
    EXPECT_EQ(ab, "A~");
    EXPECT_EQ(r.Checksum(), 0);
}

TEST(LogScrambler, ChecksumWrapsAsSigned32Bit) {
    QByteArray big(20'000'000, '~');  // 2.52e9 > INT32_MAX
    LogScrambler s;
    s.Scramble(big.data(), size_t(big.size()));
    // The expected value is computed unsigned, where 2520000000 still fits, since signed overflow
    // is undefined. Read as signed it is -1774967296.
    EXPECT_EQ(s.Checksum(), int32_t(uint32_t(20'000'000u * 126u)));
    EXPECT_LT(s.Checksum(), 0);
}

// A line with n semicolons gives n + 1 fields, so an empty line gives one empty field and a
// closing semicolon adds another.
TEST(LogFileFormat, SplitsAtEverySemicolon) {
    const struct {
        const char* line;
        std::vector<std::string_view> fields;
    } cases[] = {
        {"", {""}},           {"a", {"a"}},      {"a;b;c", {"a", "b", "c"}},
        {";;", {"", "", ""}}, {"a;", {"a", ""}}, {"5;;12:00:00", {"5", "", "12:00:00"}},
    };
    // One vector serves all cases, so SplitFields has to drop the fields of the line before. The
    // views point into the line, which must outlive them.
    std::vector<std::string_view> fields;
    for (const auto& c : cases) {
        LogFileFormat::SplitFields(c.line, fields);
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

TEST(LogFileFormat, LocationEscapesAndSemicolons) {
    EXPECT_EQ(LogFileFormat::EscapeLocation(QStringLiteral("Übersee-Straße äöüÄÖ")),
              QStringLiteral("&Uebersee-Stra&sse &ae&oe&ue&Ae&Oe"));
    EXPECT_EQ(LogFileFormat::UnescapeLocation(QStringLiteral("&Uebersee-Stra&sse &ae&oe&ue&Ae&Oe")),
              QStringLiteral("Übersee-Straße äöüÄÖ"));
    // No escape for "&" itself: a written "&ae" reads back as "ä".
    EXPECT_EQ(LogFileFormat::UnescapeLocation(QStringLiteral("B&aeck & Co")),
              QStringLiteral("Bäck & Co"));
    // A plain semicolon would be taken as a field border, so it is written as "&sc".
    EXPECT_EQ(LogFileFormat::EscapeSemicolon(QStringLiteral("a;b")), QStringLiteral("a&scb"));
    EXPECT_EQ(LogFileFormat::UnescapeSemicolon(QStringLiteral("a&scb")), QStringLiteral("a;b"));
}

// The level is the number behind the dot, and the number before it does not count: "2.1" gives 1.
// Anything but two parts gives 0 without failing, while a second part that is no number gives 0
// and sets the flag.
TEST(LogFileFormat, ProtocolLevelFromVersionFieldCountAndProgressStep) {
    const struct {
        const char* version;
        int level;
        bool failed;
    } versions[] = {{"1.4", 4, false}, {"1.5", 5, false},   {"2.1", 1, false}, {"", 0, false},
                    {"1", 0, false},   {"1.4.0", 0, false}, {"1.x", 0, true},  {"1.", 0, true}};
    for (const auto& c : versions) {
        bool failed = false;
        EXPECT_EQ(LogFileFormat::ProtocolLevelFromVersion(QString::fromLatin1(c.version), &failed),
                  c.level)
            << c.version;
        EXPECT_EQ(failed, c.failed) << c.version;
    }
    // 15 fields mean level 4 straight after level 2 for 14, so level 3 cannot come from a field
    // count here.
    const int counts[][2] = {{12, 0}, {13, 1}, {14, 2}, {15, 4}, {1, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(LogFileFormat::ProtocolLevelFromFieldCount(size_t(c[0])), c[1]) << c[0];
    // The upper bounds belong to the smaller step: 1000 rows still report each row, 1001 go in
    // tens.
    const qint64 steps[][2] = {{0, 1},       {1000, 1},     {1001, 10},    {10000, 10},
                               {10001, 100}, {100000, 100}, {100001, 1000}};
    for (const auto& c : steps) EXPECT_EQ(LogFileProgressStep(c[0]), c[1]) << c[0];
    const struct {
        const char* path;
        LogFileKind kind;
    } kinds[] = {{"/a/b.ov4", LogFileKind::Ov4},
                 {"B.OV3", LogFileKind::Ov3},
                 {"c.Ov2", LogFileKind::Ov2},
                 {"d.ov5", LogFileKind::Unknown},
                 {"ov4", LogFileKind::Unknown}};
    for (const auto& c : kinds)
        EXPECT_EQ(LogFileKindOf(QString::fromLatin1(c.path)), c.kind) << c.path;
}

TEST(NumberTextCache, GivesTheTextOfTheProgramFormat) {
    // Many more values than cache slots, each asked twice: hits, misses and evictions.
    std::mt19937_64 random(7);
    std::vector<double> values = {0, -0.0, 1e-7, 1e21, 100000, 0.1 + 0.2, -12.25, 1e300};
    // The cast to signed comes before the subtraction, as the unsigned result would wrap below
    // zero. The values run from -10000.0 to 10000.0 in tenths.
    for (int i = 0; i < 20000; ++i)
        values.push_back(double(int64_t(random() % 200001) - 100000) / 10.0);
    NumberTextCache cache;
    for (int round = 0; round < 2; ++round) {
        for (double v : values) {
            // The "x" in front shows that both functions append and leave what is already in the
            // buffer.
            QByteArray cached = "x", direct = "x";
            cache.Append(cached, v);
            Formats::AppendNumber(direct, v);
            ASSERT_EQ(cached, direct) << v;
        }
    }
}

}  // namespace
