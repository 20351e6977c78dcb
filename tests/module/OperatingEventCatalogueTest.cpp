/*
 * Checks the catalogue of operating event codes against its texts in the translation table. The
 * catalogue gives the list of codes and the name of the table, and the table holds an entry for
 * each code and a current language that decides what Text and TextOrCode return. One test compares
 * both sources for completeness, the other samples single codes.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"
#include "core/module/OperatingEventCatalogue.h"

namespace {

TEST(OperatingEventCatalogueTest, AllCodesHaveTextsInThreeLanguages) {
    const QList<int>& codes = OperatingEventCatalogue::Codes();
    ASSERT_EQ(codes.size(), 610);
    TranslationTable table(QString::fromLatin1(OperatingEventCatalogue::TableName));
    const QList<TranslationTable::Entry> entries = table.Entries(TranslationTable::Section::String);
    EXPECT_EQ(entries.size(), 610);
    int danishLikeEnglish = 0;
    for (const TranslationTable::Entry& e : entries) {
        // The code is what follows the prefix in the key, so "strEreignis_28" gives 28.
        const int code = e.key.mid(QStringLiteral("strEreignis_").size()).toInt();
        EXPECT_TRUE(codes.contains(code)) << e.key.toStdString();
        for (const QString& text : e.texts) EXPECT_FALSE(text.isEmpty()) << e.key.toStdString();
        // Index 1 is English and index 2 Danish; a few texts may coincide, so fewer than five
        // matches pass.
        if (e.texts[2] == e.texts[1]) ++danishLikeEnglish;
    }
    EXPECT_LT(danishLikeEnglish, 5);  // Danish is translated, not copied
}

TEST(OperatingEventCatalogueTest, TextsOfRuleAndSingleCodes) {
    TranslationTable table(QString::fromLatin1(OperatingEventCatalogue::TableName));
    struct Case {
        int code;
        const char* de;
        const char* uk;
    };
    // 315 is the failure of channel 15, and the next code starts again at channel 0 with the OK
    // text. Sensor and channel numbers are not padded, but turbine numbers have two digits, as
    // "07" for 507.
    const Case cases[] = {
        {1, "Neustart", "Restart"},
        {28, "Betriebsprotokoll wurde ausgelesen", "Operating log was read out"},
        {143, "keine Netzwerkverbindung zum Lichtsensor 0",
         "No network connection to the light sensor 0"},
        {162, "Netzwerkverbindung zum Lichtsensor 9 ok",
         "Network connection to the light sensor 9 ok"},
        {219, "keine Netzwerkverbindung zum Lichtsensor 19",
         "No network connection to the light sensor 19"},
        {249, "Kommunikation zum Lichtsensor 19 ok", "Communication to the light sensor 19 ok"},
        {315, "Ausfall Analogkanal 15", "Failure analogchanel 15"},
        {316, "Analogkanal 0 OK", "analogchanel 0 OK"},
        {400, "keine Netzwerkverbindung zur Datenschnittstelle in WEA 00",
         "No network connection to the data interface WTG 00"},
        {507, "Stoppbefehl für WEA 07 wurde nicht ausgeführt",
         "Stop command for WTG 07 was not executed"},
        {799, "WEA 49 empfängt wieder Daten", "WEA 49 receives data again"},
    };
    for (const Case& c : cases) {
        // The language is state of the table and the round before left it on "uk", so it is set
        // before each lookup.
        table.SetLanguage(QStringLiteral("de"));
        EXPECT_EQ(OperatingEventCatalogue::Text(c.code, table), QString::fromUtf8(c.de));
        table.SetLanguage(QStringLiteral("uk"));
        EXPECT_EQ(OperatingEventCatalogue::Text(c.code, table), QString::fromUtf8(c.uk));
    }
    table.SetLanguage(QStringLiteral("de"));
    // For an unknown code Text returns nothing, while TextOrCode falls back to the code as given.
    EXPECT_TRUE(OperatingEventCatalogue::Text(999, table).isEmpty());
    EXPECT_EQ(OperatingEventCatalogue::TextOrCode(QStringLiteral("999"), table),
              QStringLiteral("999"));
    EXPECT_EQ(OperatingEventCatalogue::TextOrCode(QStringLiteral("1"), table),
              QStringLiteral("Neustart"));
}

}  // namespace
