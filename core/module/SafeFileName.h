#pragma once
// Turns a text from outside (a module's name or location) into a part of a file name that is
// valid on Windows, macOS and Linux file systems and cannot name another folder: no path
// separators, no reserved or control characters, no trailing dots or blanks, no device names
// such as CON or COM1, at most MaxLength characters. An empty result becomes "_".
#include <QString>

class SafeFileName {
public:
    static constexpr int MaxLength = 64;
    static QString Part(const QString& text);
};
