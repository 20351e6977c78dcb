#pragma once
// UpdateInfos.xml: the first element Orvane4 anywhere below the root, with its direct children
// Version (four dotted numbers) and Pfad (the installer's path on the FTP server).
#include <QByteArray>
#include <QString>
#include <optional>

struct UpdateInfo {
    QString Version;  // empty when the element is missing
    QString Pfad;

    // nullopt when the bytes are no XML document or hold no element Orvane4.
    static std::optional<UpdateInfo> Read(const QByteArray& xml);
};
