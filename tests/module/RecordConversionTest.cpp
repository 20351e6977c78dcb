/*
 * Checks how received log records become LogRecord rows, from "#"-separated TCP fields and from
 * lettered serial lines, and how a serial day reply is split and summed. For TCP, TcpRecord cuts
 * the text into views padded to the record length and ConvertTcp passes them to ConvertTcpRecord.
 * On the serial path ParseSerialRecordLine comes first and ConvertSerialRecord takes its result.
 * Both conversions get event texts through an EventTextCache, and a field that cannot be read
 * turns the whole row into an error row that keeps only its position.
 */
#include <gtest/gtest.h>

#include "core/app/TranslationTable.h"
#include "core/module/RecordConversion.h"
#include "core/module/SerialDayReply.h"

namespace {

// A TCP record from "#"-separated text, padded with empty fields to L.
struct TcpRecord {
    QByteArray text;
    // These point into text, so they are valid only while the record lives.
    std::vector<QByteArrayView> fields;
    TcpRecord(const char* record, int L) : text(record) {
        qsizetype start = 0;
        for (int r = 0; r < L; ++r) {
            const qsizetype at = text.indexOf('#', start);
            // After the last field start is size + 1, which tells the end from an empty last
            // field: "a#" gives "a", then a real empty field at start = 2, and padding from the
            // third on.
            if (start > text.size()) {
                fields.emplace_back();
            } else {
                const qsizetype end = at < 0 ? text.size() : at;
                fields.emplace_back(text.constData() + start, end - start);
                start = at < 0 ? text.size() + 1 : at + 1;
            }
        }
    }
};

LogRecord ConvertTcp(const char* record, int level, bool* ok = nullptr) {
    static const TranslationTable texts(QStringLiteral("LogTexts"));
    EventTextCache cache(texts);
    // The record grows with the level: 13 fields at first, temperature as the 14th from level 2,
    // humidity as the 15th from 4, and finer rain as the 16th from 5.
    const int L = level >= 5 ? 16 : level >= 4 ? 15 : level >= 2 ? 14 : 13;
    TcpRecord r(record, L);
    LogRecord row;
    // A preset number that the conversion must leave alone, even when it makes an error row.
    row.Position = 7;
    const bool converted = ConvertTcpRecord(r.fields.data(), L, level, cache, row);
    if (ok) *ok = converted;
    return row;
}

constexpr const char* Base = "200604#143005#1#2#3725#7200#5#123#150#245#1500#RUN#5";

TEST(RecordConversionTest, TcpRecordFieldsAndScalings) {
    bool ok = false;
    // Wind 123 and rotor speed 150 are tenths, temperature and humidity hundredths, position and
    // power whole numbers. The counter 3725 is in seconds: 1 h, 2 min, 5 s. EXPECT_EQ compares
    // doubles exactly, so the scaling must give the same value as the literal.
    const LogRecord r =
        ConvertTcp("200604#143005#1#2#3725#7200#5#123#150#245#1500#RUN#5#-250#4550#7", 5, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r.Position, 7);
    EXPECT_EQ(r.Datum, QDate(2020, 6, 4));
    EXPECT_EQ(r.Uhrzeit, 14 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(r.IO, 1);
    EXPECT_EQ(r.WEA, 2);
    EXPECT_EQ(r.HiddenTageszaehler, 3725);
    EXPECT_EQ(r.Tageszaehler(), QStringLiteral("01:02:05"));
    EXPECT_EQ(r.HiddenJahreszaehler, 7200);
    EXPECT_EQ(r.Niederschlag, 0.07);  // r = 16 replaces r = 7
    EXPECT_EQ(r.Windgeschwindigkeit, 12.3);
    EXPECT_EQ(r.Rotordrehzahl, 15.0);
    EXPECT_EQ(r.Gondelposition, 245.0);
    EXPECT_EQ(r.Leistung, 1500.0);
    EXPECT_EQ(r.StatusWEA, QStringLiteral("RUN"));
    EXPECT_EQ(r.HiddenEreignis, 5);
    EXPECT_EQ(r.Ereignis, QStringLiteral("  Start WEA"));
    EXPECT_EQ(r.Temperatur, -2.5);
    EXPECT_EQ(r.Luftfeuchte, 45.5);
}

TEST(RecordConversionTest, ImpliedDecimalsNullRulesAndLevels) {
    struct Case {
        QByteArray record;
        int level;
        std::optional<double> rain, temperature, humidity;
    };
    const QByteArray base = "200604#143005#1#2#0#0#";
    // An empty field gives Null, while "0" gives 0.0. Rain in field 7 is in tenths, so 1234 is
    // 123.4; field 16 is in hundredths, so 45 is 0.45.
    const Case cases[] = {
        {base + "0#1#1#1#1#1#5", 1, 0.0, std::nullopt, std::nullopt},
        {base + "7#1#1#1#1#1#5", 1, 0.7, std::nullopt, std::nullopt},
        {base + "1234#1#1#1#1#1#5", 1, 123.4, std::nullopt, std::nullopt},
        {base + "#1#1#1#1#1#5", 1, std::nullopt, std::nullopt, std::nullopt},
        {base + "7#1#1#1#1#1#5#-250", 2, 0.7, -2.5, std::nullopt},
        {base + "7#1#1#1#1#1#5#-250#4550", 4, 0.7, -2.5, 45.5},
        {base + "7#1#1#1#1#1#5##", 4, 0.7, std::nullopt, std::nullopt},
        {base + "7#1#1#1#1#1#5#1#1#7", 5, 0.07, 0.01, 0.01},
        {base + "7#1#1#1#1#1#5#1#1#45", 5, 0.45, 0.01, 0.01},
        {base + "7#1#1#1#1#1#5#1#1#1234", 5, 12.34, 0.01, 0.01},
        {base + "7#1#1#1#1#1#5#1#1#", 5, 0.7, 0.01, 0.01},  // empty r = 16 keeps r = 7
    };
    for (const Case& c : cases) {
        bool ok = false;
        const LogRecord r = ConvertTcp(c.record.constData(), c.level, &ok);
        ASSERT_TRUE(ok) << c.record.constData();
        EXPECT_EQ(r.Niederschlag, c.rain) << c.record.constData();
        EXPECT_EQ(r.Temperatur, c.temperature) << c.record.constData();
        EXPECT_EQ(r.Luftfeuchte, c.humidity) << c.record.constData();
    }
    // Empty fields give Null in both fields of a pair.
    const LogRecord empty = ConvertTcp("#############", 1);
    EXPECT_EQ(empty, [] {
        LogRecord r;
        r.Position = 7;
        return r;
    }());
}

TEST(RecordConversionTest, EventTextFromTheReceivedText) {
    // The lookup goes by the text, not the number: "02" is not found and is shown as received,
    // although HiddenEreignis becomes 2. The unknown 99 is shown in the same way, behind the usual
    // two spaces.
    const std::pair<const char*, const char*> cases[] = {
        {"2", "  Schattenwurf"}, {"99", "  99"}, {"02", "  02"}, {"61", "  Beginn Zeitscheibe 22"}};
    for (const auto& [code, text] : cases) {
        QByteArray record = QByteArray(Base).chopped(1) + code;
        const LogRecord r = ConvertTcp(record.constData(), 1);
        EXPECT_EQ(r.Ereignis, QString::fromUtf8(text)) << code;
        EXPECT_EQ(r.HiddenEreignis, QByteArray(code).toInt());
    }
}

TEST(RecordConversionTest, UnreadableFieldsMakeAnErrorRow) {
    // One bad field is enough to lose the good ones beside it. 99999999999 exceeds a 32-bit int,
    // and the minus sign that a temperature may have is refused for rain.
    const char* bad[] = {
        "200631#143005#1#2#0#0#5#1#1#1#1#1#5",   // 31 June
        "200604#246000#1#2#0#0#5#1#1#1#1#1#5",   // hour 24
        "200604#143005#x#2#0#0#5#1#1#1#1#1#5",   // letter in IO
        "200604#143005#1#2#0#0#-5#1#1#1#1#1#5",  // sign in tenths
        "200604#143005#1#2#0#0#5#1a#1#1#1#1#5",
        "200604#143005#1#2#0#0#5#1#1#1.5#1#1#5",  // decimal point
        "200604#143005#1#2#99999999999#0#5#1#1#1#1#1#5",
        "200604#143005#1#2#0#0#5#1#1#1#1#1#E5",
        "2006#143005#1#2#0#0#5#1#1#1#1#1#5",
    };
    for (const char* record : bad) {
        bool ok = true;
        const LogRecord r = ConvertTcp(record, 1, &ok);
        EXPECT_FALSE(ok) << record;
        LogRecord expected;
        expected.Position = 7;
        expected.HiddenEreignis = 0;
        expected.Ereignis = QStringLiteral("  Fehler im Protokoll");
        EXPECT_EQ(r, expected) << record;
    }
}

TEST(RecordConversionTest, RawTcpLineShowsFieldsUpToTheLevel) {
    // Field 16, here 7, is left out of the line even at level 5; level 2 stops after the
    // temperature and level 1 after the event.
    TcpRecord r("200604#143005#1#2#0#0#5#1#1#1#1#1#5#-250#4550#7", 16);
    EXPECT_EQ(RawTcpRecordLine(1, r.fields.data(), 16, 5),
              QStringLiteral("1: 200604#143005#1#2#0#0#5#1#1#1#1#1#5#-250#4550"));
    EXPECT_EQ(RawTcpRecordLine(3, r.fields.data(), 14, 2),
              QStringLiteral("3: 200604#143005#1#2#0#0#5#1#1#1#1#1#5#-250"));
    EXPECT_EQ(RawTcpRecordLine(2, r.fields.data(), 13, 1),
              QStringLiteral("2: 200604#143005#1#2#0#0#5#1#1#1#1#1#5"));
}

TEST(RecordConversionTest, SerialLettersSelectFields) {
    static const TranslationTable texts(QStringLiteral("LogTexts"));
    EventTextCache cache(texts);
    struct Case {
        const char* line;
        bool ok;
        std::optional<int> day;
        std::optional<double> rain;
        std::optional<int> wea;
        std::optional<QString> status;
    };
    // Spaces between the parts are optional, and a leading number is skipped. T counts minutes, so
    // T90 is 5400 seconds, and WR12 is 12.0, not tenths as on TCP. "W-3" gives 3, without the
    // sign. The C0 part, a missing date or too large a number makes the line fail, and the values
    // already read are dropped.
    const Case cases[] = {
        {"D200604 Z143005 I1 W2 T90 J120 WR12 WG5 L1500 WS11 E5", true, 5400, 12.0, 2, "11"},
        {"D200604Z143005I1W2T90J120WR12WG5L1500WS11E5", true, 5400, 12.0, 2, "11"},
        {"12 D200604 Z143005 W-3 T+1 E5", true, 60, std::nullopt, 3, std::nullopt},
        {"D200604 Z143005 I1 W2 E5 C0", false, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"Z143005 I1 E5", false, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},  // no date
        {"D200604 Z143005 T99999999999 E5", false, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        LogRecord r;
        r.Position = 3;
        const bool ok = ConvertSerialRecord(ParseSerialRecordLine(c.line), cache, r);
        EXPECT_EQ(ok, c.ok) << c.line;
        EXPECT_EQ(r.Position, 3);
        EXPECT_EQ(r.HiddenTageszaehler, c.day) << c.line;
        EXPECT_EQ(r.Niederschlag, c.rain) << c.line;
        EXPECT_EQ(r.WEA, c.wea) << c.line;
        EXPECT_EQ(r.StatusWEA, c.status) << c.line;
        EXPECT_FALSE(r.Rotordrehzahl || r.Gondelposition || r.Temperatur || r.Luftfeuchte);
        if (ok) {
            EXPECT_EQ(r.Datum, QDate(2020, 6, 4));
            EXPECT_EQ(r.Ereignis, QStringLiteral("  Start WEA"));
        } else {
            EXPECT_EQ(r.HiddenEreignis, 0);
            EXPECT_EQ(r.Ereignis, QStringLiteral("  Fehler im Protokoll"));
        }
    }
    LogRecord r;
    ConvertSerialRecord(ParseSerialRecordLine("D200604 Z143005 T90"), cache, r);
    EXPECT_EQ(r.Tageszaehler(), QStringLiteral("01:30:00"));
}

TEST(RecordConversionTest, SerialDayReply) {
    const QByteArray lines = "D200604 Z143005 E5\r\nD200604 Z150000 E7";
    const QByteArray sum = QByteArray::number([&] {
        qint64 s = 0;
        // The cast keeps bytes from 0x80 up positive where char is signed.
        for (char c : lines) s += (unsigned char)c;
        return s;
    }());
    // The sum covers everything before "CS", including the line break between the two records.
    const QByteArray good = lines + "CS" + sum + "\r\n;";
    SerialDayReply reply = ParseSerialDayReply(good);
    EXPECT_TRUE(reply.ChecksumOk);
    EXPECT_FALSE(reply.Empty);
    ASSERT_EQ(reply.Lines.size(), 2u);
    EXPECT_EQ(reply.Lines[1], QByteArrayView("D200604 Z150000 E7"));

    const QByteArray bad = lines + "CS" + QByteArray::number(sum.toInt() + 1) + "\r\n;";
    reply = ParseSerialDayReply(bad);
    EXPECT_FALSE(reply.ChecksumOk);
    EXPECT_EQ(reply.Received, QByteArray::number(sum.toInt() + 1));
    EXPECT_EQ(reply.Computed, sum);

    // A day without records sends just the sum 0 of an empty text, which Empty reports.
    reply = ParseSerialDayReply("CS0\r\n;");
    EXPECT_TRUE(reply.Empty);
    EXPECT_TRUE(reply.Lines.empty());
    EXPECT_FALSE(ParseSerialDayReply("garbage;").ChecksumOk);
}

}  // namespace
