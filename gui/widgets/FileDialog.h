#pragma once
// The one way the program asks for a file or a folder. The platform's own dialog is used where
// the platform has one; otherwise Qt's dialog, sized to the screen, with columns that fit, and
// in the program's language and formats (labels from the window's TranslationTable, dates as
// "dd.mm.yyyy hh:mm", sizes with the language's decimal sign).
//
// Title and file types come from the table's Other entries "<name>.Title" and "<name>.Filter"
// ("description|pattern|description|pattern") unless the request gives them; the labels from
// its DialogCaption entries where it has them. A dialog starts in the last folder remembered:
// callers remember a path only after the file was really opened or saved (Remember).
#include <QFileDialog>
#include <QStringList>
#include <QStyledItemDelegate>
#include <memory>

class TranslationTable;

namespace FileDialog {

enum class Mode { Open, OpenSeveral, Save, Folder };

struct Request {
    QString name;  // texts prefix and object name: "OpenDialog", "SaveDialog", ...
    Mode mode = Mode::Open;
    QString suffix;       // added to a saved name that has none
    QStringList filters;  // "PDF (*.pdf)"; empty: "<name>.Filter" of the texts
    QString title;        // empty: "<name>.Title" of the texts
    bool confirmOverwrite = true;
    QString folder;    // where to start; empty: the last folder remembered
    QString fileName;  // offered in the name field of a save dialog; empty: none
};

std::unique_ptr<QFileDialog> Create(QWidget* parent, const TranslationTable& texts,
                                    const Request& request);
// Shows the dialog; the chosen paths (files, or the one folder), empty when cancelled.
QStringList Ask(QWidget* parent, const TranslationTable& texts, const Request& request);
QString AskOne(QWidget* parent, const TranslationTable& texts, const Request& request);

// After a successful open or save: the next dialog starts in the folder of `path` (or in `path`
// when it is a folder).
void Remember(const QString& path);
QString LastFolder();
void ForgetLastFolder();  // for tests

// Size and modification time of Qt's dialog in the program's formats.
class ColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ColumnDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    // The text shown in a cell of the size (1) or date (3) column.
    QString Text(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace FileDialog
