/*
 * Fills a submenu from the list of recent files and turns a click on an entry into FileChosen with
 * that entry's path. Opening the menu and clearing the list both go through Rebuild(), which
 * throws away the old entries and starts again from files_, so menu and list need no other
 * syncing.
 */
#include "gui/app/RecentFilesMenu.h"

#include <QDir>
#include <QFileInfo>

#include "core/app/TranslationTable.h"

RecentFilesMenu::RecentFilesMenu(RecentFiles& files, const TranslationTable& texts, QWidget* parent)
    : QMenu(parent), files_(files), texts_(texts) {
    setObjectName(QStringLiteral("BarSubItemZuletzt"));
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::Rebuild);
    Rebuild();
}

void RecentFilesMenu::Rebuild() {
    clear();
    const QStringList& paths = files_.Paths();
    for (int i = 0; i < paths.size(); ++i) {
        // A copy, not a reference: the lambda below keeps it, so the entry still knows its path
        // after the list behind Paths() has changed.
        const QString path = paths[i];
        // "&1  name   (folder)": a number to pick it by key, the name first to find it by eye.
        const QFileInfo info(path);
        // One arg() call with three values fills the places in a single pass, so a "%2" within a
        // file name is left as it is.
        QString text = QStringLiteral("&%1  %2   (%3)")
                           .arg(i < 9 ? QString::number(i + 1) : QStringLiteral("1&0"),
                                info.fileName(), QDir::toNativeSeparators(info.path()));
        QAction* action = addAction(text);
        action->setObjectName(QStringLiteral("BarButtonZuletzt%1").arg(i));
        action->setData(path);
        if (!info.isFile()) {
            action->setEnabled(false);
            action->setToolTip(texts_.Lookup(QStringLiteral("strZuletztFehlt")));
        } else {
            action->setToolTip(QDir::toNativeSeparators(path));
        }
        connect(action, &QAction::triggered, this, [this, path] { Q_EMIT FileChosen(path); });
    }
    if (!paths.isEmpty()) addSeparator();
    QAction* clearList = addAction(
        texts_.Text(TranslationTable::Section::Caption, QStringLiteral("BarButtonListeLeeren")));
    clearList->setObjectName(QStringLiteral("BarButtonListeLeeren"));
    clearList->setEnabled(!paths.isEmpty());
    connect(clearList, &QAction::triggered, this, [this] {
        files_.Clear();
        Rebuild();
    });
    setEnabled(true);
}
