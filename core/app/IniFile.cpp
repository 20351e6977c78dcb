/*
 * Keeps an INI file as an ordered list of lines so that it can be edited and written back with
 * comments and unknown lines intact. LoadText splits the text into a preamble and sections, the
 * Read functions all go through Value, the Write functions through WriteString, and ToText joins
 * the lines again for SaveAs. Load also sets the path that Save uses, so Save needs a Load first.
 */
#include "core/app/IniFile.h"

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/files/ReadableFile.h"
#include "core/files/SafeFile.h"

IniFile::IniFile(const QString& path) {
    Load(path);
}

bool IniFile::Load(const QString& path) {
    // Set before reading, so after a failed Load the path is still known and Save can create the
    // file.
    path_ = path;
    preamble_.clear();
    sections_.clear();
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = AnsiCodec::Decode(bytes);
    return LoadText(text);
}

bool IniFile::LoadText(const QString& text) {
    preamble_.clear();
    sections_.clear();
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(u'\r')) raw.chop(1);
        // Text ending in a line break splits into one empty last piece; keeping it would add a
        // blank line on each load and save.
        if (i == lines.size() - 1 && raw.isEmpty()) break;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            sections_.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        Line line{raw, {}, {}};
        qsizetype eq = raw.indexOf(u'=');
        // The first "=" splits the line, so "a=b=c" has the value "b=c"; a line starting with "="
        // has no key.
        if (eq > 0 && !trimmed.startsWith(u';')) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        // Lines before the first section header are kept for ToText, but Value does not search
        // them.
        if (sections_.empty())
            preamble_.push_back(line);
        else
            sections_.back().lines.push_back(line);
    }
    return true;
}

// The first match wins; a second section of the same name is kept and written back but not
// searched.
IniFile::Section* IniFile::FindSection(const QString& name) {
    for (auto& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    return const_cast<IniFile*>(this)->FindSection(name);
}

// An entry "key=" yields an empty string, not nullopt, so ReadString then returns empty text
// rather than def.
std::optional<QString> IniFile::Value(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return l.value;
    return std::nullopt;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    auto v = Value(section, key);
    return v ? *v : def;
}

long long IniFile::ReadInteger(const QString& section, const QString& key, long long def) const {
    auto v = Value(section, key);
    if (!v) return def;
    auto n = Formats::ParseInteger(QStringView(*v));
    return n ? *n : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section* s = FindSection(section);
    if (!s) {
        sections_.push_back({section, {}});
        // push_back may move the sections, so the pointer is taken afterwards.
        s = &sections_.back();
    }
    for (Line& l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = value;
            // ToText writes text and Value reads value, so both change together. "Port = 5" set to
            // 7 becomes "Port=7", with the key's old spelling.
            l.text = l.key + u'=' + value;
            return;
        }
    }
    // New keys go after the section's last key line, before trailing blank lines.
    auto pos = s->lines.end();
    while (pos != s->lines.begin() && (pos - 1)->key.isEmpty() &&
           (pos - 1)->text.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line{key + u'=' + value, key, value});
}

void IniFile::WriteInteger(const QString& section, const QString& key, long long value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::Sections() const {
    QStringList names;
    for (const auto& s : sections_) names << s.name;
    return names;
}

QStringList IniFile::Keys(const QString& section) const {
    QStringList keys;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty()) keys << l.key;
    return keys;
}

QString IniFile::ToText() const {
    QString out;
    for (const Line& l : preamble_) out += l.text + QStringLiteral("\r\n");
    for (const auto& s : sections_) {
        out += u'[' + s.name + QStringLiteral("]\r\n");
        for (const Line& l : s.lines) out += l.text + QStringLiteral("\r\n");
    }
    return out;
}

bool IniFile::HoldsSecret() const {
    for (const auto& s : sections_)
        for (const Line& l : s.lines)
            if (l.key.compare(QLatin1String("Passwort"), Qt::CaseInsensitive) == 0 &&
                !l.value.isEmpty())
                return true;
    return false;
}

bool IniFile::SaveAs(const QString& path, QString* error) const {
    // path_ stays as it was, so a later Save still goes to the loaded file.
    return WriteFileSafely(path, AnsiCodec::Encode(ToText()), error, HoldsSecret());
}

bool IniFile::Save(QString* error) const {
    return SaveAs(path_, error);
}
