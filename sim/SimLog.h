#pragma once
// The logs the simulated module serves: the event log (generated or from a test-data file)
// and the operating log, with their encodings for the TCP and the serial dialogue.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

#include "core/log/LogTable.h"

struct SimOptions;

class SimLog {
public:
    // Generated log and operating log of options.GenerateDays days.
    void Generate(const SimOptions& options, int level);
    // Records of a test-data file; fills the identity options from its header line.
    bool LoadTestData(const QString& path, SimOptions& options, QString& error);

    qsizetype Count() const;
    // First record dated on or after `from` and one past the last dated on or before `to`.
    std::pair<qsizetype, qsizetype> Range(const QDate& from, const QDate& to) const;
    // The record's L fields for the TCP reply, each followed by "#".
    void AppendTcpRecord(QByteArray& out, qsizetype i, int level, int recordLength,
                         bool garbled) const;
    // The record as a letter-coded serial line (without line end).
    QByteArray SerialLine(qsizetype i, bool checkZero) const;

    struct OplogEntry {
        QDate date;
        int seconds;
        int code;
    };
    const std::vector<OplogEntry>& Oplog() const { return oplog_; }
    std::pair<qsizetype, qsizetype> OplogRange(const QDate& from, const QDate& to) const;

private:
    QDate DateOf(qsizetype i) const;
    void GenerateOplog(const SimOptions& options, const QDate& first, int days);

    LogTable table_;  // generated log
    struct RawRecord {
        QDate date;
        QByteArray line;  // "#"-separated fields as in the file
    };
    std::vector<RawRecord> raw_;  // test-data log
    bool fromFile_ = false;
    std::vector<OplogEntry> oplog_;
};
