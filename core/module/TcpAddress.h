#pragma once
// The module's TCP address as the settings hold it: an IPv4 address whose parts may be padded
// to three digits ("192.168.001.010") and a port 1..65535. Checked by the link before it
// connects and by the main window before a readout empties anything.
#include <QString>

#include "core/module/LinkFailure.h"

struct TcpAddress {
    LinkFailure failure = LinkFailure::None;  // NoAddress, BadAddress, BadPort or None
    QString host;                             // without the padding: "192.168.1.10"
    quint16 port = 0;

    static TcpAddress Parse(const QString& host, const QString& port);
};
