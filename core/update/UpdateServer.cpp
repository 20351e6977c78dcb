/*
 * Converts the FTP server's address between text and fields, and settles the URL it is looked up
 * at. FromServerInfo bounds and decodes the downloaded body, then hands it to FromText, which
 * holds the format rules. ServerInfoAddress stands apart and works on the setting's URL.
 */
#include "core/update/UpdateServer.h"

#include <QUrl>

QString UpdateServer::Text() const {
    return Host + u':' + QString::number(Port);
}

std::optional<UpdateServer> UpdateServer::FromText(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    // Refuses a missing colon, an empty host and a second colon, so an IPv6 literal such as "::1"
    // gives nullopt.
    if (colon <= 0 || text.indexOf(u':', colon + 1) >= 0) return std::nullopt;
    const QString host = text.left(colon);
    const QString port = text.mid(colon + 1);
    for (QChar c : host)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_') || c.unicode() > 127)
            return std::nullopt;
    if (port.isEmpty() || port.size() > 5) return std::nullopt;
    for (QChar c : port)
        if (c < u'0' || c > u'9') return std::nullopt;
    // At most five digits arrive here, so toInt cannot overflow; "99999" gets this far and fails
    // the range test.
    const int value = port.toInt();
    if (value < 1 || value > 65535) return std::nullopt;
    return UpdateServer{host, quint16(value)};
}

std::optional<UpdateServer> UpdateServer::FromServerInfo(const QByteArray& body) {
    if (body.size() > 300) return std::nullopt;
    return FromText(QString::fromLatin1(body));
}

std::optional<QString> ServerInfoAddress(const QString& lookupUrl) {
    QString text = lookupUrl.trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("https://"));
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QStringLiteral("/UpdateServer/Serverinfo.dat"));
    return url.toString(QUrl::FullyEncoded);
}
