/*
 * Checks the tables that hold the program's texts in German, English and Danish. The first test
 * parses a small table from a literal and follows lookups through language changes, fallbacks and
 * escapes. The second reads the raw text files from the program's resources and checks their
 * layout line by line, without the parser. The third joins window tables with shared ones and
 * makes sure that each shared text has a single home.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "core/app/TranslationTable.h"

namespace {

// Tabs separate section, key and the texts for de, uk and dk. In the C++ literal \\n stands for a
// backslash and an n, which the table turns into a line break, while \n ends the entry.
// strOnlyGerman has two empty columns, and BitBtnAbbrechen occurs in two sections.
const QString Table = QStringLiteral(
    "# comment\n"
    "String\tstrMsg_9\tZeile eins\\nZeile zwei\tLine one\\nLine two\tLinje et\\nLinje to\n"
    "String\tstrOnlyGerman\tNur Deutsch\t\t\n"
    "Caption\tBitBtnAbbrechen\tAbbrechen\tCancel\tAnnuller\n"
    "Hint\tBitBtnAbbrechen\tVorgang abbrechen\tCancel the job\tAfbryd\n"
    "Other\tOpenDialog.Filter\ta\\tb\\\\c\tx\ty\n");

TEST(TranslationTable, LooksUpPerLanguageWithFallbacks) {
    TranslationTable t = TranslationTable::FromText(Table);
    // No language has been set yet, so the German text comes back.
    EXPECT_EQ(t.Lookup(QStringLiteral("strMsg_9")), QStringLiteral("Zeile eins\nZeile zwei"));
    t.SetLanguage(QStringLiteral("uk"));
    EXPECT_EQ(t.Language(), QStringLiteral("uk"));
    EXPECT_EQ(t.Lookup(QStringLiteral("strMsg_9")), QStringLiteral("Line one\nLine two"));
    // An empty column falls back to German, but a key that does not exist gives an empty text.
    EXPECT_EQ(t.Lookup(QStringLiteral("strOnlyGerman")), QStringLiteral("Nur Deutsch"));
    EXPECT_EQ(t.Lookup(QStringLiteral("strMissing")), QString());
    // Sections are separate name spaces.
    EXPECT_EQ(t.Lookup(QStringLiteral("BitBtnAbbrechen")), QString());
    // The same key also stands under Caption with the text "Cancel"; the section decides which one
    // is returned.
    EXPECT_EQ(t.Text(TranslationTable::Section::Hint, QStringLiteral("BitBtnAbbrechen")),
              QStringLiteral("Cancel the job"));
    t.SetLanguage(QStringLiteral("dk"));
    EXPECT_EQ(t.Text(TranslationTable::Section::Caption, QStringLiteral("BitBtnAbbrechen")),
              QStringLiteral("Annuller"));
    t.SetLanguage(QStringLiteral("de"));
    // The column holds a\tb\\c in escaped form. A tab inside a text has to be escaped because a
    // real one would start the next column; a backslash is doubled so that it is not read as the
    // start of an escape.
    EXPECT_EQ(t.Text(TranslationTable::Section::Other, QStringLiteral("OpenDialog.Filter")),
              QStringLiteral("a\tb\\c"));
    // The language is changed to German as well and does not remain the one set before; Language()
    // reports "de", not "fr".
    t.SetLanguage(QStringLiteral("fr"));  // unknown codes show German
    EXPECT_EQ(t.Language(), QStringLiteral("de"));
}

TEST(TranslationTable, EveryCompiledTableIsWellFormed) {
    // Each text file under texts/ has a section, a key and three texts on every entry line,
    // no key twice in a section, and a message with a line break keeps it in every language.
    const QStringList files = QDir(QStringLiteral(":/texts")).entryList();
    // Without this the loop would run over nothing and the test would pass if the resources were
    // not linked in.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(QStringLiteral(":/texts/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        int lineNo = 0;
        // Made anew for each file, so two tables may use the same key.
        QSet<QString> seen;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            ++lineNo;
            const QString line = QString::fromUtf8(raw);
            // Splitting at the line feeds leaves an empty last piece when the file ends with one;
            // it is skipped like blank lines and comments.
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const QStringList cols = line.split(u'\t');
            EXPECT_EQ(cols.size(), 5) << name.toStdString() << ":" << lineNo;
            // EXPECT_EQ reports but goes on, so the line has to be left here before cols[1] to
            // cols[4] are used.
            if (cols.size() != 5) continue;
            // Section and key together form the identity: Caption/X and Hint/X may both exist.
            EXPECT_FALSE(seen.contains(cols[0] + u'/' + cols[1]))
                << name.toStdString() << ":" << lineNo << " duplicate " << cols[1].toStdString();
            seen.insert(cols[0] + u'/' + cols[1]);
            // The text is still raw here, so the search is for the two characters backslash and n,
            // not for a line break.
            const bool twoLines = cols[2].contains(QLatin1String("\\n"));
            for (int i = 3; i < 5; ++i) {
                // An empty translation is allowed, since the lookup then shows the German text.
                if (!cols[i].isEmpty()) {
                    EXPECT_EQ(cols[i].contains(QLatin1String("\\n")), twoLines)
                        << name.toStdString() << ":" << lineNo;
                }
            }
        }
    }
}

// Texts that both a window and the command line show live in a table of their own: every key
// the core hands out to be shown is there in all three languages, and no window repeats it.
TEST(TranslationTable, SharedTextsHaveTheirOwnTable) {
    // A pair of tables with keys that must be in the shared one and absent from the window's. A
    // shared table may be listed again for another window that shows its texts.
    struct Case {
        const char* shared;
        const char* window;
        QStringList keys;
    };
    const Case cases[] = {
        {"MergeTexts",
         "TOv4ZusammenfuegenForm",
         {"strMsg_1", "strMsg_2", "strMsg_3", "strFehlerFehlt", "strFehlerAnzahl",
          "strFehlerKennung", "strFehlerVersion"}},
        {"ReadoutTexts",
         "TDatenAuslesenProgressForm",
         {"strMsg_1", "strMsg_2", "strGrund_NoAddress", "strGrund_BadAddress", "strGrund_BadPort",
          "strGrund_Refused", "strGrund_Unreachable", "strGrund_ConnectTimeout",
          "strGrund_NoAnswer", "strGrund_BadReplies", "strGrund_Closed"}},
        {"LoadTexts", "TOeffnenProgressForm", {"strMsg_1", "strMsg_2"}},
        {"SaveTexts", "TSpeichernProgressForm", {"strMsg_1"}},
        {"ReportTexts",
         "TDruckenForm",
         {"strDatum_1", "strBis_1", "strFilter_1", "strTitel_1", "strMsg_1", "strMsg_2"}},
        {"LogTexts",
         "TMainForm",
         {"strEreignis_0", "strEreignis_5", "strEreignis_44", "strEreignis_87", "strID_1",
          "strID_2", "strID_3", "strID_4", "strID_5", "strID_6"}},
        {"OperatingLogTexts",
         "TBetriebsprotokollForm",
         {"strSpalte_0", "strSpalte_1", "strSpalte_2", "strSpalte_3"}},
        {"OperatingLogTexts",
         "TBetriebsprotokollDruckenForm",
         {"strDatum_1", "strBis_1", "strTitel_1"}},
        {"AssumedEventTexts",
         "TStatistikStandzeitenEreignislistenForm",
         {"strEreignis_1", "strEreignis_2", "strEreignis_3", "strEreignis_4", "strEreignis_5",
          "strEreignis_6", "strEreignis_7", "strEreignis_8", "strEreignis_9"}},
    };
    for (const Case& c : cases) {
        const TranslationTable shared{QString::fromLatin1(c.shared)};
        const TranslationTable window{QString::fromLatin1(c.window)};
        // Built from the window's table with the shared one as an addition, so that a single
        // object answers for both.
        const TranslationTable joined{QString::fromLatin1(c.window),
                                      {QString::fromLatin1(c.shared)}};
        for (const QString& key : c.keys) {
            SCOPED_TRACE(std::string(c.shared) + " " + key.toStdString());
            // A copy in the window's table could drift from the shared text, and the window and
            // the command line would then differ.
            EXPECT_FALSE(window.Contains(TranslationTable::Section::String, key));
            for (const QString& language : TranslationTable::LanguageCodes()) {
                const QString text = shared.Text(TranslationTable::Section::String, key, language);
                EXPECT_FALSE(text.isEmpty()) << language.toStdString();
                // The joined table must give the same text as the shared one in each language,
                // whichever language is current.
                EXPECT_EQ(joined.Text(TranslationTable::Section::String, key, language), text);
            }
        }
        // The window's own captions stay in its table and are found through the joined one.
        const QList<TranslationTable::Entry> captions =
            window.Entries(TranslationTable::Section::Caption);
        // Stops before captions[0] is read from an empty list.
        ASSERT_FALSE(captions.isEmpty());
        EXPECT_EQ(joined.Text(TranslationTable::Section::Caption, captions[0].key),
                  window.Text(TranslationTable::Section::Caption, captions[0].key));
    }
}

}  // namespace
