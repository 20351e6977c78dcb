// What the two event-list windows show: row texts in three languages and row colours.
#include <gtest/gtest.h>

#include "core/app/TranslationTable.h"
#include "core/statistics/DowntimeEventList.h"
#include "core/statistics/ShadowEventList.h"

namespace {

// The name given as window selects which group of texts the table reads. The tests need two such
// tables for one downtime list: LogTexts for logged codes and AssumedEventTexts for the negative
// ones.
TranslationTable Texts(const char* window, const char* language) {
    TranslationTable table{QString::fromLatin1(window)};
    table.SetLanguage(QString::fromLatin1(language));
    return table;
}

}  // namespace

TEST(Ereignisliste, DowntimeRows) {
    // The last field is the mark and decides the row colour: 2 gives the orange of an assumed
    // stop, 3 the pink, 1 plain white. The field before it is the event code, which decides the
    // text. An assumed event has position 0, time 0 and a negative code.
    const std::vector<TStandzeitEreignis> events = {
        {0, 2, QDate(2019, 6, 3), 0, -6, 2},
        {17, 2, QDate(2019, 6, 3), 8 * 3600 + 5, 3, 3},
        {18, 2, QDate(2019, 6, 4), 59, 5, 1},
    };
    const DowntimeEventList list(events, Texts("LogTexts", "de"), Texts("AssumedEventTexts", "de"));
    ASSERT_EQ(list.RowCount(), 3);
    const std::vector<QStringList> expected = {
        {"0", "03.06.2019", "00:00:00", "2", "Angenommener WEA Stop Schallschutz"},
        {"17", "03.06.2019", "08:00:05", "2", "Stop WEA"},
        {"18", "04.06.2019", "00:00:59", "2", "Start WEA"},
    };
    for (int row = 0; row < 3; ++row) {
        QStringList texts;
        for (int column = 0; column < 5; ++column) texts << list.Text(row, column);
        EXPECT_EQ(texts, expected[size_t(row)]);
    }
    EXPECT_EQ(list.Background(0), (MarkColour{255, 210, 165}));
    EXPECT_EQ(list.Background(1), (MarkColour{255, 216, 213}));
    EXPECT_EQ(list.Background(2), (MarkColour{255, 255, 255}));
    // Row 3 is one past the end. The list answers with an empty text there instead of failing.
    EXPECT_EQ(list.Text(3, 0), QString());
}

TEST(Ereignisliste, AssumedEventTextsInEveryLanguage) {
    struct Case {
        const char* language;
        int code;
        const char* text;
    };
    // Negative codes down to -9 have an assumed text, and 87 is found among the log texts. A code
    // without a text, such as -10 or 88, is shown as its own number, so a row never hides an
    // unknown code.
    for (const Case& c : {
             Case{"de", -1, "Angenommener WEA Stop"},
             Case{"uk", -5, "Assumed WTG stop batprotection"},
             Case{"dk", -8, "Antaget WTG stop sektionslukning"},
             Case{"de", -9, "Angenommener WEA Stop Vogelschutz"},
             Case{"uk", -9, "Assumed WTG stop bird protection"},
             Case{"dk", -9, "Antaget WTG stop fuglebeskyttelse"},
             Case{"uk", 87, "Start WTG bird protection"},
             Case{"uk", -10, "-10"},
             Case{"de", 88, "88"},
         }) {
        SCOPED_TRACE(c.code);
        const std::vector<TStandzeitEreignis> none;
        // EventText depends on the code and the two tables alone, so a list without events is
        // enough here.
        const DowntimeEventList list(none, Texts("LogTexts", c.language),
                                     Texts("AssumedEventTexts", c.language));
        EXPECT_EQ(list.EventText(c.code), QString::fromUtf8(c.text));
    }
    // Every assumed code has a text of its own in every language.
    for (const char* language : {"de", "uk", "dk"}) {
        const TranslationTable texts = Texts("AssumedEventTexts", language);
        // Starts empty for each language, because a text has to be unique only within its own
        // language.
        QStringList seen;
        for (int code = 1; code <= 9; ++code) {
            // The keys carry the code without its sign: the text for event -9 is stored under
            // strEreignis_9. That is why the loop runs from 1 to 9.
            const QString text = texts.Lookup(QStringLiteral("strEreignis_%1").arg(code));
            EXPECT_FALSE(text.isEmpty()) << language << code;
            EXPECT_FALSE(seen.contains(text)) << language << code;
            seen << text;
        }
    }
}

TEST(Ereignisliste, ShadowRows) {
    // 443045 s is 123 h 4 min 5 s, so the year counter column shows 123:04:05. A counter of 0 is
    // written out as 00:00:00. Code -2 has no text in this list and leaves the cell empty; the
    // downtime list would show an assumed stop for it.
    const std::vector<TEreignis> events = {
        {4, 3, QDate(2019, 5, 1), 13 * 3600, 443045, 2, 0},
        {9, 3, QDate(2019, 5, 2), 0, 0, 30, 0},
        {10, 3, QDate(2019, 5, 2), 0, 0, -2, 0},
    };
    const ShadowEventList list(events, Texts("LogTexts", "uk"));
    const std::vector<QStringList> expected = {
        {"4", "01.05.2019", "13:00:00", "3", "123:04:05", "Shadow impact"},
        {"9", "02.05.2019", "00:00:00", "3", "00:00:00", "Shadow impact end (sunset)"},
        {"10", "02.05.2019", "00:00:00", "3", "00:00:00", ""},
    };
    ASSERT_EQ(list.RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QStringList texts;
        for (int column = 0; column < 6; ++column) texts << list.Text(row, column);
        EXPECT_EQ(texts, expected[size_t(row)]);
        EXPECT_EQ(list.Background(row), (MarkColour{255, 255, 255}));
    }
}

TEST(Ereignisliste, ColumnCaptionsOfBothWindows) {
    // Captions come from the table of the window itself, not from LogTexts. Each column holds only
    // a key, which is looked up in the Collection section, so the column order of the list fixes
    // the caption order.
    const TranslationTable shadow = Texts("TStatistikSchattenwurfEreignislistenForm", "uk");
    QStringList captions;
    for (const EventListColumn& column : ShadowEventList::Columns())
        captions << shadow.Text(TranslationTable::Section::Collection, column.CaptionKey);
    EXPECT_EQ(captions, (QStringList{"Pos.", "Date", "Time", "PI", "Yearcounter", "Event"}));
    const TranslationTable downtime = Texts("TStatistikStandzeitenEreignislistenForm", "dk");
    // The list is reused for the second window, so the six shadow captions must go first.
    captions.clear();
    for (const EventListColumn& column : DowntimeEventList::Columns())
        captions << downtime.Text(TranslationTable::Section::Collection, column.CaptionKey);
    EXPECT_EQ(captions,
              (QStringList{"Pos.", "Dato", "Klokkeslet", "WTG", QString::fromUtf8("Hændelse")}));
}
