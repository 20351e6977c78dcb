#pragma once
// New record rows into PostgreSQL: COPY (binary) into a temporary table of this transaction on
// the Qt driver's own libpq connection, then one INSERT ... SELECT ... ON CONFLICT DO NOTHING.
#include <libpq-fe.h>

#include <QByteArray>

#include "core/archive/ArchiveRowSink.h"

class PostgresRowSink : public ArchiveRowSink {
public:
    PostgresRowSink(PGconn* handle, ArchiveConnection& connection, qint64 module);
    ~PostgresRowSink() override;
    bool Prepare();
    bool Add(const Row& row) override;
    bool Finish() override;
    qint64 Added() const override { return added_; }

private:
    bool Send();
    bool Fail(const char* what);
    bool Run(const char* statement);
    bool EndResults();

    PGconn* handle_;
    ArchiveConnection& connection_;
    qint64 module_;
    qint64 added_ = 0;
    bool copying_ = false;
    bool wasNonblocking_ = false;
    QByteArray buffer_;
};
