// The statistics commands: stats shadow FILE, stats downtime FILE.
#include <numeric>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/LogLoader.h"
#include "cli/RowSelection.h"
#include "cli/StatisticsJson.h"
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

}  // namespace

int RunStats(CliContext& ctx) {
    const QStringList unknown = ctx.args.UnknownOptions(RowSelectionOptions());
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

    LoadedLog log;
    const int loaded = LoadLog(ctx, words[1], log);
    const LogTable& table = log.table;
    // A checksum that could not be read leaves no rows: nothing to evaluate.
    if (loaded != ExitSuccess && !(loaded == ExitChecksum && table.RowCount() > 0)) return loaded;

    // The rows the window shows for --filter and --sort; all rows in table order without them.
    const std::optional<RowSelection> selection = SelectRows(ctx, table);
    if (!selection) return ExitUsage;
    std::vector<qsizetype> rows = selection->rows;
    if (selection->allRows) {
        rows.resize(size_t(table.RowCount()));
        std::iota(rows.begin(), rows.end(), qsizetype(0));
    }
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
