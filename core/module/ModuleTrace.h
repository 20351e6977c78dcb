#pragma once
// Trace of the module dialogue: "dd.mm.yyyy hh:mm:ss", a direction marker and the text; kept
// in the raw trace list in RawMode and appended to DebugFile.txt in DebugMode.
#include <QDateTime>
#include <QString>
#include <QStringList>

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

private:
    bool rawMode_;
    QStringList* rawLines_;
    bool debugMode_;
    QString debugFilePath_;
};
