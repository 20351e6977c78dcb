/*
 * Builds a single line of library versions by collecting one entry per library and joining them
 * with a middle dot.
 */
#include "core/about/LibraryVersions.h"

#include <QSslSocket>
#include <QStringList>
#include <QtGlobal>

#ifdef ORVANE4_HAVE_CURL
#include <curl/curl.h>
#endif
#ifdef ORVANE4_HAVE_SODIUM
#include <sodium.h>
#endif

namespace LibraryVersions {

QString Line() {
    QStringList parts;
    // qVersion() names the Qt library loaded now, which may differ from the one compiled against.
    parts << QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    if (QSslSocket::supportsSsl()) parts << QSslSocket::sslLibraryVersionString();
#ifdef ORVANE4_HAVE_CURL
    parts << QStringLiteral("libcurl ") +
                 QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->version);
#endif
#ifdef ORVANE4_HAVE_SODIUM
    parts << QStringLiteral("libsodium ") + QString::fromLatin1(sodium_version_string());
#endif
    return parts.join(QStringLiteral(" · "));
}

}  // namespace LibraryVersions
