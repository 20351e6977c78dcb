#pragma once
// The bounds every outside XML document (the address list, the update server's description) is
// held to before anything is built from it: its size and the depth of its elements, checked by
// one streaming pass that never recurses.
#include <QByteArray>
#include <QString>

namespace XmlBounds {
inline constexpr qsizetype MaxBytes = qsizetype(64) << 20;
// An address list is 2 deep, an update description 3.
inline constexpr int MaxDepth = 256;

// Why `bytes` exceed the bounds or are no XML; empty when they may be loaded.
QString Check(const QByteArray& bytes, qsizetype maxBytes = MaxBytes, int maxDepth = MaxDepth);
}  // namespace XmlBounds
