#pragma once
// The reply of the serial link to "DATEN" + day: record lines separated by CR LF, then "CS",
// the checksum of everything before it, CR LF and ";". "CS0" in the first line: no entries.
#include <QByteArray>
#include <QByteArrayView>
#include <vector>

struct SerialDayReply {
    bool Empty = false;                 // the day has no entries
    bool ChecksumOk = false;            // received and computed checksum agree
    QByteArray Received;                // the checksum text as received
    QByteArray Computed;                // the checksum of the record lines
    std::vector<QByteArrayView> Lines;  // record lines (views into the reply)
};

// `reply` must outlive the result's Lines.
SerialDayReply ParseSerialDayReply(QByteArrayView reply);
