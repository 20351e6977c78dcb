#pragma once
// The FTP update server's address, and the two texts it is given in: "host:port" as the
// command line and Serverinfo.dat write it.
#include <QByteArray>
#include <QString>
#include <optional>

struct UpdateServer {
    QString Host;
    quint16 Port = 21;

    QString Text() const;  // "host:port"
    bool operator==(const UpdateServer&) const = default;

    // The body of Serverinfo.dat: the host, one colon, the port in decimal, nothing else (no
    // blank, no line break). nullopt for anything else.
    static std::optional<UpdateServer> FromServerInfo(const QByteArray& body);
    // "host:port" of the command line; the same rules.
    static std::optional<UpdateServer> FromText(const QString& text);
};

// The address of Serverinfo.dat from the LookupUrl setting: https:// is assumed when no scheme
// is written, plain http only when it is written out; a URL that names only the endpoint gets
// the fixed path "/UpdateServer/Serverinfo.dat". nullopt for any other scheme or a bad URL.
std::optional<QString> ServerInfoAddress(const QString& lookupUrl);
