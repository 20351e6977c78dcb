/*
 * Loads XML into a DOM tree within byte and depth limits and moves a current element through it by
 * paths and sibling steps. Loading first drops the old tree, then streams the bytes once to check
 * them, and only then builds the new tree. SelectPath and NextSibling share the current element,
 * so what a relative path finds depends on the calls before it.
 */
#include "core/app/TXmlWrapper.h"

#include <QStringList>
#include <QXmlStreamReader>

#include "core/files/ReadableFile.h"

namespace {

// The element after `node` in document order that is still below `top`, skipping what lies
// below `node` when `descend` is false. Walks by sibling and parent links, so the depth of the
// document never reaches the stack.
QDomElement NextBelow(const QDomElement& top, QDomElement node, bool descend) {
    if (descend) {
        const QDomElement child = node.firstChildElement();
        if (!child.isNull()) return child;
    }
    // Climbs until an ancestor has a next sibling. Stopping at `top` keeps the walk from running
    // into the siblings of `top`; a null result means that everything below it was visited.
    while (!node.isNull() && node != top) {
        const QDomElement next = node.nextSiblingElement();
        if (!next.isNull()) return next;
        node = node.parentNode().toElement();
    }
    return {};
}

// First element named `name` below `parent`, a child before its own children, its children
// before its next sibling.
QDomElement FindBelow(const QDomElement& parent, const QString& name) {
    for (QDomElement node = parent.firstChildElement(); !node.isNull();
         node = NextBelow(parent, node, true)) {
        if (node.tagName() == name) return node;
    }
    return {};
}

// Gives every empty element an empty text, so it is written as <a></a>.
void AddEndTags(QDomDocument& document) {
    const QDomElement root = document.documentElement();
    for (QDomElement node = root; !node.isNull(); node = NextBelow(root, node, true)) {
        // The walk looks at elements only, so the text node added here does not disturb it.
        if (!node.hasChildNodes()) node.appendChild(document.createTextNode(QString()));
    }
}

}  // namespace

// Returns an empty string when the document is within bounds, otherwise the reason. The stream
// reader builds no tree, so the nesting is measured before Load hands the bytes to the DOM parser.
QString TXmlWrapper::CheckBounds(const QByteArray& bytes, qsizetype maxBytes, int maxDepth) {
    if (bytes.size() > maxBytes)
        return QStringLiteral("the document has %1 bytes, more than %2")
            .arg(bytes.size())
            .arg(maxBytes);
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                // The root is level 1: with `maxDepth` 2 a child of the root passes and a
                // grandchild is refused.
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
    // The loop also ends at a syntax error, so reaching the end does not yet mean that the
    // document is well formed.
    if (reader.hasError())
        return QStringLiteral("%1 (%2:%3)")
            .arg(reader.errorString())
            .arg(reader.lineNumber())
            .arg(reader.columnNumber());
    return {};
}

bool TXmlWrapper::Load(const QByteArray& bytes, QString* error) {
    current_ = QDomElement();
    document_ = QDomDocument();
    const QString refused = CheckBounds(bytes, maxBytes_, maxDepth_);
    if (!refused.isEmpty()) {
        if (error) *error = refused;
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (document_.setContent(bytes, &message, &line, &column)) return true;
    document_ = QDomDocument();
    if (error) *error = QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column);
    return false;
}

bool TXmlWrapper::ReadFileWithin(const QString& path, qsizetype maxBytes, QByteArray& bytes,
                                 QString* error) {
    const ReadableFile file = CheckReadableFile(path);
    // The size is compared before reading, so an oversized file is never brought into memory.
    if (file.ok && file.size > maxBytes) {
        if (error)
            *error =
                QStringLiteral("the file has %1 bytes, more than %2").arg(file.size).arg(maxBytes);
        return false;
    }
    return ReadWholeFile(path, bytes, error);
}

bool TXmlWrapper::LoadFile(const QString& path, QString* error) {
    // Cleared here as well as in Load, because a failed read returns before Load is called and
    // must not leave the previous document selected.
    current_ = QDomElement();
    document_ = QDomDocument();
    QByteArray bytes;
    if (!ReadFileWithin(path, maxBytes_, bytes, error)) return false;
    return Load(bytes, error);
}

// A path without a slash, whatever its text, selects the root, as "./" does. Otherwise the first
// part only picks the start: "." the root, anything else the current element. Each further part is
// searched at any depth below the last match, so "./a/b" takes the first a below the root and then
// the first b below that a; a later a is not tried.
QDomElement TXmlWrapper::SelectPath(const QString& path) {
    const QDomElement root = document_.documentElement();
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() == 1 || path == QLatin1String("./")) {
        current_ = root;
        return current_;
    }
    const QDomElement before = current_;
    QDomElement node = parts.front() == QLatin1String(".") ? root : current_;
    for (qsizetype i = 1; i < parts.size() && !node.isNull(); ++i) node = FindBelow(node, parts[i]);
    // On a miss the caller gets a null element while the current one stays where it was.
    current_ = node.isNull() ? before : node;
    return node;
}

QDomElement TXmlWrapper::NextSibling() {
    if (current_.isNull() || current_ == document_.documentElement()) return {};
    const QDomElement next = current_.nextSiblingElement();
    // After the last sibling the current element stays, so further calls keep returning null.
    if (!next.isNull()) current_ = next;
    return next;
}

QByteArray TXmlWrapper::ToBytes() const {
    const int indent = format_ == TXmlFormat::Readable ? 2 : -1;
    if (!useFullNodes_) return document_.toByteArray(indent);
    // QDom objects share their nodes when copied, so a deep clone is needed to keep the added
    // texts out of the loaded document.
    QDomDocument copy = document_.cloneNode(true).toDocument();
    AddEndTags(copy);
    return copy.toByteArray(indent);
}
