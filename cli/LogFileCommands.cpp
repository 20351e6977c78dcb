// The log-file commands: info, rows, convert, export, import-testdata, merge.
#include <QFileInfo>
#include <QSet>
#include <numeric>

#include "cli/CliReport.h"
#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/LogLoader.h"
#include "cli/RowSelection.h"
#include "core/files/SafeFile.h"
#include "core/logfile/LogFileMerge.h"
#include "core/logfile/LogFileWriter.h"
#include "core/logfile/TestDataImport.h"
#include "core/report/LogCsvWriter.h"
#include "core/report/LogReport.h"
#include "core/report/TableReport.h"

namespace {

// Texts of one window in the command's language.
TranslationTable Texts(const CliContext& ctx, const char* window) {
    // The table is built anew for each call, which suits single messages. Keep the result when
    // many lookups are needed.
    TranslationTable table{QString::fromLatin1(window)};
    table.SetLanguage(ctx.language);
    return table;
}

QString Text(const CliContext& ctx, const char* window, const QString& key,
             const QStringList& values = {}) {
    // Each arg() call fills the lowest-numbered placeholder left in the text, so the values must
    // come in the order of their numbers: the first for %1, the second for %2.
    QString text = Texts(ctx, window).Lookup(key);
    for (const QString& v : values) text = text.arg(v);
    return text;
}

QString Own(const CliContext& ctx, const char* key, const QStringList& values = {}) {
    return Text(ctx, "CliLogFile", QString::fromLatin1(key), values);
}

// Refuses unknown options and a wrong number of files; returns the exit code or -1 when fine.
int CheckArgs(const CliContext& ctx, const char* command, const QStringList& allowed) {
    // Only the first unknown option is named; the user meets the next one on the next run.
    const QStringList unknown = ctx.args.UnknownOptions(allowed);
    if (!unknown.isEmpty()) {
        ctx.Error(
            ctx.Message(QStringLiteral("strUnknownOption"), {QStringLiteral("--") + unknown[0]}));
        return ExitUsage;
    }
    if (ctx.args.Positionals().size() != 1) {
        ctx.Error(Own(ctx, "strNeedFile", {QString::fromLatin1(command)}));
        return ExitUsage;
    }
    // The exit codes start at 0, so -1 cannot clash with one and callers test for code >= 0.
    return -1;
}

// An option given with an empty value counts as missing. The message is already printed when this
// returns nullopt, so the caller only has to return ExitUsage.
std::optional<QString> NeedOption(const CliContext& ctx, const char* command, const char* name) {
    auto value = ctx.args.Value(QString::fromLatin1(name));
    if (!value || value->isEmpty()) {
        ctx.Error(
            Own(ctx, "strNeedOption", {QString::fromLatin1(command), QString::fromLatin1(name)}));
        return std::nullopt;
    }
    return value;
}

// "The file could not be created. [path]: reason" (the system's reason, when known).
QString CannotCreate(const CliContext& ctx, const QString& path, const QString& reason) {
    QString text =
        Text(ctx, "SaveTexts", QStringLiteral("strMsg_1")) + QStringLiteral(" [") + path + u']';
    if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
    return text;
}

// Shared by convert, import-testdata and merge. It prints its own message for each failure, so
// callers just pass the code on. CannotCreate leaves the switch to reach the common message at the
// end.
int Save(CliContext& ctx, const QString& path, const LogTable& table,
         const ModuleIdentity& identity) {
    SaveOptions options;
    options.stop = &CliStopRequest();
    const SaveResult result = SaveLogFile(path, table, identity, ctx.logTexts, options);
    switch (result.outcome) {
        case SaveOutcome::Complete:
            return ExitSuccess;
        case SaveOutcome::Cancelled:
            ctx.Error(Own(ctx, "strCancelled"));
            return ExitCancelled;
        case SaveOutcome::CannotCreate:
            break;
    }
    ctx.Error(CannotCreate(ctx, path, result.reason));
    return ExitCannotOpen;
}

// Writes the rows (all rows when `rows` is null) as JSON Lines through `write` in blocks.
template <typename Write>
bool WriteRows(const LogTable& table, const std::vector<qsizetype>* rows, Write write) {
    QByteArray out;
    out.reserve(1 << 20);
    // With a selection, i counts positions in that list and the table row is looked up from it, so
    // the output follows the selection's order. Without one, i is the table row itself.
    const qsizetype count = rows ? qsizetype(rows->size()) : table.RowCount();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype row = rows ? (*rows)[size_t(i)] : i;
        JsonOutput::AppendRowObject(out, table, row);
        out += '\n';
        // The size is tested after a whole row, so a block runs past 1 MiB by at most one row and
        // always ends at a line end. The blocks keep memory flat for large logs.
        if (out.size() >= (1 << 20)) {
            if (!write(out)) return false;
            out.clear();
        }
    }
    // Writes what is left after the last full block. For a table without rows this is one write of
    // an empty buffer.
    return write(out);
}

bool WriteJsonLines(const QString& path, const LogTable& table, QString* error) {
    SafeFile file(path);
    // The chain stops at the first step that fails, so Commit is reached only after every block
    // was written. The error text is read from the file while it still exists.
    const bool ok = file.Open() &&
                    WriteRows(table, nullptr, [&](const QByteArray& b) { return file.Write(b); }) &&
                    file.Commit();
    if (!ok) *error = file.ErrorString();
    return ok;
}

// Leaves the object open: the caller adds the closing brace, which lets RunInfo append further
// members first.
QByteArray IdentityObject(const ModuleIdentity& identity) {
    QByteArray out = "{";
    JsonOutput::AppendIdentityMembers(out, identity);
    return out;
}

}  // namespace

int RunInfo(CliContext& ctx) {
    if (int code = CheckArgs(ctx, "info", {}); code >= 0) return code;
    LoadedLog loaded;
    const int code = LoadLog(ctx, ctx.args.Positionals()[0], loaded);
    // A checksum error does not end the command, since LoadLog keeps the rows it read. The summary
    // is still printed and the exit code tells the script about the error.
    if (code != ExitSuccess && code != ExitChecksum) return code;
    QByteArray out = IdentityObject(loaded.identity);
    out += ",\"Records\":" + QByteArray::number(loaded.table.RowCount());
    // Announced comes from the load result and Records from the rows in the table, so a script can
    // compare the two.
    out += ",\"Announced\":" + QByteArray::number(loaded.result.announced) + "}\n";
    ctx.Out(out);
    return code;
}

int RunRows(CliContext& ctx) {
    if (int code = CheckArgs(ctx, "rows", RowSelectionOptions()); code >= 0) return code;
    LoadedLog loaded;
    const int code = LoadLog(ctx, ctx.args.Positionals()[0], loaded);
    if (code != ExitSuccess && code != ExitChecksum) return code;
    // The selection needs the loaded table, so faults in its option values show up only after the
    // file was read.
    const std::optional<RowSelection> selection = SelectRows(ctx, loaded.table);
    if (!selection) return ExitUsage;
    // A failed write to stdout ends the rows; main() reports it.
    WriteRows(loaded.table, selection->allRows ? nullptr : &selection->rows,
              [&](const QByteArray& b) { return ctx.Out(b); });
    ctx.FinishOut();
    // LoadLog has already reported the checksum itself. This adds that the rows were put out all
    // the same, and stays away when there were none.
    if (code == ExitChecksum && loaded.table.RowCount() > 0)
        ctx.Error(Own(ctx, "strChecksumRowsKept"));
    return code;
}

int RunConvert(CliContext& ctx) {
    if (int code = CheckArgs(ctx, "convert", {QStringLiteral("out")}); code >= 0) return code;
    // Checked before the load, so a missing --out fails at once and not after reading a large
    // file.
    const auto out = NeedOption(ctx, "convert", "out");
    if (!out) return ExitUsage;
    LoadedLog loaded;
    // Stricter than info and rows: a checksum error ends the command before Save, so an existing
    // file at the target stays as it is.
    if (int code = LoadLog(ctx, ctx.args.Positionals()[0], loaded); code != ExitSuccess) {
        if (code == ExitChecksum) ctx.Error(Own(ctx, "strNoOutputWritten"));
        return code;
    }
    return Save(ctx, *out, loaded.table, loaded.identity);
}

int RunExport(CliContext& ctx) {
    if (int code = CheckArgs(ctx, "export",
                             QStringList{QStringLiteral("csv"), QStringLiteral("pdf"),
                                         QStringLiteral("html"), QStringLiteral("columns")} +
                                 RowSelectionOptions());
        code >= 0)
        return code;
    // CSV and report can be asked for in one call. The CSV is written first, and its failure or a
    // cancel ends the command before the report is begun.
    const auto csv = ctx.args.Value(QStringLiteral("csv"));
    const bool report = ctx.args.Has(QStringLiteral("pdf")) || ctx.args.Has(QStringLiteral("html"));
    if (!csv && !report) {
        ctx.Error(Own(ctx, "strNeedOption",
                      {QStringLiteral("export"), QStringLiteral("csv | --pdf | --html")}));
        return ExitUsage;
    }
    // Without --columns the default set applies. With it the list starts empty and takes the
    // columns in the order given; spaces around a key and empty parts are dropped, so "a, ,b" asks
    // for a, then for a blank key, while "a,,b" asks for just a and b.
    std::vector<ReportColumn> columns = DefaultReportColumns();
    if (auto keys = ctx.args.Value(QStringLiteral("columns"))) {
        columns.clear();
        for (const QString& key : keys->split(u',', Qt::SkipEmptyParts)) {
            const auto column = ReportColumnFromKey(key.trimmed());
            if (!column) {
                // The message lists all valid keys, so the user need not look them up.
                QStringList allowed;
                for (const auto& info : ReportColumns()) allowed << QString::fromLatin1(info.key);
                ctx.Error(Own(ctx, "strUnknownColumn", {key, allowed.join(u',')}));
                return ExitUsage;
            }
            columns.push_back(*column);
        }
    }
    LoadedLog loaded;
    if (int code = LoadLog(ctx, ctx.args.Positionals()[0], loaded); code != ExitSuccess) {
        if (code == ExitChecksum) ctx.Error(Own(ctx, "strNoOutputWritten"));
        return code;
    }
    // The rows and order of the window for the same filter and sort, as its export writes them.
    std::optional<RowSelection> selection = SelectRows(ctx, loaded.table);
    if (!selection) return ExitUsage;
    if (csv) {
        CsvExportRequest request;
        request.columns = columns;
        request.allRows = selection->allRows;
        // A copy, because the report below may still need the same rows.
        request.rows = selection->rows;
        request.filterText = selection->filterText;
        request.stop = &CliStopRequest();
        const CsvExportResult result =
            WriteLogCsv(*csv, loaded.table, request, Texts(ctx, "ReportColumns"));
        if (result.cancelled) {
            ctx.Error(Own(ctx, "strCancelled"));
            return ExitCancelled;
        }
        if (!result.ok) {
            ctx.Error(CannotCreate(ctx, *csv, result.reason));
            return ExitCannotOpen;
        }
    }
    if (report) {
        LogReportRequest request;
        if (selection->allRows) {
            // The report request has no flag for all rows, so they are spelled out as indices: a
            // table of three rows gives 0, 1, 2.
            request.rows.resize(size_t(loaded.table.RowCount()));
            std::iota(request.rows.begin(), request.rows.end(), qsizetype(0));
        } else {
            // Moving is allowed only because the CSV part is done by now and nothing later reads
            // these rows from the selection.
            request.rows = std::move(selection->rows);
        }
        request.filterText = selection->filterText;
        // The page-width rule holds here as in the dialog: columns that no longer fit drop out.
        request.columns = PageWidthRule::Admit(PageWidthRule::FromList(columns));
        request.language = ctx.language;
        request.settings = CliReportSettings();
        // Must come before Make, which takes the request by move and leaves nothing reliable to
        // read in it.
        const ReportDocumentInfo info = LogReport::DocumentInfo(request);
        const auto pages = LogReport::Make(loaded.table, loaded.identity, std::move(request));
        return WriteReportFiles(ctx, *pages, info);
    }
    return ExitSuccess;
}

// Both outputs are optional. Without --out and --jsonl the command still reads the file, reports a
// bad line and prints the identity.
int RunImportTestdata(CliContext& ctx) {
    if (int code =
            CheckArgs(ctx, "import-testdata", {QStringLiteral("out"), QStringLiteral("jsonl")});
        code >= 0)
        return code;
    const QString path = ctx.args.Positionals()[0];
    LogTable table;
    ModuleIdentity identity;
    TestDataImportOptions options;
    options.stop = &CliStopRequest();
    const TestDataImportResult result =
        ImportTestData(path, table, identity, ctx.logTexts, options);
    // Carries the import's verdict past the output steps. After a stop at a bad line it is
    // ExitNotALogFile, yet the files are still written; a failure to write returns its own code
    // instead.
    int code = ExitSuccess;
    switch (result.outcome) {
        case TestDataOutcome::Complete:
            break;
        case TestDataOutcome::CannotOpen:
            ctx.Error(Text(ctx, "TestDataImport", result.messageKey) + QStringLiteral(" [") + path +
                      u']');
            return ExitCannotOpen;
        case TestDataOutcome::Cancelled:
            ctx.Error(Own(ctx, "strCancelled"));
            return ExitCancelled;
        case TestDataOutcome::Stopped:
            // The rows before the bad line are kept and written; the exit code tells the script.
            ctx.Error(Text(ctx, "TestDataImport", result.messageKey, result.messageArgs));
            code = ExitNotALogFile;
            break;
    }
    if (auto out = ctx.args.Value(QStringLiteral("out"))) {
        // A failed or cancelled save ends the command here, so --jsonl is not attempted and no
        // identity is printed.
        if (int saved = Save(ctx, *out, table, identity); saved != ExitSuccess) return saved;
    }
    if (auto jsonl = ctx.args.Value(QStringLiteral("jsonl"))) {
        QString error;
        if (!WriteJsonLines(*jsonl, table, &error)) {
            ctx.Error(CannotCreate(ctx, *jsonl, error));
            return ExitCannotOpen;
        }
    }
    ctx.Out(IdentityObject(identity) + "}\n");
    return code;
}

// Does its own argument check because CheckArgs insists on exactly one file. All refusals come
// before MergeLogFiles, and the output file is touched only after the merge has completed.
int RunMerge(CliContext& ctx) {
    const QStringList unknown =
        ctx.args.UnknownOptions({QStringLiteral("out"), QStringLiteral("yes")});
    if (!unknown.isEmpty()) {
        ctx.Error(
            ctx.Message(QStringLiteral("strUnknownOption"), {QStringLiteral("--") + unknown[0]}));
        return ExitUsage;
    }
    const auto out = NeedOption(ctx, "merge", "out");
    if (!out) return ExitUsage;
    const QStringList files = ctx.args.Positionals();
    if (files.isEmpty()) {
        ctx.Error(Own(ctx, "strNeedFiles"));
        return ExitUsage;
    }
    QSet<QString> seen;
    for (const QString& file : files) {
        // The comparison is case-sensitive, so a name ending in .OV4 is refused.
        if (!file.endsWith(QLatin1String(".ov4"))) {
            ctx.Error(Own(ctx, "strNotOv4", {file}));
            return ExitUsage;
        }
        // Compared as absolute paths, so a relative and a full path to one file count as the same.
        // Merging a file with itself would bring in its rows twice.
        const QString key = QFileInfo(file).absoluteFilePath();
        if (seen.contains(key)) {
            ctx.Error(Own(ctx, "strDuplicateFile", {file}));
            return ExitUsage;
        }
        seen.insert(key);
    }

    const MergeCheck check = CheckMergeFiles(files);
    if (check.faultyCount > 0) {
        // Goes through all files so that every faulty one is named in a single run. A file can
        // give two lines: the specific reason, when there is one, and the general refusal.
        for (const MergeFileInfo& file : check.files) {
            if (file.state != MergeFileState::Faulty) continue;
            if (!file.messageKey.isEmpty())
                ctx.Error(Text(ctx, "MergeTexts", file.messageKey) + QStringLiteral(" [") +
                          file.path + u']');
            ctx.Error(Own(ctx, "strFaultyFile", {file.path}));
        }
        return ExitMergeRefused;
    }
    // Differences between the files are no fault, but they need consent: --yes lets the merge go
    // on, without it the command refuses and does not ask.
    if (check.differenceCount > 0 && !ctx.args.Has(QStringLiteral("yes"))) {
        // Takes only the first line of the text shared with the window; the next message is the
        // command line's own.
        ctx.Error(Text(ctx, "MergeTexts", QStringLiteral("strMsg_3")).section(u'\n', 0, 0));
        ctx.Error(Own(ctx, "strDiffersRefused"));
        return ExitMergeRefused;
    }

    LogTable table;
    MergeOptions options;
    options.stop = &CliStopRequest();
    options.protocolVersion = check.identity.ProtocolVersion;
    const MergeResult result = MergeLogFiles(files, table, ctx.logTexts, options);
    switch (result.outcome) {
        case MergeOutcome::Complete:
            break;
        case MergeOutcome::Cancelled:
            ctx.Error(Own(ctx, "strCancelled"));
            return ExitCancelled;
        case MergeOutcome::CannotOpen:
        case MergeOutcome::ChecksumError:
            // Both failures share the message with the path, and only the exit code tells them
            // apart.
            ctx.Error(Text(ctx, "MergeTexts", result.messageKey) + QStringLiteral(" [") +
                      result.failedPath + u']');
            return result.outcome == MergeOutcome::CannotOpen ? ExitCannotOpen : ExitChecksum;
    }
    // Errors counted within single files are reported but do not stop the merge or change the exit
    // code; the same counts appear in the JSON below.
    for (const MergeFileReport& file : result.report)
        if (file.errors > 0)
            ctx.Error(Own(ctx, "strFileErrors", {file.fileName, QString::number(file.errors)}));

    // The identity comes from the check made before merging, but its level is known only from the
    // merge result and must be set before Save writes it.
    ModuleIdentity identity = check.identity;
    identity.ProtocolLevel = result.protocolLevel;
    if (int saved = Save(ctx, *out, table, identity); saved != ExitSuccess) return saved;

    // Records comes first here, so the comma after it is written by hand: the identity members
    // start without one.
    QByteArray json = "{\"Records\":" + QByteArray::number(table.RowCount()) + ',';
    JsonOutput::AppendIdentityMembers(json, identity);
    json += ",\"Files\":[";
    for (qsizetype i = 0; i < result.report.size(); ++i) {
        const MergeFileReport& file = result.report[i];
        if (i > 0) json += ',';
        json += "{\"File\":";
        JsonOutput::AppendString(json, file.fileName);
        json += ",\"Announced\":" + QByteArray::number(file.announced);
        json += ",\"Errors\":" + QByteArray::number(file.errors) + '}';
    }
    json += "]}\n";
    ctx.Out(json);
    return ExitSuccess;
}
