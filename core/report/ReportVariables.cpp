/*
 * Keeps layout values under lower-case names and puts them into layout texts; setting a name
 * again, in whatever case, replaces its value.
 */
#include "core/report/ReportVariables.h"

#include "core/app/TranslationTable.h"

TranslationTable ReportTexts(const char* table, const QString& language) {
    TranslationTable texts{QString::fromLatin1(table)};
    texts.SetLanguage(language);
    return texts;
}

void ReportVariables::Set(const QString& name, const QString& value) {
    values_.insert(name.toLower(), value);
}

QString ReportVariables::Value(const QString& name) const {
    return values_.value(name.toLower());
}

bool ReportVariables::Contains(const QString& name) const {
    return values_.contains(name.toLower());
}

// Works in one pass, so brackets inside an inserted value are not expanded. With zm = "5", "[ZM]
// of [x]" becomes "5 of [x]": an unknown name keeps its brackets.
QString ReportVariables::Expand(const QString& layoutText) const {
    QString out;
    qsizetype i = 0;
    while (i < layoutText.size()) {
        const qsizetype open = layoutText.indexOf(u'[', i);
        const qsizetype close = open < 0 ? -1 : layoutText.indexOf(u']', open);
        // Without a closing bracket the rest is copied unchanged after the loop.
        if (close < 0) break;
        const QString name = layoutText.mid(open + 1, close - open - 1);
        out += layoutText.mid(i, open - i);
        out += Contains(name) ? Value(name) : layoutText.mid(open, close - open + 1);
        i = close + 1;
    }
    out += layoutText.mid(i);
    return out;
}
