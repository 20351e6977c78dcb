/*
 * Replaces bad characters one for one, shortens and trims the result, then checks the remaining
 * text for device names.
 */
#include "core/module/SafeFileName.h"

#include <QRegularExpression>

QString SafeFileName::Part(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool bad = u < 0x20 || u == 0x7F || QStringView(u"<>:\"/\\|?*").contains(c) ||
                         c.isSurrogate() || u == 0xFFFE || u == 0xFFFF;
        out += bad ? QChar(u'_') : c;
    }
    // The cut can leave a blank or dot at the new end, so the loops must follow it.
    out = out.trimmed().left(MaxLength);
    while (out.endsWith(u'.') || out.endsWith(u' ')) out.chop(1);
    while (out.startsWith(u'.')) out.remove(0, 1);  // no hidden files, no ".."
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Checked after trimming: "con.txt" becomes "_con.txt".
    if (device.match(out).hasMatch()) out.prepend(u'_');
    return out.isEmpty() ? QStringLiteral("_") : out;
}
