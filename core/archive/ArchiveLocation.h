#pragma once
// Where an archive lives: a SQLite file, or a PostgreSQL database named
// "postgresql://USER@HOST[:PORT]/DB". A password is never part of it: libpq takes it from
// PGPASSWORD or ~/.pgpass itself.
#include <QString>
#include <optional>

struct ArchiveLocation {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString path;  // SQLite
    QString user;  // PostgreSQL
    QString host;
    int port = 5432;
    QString database;

    // Parses --db; nullopt with *error (English, for the message's detail) when it is unusable.
    static std::optional<ArchiveLocation> Parse(const QString& text, QString* error);
    // $ORVANE4_ARCHIVE when set, else archive.sqlite in the settings folder.
    static QString DefaultText();
    // --db as given, for a message: a password that someone put into a URL is blanked out.
    static QString Redacted(const QString& text);
    // For messages: the path, or the URL (which never holds a password).
    QString Display() const;
};
