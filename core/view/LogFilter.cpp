/*
 * Keeps the values chosen per column and turns them into a row test, into text and back into table
 * keys. columns_ holds the values and order_ the sequence of filtering; both must name the same
 * columns, since lookups with at() would otherwise throw. Pooled columns are stored as texts and
 * resolved to pool ids in MatcherFor and Keys, so the filter itself does not depend on one table's
 * ids. When event texts are rewritten, RememberEventCodes must run on the old rows and
 * TranslateEventTexts on the new ones.
 */
#include "core/view/LogFilter.h"

#include <QSet>
#include <algorithm>

#include "core/log/LogTable.h"
#include "core/view/ViewColumns.h"

using ViewColumns::NullKey;

// Columns are joined by AND, so the first one that refuses the row ends the test. The matcher
// points at its table and holds that table's pool ids: it is valid while the table lives and its
// text pool stays as it was in MatcherFor.
bool LogFilter::Matcher::Passes(qsizetype row) const {
    for (const Column& c : columns_) {
        const qint64 key = ViewColumns::Key(*table_, row, c.column);
        bool passes;
        // Must come first, because NullKey is no pool id and must not index allowedIds. An id past
        // the end, from a text pooled after the matcher was built, refuses the row.
        if (key == NullKey)
            passes = c.includeNull;
        else if (c.pooled)
            passes = size_t(key) < c.allowedIds.size() && c.allowedIds[size_t(key)];
        else if (c.keys.size() <= 8)
            passes = std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end();
        else
            passes = std::binary_search(c.keys.begin(), c.keys.end(), key);
        if (!passes) return false;
    }
    return true;
}

void LogFilter::SetColumn(const LogTable& table, int column, const std::vector<qint64>& keys) {
    if (keys.empty()) {
        RemoveColumn(column);
        return;
    }
    ColumnFilter f;
    const bool pooled = ViewColumns::IsPooledText(column);
    for (qint64 key : keys) {
        if (key == NullKey)
            f.includeNull = true;
        else if (!pooled)
            f.keys.push_back(key);
        else if (key > 0 && uint64_t(key) < table.Texts().Count())
            f.texts << table.Texts().Text(uint32_t(key));
    }
    SetColumn(column, std::move(f));
}

void LogFilter::SetColumn(int column, ColumnFilter f) {
    // These keys belong to columns without pooled text, so OrderKey gets no text ranks.
    std::sort(f.keys.begin(), f.keys.end(), [column](qint64 a, qint64 b) {
        return ViewColumns::OrderKey(column, a, nullptr) <
               ViewColumns::OrderKey(column, b, nullptr);
    });
    f.keys.erase(std::unique(f.keys.begin(), f.keys.end()), f.keys.end());
    f.texts.removeDuplicates();
    f.texts.sort(Qt::CaseInsensitive);
    columns_[column] = std::move(f);
    // Filtering a column again keeps its old place in the order, and so in the text form.
    if (std::find(order_.begin(), order_.end(), column) == order_.end()) order_.push_back(column);
}

void LogFilter::RemoveColumn(int column) {
    columns_.erase(column);
    order_.erase(std::remove(order_.begin(), order_.end(), column), order_.end());
}

void LogFilter::Clear() {
    columns_.clear();
    order_.clear();
    eventCodes_.clear();
}

// A chosen text that this table's pool lacks yields no key here but stays in the filter.
std::vector<qint64> LogFilter::Keys(const LogTable& table, int column) const {
    std::vector<qint64> result;
    auto it = columns_.find(column);
    if (it == columns_.end()) return result;
    if (it->second.includeNull) result.push_back(NullKey);
    if (ViewColumns::IsPooledText(column)) {
        const TextPool& pool = table.Texts();
        QSet<QString> chosen(it->second.texts.begin(), it->second.texts.end());
        for (uint32_t id = 1; id < pool.Count(); ++id)
            if (chosen.contains(pool.Text(id))) result.push_back(id);
    } else {
        result.insert(result.end(), it->second.keys.begin(), it->second.keys.end());
    }
    return result;
}

namespace {
QString Quoted(const QString& text) {
    QString escaped = text;
    // Doubling lets the parser tell a quote inside the text from the closing one: it's becomes
    // 'it''s'.
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
}  // namespace

QString LogFilter::Text(const QString& language) const {
    QStringList parts;
    for (int column : order_) {
        const ColumnFilter& f = columns_.at(column);
        const QString name =
            QLatin1Char('[') + ViewColumns::Caption(column, language).trimmed() + QLatin1Char(']');
        QStringList values;
        if (ViewColumns::IsPooledText(column)) {
            for (const QString& text : f.texts) values << Quoted(text);
        } else {
            for (qint64 key : f.keys) {
                const QString text = ViewColumns::ValueText(column, key, language, false);
                values << (ViewColumns::IsInteger(column) ? text : Quoted(text));
            }
        }
        QString part;
        if (values.size() == 1)
            part = name + QLatin1String(" = ") + values.front();
        else if (values.size() > 1)
            part =
                name + QLatin1String(" IN (") + values.join(QLatin1String(", ")) + QLatin1Char(')');
        // Keys 1 and 2 plus Null give "([WEA] IN (1, 2) OR [WEA] IS NULL)". The brackets keep the
        // OR inside its column when the parts are joined by AND, and the parser accepts OR only
        // within them.
        if (f.includeNull) {
            const QString isNull = name + QLatin1String(" IS NULL");
            part = part.isEmpty() ? isNull
                                  : QLatin1Char('(') + part + QLatin1String(" OR ") + isNull +
                                        QLatin1Char(')');
        }
        parts << part;
    }
    return parts.join(QLatin1String(" AND "));
}

LogFilter::Matcher LogFilter::MatcherFor(const LogTable& table, int exceptColumn) const {
    Matcher m;
    m.table_ = &table;
    for (int column : order_) {
        // Leaving a column out lets its drop-down offer the values its own filter hides at
        // present.
        if (column == exceptColumn) continue;
        const ColumnFilter& f = columns_.at(column);
        Matcher::Column c;
        c.column = column;
        c.includeNull = f.includeNull;
        c.pooled = ViewColumns::IsPooledText(column);
        if (c.pooled) {
            const TextPool& pool = table.Texts();
            // One flag per pool id, so Passes tests a text by index instead of comparing strings.
            c.allowedIds.assign(pool.Count(), 0);
            QSet<QString> chosen(f.texts.begin(), f.texts.end());
            for (uint32_t id = 1; id < pool.Count(); ++id)
                if (chosen.contains(pool.Text(id))) c.allowedIds[id] = 1;
        } else {
            c.keys = f.keys;
            // The filter keeps keys in value order, which may differ from plain numeric order; the
            // binary search in Passes needs the latter.
            std::sort(c.keys.begin(), c.keys.end());
        }
        m.columns_.push_back(std::move(c));
    }
    return m;
}

void LogFilter::RememberEventCodes(const LogTable& table) {
    eventCodes_.clear();
    auto it = columns_.find(ViewColumns::Ereignis);
    if (it == columns_.end() || it->second.texts.isEmpty()) return;
    const TextPool& pool = table.Texts();
    // Entry 0 stays -1, so rows with text id 0 are passed over below.
    std::vector<int> filteredText(pool.Count(), -1);  // pool id -> index into texts
    for (uint32_t id = 1; id < pool.Count(); ++id)
        filteredText[id] = int(it->second.texts.indexOf(pool.Text(id)));
    for (qsizetype row = 0; row < table.RowCount(); ++row) {
        const int text = filteredText[table.TextId(row, LogField::Ereignis)];
        if (text < 0) continue;
        // A set, because several event codes may share one text.
        if (auto code = table.Int(row, LogField::HiddenEreignis))
            eventCodes_[it->second.texts[text]].insert(*code);
    }
}

void LogFilter::TranslateEventTexts(const LogTable& table) {
    auto it = columns_.find(ViewColumns::Ereignis);
    if (it == columns_.end() || eventCodes_.empty()) {
        eventCodes_.clear();
        return;
    }
    std::map<int, QString> textOfCode;
    for (qsizetype row = 0; row < table.RowCount(); ++row) {
        auto code = table.Int(row, LogField::HiddenEreignis);
        // The first row holding a code decides its new text.
        if (code && !textOfCode.count(*code))
            textOfCode[*code] = table.Text(row, LogField::Ereignis).value_or(QString());
    }
    QStringList translated;
    for (const QString& old : it->second.texts) {
        auto codes = eventCodes_.find(old);
        // No code was seen for this text, so it stays as it is.
        if (codes == eventCodes_.end()) {
            if (!translated.contains(old)) translated << old;
            continue;
        }
        // A text that stood for codes 5 and 7 becomes two texts if these now differ. A code absent
        // from the refilled table keeps the old text, so the choice is not lost.
        for (int code : codes->second) {
            auto now = textOfCode.find(code);
            const QString text = now == textOfCode.end() ? old : now->second;
            if (!translated.contains(text)) translated << text;
        }
    }
    // The texts are written past SetColumn, so its sorting is repeated here; operator== compares
    // the lists in order.
    translated.sort(Qt::CaseInsensitive);
    it->second.texts = translated;
    eventCodes_.clear();
}
