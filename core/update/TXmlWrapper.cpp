#include "core/update/TXmlWrapper.h"

#include <QStringList>

#include "core/app/XmlBounds.h"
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
        if (!node.hasChildNodes()) node.appendChild(document.createTextNode(QString()));
    }
}

}  // namespace

bool TXmlWrapper::Load(const QByteArray& bytes, QString* error) {
    current_ = QDomElement();
    document_ = QDomDocument();
    const QString refused = XmlBounds::Check(bytes, maxBytes_, maxDepth_);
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

bool TXmlWrapper::LoadFile(const QString& path, QString* error) {
    current_ = QDomElement();
    document_ = QDomDocument();
    QByteArray bytes;
    if (!ReadFileWithin(path, maxBytes_, bytes, error)) return false;
    return Load(bytes, error);
}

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
    current_ = node.isNull() ? before : node;
    return node;
}

QDomElement TXmlWrapper::NextSibling() {
    if (current_.isNull() || current_ == document_.documentElement()) return {};
    const QDomElement next = current_.nextSiblingElement();
    if (!next.isNull()) current_ = next;
    return next;
}

QByteArray TXmlWrapper::ToBytes() const {
    const int indent = format_ == TXmlFormat::Readable ? 2 : -1;
    if (!useFullNodes_) return document_.toByteArray(indent);
    QDomDocument copy = document_.cloneNode(true).toDocument();
    AddEndTags(copy);
    return copy.toByteArray(indent);
}
