// orvane4-cli: the program's core without windows, for scripts.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "core/help/HelpLanguage.h"
#include "core/help/ProgramHelp.h"

namespace {

// The table is built on the first call and lives until the program ends. It is returned by
// reference so that the iterator main gets from find can be compared with end() of the same map
// and still be used for the call at the very end.
const std::map<QString, std::function<int(CliContext&)>>& CommandTable() {
    static const std::map<QString, std::function<int(CliContext&)>> table = {
        {QStringLiteral("info"), RunInfo},
        {QStringLiteral("rows"), RunRows},
        {QStringLiteral("convert"), RunConvert},
        {QStringLiteral("export"), RunExport},
        {QStringLiteral("import-testdata"), RunImportTestdata},
        {QStringLiteral("merge"), RunMerge},
        {QStringLiteral("readout"), RunReadout},
        {QStringLiteral("oplog"), RunOplog},
        {QStringLiteral("stats"), RunStats},
        {QStringLiteral("update-check"), RunUpdateCheck},
        {QStringLiteral("archive"), RunArchive},
    };
    return table;
}

// Output that did not reach stdout (a full disk, a closed pipe) is an error of its own.
int Finished(const CliContext& ctx, int code) {
    // FinishOut stands first in the condition so that it runs for failed commands too. Only a
    // success is turned into ExitCannotOpen; a command that already failed keeps its own, more
    // telling code.
    if (!ctx.FinishOut() && code == ExitSuccess) return ExitCannotOpen;
    return code;
}

// Painting a PDF or HTML report needs the fonts of a GUI application; it runs without a display.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
    // The raw argv is searched because the application class must be chosen before any Qt
    // application object exists. The "=" forms compare 6 and 7 characters, so "--pdf=a.pdf"
    // matches and "--pdfx" does not.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0 ||
            std::strcmp(argv[i], "--html") == 0 || std::strncmp(argv[i], "--html=", 7) == 0) {
            // Must happen before the QGuiApplication is constructed, since its constructor picks
            // the platform plugin. A platform the user has already set is left alone.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt keeps a reference to argc for the life of the application object, so MakeApplication
    // takes it by reference; a by-value copy would be gone once that function returned.
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane4-cli"));
    InstallCliSignalHandlers();

    QStringList words = QCoreApplication::arguments().mid(1);
    CliContext ctx;
    bool languageGiven = false;
    // --lang may stand anywhere, also before the command; it is taken out of the words.
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Without a following word the test fails and "--lang" stays among the words. Otherwise
        // option and value go together: "rows --lang en x" becomes "rows x". The break is needed
        // because the removal shifts the indexes; a second --lang is not looked at here.
        if (words[i] == QLatin1String("--lang") && i + 1 < words.size()) {
            ctx.language = words[i + 1];
            languageGiven = true;
            words.remove(i, 2);
            break;
        }
        if (words[i].startsWith(QLatin1String("--lang="))) {
            ctx.language = words[i].mid(7);
            languageGiven = true;
            words.remove(i);
            break;
        }
    }
    // An empty value, as from "--lang=", is checked here like any other. The table for this
    // message gets no SetLanguage call, because the requested language is the one that was not
    // found.
    if (TranslationTable::LanguageIndex(ctx.language) < 0) {
        ctx.cliTexts = TranslationTable(QStringLiteral("Cli"));
        ctx.Error(ctx.Message(QStringLiteral("strUnknownLanguage"), {ctx.language}));
        return ExitUsage;
    }
    ctx.logTexts = TranslationTable(QStringLiteral("LogTexts"));
    ctx.logTexts.SetLanguage(ctx.language);
    ctx.cliTexts = TranslationTable(QStringLiteral("Cli"));
    ctx.cliTexts.SetLanguage(ctx.language);

    // The help follows the locale when no --lang is given; the messages stay German then.
    const QString helpLanguage = HelpLanguage(languageGiven ? ctx.language : QString());
    const QString program = QCoreApplication::applicationName();
    if (words.isEmpty()) {
        ctx.Error(ProgramHelp(program, helpLanguage));
        return ExitUsage;
    }
    if (words[0] == QLatin1String("--version")) {
        ctx.Out(VersionLine(program).toUtf8());
        return Finished(ctx, ExitSuccess);
    }
    // The words after the help word go along as topics, so "help rows" passes the list "rows".
    if (words[0] == QLatin1String("--help") || words[0] == QLatin1String("-h") ||
        words[0] == QLatin1String("help")) {
        ctx.Out(ProgramHelp(program, helpLanguage, words.mid(1)).toUtf8());
        return Finished(ctx, ExitSuccess);
    }
    // Taking the command out leaves only its options and positionals for Parse.
    const QString command = words.takeFirst();
    auto it = CommandTable().find(command);
    if (it == CommandTable().end()) {
        ctx.Error(ctx.Message(QStringLiteral("strUnknownCommand"), {command}));
        ctx.Error(ctx.Message(QStringLiteral("strSeeHelp")));
        return ExitUsage;
    }
    QString badOption;
    if (!ctx.args.Parse(words, &badOption)) {
        ctx.Error(ctx.Message(QStringLiteral("strMissingValue"), {badOption}));
        return ExitUsage;
    }
    // Asked only after the command was found and Parse succeeded, so an unknown command or a
    // missing option value is reported even when --help is present.
    if (ctx.args.Has(QStringLiteral("help"))) {
        ctx.Out(ProgramHelp(program, helpLanguage, QStringList{command} + ctx.args.Positionals())
                    .toUtf8());
        return Finished(ctx, ExitSuccess);
    }
    return Finished(ctx, it->second(ctx));
}
