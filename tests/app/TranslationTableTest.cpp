#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "core/app/TranslationTable.h"

namespace {

const QString Table = QStringLiteral(
    "# comment\n"
    "String\tstrMsg_9\tZeile eins\\nZeile zwei\tLine one\\nLine two\tLinje et\\nLinje to\n"
    "String\tstrOnlyGerman\tNur Deutsch\t\t\n"
    "Caption\tBitBtnAbbrechen\tAbbrechen\tCancel\tAnnuller\n"
    "Hint\tBitBtnAbbrechen\tVorgang abbrechen\tCancel the job\tAfbryd\n"
    "Other\tOpenDialog.Filter\ta\\tb\\\\c\tx\ty\n");

TEST(TranslationTable, LooksUpPerLanguageWithFallbacks) {
    TranslationTable t = TranslationTable::FromText(Table);
    EXPECT_EQ(t.Lookup(QStringLiteral("strMsg_9")), QStringLiteral("Zeile eins\nZeile zwei"));
    t.SetLanguage(QStringLiteral("uk"));
    EXPECT_EQ(t.Language(), QStringLiteral("uk"));
    EXPECT_EQ(t.Lookup(QStringLiteral("strMsg_9")), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(t.Lookup(QStringLiteral("strOnlyGerman")), QStringLiteral("Nur Deutsch"));
    EXPECT_EQ(t.Lookup(QStringLiteral("strMissing")), QString());
    // Sections are separate name spaces.
    EXPECT_EQ(t.Lookup(QStringLiteral("BitBtnAbbrechen")), QString());
    EXPECT_EQ(t.Text(TranslationTable::Section::Hint, QStringLiteral("BitBtnAbbrechen")),
              QStringLiteral("Cancel the job"));
    t.SetLanguage(QStringLiteral("dk"));
    EXPECT_EQ(t.Text(TranslationTable::Section::Caption, QStringLiteral("BitBtnAbbrechen")),
              QStringLiteral("Annuller"));
    t.SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(t.Text(TranslationTable::Section::Other, QStringLiteral("OpenDialog.Filter")),
              QStringLiteral("a\tb\\c"));
    t.SetLanguage(QStringLiteral("fr"));  // unknown codes show German
    EXPECT_EQ(t.Language(), QStringLiteral("de"));
}

TEST(TranslationTable, EveryCompiledTableIsWellFormed) {
    // Each text file under texts/ has a section, a key and three texts on every entry line,
    // no key twice in a section, and a message with a line break keeps it in every language.
    const QStringList files = QDir(QStringLiteral(":/texts")).entryList();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(QStringLiteral(":/texts/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        int lineNo = 0;
        QSet<QString> seen;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            ++lineNo;
            const QString line = QString::fromUtf8(raw);
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const QStringList cols = line.split(u'\t');
            EXPECT_EQ(cols.size(), 5) << name.toStdString() << ":" << lineNo;
            if (cols.size() != 5) continue;
            EXPECT_FALSE(seen.contains(cols[0] + u'/' + cols[1]))
                << name.toStdString() << ":" << lineNo << " duplicate " << cols[1].toStdString();
            seen.insert(cols[0] + u'/' + cols[1]);
            const bool twoLines = cols[2].contains(QLatin1String("\\n"));
            for (int i = 3; i < 5; ++i) {
                if (!cols[i].isEmpty()) {
                    EXPECT_EQ(cols[i].contains(QLatin1String("\\n")), twoLines)
                        << name.toStdString() << ":" << lineNo;
                }
            }
        }
    }
}

}  // namespace
