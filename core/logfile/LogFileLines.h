#pragma once
// The lines of a stretch of a log file's bytes, as every reader takes them: a line ends at LF,
// a CR just before the LF (or at the very end) is no part of it, and a last line without LF
// still counts.
#include <QtGlobal>
#include <cstddef>

class LogFileLines {
public:
    LogFileLines(const char* begin, const char* end) : at_(begin), end_(end) {}
    // The next line, or false at the end.
    bool Next(const char*& data, size_t& size);
    // Where the next line starts.
    const char* Position() const { return at_; }

    struct Count {
        qint64 lines = 0;
        qint64 characters = 0;  // bytes that are no line end: they move the key on
    };
    // Counts a stretch that starts at a line start.
    static Count CountOf(const char* begin, const char* end);
    // The start of the first line that begins at or after `at` (`at` itself when it follows an LF
    // or is `begin`), or `end`.
    static const char* LineStartFrom(const char* at, const char* begin, const char* end);

private:
    const char* at_;
    const char* end_;
};
