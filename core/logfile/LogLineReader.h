#pragma once
// Reads a file line by line as bytes, in blocks. A line ends at LF; a CR before it is dropped.
// The line is handed out as writable memory that stays valid until the next call, so that it
// can be unscrambled and split in place.
#include <QFile>
#include <QString>
#include <memory>

class LogLineReader {
public:
    // Opens the file; false when it cannot be opened or is no regular file. Reads stop at the
    // size the file had when it was opened.
    bool Open(const QString& path);
    void Close() { file_.close(); }
    // The next line, or false at the end of the file (a last line without LF still counts).
    bool Next(char*& data, size_t& size);
    // True once a read failed (not at the end of the file).
    bool Failed() const { return failed_; }

private:
    bool Fill();

    QFile file_;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t begin_ = 0;
    size_t end_ = 0;
    qint64 left_ = 0;  // bytes still to read
    bool eof_ = false;
    bool failed_ = false;
};
