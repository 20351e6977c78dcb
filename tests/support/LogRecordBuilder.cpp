/*
 * Builds one LogRecord step by step: the constructor stores the event code, and each setter
 * changes one field of record_ and returns the builder, so calls can be chained and the last value
 * given for a field wins. The header's conversion operator hands out a copy, so the builder can
 * still be used afterwards.
 */
#include "tests/support/LogRecordBuilder.h"

#include <string_view>

#include "core/app/Formats.h"
#include "tests/support/TestLogTable.h"

LogRecordBuilder::LogRecordBuilder(std::optional<int> code) {
    record_.HiddenEreignis = code;
}

LogRecordBuilder& LogRecordBuilder::Position(int position) {
    record_.Position = position;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::Datum(std::optional<QDate> datum) {
    record_.Datum = datum;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::Datum(const char* ddmmyyyy) {
    // A null pointer gives Null without reaching the parser, since a string_view must not be built
    // from nullptr.
    record_.Datum = ddmmyyyy ? Formats::ParseDate(std::string_view(ddmmyyyy)) : std::nullopt;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::Uhrzeit(int seconds) {
    // Counted from midnight: 3602 is 01:00:02.
    record_.Uhrzeit = seconds;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::Uhrzeit(const char* hhmmss) {
    record_.Uhrzeit = hhmmss ? Formats::ParseTime(std::string_view(hhmmss)) : std::nullopt;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::IO(std::optional<int> io) {
    record_.IO = io;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::WEA(std::optional<int> wea) {
    record_.WEA = wea;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::Niederschlag(std::optional<double> niederschlag) {
    record_.Niederschlag = niederschlag;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::Tageszaehler(std::optional<int> seconds) {
    record_.HiddenTageszaehler = seconds;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::Jahreszaehler(std::optional<int> seconds) {
    record_.HiddenJahreszaehler = seconds;
    return *this;
}

LogRecordBuilder& LogRecordBuilder::WithEventText(const QString& language) {
    // The text follows from the code given to the constructor; without a code, Ereignis stays as
    // it was.
    if (record_.HiddenEreignis)
        record_.Ereignis = TestLogTable::EventText(*record_.HiddenEreignis, language);
    return *this;
}
