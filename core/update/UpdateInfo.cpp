/*
 * Reads the offered version and installer path from the XML, or returns nothing when it cannot be
 * loaded or lacks the expected element.
 */
#include "core/update/UpdateInfo.h"

#include <QDomElement>

#include "core/update/TXmlWrapper.h"

std::optional<UpdateInfo> UpdateInfo::Read(const QByteArray& xml) {
    TXmlWrapper wrapper;
    wrapper.SetXmlFormat(TXmlWrapper::TXmlFormat::Readable);
    wrapper.SetUseFullNodes(true);
    if (!wrapper.Load(xml)) return std::nullopt;
    const QDomElement node = wrapper.SelectPath(QStringLiteral("./Orvane4"));
    if (node.isNull()) return std::nullopt;
    UpdateInfo info;
    // A missing child yields an empty string, not a failure.
    info.Version = node.firstChildElement(QStringLiteral("Version")).text();
    info.Pfad = node.firstChildElement(QStringLiteral("Pfad")).text();
    return info;
}
