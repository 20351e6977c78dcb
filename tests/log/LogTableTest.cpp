/*
 * Checks that the log table gives back what was put into it and that a value is shown with its
 * unit. A LogRecord goes in through Append and comes back whole through Record or field by field
 * through Text, Number and Int. The second way in is ResizeForFill, after which rows and pooled
 * texts are written directly. Both ways share one text pool and the same chunks, so the tests also
 * mix them. FullRecord supplies the record with values that most tests start from.
 */
#include <gtest/gtest.h>

#include "core/app/FieldDisplay.h"
#include "core/log/LogTable.h"

namespace {

// Sets the stored fields to values that differ from zero. The counter texts Tageszaehler and
// Jahreszaehler have no value here, because the table derives them from the hidden counters in
// seconds.
LogRecord FullRecord() {
    LogRecord r;
    r.Position = 7;
    r.Datum = QDate(2020, 6, 4);
    // Time of day is kept as seconds since midnight, here 52205.
    r.Uhrzeit = 14 * 3600 + 30 * 60 + 5;
    r.IO = 1;
    r.WEA = 2;
    r.Niederschlag = 0.5;
    r.Windgeschwindigkeit = 12.3;
    r.Rotordrehzahl = 12.5;
    r.Gondelposition = 245;
    r.Leistung = 1500;
    r.StatusWEA = QStringLiteral("RUN");
    r.Ereignis = QStringLiteral("  Start WEA");
    r.HiddenEreignis = 5;
    r.HiddenTageszaehler = 3600;
    r.HiddenJahreszaehler = 7200;
    r.Temperatur = -2.5;
    r.Luftfeuchte = 45.5;
    return r;
}

TEST(LogTable, RoundTripsEveryFieldAndNull) {
    LogTable table;
    LogRecord full = FullRecord();
    LogRecord empty;  // everything Null but Position
    empty.Position = 8;
    table.Append(full);
    table.Append(empty);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Record(0), full);
    EXPECT_EQ(table.Record(1), empty);
    // 3600 seconds read as one hour and 7200 as two.
    EXPECT_EQ(table.Text(0, LogField::Tageszaehler), QStringLiteral("01:00:00"));
    EXPECT_EQ(table.Text(0, LogField::Jahreszaehler), QStringLiteral("02:00:00"));
    for (LogField f : AllLogFields) {
        // Position is set in both rows, so it cannot meet the Null half of this check.
        if (f == LogField::Position) continue;
        EXPECT_FALSE(table.IsNull(0, f)) << LogFieldName(f);
        EXPECT_TRUE(table.IsNull(1, f)) << LogFieldName(f);
    }
}

// A field holding zero must stay apart from a field never set, or a dry hour or a stopped counter
// would look like missing data.
TEST(LogTable, ZeroIsNotNull) {
    LogTable table;
    LogRecord r;
    r.Niederschlag = 0;
    r.IO = 0;
    r.Uhrzeit = 0;
    r.HiddenTageszaehler = 0;
    r.StatusWEA = QString();  // an empty text is a value, not Null
    table.Append(r);
    EXPECT_EQ(table.Number(0, LogField::Niederschlag), 0.0);
    EXPECT_EQ(table.Int(0, LogField::IO), 0);
    EXPECT_EQ(table.Uhrzeit(0), 0);
    EXPECT_EQ(table.Text(0, LogField::Tageszaehler), QStringLiteral("00:00:00"));
    EXPECT_FALSE(table.IsNull(0, LogField::StatusWEA));
}

TEST(LogTable, KeepsOrderAcrossChunksAndPoolsTexts) {
    LogTable table;
    // A chunk holds 65536 rows, so these fill one and put 4464 rows into the second.
    const qsizetype n = 70000;  // more than one storage chunk
    for (qsizetype i = 0; i < n; ++i) {
        LogRecord r;
        r.Position = int(i + 1);
        r.StatusWEA = QStringLiteral("S%1").arg(i % 3);
        table.Append(r);
    }
    ASSERT_EQ(table.RowCount(), n);
    EXPECT_EQ(table.Position(0), 1);
    // Row 65536 is the first of the second chunk, where a wrong split of the index would show.
    EXPECT_EQ(table.Position(65536), 65537);
    EXPECT_EQ(table.Position(n - 1), n);
    EXPECT_EQ(table.Texts().Count(), 4u);  // Null slot + three texts
    // Rows 0 and 3 both hold "S0" because 0 and 3 leave the same remainder, so they must share one
    // pooled id.
    EXPECT_EQ(table.TextId(0, LogField::StatusWEA), table.TextId(3, LogField::StatusWEA));
    table.Clear();
    EXPECT_EQ(table.RowCount(), 0);
}

TEST(LogTable, FilledInPlaceThenAppendedAndTruncated) {
    LogTable table;
    const qsizetype n = 70000;  // ends in a short chunk
    table.ResizeForFill(n);
    ASSERT_EQ(table.RowCount(), n);
    // Rows hold the id of a text and not the text, so it has to be interned in this table's own
    // pool first.
    const uint32_t id = table.FillTexts().Intern(QStringLiteral("RUN"));
    for (qsizetype i = 0; i < n; ++i) {
        LogRow& row = table.FillRow(i);
        // SetNull takes the position of the row, counted from 1, and leaves fields such as Datum
        // Null.
        row.SetNull(int(i + 1));
        row.statusId = id;
    }
    LogRecord last = FullRecord();
    table.Append(last);  // the short chunk grows, its rows stay
    ASSERT_EQ(table.RowCount(), n + 1);
    EXPECT_EQ(table.Position(n - 1), n);
    EXPECT_EQ(table.Text(n - 1, LogField::StatusWEA), QStringLiteral("RUN"));
    EXPECT_TRUE(table.IsNull(n - 1, LogField::Datum));
    EXPECT_EQ(table.Record(n), last);
    // The appended "RUN" finds the text interned during the fill.
    EXPECT_EQ(table.TextId(n, LogField::StatusWEA), id);
    // Growing brings the short chunk to full size: 2 * 65536 = 131072 rows, and the division by
    // 1000 gives 131. The rounding leaves room for other memory the table counts.
    EXPECT_EQ(table.MemoryBytes() / sizeof(LogRow) / 1000, 131u);  // two full chunks
    table.Truncate(10);
    EXPECT_EQ(table.RowCount(), 10);
    // Append returns the index of the new row, which is 10 once rows 0 to 9 are left.
    EXPECT_EQ(table.Append(last), 10);
    EXPECT_EQ(table.Record(10), last);
}

TEST(LogTable, RewritesEventTextsFromCodes) {
    LogTable table;
    LogRecord a = FullRecord();
    LogRecord b;
    b.Ereignis = QStringLiteral("  07");
    b.HiddenEreignis = 7;
    LogRecord c;  // Null code
    table.Append(a);
    table.Append(b);
    table.Append(c);
    int calls = 0;
    // The callback is asked for codes 5 and 7. The row without a code gets the fixed text and no
    // call, hence the count of two.
    table.RewriteEventTexts(
        [&](int code) {
            ++calls;
            return QStringLiteral("  code %1").arg(code);
        },
        QStringLiteral("  "));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(table.Text(0, LogField::Ereignis), QStringLiteral("  code 5"));
    EXPECT_EQ(table.Text(1, LogField::Ereignis), QStringLiteral("  code 7"));
    EXPECT_EQ(table.Text(2, LogField::Ereignis), QStringLiteral("  "));
    EXPECT_EQ(table.Int(0, LogField::HiddenEreignis), 5);
}

// A Null field gives an empty text without a unit, while zero is a value and reads "0 mm/h". The
// decimal comma stays in the other languages; the rotor unit changes from "U/min" to "rpm".
TEST(FieldDisplay, UnitsOnlyBehindValues) {
    LogTable table;
    LogRecord level1 = FullRecord();
    level1.Temperatur.reset();
    level1.Luftfeuchte.reset();
    level1.Niederschlag = 0;
    table.Append(level1);
    struct Case {
        LogField field;
        const char* language;
        QString text;
    } cases[] = {
        {LogField::Datum, "de", QStringLiteral("04.06.2020")},
        {LogField::Uhrzeit, "de", QStringLiteral("14:30:05")},
        {LogField::Niederschlag, "de", QStringLiteral("0 mm/h")},
        {LogField::Windgeschwindigkeit, "de", QStringLiteral("12,3 m/s")},
        {LogField::Rotordrehzahl, "de", QStringLiteral("12,5 U/min")},
        {LogField::Rotordrehzahl, "uk", QStringLiteral("12,5 rpm")},
        {LogField::Rotordrehzahl, "dk", QStringLiteral("12,5 rpm")},
        {LogField::Gondelposition, "de", QStringLiteral("245\u00b0")},
        {LogField::Leistung, "de", QStringLiteral("1500 KW")},
        {LogField::Temperatur, "de", QString()},
        {LogField::Luftfeuchte, "de", QString()},
        {LogField::StatusWEA, "de", QStringLiteral("RUN")},
        {LogField::Tageszaehler, "de", QStringLiteral("01:00:00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldDisplayText(table, 0, c.field, QString::fromLatin1(c.language)), c.text)
            << LogFieldName(c.field) << " " << c.language;
    // Row 1 has the two fields that row 0 left Null, so their units are seen as well.
    LogRecord warm;
    warm.Temperatur = -3.45;
    warm.Luftfeuchte = 45.5;
    table.Append(warm);
    EXPECT_EQ(FieldDisplayText(table, 1, LogField::Temperatur, QStringLiteral("de")),
              QStringLiteral("-3,45 \u00b0C"));
    EXPECT_EQ(FieldDisplayText(table, 1, LogField::Luftfeuchte, QStringLiteral("de")),
              QStringLiteral("45,5 %"));
}

}  // namespace
