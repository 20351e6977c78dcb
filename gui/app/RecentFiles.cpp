#include "gui/app/RecentFiles.h"

#include <QFileInfo>

#include "core/app/IniFile.h"

namespace {

const QString Section = QStringLiteral("Zuletzt");

QString Key(int n) {
    return QStringLiteral("Datei") + QString::number(n);
}

// Two spellings of one file are one entry.
QString Canonical(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

void RecentFiles::Add(const QString& path) {
    if (path.isEmpty()) return;
    const QString entry = Canonical(path);
    paths_.removeAll(entry);
    paths_.prepend(entry);
    while (paths_.size() > MaxCount) paths_.removeLast();
}

void RecentFiles::Read(const IniFile& ini) {
    paths_.clear();
    for (int n = 0; n < MaxCount; ++n) {
        const QString path = ini.ReadString(Section, Key(n), QString());
        if (!path.isEmpty() && !paths_.contains(path)) paths_.append(path);
    }
}

void RecentFiles::Write(IniFile& ini) const {
    // Keys beyond the list are emptied, so that entries of a longer earlier list do not come
    // back; a file that never had the section gets none while the list is empty.
    for (int n = 0; n < MaxCount; ++n)
        if (n < paths_.size() || ini.Value(Section, Key(n)))
            ini.WriteString(Section, Key(n), paths_.value(n));
}
