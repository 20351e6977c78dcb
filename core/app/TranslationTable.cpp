/*
 * Parses tab-separated text into one lookup per section, each entry holding its texts in three
 * languages. The constructors that take a window name join the shared tables with the window's
 * own, parse them through FromText and keep the result in a cache for the whole process. Tables
 * built from the same names therefore share one read-only Data, while the chosen language belongs
 * to each table object.
 */
#include "core/app/TranslationTable.h"

#include <QFile>
#include <QHash>
#include <QMutex>

// Both arrays are indexed by the numeric value of Section, so their size must grow with that enum.
struct TranslationTable::Data {
    QHash<QString, Entry> entries[7];
    QList<Entry> ordered[7];
};

namespace {

QString Unescape(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // A backslash before any other character yields that character, so a doubled one gives a
        // single backslash. One at the very end of the text is kept as it is.
        if (c == u'\\' && i + 1 < s.size()) {
            QChar n = s[++i];
            if (n == u'n')
                out += u'\n';
            else if (n == u't')
                out += u'\t';
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

int SectionIndex(QStringView name) {
    // Must stay in the order of the Section enum, since FromText casts the index found here
    // straight to Section.
    static const char* const names[] = {"Caption", "Hint",  "DisplayLabel", "DialogCaption",
                                        "String",  "Other", "Collection"};
    for (int i = 0; i < 7; ++i)
        if (name == QLatin1String(names[i])) return i;
    return -1;
}

}  // namespace

const QStringList& TranslationTable::LanguageCodes() {
    static const QStringList codes = {QStringLiteral("de"), QStringLiteral("uk"),
                                      QStringLiteral("dk")};
    return codes;
}

int TranslationTable::LanguageIndex(const QString& code) {
    return LanguageCodes().indexOf(code);
}

TranslationTable::TranslationTable() : data_(std::make_shared<Data>()) {}

TranslationTable TranslationTable::FromText(const QString& tsv) {
    auto data = std::make_shared<Data>();
    const QStringList lines = tsv.split(u'\n');
    for (QString line : lines) {
        // Splitting at line feeds leaves the carriage return of a CRLF file, which would otherwise
        // end up in the last text.
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QList<QStringView> cols = QStringView(line).split(u'\t');
        if (cols.size() < 3) continue;
        int section = SectionIndex(cols[0]);
        if (section < 0) continue;
        Entry e;
        e.section = Section(section);
        e.key = Unescape(cols[1]);
        // Columns may be missing at the end: a line of four columns fills texts 0 and 1, and text
        // 2 stays empty, for which Text later shows text 0.
        for (int i = 0; i < 3 && i + 2 < cols.size(); ++i) e.texts[i] = Unescape(cols[i + 2]);
        if (!data->entries[section].contains(e.key)) data->ordered[section].append(e);
        data->entries[section].insert(e.key, e);
    }
    TranslationTable table;
    table.data_ = data;
    return table;
}

namespace {

// The text of a compiled-in table; empty when there is none.
QString TableText(const QString& name) {
    QFile file(QStringLiteral(":/texts/%1.tsv").arg(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TranslationTable::TranslationTable(const QString& windowName)
    : TranslationTable(windowName, QStringList()) {}

TranslationTable::TranslationTable(const QString& windowName, const QStringList& shared) {
    // Parsed tables are shared between all windows of the same kind.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const Data>> cache;
    // "TMainForm" with "MergeTexts" is cached as "TMainForm+MergeTexts". The order of the shared
    // names is part of the key because it decides which entry wins.
    const QString cacheKey = (QStringList{windowName} + shared).join(u'+');
    // Held while parsing too, so a second thread asking for the same table waits and then finds it
    // in the cache.
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(cacheKey);
    if (it != cache.constEnd()) {
        data_ = it.value();
        return;
    }
    // A later entry of a key replaces an earlier one: the window's table comes last.
    QString text;
    // The added line feed keeps the last line of one table from running into the first line of the
    // next; the parser skips empty lines.
    for (const QString& name : shared) text += TableText(name) + u'\n';
    text += TableText(windowName);
    data_ = FromText(text).data_;
    cache.insert(cacheKey, data_);
}

void TranslationTable::SetLanguage(const QString& code) {
    int index = LanguageIndex(code);
    language_ = index < 0 ? 0 : index;
}

QString TranslationTable::Language() const {
    return LanguageCodes().at(language_);
}

QString TranslationTable::Text(Section section, const QString& key, const QString& language) const {
    int index = LanguageIndex(language);
    // An unknown code reads the German text, just as SetLanguage falls back to it.
    if (index < 0) index = 0;
    auto it = data_->entries[int(section)].constFind(key);
    if (it == data_->entries[int(section)].constEnd()) return {};
    const QString& text = it->texts[index];
    return text.isEmpty() ? it->texts[0] : text;
}

QString TranslationTable::Text(Section section, const QString& key) const {
    return Text(section, key, Language());
}

QString TranslationTable::Lookup(const QString& key) const {
    return Text(Section::String, key);
}

bool TranslationTable::Contains(Section section, const QString& key) const {
    return data_->entries[int(section)].contains(key);
}

QList<TranslationTable::Entry> TranslationTable::Entries(Section section) const {
    return data_->ordered[int(section)];
}
