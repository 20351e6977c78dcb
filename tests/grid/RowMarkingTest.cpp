// Row markings: which rows each marking colours, in every language.
#include <gtest/gtest.h>

#include "core/app/AppSettings.h"
#include "core/log/EventCatalogue.h"
#include "gui/grid/RowMarking.h"
#include "tests/support/TestLogTable.h"

namespace {

// Turns a settings key into its position in the marking table, the same number that Match returns
// and SetEnabled takes.
int Index(const char* key) {
    return RowMarkingIndex(QString::fromUtf8(key));
}

TEST(RowMarking, TableAndMenuOrder) {
    const auto& all = RowMarkingsInTestOrder();
    ASSERT_EQ(all.size(), 39u);
    // Every settings key is a marking, and every code with a marking key is covered by it.
    for (const QString& key : RowColorKeys())
        EXPECT_GE(RowMarkingIndex(key), 0) << key.toStdString();
    // Codes without a marking key are skipped, so a code may lie inside a marking's range and
    // still have no key.
    for (int code = 0; code <= EventCatalogue::MaxCode; ++code) {
        const QString key = EventCatalogue::MarkingKey(code);
        if (key.isEmpty()) continue;
        // The key has to name a known marking here, because a negative index cast to size_t would
        // become a huge subscript.
        const RowMarking& m = all[size_t(RowMarkingIndex(key))];
        // Both ends of the range belong to the marking.
        EXPECT_TRUE(code >= m.firstCode && code <= m.lastCode) << code;
    }
    const auto& menu = RowMarkingMenuOrder();
    ASSERT_EQ(menu.size(), 39u);
    // The menu list holds table indices rather than keys, so it can order the markings differently
    // from the table.
    EXPECT_EQ(menu.front(), Index("StartWEA"));
    EXPECT_EQ(menu[37], Index("StartWEAVogelschutz"));
    EXPECT_EQ(menu[38], Index("StopWEAVogelschutz"));
    EXPECT_EQ(all[size_t(Index("StopWEA"))].colour, 0xFFD8D5u);
}

TEST(RowMarking, MatchesExactCaptionOrContainsInEveryLanguage) {
    struct Case {
        // Key of the one marking switched on for the case; marked tells whether it has to match
        // the text of code.
        const char* enabled;
        int code;
        bool marked;
    };
    // The false rows guard against loose matching: "Start WEA manuell" begins with the caption of
    // StartWEA yet must stay unmarked. The time-slice rows probe range ends: 61 still belongs to
    // BeginnZeitscheibe, 62 already to EndeZeitscheibe.
    const Case cases[] = {
        {"StartWEA", 5, true},
        {"StartWEA", 10, false},  // Start WEA manuell
        {"StartWEA", 35, false},  // Start WEA Schattenwurf
        {"StopWEA", 29, false},   // Stop WEA Schattenwurf bei wenig Leistung
        {"StopWEAShattenwurfWenigLeistung", 29, true},
        {"BeginnZeitscheibe", 40, true},
        {"BeginnZeitscheibe", 61, true},
        {"BeginnZeitscheibe", 62, false},
        {"EndeZeitscheibe", 62, true},
        {"EndeZeitscheibe", 83, true},
        {"StartWEAVogelschutz", 87, true},
        {"Schattenwurf", 7, false},  // Schattenwurf Ende
        {"Schattenwurf", 1, false},  // Theoretischer Schattenwurf
    };
    for (const char* language : {"de", "uk", "dk"}) {
        for (const Case& c : cases) {
            // A fresh set for each case keeps the markings of earlier cases from matching.
            RowMarkingSet set;
            set.SetLanguage(QString::fromLatin1(language));
            set.SetEnabled(Index(c.enabled), true);
            const int match =
                set.Match(TestLogTable::EventText(c.code, QString::fromLatin1(language)));
            // With StartWEA on, code 5 must give that marking's index and code 10 must give -1.
            EXPECT_EQ(match, c.marked ? Index(c.enabled) : -1)
                << language << " " << c.enabled << " code " << c.code;
        }
    }
}

TEST(RowMarking, OnlyTickedMarkingsApplyAndBareCodesNeverMatch) {
    RowMarkingSet set;
    for (int i = 0; i < RowMarkingCount; ++i) set.SetEnabled(i, true);
    EXPECT_EQ(set.Match(TestLogTable::EventText(99)), -1);  // two blanks and 99
    EXPECT_EQ(TestLogTable::EventText(99), QStringLiteral("  99"));
    EXPECT_EQ(set.Match(QString()), -1);
    EXPECT_EQ(set.Match(QStringLiteral("Start WEA")), -1);    // without the two blanks
    EXPECT_EQ(set.Match(QStringLiteral("  start WEA")), -1);  // case-sensitive
    // These codes have event texts but no marking, even with all of them on.
    for (int code : {0, 4, 6, 10, 11, 14, 15})
        EXPECT_EQ(set.Match(TestLogTable::EventText(code)), -1);
    // All 39 on: each code with a marking gets exactly its own.
    for (int code = 1; code <= EventCatalogue::MaxCode; ++code) {
        const QString key = EventCatalogue::MarkingKey(code);
        if (key.isEmpty()) continue;
        EXPECT_EQ(set.Match(TestLogTable::EventText(code)), RowMarkingIndex(key)) << code;
    }
    set.SetEnabled(Index("StartWEA"), false);
    // No other marking takes over the text of code 5 once its own is off.
    EXPECT_EQ(set.Match(TestLogTable::EventText(5)), -1);
    EXPECT_FALSE(RowMarkingSet().AnyEnabled());
}

}  // namespace
