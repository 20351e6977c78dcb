#include "core/module/ModuleTrace.h"

#include <QDateTime>
#include <QFile>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"

ModuleTrace::ModuleTrace(bool rawMode, QStringList* rawLines, bool debugMode, QString debugFilePath)
    : rawMode_(rawMode && rawLines),
      rawLines_(rawLines),
      debugMode_(debugMode && !debugFilePath.isEmpty()),
      debugFilePath_(std::move(debugFilePath)) {}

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
    const QString line = Line(QDateTime::currentDateTime(), text, direction);
    if (rawMode_) rawLines_->append(line);
    if (debugMode_) {
        // One open and close per line, so the file is complete whatever happens next.
        QFile file(debugFilePath_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        QByteArray bytes = AnsiCodec::Encode(line);
        bytes += "\r\n";
        file.write(bytes);
    }
}

void ModuleTrace::TraceBytes(QByteArrayView bytes, TraceDirection direction) {
    if (!IsActive()) return;
    Trace(QString::fromLatin1(bytes), direction);
}
