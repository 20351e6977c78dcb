/*
 * Checks the texts made from log data: the name of an event code in three languages, the key under
 * which its row marking is stored, running-time counters and the header lines of a module. The
 * event and header functions take a translation table as an argument, so each check builds one
 * with LogTexts and picks the language there. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "core/app/EventText.h"
#include "core/app/HeaderLine.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/log/ModuleIdentity.h"

namespace {

// Returns a new table on each call, so setting a language for one case cannot leak into another.
TranslationTable LogTexts(const char* language) {
    TranslationTable t(QStringLiteral("LogTexts"));
    t.SetLanguage(QString::fromLatin1(language));
    return t;
}

TEST(EventCatalogue, TextsInEveryLanguage) {
    // Codes 40 to 61 begin the slices and 62 to 83 end them, and the slice number is counted from
    // the start of its range: 61 - 40 + 1 = 22, 83 - 62 + 1 = 22. A code without a text, such as
    // 88, 99 or -1, is shown as its number. Two blanks lead in every case.
    struct Case {
        int code;
        const char* language;
        QString text;
    } cases[] = {
        {5, "de", QStringLiteral("  Start WEA")},
        {5, "uk", QStringLiteral("  Start WTG")},
        {2, "dk", QStringLiteral("  Skyggekast")},
        {0, "de", QStringLiteral("  Fehler im Protokoll")},
        {40, "de", QStringLiteral("  Beginn Zeitscheibe 1")},
        {61, "de", QStringLiteral("  Beginn Zeitscheibe 22")},
        {62, "de", QStringLiteral("  Ende Zeitscheibe 1")},
        {83, "uk", QStringLiteral("  End time slice 22")},
        {62, "dk", QStringLiteral("  Stop tid skive 1")},
        {26, "dk", QString::fromUtf8("  Tilladt daglig belastning opn\u00e5et")},
        {87, "de", QStringLiteral("  Start WEA Vogelschutz")},
        {99, "de", QStringLiteral("  99")},
        {99, "uk", QStringLiteral("  99")},
        {88, "dk", QStringLiteral("  88")},
        {-1, "de", QStringLiteral("  -1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatEventText(c.code, LogTexts(c.language)), c.text)
            << c.code << " " << c.language;
    // Every code of the catalogue has a text in all three languages.
    for (const char* language : {"de", "uk", "dk"})
        for (int code = 0; code <= EventCatalogue::MaxCode; ++code)
            EXPECT_FALSE(EventCatalogue::Text(code, LogTexts(language)).isEmpty()) << code;
}

TEST(EventCatalogue, MarkingKeys) {
    EXPECT_EQ(EventCatalogue::MarkingKey(5), QStringLiteral("StartWEA"));
    EXPECT_EQ(EventCatalogue::MarkingKey(29), QStringLiteral("StopWEAShattenwurfWenigLeistung"));
    // All slices share one key for their beginning and one for their end, so 50 gives the key
    // without a slice number.
    EXPECT_EQ(EventCatalogue::MarkingKey(50), QStringLiteral("BeginnZeitscheibe"));
    EXPECT_EQ(EventCatalogue::MarkingKey(70), QStringLiteral("EndeZeitscheibe"));
    EXPECT_EQ(EventCatalogue::MarkingKey(86), QStringLiteral("StopWEAVogelschutz"));
    // An empty key means that the code has no marking. That does not make it unknown: 0 has a text
    // but no key.
    for (int code : {0, 4, 6, 10, 11, 14, 15, 88, 99, -1})
        EXPECT_TRUE(EventCatalogue::MarkingKey(code).isEmpty()) << code;
}

TEST(FormatCounter, HoursGrowAsNeeded) {
    // Hours have at least two digits and are not wrapped into days: 44442367 = 12345 * 3600 + 6 *
    // 60 + 7. For a negative count the sign stands once in front and the parts are those of the
    // positive amount, so -3661 is -01:01:01.
    struct Case {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},           {3600, "01:00:00"},        {359999, "99:59:59"},
        {360000, "100:00:00"},     {3600000, "1000:00:00"},   {35999999, "9999:59:59"},
        {36000000, "10000:00:00"}, {44442367, "12345:06:07"}, {-5, "-00:00:05"},
        {-3661, "-01:01:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCounter(c.seconds), QString::fromLatin1(c.text));
}

TEST(HeaderLine, FullAndShortForms) {
    ModuleIdentity id;
    // Fills the fields with the word for "unknown" in the table's language. That word is then
    // plain data in the identity and would stay German under another table.
    SetUnknown(id, LogTexts("de"));
    EXPECT_EQ(FullHeaderLine(id, LogTexts("de")),
              QStringLiteral("Schattenwurfmodul: unbekannt    Standort: unbekannt    Version: "
                             "unbekannt    OV Version: unbekannt    Protokoll: unbekannt"));
    // The last member, 4, does not appear in the header; the protocol shown is the text "1.4".
    id = ModuleIdentity{QStringLiteral("SWM 7"),   QStringLiteral("Husum"),
                        QStringLiteral("2.4.0.0"), QStringLiteral("4.1.5.11"),
                        QStringLiteral("1.4"),     4};
    EXPECT_EQ(
        FullHeaderLine(id, LogTexts("uk")),
        QStringLiteral("Shadow impact module: SWM 7    Location: Husum    Version: 2.4.0.0    "
                       "OV Version: 4.1.5.11    Protocol: 1.4"));
    // The short form receives no identity, so its values can only be the word for "unknown".
    EXPECT_EQ(
        ShortHeaderLine(LogTexts("dk")),
        QStringLiteral("Skyggekastmodul: ukendt    Lokalisiering: ukendt    Version: ukendt"));
}

}  // namespace
