#pragma once
// The submenu of recently opened log files in the "Datei" menu: one entry per file, newest
// first, greyed with a hint when the file is gone; "Liste leeren" at the end. Built anew each
// time it opens, so it shows the files as they are now.
#include <QMenu>

#include "gui/app/RecentFiles.h"

class TranslationTable;

class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    RecentFilesMenu(RecentFiles& files, const TranslationTable& texts, QWidget* parent);
    void Rebuild();

Q_SIGNALS:
    void FileChosen(const QString& path);

private:
    RecentFiles& files_;
    const TranslationTable& texts_;
};
