#pragma once
// A seeded, deterministic generator of realistic wind-farm event logs, for benchmarks,
// randomised tests and the simulated module.
//
// A generated day holds what a shadow-flicker module of a small farm writes: sunrise and
// sunset, shadow phases of the receptors in the morning and evening (Schattenwurf, stops and
// starts for shadow when the day or year allowance is used up, Schattenwurf Ende), theoretical
// shadow phases without sun or with a stopped turbine, stops and starts for noise, bats, birds,
// the shutdown calendar, load management, sector management and by hand, time slices, and the
// ten-minute mean values. The day counter of a receptor starts at 0 every day, its year counter
// grows through the year and starts at 0 on 1 January. Every row carries the measurements of
// the moment. Values are rounded to what the module's record format can carry for the
// chosen protocol level, so a record survives a round trip through the module dialogue.
//
// The same options and seed always give the same rows, on every platform.
#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/log/LogRecord.h"

class LogTable;
class TranslationTable;

struct LogGeneratorOptions {
    QDate StartDate = QDate(2021, 1, 1);
    int Days = 365;  // 0 or less: no end (Next never runs dry)
    int Turbines = 4;
    int Receptors = 6;
    uint64_t Seed = 1;
    int ProtocolLevel = 5;                    // 1, 2, 4 or 5: which optional fields the rows carry
    QString Language = QStringLiteral("de");  // language of the event texts
};

class LogGenerator {
public:
    explicit LogGenerator(const LogGeneratorOptions& options);
    ~LogGenerator();
    LogGenerator(const LogGenerator&) = delete;
    LogGenerator& operator=(const LogGenerator&) = delete;

    const LogGeneratorOptions& Options() const { return options_; }

    // The next record in log order, Position counting from 1. False when the last day of the
    // options is done.
    bool Next(LogRecord& record);
    // Starts again from the first day (gives the same rows again).
    void Reset();

    // Appends exactly `rows` records (days continue beyond options.Days if needed).
    static void FillRows(LogTable& table, qsizetype rows, const LogGeneratorOptions& options);
    // Appends all records of options.Days days from options.StartDate.
    static void FillDays(LogTable& table, const LogGeneratorOptions& options);
    // Appends the records dated from..to (inclusive) of the log that starts at
    // options.StartDate; Position counts from 1 within the appended rows.
    static void FillRange(LogTable& table, const QDate& from, const QDate& to,
                          const LogGeneratorOptions& options);

private:
    struct Event;
    struct State;
    void GenerateDay();

    LogGeneratorOptions options_;
    std::unique_ptr<State> state_;
};
