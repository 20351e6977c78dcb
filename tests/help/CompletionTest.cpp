// The bash completion of orvane4-cli, sourced into bash as bash-completion would.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/help/HelpDocument.h"
#include "tests/support/TestSupport.h"

namespace {

// Sourced ahead of the completion itself; the first test stops if it is not installed.
const char* const kCompleter = "/usr/share/bash-completion/bash_completion";

// What completing the last word of `line` offers, run in `dir`.
QStringList Complete(const QString& line, const QString& dir) {
    // The first argument is the completion file. Once it is shifted away, the remaining ones are
    // the words of the command line, with the cursor at the end of the last. A failed cd exits
    // with 3, which the exit code check below reports.
    const QString script = QStringLiteral(
                               "source %1\n"
                               "source \"$1\"\n"
                               "shift\n"
                               "cd \"$COMPLETE_DIR\" || exit 3\n"
                               "COMP_WORDS=(\"$@\"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
                               "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
                               "_orvane4_cli orvane4-cli \"${COMP_WORDS[COMP_CWORD]}\" "
                               "\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                               "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                               .arg(QLatin1String(kCompleter));
    // Handed over in the environment, so the path needs no quoting inside the script.
    TestSupport::ScopedEnvironment where("COMPLETE_DIR", dir);
    // Empty parts are kept: "orvane4-cli --lang " becomes three words, the last one empty, which
    // asks for everything that fits after --lang.
    QStringList words = line.split(u' ');
    const auto r = TestSupport::Run(
        QStringLiteral("/bin/bash"),
        QStringList{"-c", script, "bash",
                    QStringLiteral(ORVANE4_SOURCE_DIR "/packaging/completion/orvane4-cli")} +
            words);
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    // With nothing to offer, printf still writes one blank line; skipping empty parts turns that
    // into an empty list.
    QStringList offered = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    // The order of the offers does not matter, but expected lists have to be written sorted,
    // capitals before small letters.
    offered.sort();
    return offered;
}

}  // namespace

TEST(Completion, CommandsValuesAndFileTypes) {
    ASSERT_TRUE(QFile::exists(QLatin1String(kCompleter))) << "bash-completion missing";
    QTemporaryDir dir;
    // One file of each log type, plus two that a command taking logs must not offer.
    for (const char* name : {"a.ov4", "b.ov3", "c.ov2", "notes.txt", "Adressliste.xml"})
        ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(name), "x"));
    // Offered wherever a file is expected too, since the wanted file may lie inside it.
    QDir(dir.path()).mkdir(QStringLiteral("out"));

    struct Case {
        const char* line;
        QStringList offered;
    } cases[] = {
        {"orvane4-cli me", {"merge"}},
        {"orvane4-cli --lang ", {"de", "dk", "uk"}},
        {"orvane4-cli --lang uk st", {"stats"}},
        {"orvane4-cli stats ", {"downtime", "shadow"}},
        {"orvane4-cli stats shadow --by", {"--by-day"}},
        {"orvane4-cli archive c", {"coverage"}},
        {"orvane4-cli info ", {"a.ov4", "b.ov3", "c.ov2", "out"}},
        {"orvane4-cli readout --addresses ", {"Adressliste.xml", "out"}},
        {"orvane4-cli readout --out-dir ", {"out"}},
        {"orvane4-cli merge --y", {"--yes"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Complete(c.line, dir.path()), c.offered) << c.line;
}

TEST(Completion, OffersEveryOptionTheHelpNames) {
    QTemporaryDir dir;
    const auto doc = HelpDocument::Load(QStringLiteral("orvane4-cli"), QStringLiteral("uk"));
    ASSERT_TRUE(doc);
    for (const HelpDocument::Entry* command : doc->Commands()) {
        // "stats shadow|downtime FILE" -> "stats shadow"; "archive add FILE" -> "archive add".
        QStringList words = {command->term.section(u' ', 0, 0)};
        // Only a word starting with a small letter is a sub-command. FILE is a placeholder and
        // --addresses an option, so neither is typed.
        const QString second = command->term.section(u' ', 1, 1).section(u'|', 0, 0);
        if (!second.isEmpty() && second[0].isLower()) words << second;
        const QStringList offered = Complete(
            QStringLiteral("orvane4-cli ") + words.join(u' ') + QStringLiteral(" --"), dir.path());
        // The help's options must all be among the offers; further offers do not fail the test.
        // The first word is the bare name, without its value.
        for (const HelpDocument::Entry& option : command->options) {
            const QString name = option.term.section(u' ', 0, 0);
            EXPECT_TRUE(offered.contains(name))
                << command->term.toStdString() << ": " << name.toStdString();
        }
    }
}
