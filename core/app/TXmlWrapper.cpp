#include "core/app/TXmlWrapper.h"

#include <QStringList>

#include "core/app/ReadableFile.h"

namespace {

// First element named `name` below `parent`, a child before its own children, its children
// before its next sibling.
QDomElement FindBelow(const QDomElement& parent, const QString& name) {
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == name) return child;
        QDomElement inner = FindBelow(child, name);
        if (!inner.isNull()) return inner;
    }
    return {};
}

void AddEndTags(QDomNode node, QDomDocument& document) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement()) continue;
        if (child.hasChildNodes())
            AddEndTags(child, document);
        else
            child.appendChild(document.createTextNode(QString()));
    }
}

}  // namespace

bool TXmlWrapper::Load(const QByteArray& bytes, QString* error) {
    current_ = QDomElement();
    QString message;
    int line = 0;
    int column = 0;
    if (document_.setContent(bytes, &message, &line, &column)) return true;
    document_ = QDomDocument();
    if (error) *error = QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column);
    return false;
}

bool TXmlWrapper::LoadFile(const QString& path, QString* error) {
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes, error)) {
        current_ = QDomElement();
        document_ = QDomDocument();
        return false;
    }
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
    AddEndTags(copy, copy);
    return copy.toByteArray(indent);
}
