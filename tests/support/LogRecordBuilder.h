#pragma once
// One log record for the tests: the fields a test names, every other field Null.
#include <QDate>
#include <QString>
#include <optional>

#include "core/log/LogRecord.h"

class LogRecordBuilder {
public:
    // A record of event `code` (HiddenEreignis; none = Null).
    explicit LogRecordBuilder(std::optional<int> code = std::nullopt);

    LogRecordBuilder& Position(int position);
    LogRecordBuilder& Datum(std::optional<QDate> datum);
    LogRecordBuilder& Datum(const char* ddmmyyyy);  // "03.06.2019"; nullptr = Null
    LogRecordBuilder& Uhrzeit(int seconds);
    LogRecordBuilder& Uhrzeit(const char* hhmmss);  // "12:00:00"; nullptr = Null
    LogRecordBuilder& IO(std::optional<int> io);
    LogRecordBuilder& WEA(std::optional<int> wea);
    LogRecordBuilder& Niederschlag(std::optional<double> niederschlag);
    LogRecordBuilder& Tageszaehler(std::optional<int> seconds);   // the hidden day counter
    LogRecordBuilder& Jahreszaehler(std::optional<int> seconds);  // the hidden year counter
    // Ereignis as the main window writes it for the code, in "de", "uk" or "dk".
    LogRecordBuilder& WithEventText(const QString& language = QStringLiteral("de"));

    operator LogRecord() const { return record_; }

private:
    LogRecord record_;
};
