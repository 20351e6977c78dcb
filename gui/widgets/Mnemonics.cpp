/*
 * Goes through the texts in order, so earlier entries have first pick of a character; case is
 * ignored.
 */
#include "gui/widgets/Mnemonics.h"

#include <QSet>

namespace Mnemonics {

QStringList Assign(const QStringList& texts) {
    QSet<QChar> taken;
    QStringList marked;
    for (const QString& text : texts) {
        QList<qsizetype> candidates;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].isLetterOrNumber() && (i == 0 || !text[i - 1].isLetterOrNumber()))
                candidates << i;
        // The other characters queue behind the word starts: once "Cut" has taken c, "Copy"
        // becomes "C&opy".
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].isLetterOrNumber() && !candidates.contains(i)) candidates << i;
        qsizetype chosen = -1;
        for (qsizetype i : candidates) {
            if (!taken.contains(text[i].toLower())) {
                chosen = i;
                taken.insert(text[i].toLower());
                break;
            }
        }
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i == chosen) out += u'&';
            out += text[i];
            // Qt shows "&&" as one plain ampersand, so "R&D" comes out as "&R&&D".
            if (text[i] == u'&') out += u'&';
        }
        marked << out;
    }
    return marked;
}

}  // namespace Mnemonics
