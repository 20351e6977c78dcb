#pragma once
// One line with the versions of the libraries the program runs with, for support calls:
// "Qt 6.4.2 · OpenSSL 3.0.15 · libcurl 7.88.1 · libsodium 1.0.18". Runtime versions where the
// library can tell them; a library this build does not use is left out.
#include <QString>

namespace LibraryVersions {
QString Line();
}  // namespace LibraryVersions
