// readout and oplog: the module dialogue from the command line.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "cli/CliReport.h"
#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/ReadoutResultName.h"
#include "core/app/AnsiCodec.h"
#include "core/app/AppSettings.h"
#include "core/app/ConfigFile.h"
#include "core/app/Formats.h"
#include "core/app/HeaderLine.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/files/SafeFile.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileWriter.h"
#include "core/module/EventLogReadout.h"
#include "core/module/FleetReadout.h"
#include "core/module/LinkFailureReason.h"
#include "core/module/OperatingEventCatalogue.h"
#include "core/module/OperatingLogReadout.h"
#include "core/report/OperatingLogCsv.h"
#include "core/report/OperatingLogReport.h"
#include "core/report/TableReport.h"

namespace {

struct LinkChoice {
    ReadoutOptions options;
    QString error;
};

// Cancelled leaves the switch for the final return. A new ReadoutResult value without a case of
// its own would also end as ExitCancelled, so add one here.
int ExitCodeOf(ReadoutResult result) {
    switch (result) {
        case ReadoutResult::Finished:
            return ExitSuccess;
        case ReadoutResult::ConnectionLost:
            return ExitConnectionLost;
        case ReadoutResult::UnknownProtocol:
            return ExitUnknownProtocol;
        case ReadoutResult::RowLimit:
            return ExitRowLimit;
        case ReadoutResult::Cancelled:
            break;
    }
    return ExitCancelled;
}

// What the module commands share: option parsing, texts in the command's language, progress and
// result messages. It keeps a reference to the context, which must outlive it. The parse methods
// print their own message and return an exit code, or -1 when the command may go on.
class ModuleCommand {
public:
    explicit ModuleCommand(CliContext& ctx) : ctx_(ctx), texts_(QStringLiteral("ModuleCli")) {
        texts_.SetLanguage(ctx.language);
        readoutTexts_ = TranslationTable(QStringLiteral("ReadoutTexts"));
        readoutTexts_.SetLanguage(ctx.language);
    }

    QString Text(const char* key, const QStringList& values = {}) const {
        QString text = texts_.Lookup(QString::fromLatin1(key));
        for (const QString& v : values) text = text.arg(v);
        return text;
    }

    // Returns the code so that a check can report and leave in one statement.
    int Usage(const QString& message) const {
        ctx_.Error(message);
        return ExitUsage;
    }

    // Options shared by both commands; returns an exit code, or -1 to go on.
    int ParseCommon(const QStringList& allowed, bool serialAllowed, ReadoutOptions& o) {
        const QStringList unknown = ctx_.args.UnknownOptions(allowed);
        if (!unknown.isEmpty())
            return Usage(ctx_.Message(QStringLiteral("strUnknownOption"),
                                      {QStringLiteral("--") + unknown[0]}));
        // These commands take no file names. A stray one is reported with the unknown-option text,
        // shown without dashes.
        if (!ctx_.args.Positionals().isEmpty())
            return Usage(
                ctx_.Message(QStringLiteral("strUnknownOption"), {ctx_.args.Positionals()[0]}));
        const bool tcp = ctx_.args.Has(QStringLiteral("tcp"));
        const bool com = serialAllowed && ctx_.args.Has(QStringLiteral("com"));
        // Equal means neither link or both were given, and exactly one is needed. Where serial is
        // not allowed, com stays false, so this fires just when --tcp is missing.
        if (tcp == com) return Usage(serialAllowed ? Text("strNeedLink") : Text("strOplogTcpOnly"));
        std::optional<int> timeout;
        // Parsed before the branch because both links use it, each with its own default: 60 for
        // TCP, 20 for serial.
        if (const int code = ParseTimeout(timeout); code >= 0) return code;
        if (tcp) {
            const QString address = *ctx_.args.Value(QStringLiteral("tcp"));
            // Splits at the last colon: "localhost:502" has it at index 9, giving host "localhost"
            // and port 502. Without a colon the index is -1, and with an empty host it is 0; the
            // test for colon <= 0 refuses both.
            const qsizetype colon = address.lastIndexOf(u':');
            QString host = address.left(colon);
            // Must come before the check for four dot-separated parts, which the word localhost
            // would fail.
            if (host == QLatin1String("localhost")) host = QStringLiteral("127.0.0.1");
            const auto port = Formats::ParseInt32(QStringView(address).mid(colon + 1));
            if (colon <= 0 || !port || *port < 1 || *port > 65535 || host.split(u'.').size() != 4)
                return Usage(Text("strBadAddress", {address}));
            o.Settings.KomAktiv = QStringLiteral("tcp");
            o.Settings.IP = host;
            // Stored from the parsed number, not from the text the user typed.
            o.Settings.Port = QString::number(*port);
            o.Settings.TimeOutTCP = timeout.value_or(60);
        } else {
            o.Settings.KomAktiv = QStringLiteral("com");
            o.Settings.ComPort = *ctx_.args.Value(QStringLiteral("com"));
            o.Settings.TimeOutCOM = timeout.value_or(20);
        }
        if (const int code = ParseRange(o.From, o.To); code >= 0) return code;
        o.Settings.ReadoutRowLimit = StoredRowLimit();
        o.Language = ctx_.language;
        // The readout watches this shared request, so Ctrl+C ends it as Cancelled and the caller
        // can still write the rows read so far.
        o.Stop = &CliStopRequest();
        return -1;
    }

    // The row limit of the settings holds here as in the window.
    static qint64 StoredRowLimit() {
        // Reads the settings file anew on each call. ReadKeys fills both structures, but only the
        // row limit is used here.
        AppSettings stored;
        WindowSettings window;
        ConfigFile::ReadKeys(IniFile(ConfigFile::PathIn(ProgramDir())), stored, window);
        return stored.ReadoutRowLimit;
    }

    // --timeout S: whole seconds 1..86400. An exit code, or -1 to go on.
    int ParseTimeout(std::optional<int>& timeout) const {
        // Leaves timeout empty when the option is missing, so each caller can apply its own
        // default with value_or.
        if (const auto t = ctx_.args.Value(QStringLiteral("timeout"))) {
            timeout = Formats::ParseInt32(QStringView(*t));
            // The upper bound is one day: 24 x 3600 = 86400.
            if (!timeout || *timeout < 1 || *timeout > 86400)
                return Usage(Text("strBadTimeout", {*t}));
        }
        return -1;
    }

    // --from and --to, in order. An exit code, or -1 to go on.
    int ParseRange(QDate& from, QDate& to) const {
        for (const char* name : {"from", "to"}) {
            const QString key = QString::fromLatin1(name);
            // A missing option is parsed as empty text and gets no message of its own.
            const QString text = ctx_.args.Value(key).value_or(QString());
            const auto date = Formats::ParseDate(QStringView(text));
            if (!date) return Usage(Text("strBadDate", {QStringLiteral("--") + key, text}));
            (key == QLatin1String("from") ? from : to) = *date;
        }
        // Equal dates pass, so a single day can be read with the same date twice.
        if (from > to) return Usage(Text("strDateOrder"));
        return -1;
    }

    // Opens an output file for a whole-file write; reports a failure.
    bool Save(const QString& path, const QByteArray& bytes) const {
        QString reason;
        if (WriteFileSafely(path, bytes, &reason)) return true;
        CannotCreate(path, reason);
        return false;
    }

    void CannotCreate(const QString& path, const QString& reason) const {
        QString text = Text("strCannotCreate", {path});
        if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + u')';
        ctx_.Error(text);
    }

    void ReportProgress(const Progress& progress) {
        // Limits the output to one line per 500 ms. The timer is invalid until the first report,
        // which is therefore always shown. With reports at 0, 300 and 600 ms, those at 0 and 600
        // are printed and the next can follow from 1100 on.
        if (progressTimer_.isValid() && progressTimer_.elapsed() < 500) return;
        progressTimer_.start();
        // Goes out through Error, like the failures, so that it does not mix with the JSON on
        // stdout.
        ctx_.Error(Text("strProgress", {QString::number(progress.rowsDone), progress.dateText}));
    }

    void ReportResult(ReadoutResult result) const {
        // An unknown protocol gives two messages, its own and then the one it shares with a lost
        // connection. A finished readout prints nothing.
        if (result == ReadoutResult::UnknownProtocol)
            ctx_.Error(readoutTexts_.Lookup(QStringLiteral("strMsg_2")));
        if (result == ReadoutResult::UnknownProtocol || result == ReadoutResult::ConnectionLost)
            ctx_.Error(readoutTexts_.Lookup(QStringLiteral("strMsg_1")));
        if (result == ReadoutResult::Cancelled) ctx_.Error(Text("strCancelled"));
        if (result == ReadoutResult::RowLimit) ctx_.Error(Text("strRowLimit"));
    }

    // Why a module of the fleet did not end as a complete, written log; empty when it did.
    QString FleetReason(const TIPAdressen& module, int timeout, const FleetModuleReport& r) const {
        // Tested before the result, because a module can be read completely and still fail at the
        // file. Its result would then be Finished, and the switch would return an empty reason.
        if (r.WriteFailed) {
            QString text = Text("strCannotCreate", {r.Unwritten});
            if (!r.WriteError.isEmpty()) text += QStringLiteral(" (") + r.WriteError + u')';
            return text;
        }
        switch (r.Result) {
            case ReadoutResult::Finished:
                return {};
            case ReadoutResult::ConnectionLost:
                return LinkFailureReason(readoutTexts_, r.Failure, module.IP, module.Port, timeout);
            case ReadoutResult::UnknownProtocol:
                // Only the first line of the text, since the reason fills a single field of the
                // JSON line.
                return readoutTexts_.Lookup(QStringLiteral("strMsg_2")).section(u'\n', 0, 0);
            case ReadoutResult::RowLimit:
                return Text("strRowLimit");
            case ReadoutResult::Cancelled:
                break;
        }
        return Text("strCancelled");
    }

    CliContext& ctx_;
    TranslationTable texts_;
    TranslationTable readoutTexts_;
    // Not started until the first progress report; ReportProgress relies on that.
    QElapsedTimer progressTimer_;
};

// Encodes a list of lines for a whole-file write: ANSI with CR LF, or UTF-8 with LF. Every line
// gets its line break, the last one too.
QByteArray Lines(const QStringList& lines, bool ansi) {
    QByteArray out;
    for (const QString& line : lines) {
        out += ansi ? AnsiCodec::Encode(line) : line.toUtf8();
        out += ansi ? "\r\n" : "\n";
    }
    return out;
}

}  // namespace

int RunReadout(CliContext& ctx) {
    // Must come before the option check: --addresses is not in the list below and would be refused
    // as unknown.
    if (ctx.args.Has(QStringLiteral("addresses"))) return RunFleetReadout(ctx);
    ModuleCommand cmd(ctx);
    ReadoutOptions options;
    const QStringList allowed = {QStringLiteral("tcp"),     QStringLiteral("com"),
                                 QStringLiteral("from"),    QStringLiteral("to"),
                                 QStringLiteral("timeout"), QStringLiteral("out"),
                                 QStringLiteral("jsonl"),   QStringLiteral("trace"),
                                 QStringLiteral("raw"),     QStringLiteral("lang")};
    // All options are checked before a link is opened, so a typing error costs no contact with the
    // module.
    if (const int code = cmd.ParseCommon(allowed, true, options); code >= 0) return code;
    const auto out = ctx.args.Value(QStringLiteral("out"));
    const auto jsonl = ctx.args.Value(QStringLiteral("jsonl"));
    const auto trace = ctx.args.Value(QStringLiteral("trace"));
    const auto raw = ctx.args.Value(QStringLiteral("raw"));
    // Either file needs the raw data, and the readout gets its options on construction, so this
    // has to be set before that.
    options.RawMode = trace.has_value() || raw.has_value();

    LogTable table;
    ModuleIdentity identity;
    // Gives the identity a defined start. The readout may fail before the module has said
    // anything, and the identity is still saved and printed below.
    SetUnknown(identity, ctx.logTexts);
    // Works on the table and identity by reference: both are filled during Run and must outlive
    // the readout.
    EventLogReadout readout(options, table, identity);
    QObject::connect(&readout, &EventLogReadout::ProgressReported,
                     [&cmd](const Progress& progress) { cmd.ReportProgress(progress); });
    QObject::connect(&readout, &EventLogReadout::LinkInitFailed,
                     [&ctx](const QString& message) { ctx.Error(message); });
    const ReadoutResult result = readout.Run();
    cmd.ReportResult(result);

    // Rows read before a failure or a cancel are written too.
    int exitCode = ExitCodeOf(result);
    if (out) {
        // Passes no stop request, unlike Save in the log-file commands. After Ctrl+C the request
        // is already set, and the rows read so far are still to be written.
        const SaveResult saved = SaveLogFile(*out, table, identity, ctx.logTexts);
        if (saved.outcome != SaveOutcome::Complete) {
            cmd.CannotCreate(*out, saved.reason);
            // The result of the readout takes precedence: a lost connection stays
            // ExitConnectionLost even if the file fails too. A failed write changes the code only
            // when all went well before.
            if (exitCode == ExitSuccess) exitCode = ExitCannotOpen;
        }
    }
    if (jsonl) {
        QByteArray bytes;
        // A rough size per row that spares repeated growth; it is no limit.
        bytes.reserve(table.RowCount() * 400);
        for (qsizetype row = 0; row < table.RowCount(); ++row) {
            JsonOutput::AppendRowObject(bytes, table, row);
            bytes += '\n';
        }
        // The save stands on the left of && on purpose. With the exit code tested first, a failed
        // readout would skip the write and lose its rows. The same order holds for the trace and
        // raw files.
        if (!cmd.Save(*jsonl, bytes) && exitCode == ExitSuccess) exitCode = ExitCannotOpen;
    }
    if (trace && !cmd.Save(*trace, Lines(readout.RawTraceLines(), true)) && exitCode == ExitSuccess)
        exitCode = ExitCannotOpen;
    if (raw && !cmd.Save(*raw, Lines(readout.RawRecordLines(), true)) && exitCode == ExitSuccess)
        exitCode = ExitCannotOpen;

    // Printed after every outcome, failures included, so a script always finds the record count
    // and the result name here.
    QByteArray json = "{";
    JsonOutput::AppendIdentityMembers(json, identity);
    json += ",\"Records\":" + QByteArray::number(table.RowCount());
    json += ",\"Result\":\"";
    json += ReadoutResultName(result);
    json += "\"}\n";
    ctx.Out(json);
    return exitCode;
}

// Like RunReadout, but over TCP only and for the operating log. Serial is ruled out twice: com is
// not in the list of options, and ParseCommon is told not to accept it.
int RunOplog(CliContext& ctx) {
    ModuleCommand cmd(ctx);
    ReadoutOptions options;
    const QStringList allowed = {
        QStringLiteral("tcp"),     QStringLiteral("from"),  QStringLiteral("to"),
        QStringLiteral("timeout"), QStringLiteral("jsonl"), QStringLiteral("csv"),
        QStringLiteral("pdf"),     QStringLiteral("html"),  QStringLiteral("lang")};
    if (const int code = cmd.ParseCommon(allowed, false, options); code >= 0) return code;
    const auto jsonl = ctx.args.Value(QStringLiteral("jsonl"));
    const auto csv = ctx.args.Value(QStringLiteral("csv"));

    QList<TBetriebsprotokoll> entries;
    OperatingLogModuleDetails details;
    // Fills entries and details by reference while Run is active; what arrived before a failure
    // goes into the outputs below.
    OperatingLogReadout readout(options, entries, details);
    QObject::connect(&readout, &OperatingLogReadout::ProgressReported,
                     [&cmd](const Progress& progress) { cmd.ReportProgress(progress); });
    QObject::connect(&readout, &OperatingLogReadout::LinkInitFailed,
                     [&ctx](const QString& message) { ctx.Error(message); });
    const ReadoutResult result = readout.Run();
    cmd.ReportResult(result);
    int exitCode = ExitCodeOf(result);

    TranslationTable catalogue(QString::fromLatin1(OperatingEventCatalogue::TableName));
    catalogue.SetLanguage(ctx.language);
    if (jsonl) {
        QByteArray bytes;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const TBetriebsprotokoll& e = entries[i];
            // Entries are numbered from 1, in the order of the list.
            bytes += "{\"Eintrag\":" + QByteArray::number(i + 1) + ",\"Datum\":";
            JsonOutput::AppendString(bytes, e.Datum);
            bytes += ",\"Uhrzeit\":";
            JsonOutput::AppendString(bytes, e.Uhrzeit);
            bytes += ",\"Code\":";
            // Written as a JSON number when the text reads as an integer, otherwise as a string:
            // "17" gives 17, "A1" gives "A1". A script must be ready for both.
            if (const auto code = Formats::ParseInt32(QStringView(e.Ereignis)))
                bytes += QByteArray::number(*code);
            else
                JsonOutput::AppendString(bytes, e.Ereignis);
            bytes += ",\"Ereignis\":";
            JsonOutput::AppendString(bytes,
                                     OperatingEventCatalogue::TextOrCode(e.Ereignis, catalogue));
            bytes += "}\n";
        }
        if (!cmd.Save(*jsonl, bytes) && exitCode == ExitSuccess) exitCode = ExitCannotOpen;
    }
    if (csv) {
        // The save runs first here too, whatever the exit code is so far.
        if (!cmd.Save(*csv, OperatingLogCsv::Bytes(entries, ctx.language)) &&
            exitCode == ExitSuccess)
            exitCode = ExitCannotOpen;
    }
    if (ctx.args.Has(QStringLiteral("pdf")) || ctx.args.Has(QStringLiteral("html"))) {
        OperatingLogReportRequest request;
        // Entries and details are copied, not moved, because the summary at the end still reads
        // them.
        request.entries = entries;
        request.details = details;
        request.language = ctx.language;
        request.settings = CliReportSettings();
        // Taken before the request is moved into Make.
        const ReportDocumentInfo info = OperatingLogReport::DocumentInfo(request);
        const auto report = OperatingLogReport::Make(std::move(request));
        const int code = WriteReportFiles(ctx, *report, info);
        // The files were attempted in any case; their code counts only if nothing failed earlier.
        if (code != ExitSuccess && exitCode == ExitSuccess) exitCode = code;
    }

    // Written by hand because the details are not a ModuleIdentity, which AppendIdentityMembers
    // expects. The member names match those of the readout summary.
    QByteArray json = "{\"ModuleName\":";
    JsonOutput::AppendString(json, details.ModuleName);
    json += ",\"Location\":";
    JsonOutput::AppendString(json, details.Location);
    json += ",\"FirmwareVersion\":";
    JsonOutput::AppendString(json, details.FirmwareVersion);
    json += ",\"ProgramVersion\":";
    JsonOutput::AppendString(json, details.ProgramVersion);
    json += ",\"Entries\":" + QByteArray::number(entries.size());
    json += ",\"Result\":\"";
    json += ReadoutResultName(result);
    json += "\"}\n";
    ctx.Out(json);
    return exitCode;
}

// readout --addresses: every module of an address list, each into its own file.
int RunFleetReadout(CliContext& ctx) {
    // Uses the single parse steps and not ParseCommon, since the links come from the address list
    // and not from --tcp or --com.
    ModuleCommand cmd(ctx);
    const QStringList allowed = {QStringLiteral("addresses"), QStringLiteral("from"),
                                 QStringLiteral("to"),        QStringLiteral("out-dir"),
                                 QStringLiteral("parallel"),  QStringLiteral("timeout"),
                                 QStringLiteral("lang")};
    const QStringList unknown = ctx.args.UnknownOptions(allowed);
    if (!unknown.isEmpty())
        return cmd.Usage(
            ctx.Message(QStringLiteral("strUnknownOption"), {QStringLiteral("--") + unknown[0]}));
    if (!ctx.args.Positionals().isEmpty())
        return cmd.Usage(
            ctx.Message(QStringLiteral("strUnknownOption"), {ctx.args.Positionals()[0]}));
    FleetOptions options;
    options.Language = ctx.language;
    std::optional<int> timeout;
    if (const int code = cmd.ParseTimeout(timeout); code >= 0) return code;
    options.TimeOutTCP = timeout.value_or(60);
    options.RowLimit = ModuleCommand::StoredRowLimit();
    if (const int code = cmd.ParseRange(options.From, options.To); code >= 0) return code;
    // Without the option, the default of FleetOptions stays in force.
    if (const auto p = ctx.args.Value(QStringLiteral("parallel"))) {
        const auto parallel = Formats::ParseInt32(QStringView(*p));
        if (!parallel || *parallel < 1 || *parallel > 64)
            return cmd.Usage(cmd.Text("strBadParallel", {*p}));
        options.Parallel = *parallel;
    }
    const QString outDir = ctx.args.Value(QStringLiteral("out-dir")).value_or(QString());
    if (outDir.isEmpty()) return cmd.Usage(cmd.Text("strNeedOutDir"));
    // Checked before any module is contacted, so that a long run does not end with nowhere to put
    // its files. mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir) || !QFileInfo(outDir).isWritable()) {
        ctx.Error(cmd.Text("strCannotCreateFolder", {outDir}));
        return ExitCannotOpen;
    }
    options.OutDir = QDir(outDir).absolutePath();

    // The value is there because RunReadout comes here only when the option is given.
    const QString listPath = *ctx.args.Value(QStringLiteral("addresses"));
    QList<TIPAdressen> modules;
    QString error;
    if (!AddressList::Read(listPath, modules, &error)) {
        ctx.Error(cmd.Text("strCannotReadList", {listPath, error}));
        return ExitCannotOpen;
    }

    FleetReadout fleet(modules, options);
    // Prints one JSON line per module as soon as it ends. With several running at once the lines
    // follow the order of finishing, not that of the list, so a script must match them by Address.
    QObject::connect(&fleet, &FleetReadout::ModuleFinished,
                     [&](int index, const FleetModuleReport& r) {
                         // The index refers to the fleet's own list, so the module is taken from
                         // there.
                         const TIPAdressen& m = fleet.Modules().at(index);
                         QString reason = cmd.FleetReason(m, options.TimeOutTCP, r);
                         // Only a failed write is also reported as an error; other reasons appear
                         // just in the Reason member.
                         if (r.WriteFailed) ctx.Error(reason);
                         QByteArray json = "{\"Address\":";
                         JsonOutput::AppendString(json, m.IP + u':' + m.Port);
                         json += ",\"Description\":";
                         JsonOutput::AppendString(json, m.Beschreibung);
                         json += ",\"Result\":\"";
                         // Replaces the name of the readout's result, so a module that was read
                         // but not saved does not show up as finished.
                         json += r.WriteFailed ? "write-failed" : ReadoutResultName(r.Result);
                         json += "\",\"Records\":" + QByteArray::number(r.Records) + ",\"File\":";
                         if (r.File.isEmpty())
                             json += "null";
                         else
                             JsonOutput::AppendString(json, r.File);
                         json += ",\"Reason\":";
                         if (reason.isEmpty())
                             json += "null";
                         else
                             JsonOutput::AppendString(json, reason);
                         json += "}\n";
                         ctx.Out(json);
                     });
    // Ctrl+C: every running readout sends the abort command and ends.
    QTimer watch;
    // The stop request is a flag, so it has to be polled. The timer fires only while events are
    // processed, that is during Run. Once the request is set, Abort is called on each tick, every
    // 50 ms, until Run returns, so it must bear repeated calls.
    QObject::connect(&watch, &QTimer::timeout, [&fleet] {
        if (CliStopRequest().IsRequested()) fleet.Abort();
    });
    watch.start(50);
    fleet.Run();
    watch.stop();

    const int finished = fleet.SucceededCount();
    // Everything that did not succeed counts as failed, whatever the cause: 5 modules with 3
    // successes give 2.
    const int failed = int(modules.size()) - finished;
    ctx.Out("{\"Modules\":" + QByteArray::number(modules.size()) + ",\"Finished\":" +
            QByteArray::number(finished) + ",\"Failed\":" + QByteArray::number(failed) + "}\n");
    // Tested first, because a cancel leaves modules unfinished and would otherwise look like a
    // lost connection.
    if (CliStopRequest().IsRequested()) {
        ctx.Error(cmd.Text("strCancelled"));
        return ExitCancelled;
    }
    // A log that was read but could not be written is the worse loss: an output could not
    // be created.
    if (fleet.WriteFailedCount() > 0) return ExitCannotOpen;
    // One code stands for all remaining failures, an unknown protocol or a reached row limit among
    // them. The lines per module give the exact result.
    return failed == 0 ? ExitSuccess : ExitConnectionLost;
}
