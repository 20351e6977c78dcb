#pragma once
// The list of recently opened log files, newest first, at most MaxCount, each path once.
// Config.ini keeps it in section "Zuletzt", keys "Datei0" to "Datei9".
#include <QString>
#include <QStringList>

class IniFile;

class RecentFiles {
public:
    static constexpr int MaxCount = 10;

    const QStringList& Paths() const { return paths_; }
    // Puts a path first (moving it up when it is listed already) and drops the oldest beyond
    // MaxCount.
    void Add(const QString& path);
    void Clear() { paths_.clear(); }

    void Read(const IniFile& ini);
    void Write(IniFile& ini) const;

private:
    QStringList paths_;
};
