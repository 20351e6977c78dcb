#pragma once
// The log's filter: per column the values it lets pass, over the typed keys of ViewColumns, in
// the order the columns were filtered. Pooled texts (StatusWEA, Ereignis) are kept as texts so
// the filter outlives a table that is refilled or rewritten; the others as keys. Its text form
// is what the filter bar shows, e.g. "[Ereignis] = '  Start WEA' AND [WEA] IN (1, 2)" or
// "([IO] = 3 OR [IO] IS NULL)"; LogFilterParser reads it back.
#include <QStringList>
#include <map>
#include <set>
#include <vector>

class LogTable;

struct ColumnFilter {
    std::vector<qint64> keys;  // in value order, without repeats; not for pooled texts
    QStringList texts;         // pooled texts, sorted without regard to case
    bool includeNull = false;
    bool operator==(const ColumnFilter&) const = default;
};

class LogFilter {
public:
    // Tests rows of one table against every filtered column but one.
    class Matcher {
    public:
        bool IsEmpty() const { return columns_.empty(); }
        bool Passes(qsizetype row) const;

    private:
        friend class LogFilter;
        struct Column {
            int column = 0;
            bool pooled = false;
            bool includeNull = false;
            std::vector<uint8_t> allowedIds;  // pooled texts, by pool id
            std::vector<qint64> keys;         // sorted by plain value for the search
        };
        const LogTable* table_ = nullptr;
        std::vector<Column> columns_;
    };

    // keys: keys of `table` (pooled texts as its pool ids, ViewColumns::NullKey for empty
    // cells); an empty list removes the column's filter.
    void SetColumn(const LogTable& table, int column, const std::vector<qint64>& keys);
    // A column's filter from its values; brought into value order here.
    void SetColumn(int column, ColumnFilter filter);
    void RemoveColumn(int column);
    void Clear();
    bool IsEmpty() const { return order_.empty(); }
    bool IsColumnFiltered(int column) const { return columns_.count(column) > 0; }
    // Filtered columns in the order they were filtered.
    const std::vector<int>& Columns() const { return order_; }
    const ColumnFilter& Column(int column) const { return columns_.at(column); }
    // The column's chosen keys in `table` (pooled texts as its current pool ids).
    std::vector<qint64> Keys(const LogTable& table, int column) const;
    // The text form with the captions of `language`; empty for an empty filter.
    QString Text(const QString& language) const;
    Matcher MatcherFor(const LogTable& table, int exceptColumn = -1) const;

    // Around a rewrite of the event texts (language switch): remember which event codes the
    // Ereignis filter's texts stand for, then put the new texts of those codes in their place.
    void RememberEventCodes(const LogTable& table);
    void TranslateEventTexts(const LogTable& table);

    bool operator==(const LogFilter& other) const {
        return order_ == other.order_ && columns_ == other.columns_;
    }

private:
    std::map<int, ColumnFilter> columns_;
    std::vector<int> order_;
    std::map<QString, std::set<int>> eventCodes_;
};
