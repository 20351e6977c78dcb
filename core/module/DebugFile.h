#pragma once
// DebugFile.txt: the trace lines of DebugMode. Every line is appended with one checked write to a
// file created readable by its owner only; when the file would pass its size limit it becomes
// DebugFile.old.txt (replacing the one before) and a new file is started.
#include <QByteArrayView>
#include <QString>

class DebugFile {
public:
    static constexpr qint64 DefaultLimit = qint64(16) << 20;

    explicit DebugFile(QString path, qint64 limit = DefaultLimit);

    // False when the line could not be written; ErrorString() then says why.
    bool Append(QByteArrayView line);
    QString ErrorString() const { return error_; }
    // "DebugFile.old.txt" beside "DebugFile.txt".
    static QString PreviousPath(const QString& path);

private:
    QString path_;
    qint64 limit_;
    QString error_;
};
