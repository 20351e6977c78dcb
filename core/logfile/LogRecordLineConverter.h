#pragma once
// Turns the fields of one unscrambled record line into a table row (the loader) or a LogRecord
// (the merge). Texts that repeat (event texts, turbine states) are decoded and pooled once and
// then found by their bytes.
#include <QHash>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/log/LogRecord.h"
#include "core/log/LogRow.h"
#include "core/log/TextPool.h"
#include "core/logfile/LogFileFormat.h"

class TranslationTable;

class LogRecordLineConverter {
public:
    // Texts are interned into `texts`, or into a pool of the converter's own when null.
    LogRecordLineConverter(const TranslationTable& logTexts, LogFileKind kind,
                           TextPool* texts = nullptr);
    LogRecordLineConverter(const LogRecordLineConverter&) = delete;
    LogRecordLineConverter& operator=(const LogRecordLineConverter&) = delete;

    // Fills `record` from the fields of a line (fields a line lacks count as empty). A line of
    // more than 15 fields carries ";" inside its turbine state: the surplus fields belong to it.
    // Returns false when a value cannot be converted; `record` is then the error row.
    bool Convert(const std::vector<std::string_view>& fields, int protocolLevel, int position,
                 LogRecord& record);
    // The same into a row whose text ids belong to the pool. Texts are interned in the order
    // the rows need them (status before event text), so ids follow their first appearance.
    bool ConvertRow(const std::vector<std::string_view>& fields, int protocolLevel, int position,
                    LogRow& row);
    // The error row: Position, Ereignis "  " + strEreignis_0, HiddenEreignis 0, all else Null.
    void MakeErrorRecord(int position, LogRecord& record) const;
    void MakeErrorRow(int position, LogRow& row);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    using IdMap = std::unordered_map<std::string, uint32_t, Hash, Equal>;
    uint32_t EventTextId(std::string_view code);
    uint32_t StatusTextId(std::string_view status);

    const TranslationTable& logTexts_;
    LogFileKind kind_;
    TextPool ownTexts_;
    TextPool& texts_;
    QString errorText_;
    uint32_t errorTextId_ = 0;                   // 0 until an error row needs it
    std::array<uint32_t, 1110> shortCodeIds_{};  // digit-only codes of 1 to 3 characters
    IdMap otherCodeIds_;
    IdMap statusIds_;
    std::string lastStatus_;  // turbine states come in runs: the last one is compared first
    uint32_t lastStatusId_ = 0;
    std::string joined_;
};
