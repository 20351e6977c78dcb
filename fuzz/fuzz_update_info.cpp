// UpdateInfos.xml fuzz target: any bytes as the update server's answer, read as the update check
// reads it, and the document written back in both output forms.
#include "core/update/TXmlWrapper.h"
#include "core/update/UpdateInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)UpdateInfo::Read(bytes);
    TXmlWrapper xml;
    if (!xml.Load(bytes)) return 0;
    xml.SelectPath(QStringLiteral("./Orvane4/Version"));
    xml.NextSibling();
    xml.SetUseFullNodes(true);
    xml.SetXmlFormat(TXmlWrapper::TXmlFormat::Readable);
    (void)xml.ToBytes();
    return 0;
}
