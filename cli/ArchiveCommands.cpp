// archive add|modules|coverage|export|readout: the fleet archive from the command line.
#include <QDir>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/ReadoutResultName.h"
#include "core/app/AppSettings.h"
#include "core/app/ConfigFile.h"
#include "core/app/Formats.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/archive/Archive.h"
#include "core/archive/ArchiveReadout.h"
#include "core/archive/ArchiveSchema.h"
#include "core/logfile/LogFileWriter.h"

namespace {

// A missing date becomes a bare null, so the key stays in the line and a reader can tell it from a
// text.
void AppendDate(QByteArray& json, const std::optional<QDate>& date) {
    if (date)
        JsonOutput::AppendString(json, Formats::FormatDate(*date));
    else
        json += "null";
}

// Steps shared by the archive actions. The checking methods return -1 for "go on" and otherwise
// the exit code to end with, after the message has gone to stderr; callers therefore test code >=
// 0, which needs exit codes that are not negative. OpenArchive() has to come before anything that
// shows location_, OneModule() included.
class ArchiveCommand {
public:
    explicit ArchiveCommand(CliContext& ctx) : ctx_(ctx) {}

    QString Text(const char* key, const QStringList& values = {}) const {
        return ctx_.TableText("ArchiveCli", QString::fromLatin1(key), values);
    }
    // Prints the message and hands back the exit code, so that a caller can refuse its arguments
    // in one return statement.
    int Usage(const QString& message) const {
        ctx_.Error(message);
        return ExitUsage;
    }

    // Unknown options and, unless allowed, positionals after the action: an exit code or -1.
    int CheckOptions(QStringList allowed, bool positionals) const {
        // An action passes only its own options; --db and --lang are accepted for all of them.
        allowed << QStringLiteral("db") << QStringLiteral("lang");
        const QStringList unknown = ctx_.args.UnknownOptions(allowed);
        if (!unknown.isEmpty())
            return Usage(ctx_.Message(QStringLiteral("strUnknownOption"),
                                      {QStringLiteral("--") + unknown[0]}));
        // Positional 0 is the action itself, so a second one is already too many: "modules abc" is
        // refused with "abc" in the message.
        if (!positionals && ctx_.args.Positionals().size() > 1)
            return Usage(
                ctx_.Message(QStringLiteral("strUnknownOption"), {ctx_.args.Positionals()[1]}));
        return -1;
    }

    // Opens the archive of --db (or the default); an exit code or -1.
    int OpenArchive(std::unique_ptr<Archive>& archive) {
        // The default takes the same way through Parse() as a typed value, so both are checked
        // alike.
        const QString text =
            ctx_.args.Value(QStringLiteral("db")).value_or(ArchiveLocation::DefaultText());
        QString error;
        const auto location = ArchiveLocation::Parse(text, &error);
        // After a failed parse there is no location whose Display() could be shown, so the message
        // uses the typed text as Redacted() returns it.
        if (!location) return Usage(Text("strBadDb", {ArchiveLocation::Redacted(text), error}));
        // Kept beyond this call because the actions name the archive in later error messages and
        // the readout is started with it.
        location_ = *location;
        archive = std::make_unique<Archive>(*location);
        // Only Ready lets the action go on. A newer archive gets its own message with the version
        // found and the one this program knows; CannotOpen leaves the switch for the general
        // message below.
        switch (archive->Open()) {
            case Archive::OpenState::Ready:
                return -1;
            case Archive::OpenState::Newer:
                ctx_.Error(Text("strNewerDb",
                                {location->Display(), QString::number(archive->FoundVersion()),
                                 QString::number(ArchiveSchema::Version)}));
                return ExitCannotOpen;
            case Archive::OpenState::CannotOpen:
                break;
        }
        ctx_.Error(Text("strCannotOpenDb", {location->Display(), archive->Error()}));
        return ExitCannotOpen;
    }

    // An optional date option; an exit code or -1.
    int OptionalDate(const char* name, std::optional<QDate>& date) const {
        const auto text = ctx_.args.Value(QString::fromLatin1(name));
        // A missing option is no error and leaves the date empty. The caller decides what that
        // means: the export passes the empty bound on, the readout puts a default in its place.
        if (!text) return -1;
        date = Formats::ParseDate(QStringView(*text));
        if (!date)
            return Usage(Text("strBadDate", {QStringLiteral("--") + QLatin1String(name), *text}));
        return -1;
    }

    // The one module that --module and --location name; an exit code or -1.
    int OneModule(Archive& archive, ArchiveModule& module) {
        const auto name = ctx_.args.Value(QStringLiteral("module"));
        if (!name) return Usage(Text("strNeedModule"));
        const auto location = ctx_.args.Value(QStringLiteral("location"));
        QList<ArchiveModule> found;
        // False means that the query failed; a query that worked but matched nothing returns true
        // with an empty list and is told apart below.
        if (!archive.FindModules(*name, location, found)) {
            ctx_.Error(Text("strCannotOpenDb", {location_.Display(), archive.Error()}));
            return ExitCannotOpen;
        }
        if (found.isEmpty()) {
            ctx_.Error(Text("strNoModule", {*name}));
            return ExitCannotOpen;
        }
        // The same name can match at several locations. With matches at North and South the
        // message lists "North, South", so that the user can repeat the command with --location.
        // Taking the first match instead could silently pick the wrong module.
        if (found.size() > 1) {
            QStringList locations;
            for (const ArchiveModule& m : found) locations << m.identity.Location;
            return Usage(Text("strAmbiguous", {*name, locations.join(QStringLiteral(", "))}));
        }
        module = found.first();
        return -1;
    }

    CliContext& ctx_;
    ArchiveLocation location_;
};

// Maps the outcome for one file to the exit code of the process. Unchanged is a success, so adding
// the same file again does not make a script fail. The two outcomes that break share the code
// after the switch.
int ExitCodeOf(const ArchiveAddResult& r) {
    switch (r.outcome) {
        case ArchiveAddOutcome::Added:
        case ArchiveAddOutcome::Unchanged:
            return ExitSuccess;
        case ArchiveAddOutcome::ChecksumError:
            return ExitChecksum;
        case ArchiveAddOutcome::NotALogFile:
            return ExitNotALogFile;
        case ArchiveAddOutcome::Cancelled:
            return ExitCancelled;
        case ArchiveAddOutcome::CannotOpen:
        case ArchiveAddOutcome::ArchiveFailed:
            break;
    }
    return ExitCannotOpen;
}

// The value of "Result" in the JSON line. Failed() is asked first, so "unchanged" is left only for
// outcomes that are neither a failure nor Added.
const char* AddResultName(const ArchiveAddResult& r) {
    if (r.Failed()) return "failed";
    return r.outcome == ArchiveAddOutcome::Added ? "added" : "unchanged";
}

// Adds the files one after the other and goes on after a failure, so one bad file does not keep
// the later ones out. Every file gets a JSON line on stdout, problems go to stderr, and a line
// with the totals ends the output.
int RunAdd(ArchiveCommand& cmd, CliContext& ctx) {
    if (const int code = cmd.CheckOptions({}, true); code >= 0) return code;
    // Word 0 is the action, so the files start at word 1.
    const QStringList files = ctx.args.Positionals().mid(1);
    if (files.isEmpty()) return cmd.Usage(cmd.Text("strNeedFiles"));
    std::unique_ptr<Archive> archive;
    if (const int code = cmd.OpenArchive(archive); code >= 0) return code;

    int exitCode = ExitSuccess;
    qint64 added = 0;
    qint64 duplicates = 0;
    int failed = 0;
    for (const QString& file : files) {
        ArchiveAddResult r;
        // Preset for the case that a stop was requested before this file: AddFile() is then
        // skipped, but the file still gets its message and its JSON line. AddFile() receives the
        // same stop request, so a file in progress can be interrupted too.
        r.outcome = ArchiveAddOutcome::Cancelled;
        if (!CliStopRequest().IsRequested())
            r = archive->AddFile(file, {ProgressCallback(), &CliStopRequest()});
        switch (r.outcome) {
            case ArchiveAddOutcome::CannotOpen:
                ctx.Error(cmd.Text("strCannotOpenFile", {file}));
                break;
            case ArchiveAddOutcome::ChecksumError:
                ctx.Error(cmd.Text("strChecksum", {file}));
                break;
            case ArchiveAddOutcome::NotALogFile:
                ctx.Error(cmd.Text("strNotALog", {file}));
                break;
            case ArchiveAddOutcome::ArchiveFailed:
                ctx.Error(cmd.Text("strArchiveFailed", {cmd.location_.Display(), r.reason}));
                break;
            case ArchiveAddOutcome::Cancelled:
                ctx.Error(cmd.Text("strCancelled"));
                break;
            case ArchiveAddOutcome::Added:
            case ArchiveAddOutcome::Unchanged:
                break;
        }
        // Errors inside a file are reported beside its outcome and do not change the exit code by
        // themselves; only Failed() does that.
        if (r.errors > 0) ctx.Error(cmd.Text("strFileErrors", {file, QString::number(r.errors)}));
        if (r.Failed()) {
            ++failed;
            // The first failure decides. If one file fails with a checksum error and a later one
            // cannot be opened, the command ends with ExitChecksum.
            if (exitCode == ExitSuccess) exitCode = ExitCodeOf(r);
        }
        added += r.added;
        duplicates += r.duplicates;
        QByteArray json = "{\"File\":";
        JsonOutput::AppendString(json, file);
        json += ",\"ModuleName\":";
        JsonOutput::AppendString(json, r.identity.ModuleName);
        json += ",\"Location\":";
        JsonOutput::AppendString(json, r.identity.Location);
        json += ",\"Records\":" + QByteArray::number(r.records);
        json += ",\"Added\":" + QByteArray::number(r.added);
        json += ",\"Duplicates\":" + QByteArray::number(r.duplicates);
        json += ",\"Errors\":" + QByteArray::number(r.errors);
        json += ",\"Result\":\"";
        json += AddResultName(r);
        json += "\",\"From\":";
        // A failed file shows null for both dates, whatever the result carries in them.
        AppendDate(json, r.Failed() ? std::nullopt : r.from);
        json += ",\"To\":";
        AppendDate(json, r.Failed() ? std::nullopt : r.to);
        json += "}\n";
        ctx.Out(json);
    }
    ctx.Out("{\"Files\":" + QByteArray::number(files.size()) + ",\"Added\":" +
            QByteArray::number(added) + ",\"Duplicates\":" + QByteArray::number(duplicates) +
            ",\"Failed\":" + QByteArray::number(failed) + "}\n");
    return exitCode;
}

// Prints one JSON line per module. An archive without modules gives no output and still counts as
// success.
int RunModules(ArchiveCommand& cmd, CliContext& ctx) {
    if (const int code = cmd.CheckOptions({}, false); code >= 0) return code;
    std::unique_ptr<Archive> archive;
    if (const int code = cmd.OpenArchive(archive); code >= 0) return code;
    QList<ArchiveModule> modules;
    if (!archive->Modules(modules)) {
        ctx.Error(cmd.Text("strCannotOpenDb", {cmd.location_.Display(), archive->Error()}));
        return ExitCannotOpen;
    }
    for (const ArchiveModule& m : modules) {
        QByteArray json = "{\"ModuleName\":";
        JsonOutput::AppendString(json, m.identity.ModuleName);
        json += ",\"Location\":";
        JsonOutput::AppendString(json, m.identity.Location);
        json += ",\"FirmwareVersion\":";
        JsonOutput::AppendString(json, m.identity.FirmwareVersion);
        json += ",\"ProgramVersion\":";
        JsonOutput::AppendString(json, m.identity.ProgramVersion);
        json += ",\"ProtocolVersion\":";
        JsonOutput::AppendString(json, m.identity.ProtocolVersion);
        json += ",\"Records\":" + QByteArray::number(m.records);
        json += ",\"First\":";
        AppendDate(json, m.first);
        json += ",\"Last\":";
        AppendDate(json, m.last);
        json += ",\"Gaps\":" + QByteArray::number(m.gaps) + "}\n";
        ctx.Out(json);
    }
    return ExitSuccess;
}

// Prints the runs of days of one module, each with its first and last day and whether it is
// covered, so gaps appear as lines of their own with "Covered":false.
int RunCoverage(ArchiveCommand& cmd, CliContext& ctx) {
    if (const int code =
            cmd.CheckOptions({QStringLiteral("module"), QStringLiteral("location")}, false);
        code >= 0)
        return code;
    // OneModule() would refuse a missing --module as well, but only once the archive is open;
    // asking here reports the mistake without touching the archive.
    if (!ctx.args.Has(QStringLiteral("module"))) return cmd.Usage(cmd.Text("strNeedModule"));
    std::unique_ptr<Archive> archive;
    if (const int code = cmd.OpenArchive(archive); code >= 0) return code;
    ArchiveModule module;
    if (const int code = cmd.OneModule(*archive, module); code >= 0) return code;
    QList<ArchiveDayRun> runs;
    if (!archive->Coverage(module, runs)) {
        ctx.Error(cmd.Text("strCannotOpenDb", {cmd.location_.Display(), archive->Error()}));
        return ExitCannotOpen;
    }
    for (const ArchiveDayRun& run : runs) {
        QByteArray json = "{\"From\":";
        AppendDate(json, run.from);
        json += ",\"To\":";
        AppendDate(json, run.to);
        json += ",\"Covered\":";
        json += run.covered ? "true" : "false";
        json += "}\n";
        ctx.Out(json);
    }
    return ExitSuccess;
}

// Copies the records of one module from the archive into a table and saves that as a log file. The
// arguments are checked before the archive is opened, and the JSON line is printed only after the
// file is complete, so its presence tells a script that the export worked.
int RunArchiveExport(ArchiveCommand& cmd, CliContext& ctx) {
    if (const int code =
            cmd.CheckOptions({QStringLiteral("module"), QStringLiteral("location"),
                              QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("out")},
                             false);
        code >= 0)
        return code;
    if (!ctx.args.Has(QStringLiteral("module"))) return cmd.Usage(cmd.Text("strNeedModule"));
    // A missing --out and an empty "--out=" end up the same and are both refused.
    const QString out = ctx.args.Value(QStringLiteral("out")).value_or(QString());
    if (out.isEmpty()) return cmd.Usage(cmd.Text("strNeedOut"));
    std::optional<QDate> from;
    std::optional<QDate> to;
    if (const int code = cmd.OptionalDate("from", from); code >= 0) return code;
    if (const int code = cmd.OptionalDate("to", to); code >= 0) return code;
    // Compared only when both bounds are given. Equal dates pass, which allows a single day.
    if (from && to && *from > *to) return cmd.Usage(cmd.Text("strDateOrder"));
    std::unique_ptr<Archive> archive;
    if (const int code = cmd.OpenArchive(archive); code >= 0) return code;
    ArchiveModule module;
    if (const int code = cmd.OneModule(*archive, module); code >= 0) return code;

    LogTable table;
    ModuleIdentity identity;
    if (!archive->Export(module, from, to, table, identity, ctx.logTexts, &CliStopRequest())) {
        // Export() returns false for a stop as well as for a failure; the stop request tells which
        // of the two it was, as they need different exit codes.
        if (CliStopRequest().IsRequested()) {
            ctx.Error(cmd.Text("strCancelled"));
            return ExitCancelled;
        }
        ctx.Error(cmd.Text("strCannotOpenDb", {cmd.location_.Display(), archive->Error()}));
        return ExitCannotOpen;
    }
    SaveOptions saveOptions;
    // Writing obeys the same stop request as the export before it, so Ctrl+C works in both phases.
    saveOptions.stop = &CliStopRequest();
    const SaveResult saved = SaveLogFile(out, table, identity, ctx.logTexts, saveOptions);
    if (saved.outcome == SaveOutcome::Cancelled) {
        ctx.Error(cmd.Text("strCancelled"));
        return ExitCancelled;
    }
    if (saved.outcome != SaveOutcome::Complete) {
        QString text = cmd.Text("strCannotCreate", {out});
        if (!saved.reason.isEmpty()) text += QStringLiteral(" (") + saved.reason + u')';
        ctx.Error(text);
        return ExitCannotOpen;
    }
    QByteArray json = "{\"Records\":" + QByteArray::number(table.RowCount()) + ',';
    JsonOutput::AppendIdentityMembers(json, identity);
    json += "}\n";
    ctx.Out(json);
    return ExitSuccess;
}

// Reads out the modules of an address list into the archive. Options, list and archive are checked
// in this order before the first connection; then the callback prints a JSON line for each report,
// and the totals follow.
int RunArchiveReadout(ArchiveCommand& cmd, CliContext& ctx) {
    if (const int code = cmd.CheckOptions(
            {QStringLiteral("addresses"), QStringLiteral("from"), QStringLiteral("to"),
             QStringLiteral("parallel"), QStringLiteral("timeout")},
            false);
        code >= 0)
        return code;
    const QString listPath = ctx.args.Value(QStringLiteral("addresses")).value_or(QString());
    if (listPath.isEmpty()) return cmd.Usage(cmd.Text("strNeedAddresses"));
    std::optional<QDate> from;
    std::optional<QDate> to;
    if (const int code = cmd.OptionalDate("from", from); code >= 0) return code;
    if (const int code = cmd.OptionalDate("to", to); code >= 0) return code;
    ArchiveReadoutOptions options;
    // The end is settled first because the default start is counted back from it: a --to on the
    // 31st of a month gives a start on the 1st of the same month.
    options.to = to.value_or(QDate::currentDate());
    options.from = from.value_or(options.to.addDays(-30));
    // Checked after the defaults are in, so a --from later than today without --to is refused too.
    if (options.from > options.to) return cmd.Usage(cmd.Text("strDateOrder"));
    if (const auto p = ctx.args.Value(QStringLiteral("parallel"))) {
        const auto parallel = Formats::ParseInt32(QStringView(*p));
        // Text that is no number is refused like one out of range: 1 and 64 pass, 0 and 65 do not.
        // Without the option the default of ArchiveReadoutOptions stays.
        if (!parallel || *parallel < 1 || *parallel > 64)
            return cmd.Usage(cmd.Text("strBadParallel", {*p}));
        options.parallel = *parallel;
    }
    if (const auto t = ctx.args.Value(QStringLiteral("timeout"))) {
        const auto timeout = Formats::ParseInt32(QStringView(*t));
        if (!timeout || *timeout < 1 || *timeout > 86400)
            return cmd.Usage(cmd.Text("strBadTimeout", {*t}));
        options.timeOutTcp = *timeout;
    }
    options.language = ctx.language;
    {
        // The row limit of the settings holds here as in the window.
        AppSettings stored;
        // ReadKeys() fills both structures, so this one is needed for the call although only the
        // row limit is used.
        WindowSettings window;
        ConfigFile::ReadKeys(IniFile(ConfigFile::PathIn(ProgramDir())), stored, window);
        options.rowLimit = stored.ReadoutRowLimit;
    }
    QList<TIPAdressen> modules;
    QString error;
    if (!AddressList::Read(listPath, modules, &error)) {
        ctx.Error(cmd.Text("strCannotReadList", {listPath, error}));
        return ExitCannotOpen;
    }
    // The archive is checked once here, so that a refused archive fails before any readout.
    std::unique_ptr<Archive> archive;
    if (const int code = cmd.OpenArchive(archive); code >= 0) return code;
    // ArchiveReadout is given the location and not this object, so the handle is not kept open
    // during the run.
    archive.reset();

    // The text that stands for an unknown value in the log language. Identity fields equal to it
    // are printed as empty strings, so the JSON does not depend on the language there.
    const QString unknown = ctx.logTexts.Lookup(QStringLiteral("strID_4"));
    int finished = 0;
    ArchiveReadout readout(cmd.location_, modules, options);
    // The index refers to the address list. The callback changes the plain int finished and writes
    // to stdout, so it relies on not being entered by two threads at once.
    readout.Run(CliStopRequest(), [&](int index, const ArchiveReadoutReport& r) {
        const TIPAdressen& m = modules.at(index);
        // Asked before the readout result, because a module can be read to the end and its data
        // still not reach the archive. The "Result" value below follows the same order.
        if (r.added.outcome == ArchiveAddOutcome::ArchiveFailed)
            ctx.Error(cmd.Text("strArchiveFailed", {cmd.location_.Display(), r.added.reason}));
        else if (r.result != ReadoutResult::Finished)
            ctx.Error(cmd.Text("strModuleFailed",
                               {ArchiveReadout::AddressKey(m), ReadoutResultName(r.result)}));
        if (r.Succeeded()) ++finished;
        auto text = [&](const QString& value) { return value == unknown ? QString() : value; };
        QByteArray json = "{\"Address\":";
        JsonOutput::AppendString(json, ArchiveReadout::AddressKey(m));
        json += ",\"Description\":";
        JsonOutput::AppendString(json, m.Beschreibung);
        json += ",\"ModuleName\":";
        JsonOutput::AppendString(json, text(r.added.identity.ModuleName));
        json += ",\"Location\":";
        JsonOutput::AppendString(json, text(r.added.identity.Location));
        json += ",\"Result\":\"";
        json += r.added.outcome == ArchiveAddOutcome::ArchiveFailed ? "failed"
                                                                    : ReadoutResultName(r.result);
        json += "\",\"Records\":" + QByteArray::number(r.added.records);
        json += ",\"Added\":" + QByteArray::number(r.added.added);
        json += ",\"Duplicates\":" + QByteArray::number(r.added.duplicates);
        json += ",\"From\":";
        AppendDate(json, r.from);
        json += ",\"To\":";
        AppendDate(json, r.to);
        json += "}\n";
        ctx.Out(json);
    });
    // Whatever did not succeed counts as failed, modules without a report included: 10 modules
    // with 7 successes give 3.
    const int failed = int(modules.size()) - finished;
    ctx.Out("{\"Modules\":" + QByteArray::number(modules.size()) + ",\"Finished\":" +
            QByteArray::number(finished) + ",\"Failed\":" + QByteArray::number(failed) + "}\n");
    // A stop takes precedence over failed modules in the exit code; the totals have been printed
    // by then.
    if (CliStopRequest().IsRequested()) {
        ctx.Error(cmd.Text("strCancelled"));
        return ExitCancelled;
    }
    return failed == 0 ? ExitSuccess : ExitConnectionLost;
}

}  // namespace

// The first positional chooses the action, which then checks its own options and returns the exit
// code of the process.
int RunArchive(CliContext& ctx) {
    ArchiveCommand cmd(ctx);
    const QStringList& words = ctx.args.Positionals();
    if (words.isEmpty()) return cmd.Usage(cmd.Text("strNeedAction"));
    const QString action = words[0];
    if (action == QLatin1String("add")) return RunAdd(cmd, ctx);
    if (action == QLatin1String("modules")) return RunModules(cmd, ctx);
    if (action == QLatin1String("coverage")) return RunCoverage(cmd, ctx);
    if (action == QLatin1String("export")) return RunArchiveExport(cmd, ctx);
    if (action == QLatin1String("readout")) return RunArchiveReadout(cmd, ctx);
    return cmd.Usage(cmd.Text("strUnknownAction", {action}));
}
