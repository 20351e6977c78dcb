// orvane4-cli: the program's core without windows, for scripts.
#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <map>

#include "cli/Commands.h"
#include "cli/ExitCode.h"

namespace {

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
    };
    return table;
}

// Output that did not reach stdout (a full disk, a closed pipe) is an error of its own.
int Finished(const CliContext& ctx, int code) {
    if (!ctx.FinishOut() && code == ExitSuccess) return ExitCannotOpen;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane4-cli"));
    InstallCliSignalHandlers();

    QStringList words = app.arguments().mid(1);
    CliContext ctx;
    // --lang may stand anywhere, also before the command; it is taken out of the words.
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] == QLatin1String("--lang") && i + 1 < words.size()) {
            ctx.language = words[i + 1];
            words.remove(i, 2);
            break;
        }
        if (words[i].startsWith(QLatin1String("--lang="))) {
            ctx.language = words[i].mid(7);
            words.remove(i);
            break;
        }
    }
    if (TranslationTable::LanguageIndex(ctx.language) < 0) {
        ctx.cliTexts = TranslationTable(QStringLiteral("Cli"));
        ctx.Error(ctx.Message(QStringLiteral("strUnknownLanguage"), {ctx.language}));
        return ExitUsage;
    }
    ctx.mainTexts = TranslationTable(QStringLiteral("TMainForm"));
    ctx.mainTexts.SetLanguage(ctx.language);
    ctx.cliTexts = TranslationTable(QStringLiteral("Cli"));
    ctx.cliTexts.SetLanguage(ctx.language);

    if (words.isEmpty() || words[0] == QLatin1String("--help") || words[0] == QLatin1String("-h") ||
        words[0] == QLatin1String("help")) {
        ctx.Out(ctx.Message(QStringLiteral("strUsage")).toUtf8() + '\n');
        return Finished(ctx, words.isEmpty() ? ExitUsage : ExitSuccess);
    }
    const QString command = words.takeFirst();
    auto it = CommandTable().find(command);
    if (it == CommandTable().end()) {
        ctx.Error(ctx.Message(QStringLiteral("strUnknownCommand"), {command}));
        ctx.Error(ctx.Message(QStringLiteral("strUsage")));
        return ExitUsage;
    }
    QString badOption;
    if (!ctx.args.Parse(words, &badOption)) {
        ctx.Error(ctx.Message(QStringLiteral("strMissingValue"), {badOption}));
        return ExitUsage;
    }
    if (ctx.args.Has(QStringLiteral("help"))) {
        ctx.Out(ctx.Message(QStringLiteral("strUsage")).toUtf8() + '\n');
        return Finished(ctx, ExitSuccess);
    }
    return Finished(ctx, it->second(ctx));
}
