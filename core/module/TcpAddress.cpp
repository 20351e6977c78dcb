/*
 * Checks the host, then the port. Before each check failure is set to that check's reason, so an
 * early return already carries it; host and port are filled only on success.
 */
#include "core/module/TcpAddress.h"

#include <QStringList>

#include "core/app/Formats.h"

TcpAddress TcpAddress::Parse(const QString& host, const QString& port) {
    TcpAddress address;
    if (host.trimmed().isEmpty()) {
        address.failure = LinkFailure::NoAddress;
        return address;
    }
    // Each part is read as a decimal number, not as octal.
    const QStringList parts = host.trimmed().split(u'.');
    address.failure = LinkFailure::BadAddress;
    if (parts.size() != 4) return address;
    QStringList cleaned;
    for (const QString& part : parts) {
        const auto value = Formats::ParseInteger(QStringView(part));
        // The sign is tested separately because "-0" has the value 0 and would pass the range.
        if (!value || *value < 0 || *value > 255 || part.trimmed().startsWith(u'-')) return address;
        // Writing the number anew drops the padding: "001" becomes "1".
        cleaned.append(QString::number(*value));
    }
    address.failure = LinkFailure::BadPort;
    const auto portValue = Formats::ParseInteger(QStringView(port));
    if (!portValue || *portValue < 1 || *portValue > 65535) return address;
    address.failure = LinkFailure::None;
    address.host = cleaned.join(u'.');
    address.port = quint16(*portValue);
    return address;
}
