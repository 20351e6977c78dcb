// The help of orvane4-cli against what its argument parser really accepts, --version of the
// three programs, and the language the help is written in.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <deque>
#include <memory>

#include "core/help/HelpDocument.h"
#include "core/log/ModuleIdentity.h"
#include "tests/support/TestSupport.h"

namespace {

QString Cli() {
    return TestSupport::BinaryPath(QStringLiteral("orvane4-cli"));
}

// Reads from the source tree, so these tests need it in place when they run, not just when they
// are built.
QString Source(const QString& relative) {
    return QStringLiteral(ORVANE4_SOURCE_DIR "/") + relative;
}

// The command names of orvane4-cli's command table.
QStringList TableCommands() {
    // Finds the commands in the source text: a row beginning {QStringLiteral("merge"), Run gives
    // "merge". Rows written in another form are not found, which is why the caller checks for a
    // minimum number.
    const QString main = QString::fromUtf8(TestSupport::ReadFile(Source("cli/main.cpp")));
    static const QRegularExpression entry(
        QStringLiteral(R"re(\{QStringLiteral\("([a-z-]+)"\),\s*Run)re"));
    QStringList names;
    for (const auto& m : entry.globalMatch(main)) names << m.captured(1);
    return names;
}

// Every word the command-line code names: the options any command might accept are among them.
QStringList CandidateOptions() {
    // Deliberately collects too much. A word that is no option is simply refused by the program
    // later, while an option missed here would never be tried. Only small letters and hyphens
    // match, so an option with a digit in its name would need a wider pattern.
    static const QRegularExpression word(
        QStringLiteral(R"re((?:QStringLiteral|QLatin1String)\("([a-z][a-z-]*)"\))re"));
    QSet<QString> words;
    const QDir dir(Source("cli"));
    // Looks at the folder itself, not at folders below it.
    for (const QString& file : dir.entryList({"*.cpp"}, QDir::Files)) {
        const QString text = QString::fromUtf8(TestSupport::ReadFile(dir.filePath(file)));
        for (const auto& m : word.globalMatch(text)) words.insert(m.captured(1));
    }
    // Handled before any command, for every command.
    words.remove(QStringLiteral("lang"));
    words.remove(QStringLiteral("help"));
    QStringList sorted = words.values();
    // A set has no fixed order; sorting makes each run try the options in the same one.
    sorted.sort();
    return sorted;
}

// The words that reach a command's own option check: its name, the first literal of a
// sub-command ("stats shadow|downtime FILE" -> "shadow") and a file name.
QList<QStringList> Probes(const QString& command, const HelpDocument& doc) {
    // "stats shadow|downtime FILE" gives stats, shadow, x, and an entry with only FILE after the
    // command gives the command and x. For the readout from an address list, the first x is the
    // value of --addresses and the second stands in the file's place.
    QList<QStringList> probes;
    for (const HelpDocument::Entry* entry : doc.CommandsFor({command})) {
        QStringList words = {command};
        const QString second = entry->term.section(u' ', 1, 1).section(u'|', 0, 0);
        if (QRegularExpression(QStringLiteral("^[a-z]+$")).match(second).hasMatch())
            words << second;
        // "readout --addresses ..." is a form of its own with its own options.
        if (second == QLatin1String("--addresses")) words << second << QStringLiteral("x");
        words << QStringLiteral("x");
        // Several help entries can lead to the same words; those are tried once.
        if (!probes.contains(words)) probes << words;
    }
    return probes;
}

// Whether `command` (probe words) takes --option: an option that is accepted lets the
// parser go on to the sentinel, which sorts after every real option and is refused.
struct Probe {
    // Without the leading dashes, as collected from the sources.
    QString option;
    // A QProcess can be neither copied nor moved; held by pointer, a Probe can still be moved into
    // the queue.
    std::unique_ptr<QProcess> process;
};

}  // namespace

// Works from the parser to the help: it tries each candidate word on the real program, keeps those
// that are accepted and looks them up in the help of every language.
TEST(HelpCoverage, EveryCommandAndOptionTheParserAcceptsIsInTheHelp) {
    const QStringList commands = TableCommands();
    // Without this, a pattern that no longer matches the table would leave nothing to loop over,
    // and the test would pass without checking anything.
    ASSERT_GE(commands.size(), 10) << "the command table of cli/main.cpp was not found";
    const QStringList candidates = CandidateOptions();
    ASSERT_GT(candidates.size(), 20);
    const auto doc = HelpDocument::Load(QStringLiteral("orvane4-cli"), QStringLiteral("de"));
    ASSERT_TRUE(doc);

    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        ASSERT_FALSE(doc->CommandsFor({command}).isEmpty()) << "command missing in the help";
        for (const QStringList& probe : Probes(command, *doc)) {
            // A few processes at a time: each one starts the whole program.
            std::deque<Probe> running;
            QStringList accepted;
            // Sorts one finished run by its error text. A complaint about the sentinel means the
            // option was accepted, one about the option itself means it was refused, and anything
            // else fails the test. ASSERT_TRUE only leaves this lambda, not the test around it.
            const auto collect = [&](Probe& p) {
                ASSERT_TRUE(p.process->waitForFinished(60000));
                const QString err = QString::fromUtf8(p.process->readAllStandardError());
                if (err.contains(QStringLiteral("Unknown option: --zzzz-sentinel")))
                    accepted << p.option;
                else
                    EXPECT_TRUE(err.contains(QStringLiteral("Unknown option: --") + p.option))
                        << probe.join(u' ').toStdString() << " --" << p.option.toStdString()
                        << ": neither accepted nor refused: " << err.toStdString();
            };
            for (const QString& option : candidates) {
                Probe p{option, std::make_unique<QProcess>()};
                // For merge and "out" the arguments are merge x --out 1 --zzzz-sentinel 1 --lang
                // uk. Both options get a value, and the language is fixed because the check above
                // searches for the English message.
                p.process->start(Cli(), probe + QStringList{"--" + option, "1", "--zzzz-sentinel",
                                                            "1", "--lang", "uk"});
                running.push_back(std::move(p));
                // With six started, the oldest is waited for before another starts, so there are
                // never more than six at once.
                if (running.size() == 6) {
                    collect(running.front());
                    running.pop_front();
                }
            }
            // The last runs, at most five, are still in the queue when the candidates are used up.
            for (Probe& p : running) collect(p);
            // Only info may accept none. For any other command an empty list suggests that the
            // probe words never got as far as the option check, and the comparison below would
            // then have nothing to compare.
            ASSERT_FALSE(accepted.isEmpty() && command != QLatin1String("info"))
                << probe.join(u' ').toStdString() << " accepts no option at all";

            // Every accepted option is explained under the command, in every language.
            for (const QString& language : HelpDocument::Languages(QStringLiteral("orvane4-cli"))) {
                const auto translated = HelpDocument::Load(QStringLiteral("orvane4-cli"), language);
                QSet<QString> listed;
                // The first two words choose the entries, such as stats shadow or readout
                // --addresses, so an option listed only under another sub-command does not count.
                for (const HelpDocument::Entry* entry : translated->CommandsFor(probe.mid(0, 2)))
                    for (const HelpDocument::Entry& option : entry->options)
                        listed.insert(option.term.section(u' ', 0, 0));
                for (const QString& option : accepted)
                    EXPECT_TRUE(listed.contains("--" + option))
                        << language.toStdString() << ": " << probe.join(u' ').toStdString()
                        << " accepts --" << option.toStdString() << " but its help omits it";
            }
        }
    }
}

// Works the other way round from the test above: it takes the entries of the help document and
// looks for them in what the program prints.
TEST(HelpCoverage, OverviewListsEveryCommandOptionAndExitCodeInEachLanguage) {
    for (const QString& language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language.toStdString());
        const auto help = TestSupport::Run(Cli(), {"--help", "--lang", language});
        ASSERT_EQ(help.exitCode, 0);
        const QString out = QString::fromUtf8(help.out);
        const auto doc = HelpDocument::Load(QStringLiteral("orvane4-cli"), language);
        ASSERT_TRUE(doc);
        for (const HelpDocument::Entry* command : doc->Commands()) {
            // The line breaks and the indent are part of the search, so a term that is merely the
            // beginning of a longer line does not count.
            EXPECT_TRUE(out.contains("\n  " + command->term + "\n")) << command->term.toStdString();
            for (const HelpDocument::Entry& option : command->options)
                EXPECT_TRUE(out.contains("      " + option.term + "\n"))
                    << option.term.toStdString();
        }
        // Each code has to stand on a line of its own; otherwise the 1 would already be found
        // inside 130.
        for (const char* code : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "130"})
            EXPECT_TRUE(out.contains(QStringLiteral("\n  %1\n").arg(code))) << code;
        // Names of variables and files are the same in every language, and it is enough that they
        // occur somewhere in the text.
        for (const char* name :
             {"ORVANE4_HOME", "ORVANE4_ARCHIVE", "ORVANE4_UPDATE_USER", "ORVANE4_UPDATE_PASSWORD",
              "PGPASSWORD", "LANG", "Config.ini", "Adressliste.xml", "archive.sqlite"})
            EXPECT_TRUE(out.contains(QLatin1String(name))) << name;
    }
}

TEST(HelpCoverage, VersionIsTheProjectsVersion) {
    for (const char* program : {"orvane4", "orvane4-cli", "swm-sim"}) {
        // orvane4 must answer without a display.
        TestSupport::ScopedEnvironment noDisplay("QT_QPA_PLATFORM", QStringLiteral("none"));
        const auto r = TestSupport::Run(TestSupport::BinaryPath(program), {"--version"});
        EXPECT_EQ(r.exitCode, 0) << program;
        // The whole output is compared: program name, one space, the version and one line break,
        // with nothing before or after.
        EXPECT_EQ(r.out, QByteArray(program) + ' ' + ProgramOwnVersion + '\n');
        EXPECT_TRUE(r.err.isEmpty()) << program << r.err.constData();
    }
    // Written out, unlike the constant above, so a new version number has to be entered here as
    // well.
    EXPECT_EQ(TestSupport::Run(Cli(), {"--version"}).out, "orvane4-cli 4.1.5.11\n");
}

// German is the fallback for an empty or neutral locale, English and Danish locales choose their
// own help, and --lang wins over LANG whether written with a space or an equals sign, before or
// after --help.
TEST(HelpCoverage, LanguageFromLangOrLocaleAndCommandHelpWithExample) {
    struct Case {
        const char* lang;  // LANG
        QStringList args;
        const char* expected;  // part of stdout
    } cases[] = {
        {"", {"--help"}, "BEFEHLE"},
        {"C.UTF-8", {"--help"}, "BEFEHLE"},
        {"en_GB.UTF-8", {"--help"}, "COMMANDS"},
        {"da_DK.UTF-8", {"--help"}, "KOMMANDOER"},
        {"de_DE.UTF-8", {"--help"}, "BEFEHLE"},
        {"da_DK.UTF-8", {"--help", "--lang", "uk"}, "COMMANDS"},
        {"en_US", {"--lang=de", "--help"}, "BEFEHLE"},
        {"en_US", {"merge", "--help"}, "Example:\n      orvane4-cli merge --out"},
        {"", {"stats", "--help"}, "--year-limit H"},
        {"", {"help", "convert"}, "orvane4-cli convert DATEI --out AUS.ov4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.lang) + u' ' + c.args.join(u' ')).toStdString());
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared; otherwise the
        // locale of the machine running the test could decide the language.
        TestSupport::ScopedEnvironment all("LC_ALL", QString());
        TestSupport::ScopedEnvironment messages("LC_MESSAGES", QString());
        TestSupport::ScopedEnvironment lang("LANG", QString::fromLatin1(c.lang));
        const auto r = TestSupport::Run(Cli(), c.args);
        EXPECT_EQ(r.exitCode, 0);
        // The case names only a part of the output. On failure the first 400 bytes are shown,
        // enough to recognise the language.
        EXPECT_TRUE(r.out.contains(c.expected)) << r.out.left(400).constData();
    }
    // One command's help is that command only: the readout forms, not the merge.
    const auto readout = TestSupport::Run(Cli(), {"readout", "--help", "--lang", "uk"});
    EXPECT_TRUE(readout.out.contains("--addresses"));
    EXPECT_TRUE(readout.out.contains("--tcp HOST:PORT"));
    EXPECT_FALSE(readout.out.contains("merge"));
}

TEST(HelpCoverage, EverySimulatorOptionIsInItsHelp) {
    const QString parser = QString::fromUtf8(TestSupport::ReadFile(Source("sim/SimOptions.cpp")));
    // Here the dashes are part of the literal in the source, so the names found can be compared
    // with the help as they are.
    static const QRegularExpression option(QStringLiteral(R"re(QLatin1String\("(--[a-z-]+)"\))re"));
    QStringList options;
    for (const auto& m : option.globalMatch(parser)) options << m.captured(1);
    // Guards against a pattern that finds too little, which would let the loop below pass with
    // hardly anything checked.
    ASSERT_GT(options.size(), 20) << "the options of sim/SimOptions.cpp were not found";
    for (const QString& language : {"uk", "de"}) {
        const auto doc = HelpDocument::Load(QStringLiteral("swm-sim"), language);
        ASSERT_TRUE(doc) << language.toStdString();
        QSet<QString> listed;
        // Takes the first word of every entry in every section. Entries that are not options get
        // into the set too, which does no harm: it is only asked whether it contains a given
        // option.
        for (const HelpDocument::Section& section : doc->sections)
            for (const HelpDocument::Block& block : section.blocks)
                listed.insert(block.entry.term.section(u' ', 0, 0));
        for (const QString& name : options)
            EXPECT_TRUE(listed.contains(name)) << language.toStdString() << ": swm-sim takes "
                                               << name.toStdString() << " but its help omits it";
    }
}
