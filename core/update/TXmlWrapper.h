#pragma once
// An XML document with a cursor: select a node by a slash-separated path, step to the next
// sibling. Loading, reading values and saving go through the document itself; ToBytes writes it
// with the two output settings applied.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "core/app/XmlBounds.h"

class TXmlWrapper {
public:
    enum class TXmlFormat { Compact, Readable };

    QDomDocument& Document() { return document_; }
    const QDomDocument& Document() const { return document_; }

    // Outside input is bounded before a document is built from it (XmlBounds).
    static constexpr qsizetype DefaultMaxBytes = XmlBounds::MaxBytes;
    static constexpr int DefaultMaxDepth = XmlBounds::MaxDepth;
    void SetLimits(qsizetype maxBytes, int maxDepth) {
        maxBytes_ = maxBytes;
        maxDepth_ = maxDepth;
    }

    // Replaces the document (and clears the cursor). False with a message when the bytes are
    // not well-formed XML or exceed the limits; the document is then empty.
    bool Load(const QByteArray& bytes, QString* error = nullptr);
    // As Load; a file over the size limit is refused before it is read.
    bool LoadFile(const QString& path, QString* error = nullptr);

    // The cursor; a null element when there is none.
    QDomElement CurrentNode() const { return current_; }

    // "./" or a one-part path: the root element. "./a/b": the first "a" anywhere below the root
    // element, then the first "b" anywhere below that. "x/a": as before, but starting at the
    // cursor. A part that is not found restores the cursor and returns a null element.
    QDomElement SelectPath(const QString& path);
    // The next element beside the cursor; null (cursor unchanged) at the last one or at the root.
    QDomElement NextSibling();

    TXmlFormat XmlFormat() const { return format_; }
    void SetXmlFormat(TXmlFormat format) { format_ = format; }
    // Empty elements written as <a></a> instead of <a/>.
    bool UseFullNodes() const { return useFullNodes_; }
    void SetUseFullNodes(bool on) { useFullNodes_ = on; }

    QByteArray ToBytes() const;

private:
    QDomDocument document_;
    QDomElement current_;
    TXmlFormat format_ = TXmlFormat::Compact;
    bool useFullNodes_ = false;
    qsizetype maxBytes_ = DefaultMaxBytes;
    int maxDepth_ = DefaultMaxDepth;
};
