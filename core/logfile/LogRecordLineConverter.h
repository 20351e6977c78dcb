#pragma once
// Turns the fields of one unscrambled record line into a LogRecord, as the loader and the merge
// both do. Texts that repeat (event texts, turbine states) are decoded once and then reused.
#include <QHash>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/app/LogRecord.h"
#include "core/logfile/LogFileFormat.h"

class TranslationTable;

class LogRecordLineConverter {
public:
    LogRecordLineConverter(const TranslationTable& mainTexts, LogFileKind kind);

    // Fills `record` from the fields of a line (fields a line lacks count as empty). A line of
    // more than 15 fields carries ";" inside its turbine state: the surplus fields belong to it.
    // Returns false when a value cannot be converted; `record` is then the error row.
    bool Convert(const std::vector<std::string_view>& fields, int protocolLevel, int position,
                 LogRecord& record);
    // The error row: Position, Ereignis "  " + strEreignis_0, HiddenEreignis 0, all else Null.
    void MakeErrorRecord(int position, LogRecord& record) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    const QString& EventText(std::string_view code);
    const QString& StatusText(std::string_view status);

    const TranslationTable& mainTexts_;
    LogFileKind kind_;
    QString errorText_;
    std::array<QString, 1110> shortCodeTexts_;  // digit-only codes of 1 to 3 characters
    std::array<bool, 1110> shortCodeKnown_{};
    std::unordered_map<std::string, QString, Hash, Equal> otherCodeTexts_;
    std::unordered_map<std::string, QString, Hash, Equal> statusTexts_;
    std::string joined_;
};
