#pragma once
// "Fehlerbericht" after a merge: per merged file, in list order, the record count its line 2
// announced, how many of its records had an unreadable date or time (and were dropped), and the
// file's name.
#include <QDialog>
#include <QList>

#include "core/logfile/LogFileMerge.h"

class QTreeWidget;
class Session;

class TOv4ZusammenfuegenFehlerBerichtForm : public QDialog {
    Q_OBJECT
public:
    TOv4ZusammenfuegenFehlerBerichtForm(Session& session, const QList<MergeFileReport>& report,
                                        QWidget* parent);
    QTreeWidget* ListViewFehler() const { return listViewFehler_; }

private:
    QTreeWidget* listViewFehler_ = nullptr;
};
