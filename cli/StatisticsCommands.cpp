// The statistics commands: stats shadow FILE, stats downtime FILE, with the per-day compliance
// figures and the reports as PDF or CSV.
#include <QDateTime>
#include <functional>
#include <numeric>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/LogLoader.h"
#include "cli/RowSelection.h"
#include "cli/StatisticsJson.h"
#include "core/app/Formats.h"
#include "core/report/ComplianceCsv.h"
#include "core/report/CompliancePdf.h"
#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/ShadowCompliance.h"
#include "core/statistics/ShadowStatistics.h"

namespace {

QString Own(const CliContext& ctx, const char* key, const QStringList& values = {}) {
    return ctx.TableText("CliStatistics", QString::fromLatin1(key), values);
}

// A limit option: a whole number from 0 on, times `unit` seconds; the default when not given.
bool ReadLimit(const CliContext& ctx, const char* name, qint64 unit, qint64& seconds) {
    const std::optional<QString> value = ctx.args.Value(QString::fromLatin1(name));
    if (!value) return true;
    const std::optional<qint64> n = Formats::ParseInteger(QStringView(*value));
    // The upper bound is tested before the multiplication, so the largest product is 1000000 *
    // 3600 = 3600000000 seconds, which needs the 64-bit type.
    if (!n || *n < 0 || *n > 1000000) {
        ctx.Error(
            Own(ctx, "strBadLimit", {QStringLiteral("--") + QString::fromLatin1(name), *value}));
        return false;
    }
    seconds = *n * unit;
    return true;
}

}  // namespace

// Checks all options that need no log first, then loads the log, picks the rows, calculates,
// writes the reports and prints the JSON last. Each stage returns its own exit code on failure, so
// JSON on the output means that the calculation finished and every report asked for was written.
int RunStats(CliContext& ctx) {
    const QStringList unknown = ctx.args.UnknownOptions(
        RowSelectionOptions() + QStringList{QStringLiteral("by-day"), QStringLiteral("day-limit"),
                                            QStringLiteral("year-limit"), QStringLiteral("pdf"),
                                            QStringLiteral("csv")});
    if (!unknown.isEmpty()) {
        ctx.Error(
            ctx.Message(QStringLiteral("strUnknownOption"), {QStringLiteral("--") + unknown[0]}));
        return ExitUsage;
    }
    const QStringList& words = ctx.args.Positionals();
    const bool shadow = !words.isEmpty() && words[0] == QLatin1String("shadow");
    const bool downtime = !words.isEmpty() && words[0] == QLatin1String("downtime");
    // Exactly two words are accepted, the kind and the log file, which makes words[1] valid
    // further down.
    if (words.size() != 2 || !(shadow || downtime)) {
        ctx.Error(Own(ctx, "strUsage"));
        return ExitUsage;
    }

    // The limits ask for the per-day figures too.
    const bool byDay = ctx.args.Has(QStringLiteral("by-day")) ||
                       ctx.args.Has(QStringLiteral("day-limit")) ||
                       ctx.args.Has(QStringLiteral("year-limit"));
    // Per-day figures exist for shadow only, so the three options are refused for downtime; the
    // PDF and CSV options are allowed for both kinds.
    if (byDay && !shadow) {
        ctx.Error(Own(ctx, "strUsage"));
        return ExitUsage;
    }
    ComplianceLimits limits;
    // Minutes for the day and hours for the year become seconds: a day limit of 30 gives 1800, a
    // year limit of 8 gives 28800. An option not given leaves the default of ComplianceLimits in
    // place, and the first bad one stops the check, so one message appears.
    if (!ReadLimit(ctx, "day-limit", 60, limits.DaySeconds) ||
        !ReadLimit(ctx, "year-limit", 3600, limits.YearSeconds))
        return ExitUsage;
    const std::optional<QString> pdf = ctx.args.Value(QStringLiteral("pdf"));
    const std::optional<QString> csv = ctx.args.Value(QStringLiteral("csv"));

    LoadedLog log;
    const int loaded = LoadLog(ctx, words[1], log);
    const LogTable& table = log.table;
    const ModuleIdentity& identity = log.identity;
    // A checksum that could not be read leaves no rows: nothing to evaluate.
    if (loaded != ExitSuccess && !(loaded == ExitChecksum && table.RowCount() > 0)) return loaded;

    // The rows the window shows for --filter and --sort; all rows in table order without them.
    const std::optional<RowSelection> selection = SelectRows(ctx, table);
    if (!selection) return ExitUsage;
    std::vector<qsizetype> rows = selection->rows;
    // SelectRows leaves rows empty when neither option is given, so the numbers are filled in
    // here: a table of 3 rows gives 0, 1, 2. An empty list from a filter that matches nothing is
    // kept as it is.
    if (selection->allRows) {
        rows.resize(size_t(table.RowCount()));
        std::iota(rows.begin(), rows.end(), qsizetype(0));
    }
    const StopRequest& stop = CliStopRequest();
    // The JSON is only collected here and printed after the reports, so a report that fails leaves
    // the output empty.
    QByteArray json;
    bool done = false;
    // Writes the reports asked for; false (with the message given) when one cannot be written.
    const auto reports = [&](const auto& writePdf, const auto& writeCsv) {
        // Both pairs must have the same type to form one list, which is why the callers wrap their
        // lambdas in Writer. The PDF comes first; if the CSV then fails, the PDF already written
        // stays on disk.
        for (const auto& [path, write] : {std::pair{pdf, writePdf}, std::pair{csv, writeCsv}}) {
            QString reason;
            if (path && !write(*path, &reason)) {
                QString text = Own(ctx, "strCannotWrite", {*path});
                if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + u')';
                ctx.Error(text);
                return false;
            }
        }
        return true;
    };
    // Stays true when no report is asked for or the calculation does not finish, so done has to be
    // tested before it.
    bool written = true;
    if (shadow) {
        const ShadowResult result = ShadowStatistics::Calculate(table, rows, stop);
        done = result.Stage == StatisticsStage::Done;
        if (done) {
            // The reports take the compliance figures even without a per-day option, while the
            // JSON gets them only with one. With a PDF alone, for instance, they are computed for
            // the report and the null pointer keeps them out of the JSON.
            const bool needDays = byDay || pdf || csv;
            const ShadowCompliance compliance =
                needDays ? ShadowCompliance::Compute(result, limits) : ShadowCompliance{};
            json = StatisticsJson::Shadow(result, byDay ? &compliance : nullptr);
            const StatisticsReportInfo info =
                StatisticsReportInfo::For(identity, result.Period, ctx.language);
            using Writer = std::function<bool(const QString&, QString*)>;
            written = reports(Writer([&](const QString& p, QString* e) {
                                  return CompliancePdf::WriteShadow(p, result, compliance, info, e);
                              }),
                              Writer([&](const QString& p, QString* e) {
                                  return ComplianceCsv::WriteShadow(p, result, compliance, info, e);
                              }));
        }
    } else {
        const DowntimeResult result = DowntimeStatistics::Calculate(table, rows, stop);
        done = result.Stage == StatisticsStage::Done;
        if (done) {
            json = StatisticsJson::Downtime(result);
            const StatisticsReportInfo info =
                StatisticsReportInfo::For(identity, result.Period, ctx.language);
            using Writer = std::function<bool(const QString&, QString*)>;
            written = reports(Writer([&](const QString& p, QString* e) {
                                  return CompliancePdf::WriteDowntime(p, result, info, e);
                              }),
                              Writer([&](const QString& p, QString* e) {
                                  return ComplianceCsv::WriteDowntime(p, result, info, e);
                              }));
        }
    }
    if (!done) {
        ctx.Error(Own(ctx, "strCancelled"));
        return ExitCancelled;
    }
    if (!written) return ExitCannotOpen;
    ctx.Out(json);
    ctx.FinishOut();
    // The figures from a log with a checksum error are still printed; the message and the exit
    // code returned below tell the caller about it.
    if (loaded == ExitChecksum) ctx.Error(Own(ctx, "strChecksumStatisticsGiven"));
    return loaded;
}
