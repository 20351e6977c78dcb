/*
 * Each message is made printable, given a time and direction, and then goes to a list in memory, a
 * file, or both. The constructor settles which targets are usable, and everything later relies on
 * those two flags. Bytes are first turned into text and then take the same path.
 */
#include "core/module/ModuleTrace.h"

#include <QDateTime>
#include <algorithm>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"

// Raw mode holds only with a list and debug mode only with a path, so Trace can use either target
// unchecked. The list belongs to the caller and must outlive this object.
ModuleTrace::ModuleTrace(bool rawMode, QStringList* rawLines, bool debugMode, QString debugFilePath)
    : rawMode_(rawMode && rawLines),
      rawLines_(rawLines),
      debugMode_(debugMode && !debugFilePath.isEmpty()),
      debugFile_(std::move(debugFilePath)) {}

QString ModuleTrace::Visible(const QString& text) {
    auto isControl = [](char16_t c) {
        // Line feed and carriage return count as control characters, so a message stays one line
        // in the trace.
        return (c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f);
    };
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return isControl(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        // Two digits with a leading zero: a line feed becomes "\x0a".
        if (isControl(c.unicode()))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString ModuleTrace::Line(const QDateTime& when, const QString& text, TraceDirection direction) {
    const int seconds = when.time().msecsSinceStartOfDay() / 1000;
    const char* marker = direction == TraceDirection::Out  ? "  >>  "
                         : direction == TraceDirection::In ? "  <<  "
                                                           : "  --  ";
    return Formats::FormatDate(when.date()) + u' ' + Formats::FormatTime(seconds) +
           QLatin1String(marker) + text;
}

void ModuleTrace::Trace(const QString& text, TraceDirection direction) {
    if (!IsActive()) return;
    const QString line = Line(QDateTime::currentDateTime(), Visible(text), direction);
    if (rawMode_) rawLines_->append(line);
    if (debugMode_) {
        // One write per line, so the file is complete whatever happens next. A file that cannot
        // be written is skipped without a word: the trace must never stop a readout.
        QByteArray bytes = AnsiCodec::Encode(line);
        bytes += "\r\n";
        debugFile_.Append(bytes);
    }
}

void ModuleTrace::TraceBytes(QByteArrayView bytes, TraceDirection direction) {
    if (!IsActive()) return;
    // Latin-1 maps each byte to the character of the same value, so bytes 0x80 to 0x9f arrive as
    // control characters and are escaped too.
    Trace(QString::fromLatin1(bytes), direction);
}
