#pragma once
// Mnemonics for menu entries whose texts are made elsewhere (the row markings): each text gets
// the first letter or digit not yet taken in its list, word starts first. A "&" of a text stays
// a plain "&"; a text without a free letter gets none.
#include <QStringList>

namespace Mnemonics {
QStringList Assign(const QStringList& texts);
}
