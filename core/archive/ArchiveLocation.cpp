/*
 * Turns the text that names an archive into its parts, and the parts back into text for messages.
 * Parse takes a text without the postgresql scheme as a file path and matches the rest against one
 * pattern. Redacted works on the raw text, so it also serves one that Parse has refused.
 */
#include "core/archive/ArchiveLocation.h"

#include <QDir>
#include <QRegularExpression>

#include "core/app/Formats.h"
#include "core/app/ProgramDir.h"

// Each refusal writes its reason through `error`, so it must point to a string; on success it is
// left untouched.
std::optional<ArchiveLocation> ArchiveLocation::Parse(const QString& text, QString* error) {
    ArchiveLocation location;
    const QString scheme = QStringLiteral("postgresql://");
    if (!text.startsWith(scheme, Qt::CaseInsensitive)) {
        if (text.isEmpty()) {
            *error = QStringLiteral("empty archive path");
            return std::nullopt;
        }
        location.path = text;
        return location;
    }
    location.kind = Kind::Postgres;
    // USER@HOST[:PORT]/DB; a "user:password@" is refused so that no password is ever taken
    // from a command line (and so never shown in a process list or a message).
    static const QRegularExpression form(
        QStringLiteral("^([^@:/]+)@([^:/@]+|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?/([^/?#]+)$"));
    const QString rest = text.mid(scheme.size());
    // Looks only at what stands before the first slash and the first @: "anna:pw@host/db" gives
    // "anna:pw" and is refused, "anna@host:5433/db" gives "anna" and goes on. Testing this before
    // the pattern gives a password its own message.
    if (rest.section(u'/', 0, 0).section(u'@', 0, 0).contains(u':')) {
        *error =
            QStringLiteral("a password in the URL is not accepted (use PGPASSWORD or ~/.pgpass)");
        return std::nullopt;
    }
    const QRegularExpressionMatch match = form.match(rest);
    if (!match.hasMatch()) {
        *error = QStringLiteral("expected postgresql://USER@HOST[:PORT]/DB");
        return std::nullopt;
    }
    location.user = match.captured(1);
    location.host = match.captured(2);
    // The brackets only keep an IPv6 address's colons apart from the port: "[::1]" becomes "::1".
    if (location.host.startsWith(u'[')) location.host = location.host.mid(1).chopped(1);
    if (!match.captured(3).isEmpty()) {
        // The pattern lets five digits through, so 99999 gets this far and fails the range check.
        // Without a port the default 5432 stays.
        const auto port = Formats::ParseInt32(QStringView(match.captured(3)));
        if (!port || *port < 1 || *port > 65535) {
            *error = QStringLiteral("bad port");
            return std::nullopt;
        }
        location.port = *port;
    }
    location.database = match.captured(4);
    return location;
}

QString ArchiveLocation::DefaultText() {
    const QString fromEnvironment = qEnvironmentVariable("ORVANE4_ARCHIVE");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QDir(ProgramDir()).filePath(QStringLiteral("archive.sqlite"));
}

QString ArchiveLocation::Display() const {
    if (kind == Kind::Sqlite) return path;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QString ArchiveLocation::Redacted(const QString& text) {
    static const QRegularExpression password(QStringLiteral("^([a-zA-Z]+://[^:@/]*):[^@]*@"));
    QString redacted = text;
    redacted.replace(password, QStringLiteral("\\1:***@"));
    return redacted;
}
