#pragma once
// New record rows into PostgreSQL, by binary COPY on the Qt driver's own libpq connection. A
// row dated after the module's last stored day cannot equal a stored one: while the rows come
// in rising time, those go straight into the records table (an equal line within one moment of
// the file is skipped here). Any other row goes into a temporary table of this transaction, from
// which one INSERT ... SELECT takes the lines the module lacks. The module's row is locked by the
// writer, so no other adder of the module runs meanwhile.
#include <libpq-fe.h>

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "core/archive/ArchiveRowSink.h"

class PostgresRowSink : public ArchiveRowSink {
public:
    // storedLastDay: the module's last stored day, none while it holds no record.
    PostgresRowSink(PGconn* handle, ArchiveConnection& connection, qint64 module,
                    std::optional<qint64> storedLastDay);
    ~PostgresRowSink() override;
    bool Prepare();
    bool Add(const Row& row) override;
    bool Finish() override;
    qint64 Added() const override { return added_; }

private:
    enum class Target { Records, Incoming };
    bool StartCopy(Target target);
    bool EndCopy();
    bool Send();
    bool Fail(const char* what);
    bool Run(const char* statement);
    bool EndResults();
    // True when the row can go straight in; false when it needs the check against stored rows.
    // *duplicate: an equal line of the same moment went straight in already.
    bool Straight(const Row& row, bool* duplicate);
    // Ends the straight copy and sends the held rows into the temporary table.
    bool SwitchToIncoming();
    bool InsertIncoming();

    PGconn* handle_;
    ArchiveConnection& connection_;
    qint64 module_;
    std::optional<qint64> storedLastDay_;
    qint64 added_ = 0;
    bool copying_ = false;
    bool wasNonblocking_ = false;
    Target target_ = Target::Records;
    QByteArray buffer_;  // COPY data not yet sent
    // Rows for the temporary table while copying straight, in its COPY format.
    QByteArray held_;
    qint64 incoming_ = 0;  // rows for the temporary table
    qint64 incomingFirstDay_ = 0;
    qint64 incomingLastDay_ = 0;
    // The moment of the last row that went straight in, and its lines.
    std::optional<qint64> straightMoment_;
    std::vector<std::string> momentLines_;
};
