#pragma once
// Trace of the module dialogue: "dd.mm.yyyy hh:mm:ss", a direction marker and the text; kept
// in the raw trace list in RawMode and appended to DebugFile.txt in DebugMode. What a module
// sends is untrusted: control characters appear escaped ("\x1b"), so a trace shown in a terminal
// or an editor cannot be made to do anything.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/module/DebugFile.h"

enum class TraceDirection { Out, In, Note };

class ModuleTrace {
public:
    // rawLines may be null; an empty debugFilePath writes no file.
    ModuleTrace(bool rawMode, QStringList* rawLines, bool debugMode, QString debugFilePath);

    void Trace(const QString& text, TraceDirection direction);
    void TraceBytes(QByteArrayView bytes, TraceDirection direction);  // one byte per character
    bool IsActive() const { return rawMode_ || debugMode_; }

    // The trace line for a moment (exposed for tests).
    static QString Line(const QDateTime& when, const QString& text, TraceDirection direction);
    // `text` with every control character (C0, DEL, C1; tab kept) written as \xNN.
    static QString Visible(const QString& text);
    // Why the last line could not be added to the debug file; empty when it was.
    QString DebugFileError() const { return debugFile_.ErrorString(); }

private:
    bool rawMode_;
    QStringList* rawLines_;
    bool debugMode_;
    DebugFile debugFile_;
};
