#pragma once
// A Windows INI file as the program keeps it: Windows-1252 (a UTF-8 byte-order mark is
// honoured), CR LF or LF on reading, CR LF on writing; section and key names compared without
// case; blanks around "=" ignored. Lines that are not understood are kept as they are.
// Save() writes a temporary file and renames it, so a failed write leaves the old file intact.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path);

    // Reads the file; a missing or unreadable file gives an empty one.
    bool Load(const QString& path);
    bool LoadText(const QString& text);
    // False when the file could not be written (the old one is then unchanged); *error says why.
    bool Save(QString* error = nullptr) const;
    bool SaveAs(const QString& path, QString* error = nullptr) const;
    QString Path() const { return path_; }

    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not an integer counts as missing.
    long long ReadInteger(const QString& section, const QString& key, long long def) const;
    // Any integer other than 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, long long value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // A key named "Passwort" with a value: the file is then written readable by its owner only.
    bool HoldsSecret() const;

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    QString ToText() const;

private:
    struct Line {
        QString text;  // the raw line for comments and unknown lines
        QString key;   // empty for non-key lines
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };
    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;

    QString path_;
    std::vector<Line> preamble_;
    std::vector<Section> sections_;
};
