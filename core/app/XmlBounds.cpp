/*
 * Judges XML bytes without building anything from them: an oversized document is refused unparsed,
 * then one forward pass counts the open elements. The answer is a message on failure and empty on
 * success.
 */
#include "core/app/XmlBounds.h"

#include <QXmlStreamReader>

namespace XmlBounds {

QString Check(const QByteArray& bytes, qsizetype maxBytes, int maxDepth) {
    if (bytes.size() > maxBytes)
        return QStringLiteral("the document has %1 bytes, more than %2")
            .arg(bytes.size())
            .arg(maxBytes);
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++depth > maxDepth)
                    return QStringLiteral("elements nested deeper than %1 levels (%2:%3)")
                        .arg(maxDepth)
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber());
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
    // The loop also ends on a parse error, since atEnd() is true then; only this check tells it
    // from a complete document.
    if (reader.hasError())
        return QStringLiteral("%1 (%2:%3)")
            .arg(reader.errorString())
            .arg(reader.lineNumber())
            .arg(reader.columnNumber());
    return {};
}

}  // namespace XmlBounds
