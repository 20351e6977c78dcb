// The statistics commands: stats shadow FILE, stats downtime FILE.
#include <numeric>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/StatisticsJson.h"
#include "core/logfile/LogFileReader.h"
#include "core/statistics/SchattenwurfStatistik.h"
#include "core/statistics/StandzeitenStatistik.h"

namespace {

QString Text(const CliContext& ctx, const char* window, const QString& key,
             const QStringList& values = {}) {
    TranslationTable table{QString::fromLatin1(window)};
    table.SetLanguage(ctx.language);
    QString text = table.Lookup(key);
    for (const QString& v : values) text = text.arg(v);
    return text;
}

QString Own(const CliContext& ctx, const char* key, const QStringList& values = {}) {
    return Text(ctx, "CliStatistics", QString::fromLatin1(key), values);
}

// Loads FILE as the program does. Returns the exit code; on a checksum that differs the rows
// are kept and the statistics are still given, with exit code 3.
int Load(const CliContext& ctx, const QString& path, LogTable& table) {
    ModuleIdentity identity;
    LoadOptions options;
    options.cancel = &CliStopRequest();
    const LoadResult result = LoadLogFile(path, table, identity, ctx.mainTexts, options);
    const QString where = QStringLiteral(" [") + path + u']';
    switch (result.outcome) {
        case LoadOutcome::Complete:
            return ExitSuccess;
        case LoadOutcome::CannotOpen:
            ctx.Error(Text(ctx, "TOeffnenProgressForm", result.messageKey) + where);
            return ExitCannotOpen;
        case LoadOutcome::NotALogFile:
            ctx.Error(Own(ctx, "strNotALogFile", {path}));
            return ExitNotALogFile;
        case LoadOutcome::ChecksumDiffers:
        case LoadOutcome::ChecksumUnreadable:
            ctx.Error(Text(ctx, "TOeffnenProgressForm", result.messageKey) + where);
            return ExitChecksum;
        case LoadOutcome::Cancelled:
            break;
    }
    ctx.Error(Own(ctx, "strCancelled"));
    return ExitCancelled;
}

}  // namespace

int RunStats(CliContext& ctx) {
    const QStringList unknown = ctx.args.UnknownOptions({});
    if (!unknown.isEmpty()) {
        ctx.Error(
            ctx.Message(QStringLiteral("strUnknownOption"), {QStringLiteral("--") + unknown[0]}));
        return ExitUsage;
    }
    const QStringList& words = ctx.args.Positionals();
    const bool shadow = !words.isEmpty() && words[0] == QLatin1String("shadow");
    const bool downtime = !words.isEmpty() && words[0] == QLatin1String("downtime");
    if (words.size() != 2 || !(shadow || downtime)) {
        ctx.Error(Own(ctx, "strUsage"));
        return ExitUsage;
    }

    LogTable table;
    const int loaded = Load(ctx, words[1], table);
    // A checksum that could not be read leaves no rows: nothing to evaluate.
    if (loaded != ExitSuccess && !(loaded == ExitChecksum && table.RowCount() > 0)) return loaded;

    // All rows of the file, in table order.
    std::vector<qsizetype> rows(size_t(table.RowCount()));
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    const StopRequest& cancel = CliStopRequest();
    QByteArray json;
    bool done = false;
    if (shadow) {
        const SchattenwurfErgebnis result = SchattenwurfStatistik::Berechnen(table, rows, cancel);
        done = result.Stage == StatisticsStage::Done;
        if (done) json = StatisticsJson::Shadow(result);
    } else {
        const StandzeitenErgebnis result = StandzeitenStatistik::Berechnen(table, rows, cancel);
        done = result.Stage == StatisticsStage::Done;
        if (done) json = StatisticsJson::Downtime(result);
    }
    if (!done) {
        ctx.Error(Own(ctx, "strCancelled"));
        return ExitCancelled;
    }
    ctx.Out(json);
    ctx.FinishOut();
    if (loaded == ExitChecksum) ctx.Error(Own(ctx, "strChecksumStatisticsGiven"));
    return loaded;
}
