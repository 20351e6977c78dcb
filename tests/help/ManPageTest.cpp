// The manual pages made from the help sources: they render without a warning and say what
// --help says.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include "core/help/HelpDocument.h"
#include "core/help/ManPage.h"
#include "tests/support/TestSupport.h"

// A minus becomes \-, a backslash becomes \e, and a character outside ASCII becomes its code
// point, so ß turns into \[u00DF]. A dot or an apostrophe that opens the text gets \& in front,
// because roff takes a line starting with either for a request; the second apostrophe in 'quoted'
// stays as it is.
TEST(ManPage, EscapesWhatRoffWouldReadAsMarkup) {
    struct Case {
        const char* text;
        const char* roff;
    } cases[] = {
        {"--out OUT.ov4", "\\-\\-out OUT.ov4"},
        {".ov4 files", "\\&.ov4 files"},
        {"'quoted' start", "\\&'quoted' start"},
        {"C:\\Daten", "C:\\eDaten"},
        {"Schließen für Geräte", "Schlie\\[u00DF]en f\\[u00FC]r Ger\\[u00E4]te"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManPage::Escape(QString::fromUtf8(c.text)), QString::fromUtf8(c.roff)) << c.text;
}

TEST(ManPage, BuiltPagesRenderWithoutWarningsAndHoldEveryCommand) {
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    ASSERT_FALSE(groff.isEmpty()) << "groff missing";
    struct Page {
        const char* file;
        const char* program;
        const char* language;
    } pages[] = {{"orvane4.1", "orvane4", "uk"},         {"de/orvane4.1", "orvane4", "de"},
                 {"orvane4-cli.1", "orvane4-cli", "uk"}, {"de/orvane4-cli.1", "orvane4-cli", "de"},
                 {"swm-sim.1", "swm-sim", "uk"},         {"de/swm-sim.1", "swm-sim", "de"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        const QString path = QStringLiteral(ORVANE4_MAN_DIR "/") + QString::fromLatin1(page.file);
        // groff renders the plain page next to it; the .gz is checked for presence alone.
        ASSERT_TRUE(QFile::exists(path + ".gz")) << "the compressed page is what is installed";
        // -ww turns on groff's warnings and -z drops the rendered page, so stderr holds nothing
        // but diagnostics.
        const auto check = TestSupport::Run(groff, {"-ww", "-man", "-z", path});
        EXPECT_EQ(check.exitCode, 0);
        EXPECT_TRUE(check.err.isEmpty()) << check.err.constData();

        // The page and --help come from one source: each command and option is in the page.
        const auto rendered = TestSupport::Run(groff, {"-man", "-Tutf8", "-P", "-cbou", path});
        // groff draws minus signs and hyphens as their own glyphs.
        QString text = QString::fromUtf8(rendered.out);
        text.replace(QChar(0x2212), u'-').replace(QChar(0x2010), u'-');
        const auto doc = HelpDocument::Load(page.program, page.language);
        ASSERT_TRUE(doc);
        // Rendering may break the summary over lines and pad it. simplified() folds such
        // whitespace into single blanks so that the sentence can be found.
        EXPECT_TRUE(text.simplified().contains(doc->summary)) << text.left(300).toStdString();
        QStringList terms;
        for (const HelpDocument::Section& section : doc->sections)
            for (const HelpDocument::Block& block : section.blocks) {
                // A block without a term adds an empty string, which passes below because any text
                // contains it.
                terms << block.entry.term;
                for (const HelpDocument::Entry& option : block.entry.options) terms << option.term;
            }
        // The search stops at the first blank of a term, since the page may space or break the
        // rest differently: "--out OUT.ov4" is looked up as "--out".
        for (const QString& term : terms)
            EXPECT_TRUE(text.contains(term.section(u' ', 0, 0))) << term.toStdString();
    }
}
