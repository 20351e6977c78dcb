// update-check: the program's update check from the command line.
#include <QDir>
#include <QFileInfo>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/log/ModuleIdentity.h"
#include "core/update/UpdateCheck.h"
#include "core/update/UpdateDownload.h"

namespace {

using CheckOutcome = UpdateCheckResult::Outcome;
using DownloadOutcome = UpdateDownloadResult::Outcome;

// A failed lookup and a failed connection share one word, so the JSON does not tell them apart.
// Cancelled would fall to the default, but the command returns before it asks for the word.
const char* ResultName(CheckOutcome outcome) {
    switch (outcome) {
        case CheckOutcome::UpdateAvailable:
            return "update-available";
        case CheckOutcome::NoUpdate:
            return "no-update";
        case CheckOutcome::NoConnection:
        case CheckOutcome::LookupFailed:
            return "no-connection";
        default:
            return "no-result";
    }
}

// The looked-up server is kept for the next run, as the window does at its close.
bool StoreServer(const UpdateServer& server) {
    const QString path = ConfigFile::PathIn(ProgramDir());
    IniFile ini(path);
    ini.WriteString(QStringLiteral("UpdateServer"), QStringLiteral("ServerAdresse"), server.Host);
    ini.WriteInteger(QStringLiteral("UpdateServer"), QStringLiteral("ServerPort"), server.Port);
    // The file is protected only after a successful save, and a failure of either step counts as
    // not stored.
    return ini.Save() && ProtectAccountFile(path);
}

}  // namespace

// Settings come from the program folder first and are then overridden by the options, all of which
// are checked before the update check runs. The call with the request further down is a different
// overload, not a recursion. Bad options and cancellation end without JSON; the other outcomes,
// including a failed connection, print one object and differ in exit code.
int RunUpdateCheck(CliContext& ctx) {
    TranslationTable texts(QStringLiteral("UpdateCli"));
    texts.SetLanguage(ctx.language);
    const auto text = [&texts](const char* key, const QStringList& values = {}) {
        QString t = texts.Lookup(QString::fromLatin1(key));
        // Each arg call fills the lowest-numbered place marker left in the text, so the values
        // must be passed in marker order.
        for (const QString& v : values) t = t.arg(v);
        return t;
    };
    const QStringList unknown =
        ctx.args.UnknownOptions({QStringLiteral("server"), QStringLiteral("lookup"),
                                 QStringLiteral("ca"), QStringLiteral("download")});
    if (!unknown.isEmpty() || !ctx.args.Positionals().isEmpty()) {
        // Names one offending word: the first unknown option with its dashes put back, or else the
        // first positional, since this command takes none.
        const QString word =
            unknown.isEmpty() ? ctx.args.Positionals()[0] : QStringLiteral("--") + unknown[0];
        ctx.Error(ctx.Message(QStringLiteral("strUnknownOption"), {word}));
        return ExitUsage;
    }

    const QString programDir = ProgramDir();
    AppSettings app;
    WindowSettings window;
    ConfigFile::ReadKeys(IniFile(ConfigFile::PathIn(programDir)), app, window);
    UpdateCheckRequest request;
    request.Server = {app.ServerAdresse, app.ServerPort};
    request.Settings = UpdateSettings::ReadFrom(programDir);
    request.CurrentVersion = QString::fromLatin1(ProgramOwnVersion);
    request.Stop = &CliStopRequest();
    if (const auto server = ctx.args.Value(QStringLiteral("server"))) {
        const auto parsed = UpdateServer::FromText(*server);
        if (!parsed) {
            ctx.Error(text("strBadServer", {*server}));
            return ExitUsage;
        }
        // Replaces the configured host and port for this run; the option itself is not written to
        // the configuration.
        request.Server = *parsed;
    }
    if (const auto lookup = ctx.args.Value(QStringLiteral("lookup"))) {
        if (!ServerInfoAddress(*lookup)) {
            ctx.Error(text("strBadLookup", {*lookup}));
            return ExitUsage;
        }
        request.Settings.LookupUrl = *lookup;
    }
    if (const auto ca = ctx.args.Value(QStringLiteral("ca"))) {
        if (!QFileInfo(*ca).isReadable()) {
            ctx.Error(text("strCaUnreadable", {*ca}));
            return ExitCannotOpen;
        }
        // Made absolute, so the setting no longer depends on the working directory.
        request.Settings.CaDatei = QFileInfo(*ca).absoluteFilePath();
    }
    const auto downloadDir = ctx.args.Value(QStringLiteral("download"));
    // Tested before the check, so a missing folder is reported without running it.
    if (downloadDir && !QFileInfo(*downloadDir).isDir()) {
        ctx.Error(text("strDownloadFolder", {*downloadDir}));
        return ExitCannotOpen;
    }

    if (downloadDir) request.DownloadFolder = QFileInfo(*downloadDir).absoluteFilePath();
    const UpdateCheckResult check = RunUpdateCheck(request);
    // Returns before StoreServer, so a cancelled check leaves the configuration file untouched.
    if (check.Result == CheckOutcome::Cancelled) {
        ctx.Error(text("strCancelled"));
        return ExitCancelled;
    }
    // A server that cannot be stored gives a message only; the exit code still follows the check
    // and the download.
    if (check.LookedUp && !StoreServer(check.Server))
        ctx.Error(text("strConfigNotWritten", {ConfigFile::PathIn(programDir)}));

    // The word and the exit code start from the check, and a failed download may replace them
    // below.
    const char* result = ResultName(check.Result);
    int exitCode = ExitSuccess;
    QString downloaded;
    switch (check.Result) {
        case CheckOutcome::NoConnection:
        case CheckOutcome::LookupFailed:
            ctx.Error(text("strNoConnection", {check.Error}));
            exitCode = ExitConnectionLost;
            break;
        case CheckOutcome::NoResult:
            ctx.Error(text("strNoResult", {check.Error}));
            exitCode = ExitNoResult;
            break;
        // An available update and no update both keep ExitSuccess, so a script has to read
        // "Result" to tell them apart.
        default:
            break;
    }
    // The download uses the server from the check result, which after a lookup is the looked-up
    // one and may differ from the one in the request.
    if (downloadDir && check.Result == CheckOutcome::UpdateAvailable) {
        const UpdateDownloadResult download =
            DownloadInstaller(check.Server, request.Settings, check.ServerPath,
                              QFileInfo(*downloadDir).absoluteFilePath(), &CliStopRequest());
        switch (download.Result) {
            case DownloadOutcome::Downloaded:
                downloaded = download.Path;
                break;
            case DownloadOutcome::NoConnection:
                ctx.Error(text("strNoConnection", {download.Error}));
                result = "no-connection";
                exitCode = ExitConnectionLost;
                break;
            case DownloadOutcome::SignatureInvalid:
                ctx.Error(text("strSignatureInvalid", {download.Error}));
                result = "signature-invalid";
                exitCode = ExitSignatureInvalid;
                break;
            // Only the exit code and the message change here: "Result" stays "update-available"
            // and "Downloaded" becomes null.
            case DownloadOutcome::Failed:
                ctx.Error(text("strDownloadFailed", {download.Error}));
                exitCode = ExitCannotOpen;
                break;
            case DownloadOutcome::Cancelled:
                ctx.Error(text("strCancelled"));
                // Ends without JSON, though a looked-up server may already have been stored above.
                return ExitCancelled;
        }
    }

    QByteArray out = "{\"Result\":";
    JsonOutput::AppendString(out, QString::fromLatin1(result));
    out += ",\"CurrentVersion\":";
    JsonOutput::AppendString(out, request.CurrentVersion);
    out += ",\"NewVersion\":";
    JsonOutput::AppendString(out, check.NewVersion);
    out += ",\"ServerPath\":";
    JsonOutput::AppendString(out, check.ServerPath);
    out += ",\"Server\":";
    JsonOutput::AppendString(out, check.Server.Text());
    // The key appears only when a download was asked for; null then means that no installer was
    // fetched, be it for lack of an update or after a failure.
    if (downloadDir) {
        out += ",\"Downloaded\":";
        if (downloaded.isEmpty())
            out += "null";
        else
            JsonOutput::AppendString(out, QDir::toNativeSeparators(downloaded));
    }
    out += "}\n";
    ctx.Out(out);
    return exitCode;
}
