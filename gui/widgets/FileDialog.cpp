/*
 * Builds a QFileDialog from a request, runs it and returns the chosen paths. Create sets what can
 * be set before showing; layout and column formats wait for the first Show event, which a helper
 * owned by the dialog catches. Ask runs a dialog from Create, and AskOne takes the first path of
 * Ask. The remembered folder is one static string shared by all dialogs: Create only reads it, and
 * it changes through Remember or ForgetLastFolder.
 */
#include "gui/widgets/FileDialog.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"

namespace FileDialog {

namespace {

// Column order of QFileSystemModel: name 0, size 1, type 2, date 3.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;
const QSize Wanted(900, 580);

QString& Last() {
    static QString folder;
    return folder;
}

// Qt's own dialog, made ready when it is first shown (its widgets exist only then, and only
// when no platform dialog stands in for it).
class QtDialogSetup : public QObject {
public:
    explicit QtDialogSetup(QFileDialog* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // done_ limits the setup to the first Show, so showing the dialog again does not undo a
        // size or column width the user has changed.
        if (watched == dialog_ && event->type() == QEvent::Show && !done_) {
            done_ = true;
            Apply();
        }
        return false;
    }

private:
    void Apply() {
        // The inner widgets are found by the object names Qt gives them. With a platform dialog
        // there is no such tree, and nothing is changed.
        auto* tree = dialog_->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) return;
        // Large enough for the columns, but never beyond the screen it opens on.
        const QScreen* screen =
            dialog_->parentWidget() ? dialog_->parentWidget()->screen() : dialog_->screen();
        QSize size = Wanted;
        // With 800 x 600 available, 90 % is 720 x 540 and replaces the wanted 900 x 580; with 1280
        // x 720 the limit is 1152 x 648 and the wanted size stays. The minimum size hint is
        // applied last and wins over both.
        if (screen) size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        dialog_->resize(size.expandedTo(dialog_->minimumSizeHint()));
        if (dialog_->parentWidget()) {
            QRect frame(QPoint(), dialog_->size());
            frame.moveCenter(dialog_->parentWidget()->window()->geometry().center());
            if (screen) {
                const QRect area = screen->availableGeometry();
                // Centring on a window near the screen's edge could put part of the dialog
                // outside, so its corner is pulled back into the available area.
                frame.moveLeft(qBound(area.left(), frame.left(), area.right() - frame.width()));
                frame.moveTop(qBound(area.top(), frame.top(), area.bottom() - frame.height()));
            }
            dialog_->move(frame.topLeft());
        }

        auto* delegate = new ColumnDelegate(tree);
        tree->setItemDelegateForColumn(SizeColumn, delegate);
        tree->setItemDelegateForColumn(DateColumn, delegate);
        // Size and date get what their texts need, the type what its longest text needs; the
        // name takes the rest.
        const QFontMetrics metrics(tree->font());
        const int pad = 3 * tree->style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        // The wider of sample and caption decides, so a long translated caption is not cut off
        // either. Interactive mode leaves the column's width adjustable by hand.
        const auto fit = [&](int column, const QString& sample) {
            const QString caption = tree->model()->headerData(column, Qt::Horizontal).toString();
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(
                column,
                qMax(metrics.horizontalAdvance(sample), metrics.horizontalAdvance(caption)) + pad);
        };
        // In binary units this sample reads 953.58 MiB, with the decimal sign of the default
        // locale: five digits, a separator and the unit.
        fit(SizeColumn, QLocale().formattedDataSize(999'900'000));
        fit(DateColumn, QStringLiteral("00.00.0000 00:00"));
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        dialog_->setViewMode(QFileDialog::Detail);
        // The places beside the list wide enough for their names.
        if (auto* splitter = dialog_->findChild<QSplitter*>(QStringLiteral("splitter"));
            splitter && splitter->count() == 2) {
            // The side pane is only ever widened: a current width above twelve average characters
            // plus 40 pixels is kept. The list gets the remainder, at least one pixel.
            const int side = qMax(splitter->sizes().value(0), 12 * metrics.averageCharWidth() + 40);
            splitter->setSizes({side, qMax(1, splitter->width() - side)});
        }
    }

    QFileDialog* dialog_;
    bool done_ = false;
};

}  // namespace

QString ColumnDelegate::Text(const QModelIndex& index) const {
    const auto* model = qobject_cast<const QFileSystemModel*>(index.model());
    // When the view's model is not the file system model itself, such as a proxy, the path is
    // taken from the index's role data instead.
    const QFileInfo info = model ? model->fileInfo(index)
                                 : QFileInfo(index.data(QFileSystemModel::FilePathRole).toString());
    if (index.column() == SizeColumn) {
        if (info.isDir()) return {};
        return QLocale().formattedDataSize(info.size());
    }
    if (index.column() == DateColumn) {
        const QDateTime modified = info.lastModified();
        if (!modified.isValid()) return {};
        return Formats::FormatDate(modified.date()) + u' ' +
               modified.time().toString(QStringLiteral("hh:mm"));
    }
    return index.data().toString();
}

void ColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The base class fills in the model's own text, so this assignment has to come after its call
    // or it would be overwritten.
    option->text = Text(index);
}

std::unique_ptr<QFileDialog> Create(QWidget* parent, const TranslationTable& texts,
                                    const Request& request) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(request.name);
    // Qt's dialog reads its month and day names and sizes from its locale: the program's.
    dialog->setLocale(QLocale());
    const bool save = request.mode == Mode::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    switch (request.mode) {
        case Mode::Open:
            dialog->setFileMode(QFileDialog::ExistingFile);
            break;
        case Mode::OpenSeveral:
            dialog->setFileMode(QFileDialog::ExistingFiles);
            break;
        case Mode::Save:
            dialog->setFileMode(QFileDialog::AnyFile);
            break;
        case Mode::Folder:
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
            break;
    }
    if (!request.confirmOverwrite) dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.suffix.isEmpty()) dialog->setDefaultSuffix(request.suffix);

    const auto other = [&texts, &request](const char* property) {
        return texts.Text(TranslationTable::Section::Other,
                          request.name + u'.' + QString::fromLatin1(property));
    };
    dialog->setWindowTitle(request.title.isEmpty() ? other("Title") : request.title);
    if (request.mode != Mode::Folder) {
        QStringList filters = request.filters;
        if (filters.isEmpty()) {
            // The descriptions carry their patterns in brackets, which is what the dialog reads.
            const QStringList parts = other("Filter").split(u'|', Qt::SkipEmptyParts);
            // Descriptions sit at the even positions: "PDF (*.pdf)|*.pdf|Text (*.txt)|*.txt"
            // splits into four parts, of which 0 and 2 become filters.
            for (qsizetype i = 0; i < parts.size(); i += 2) filters << parts[i];
        }
        if (!filters.isEmpty()) dialog->setNameFilters(filters);
    }
    const auto label = [&texts, &dialog](QFileDialog::DialogLabel which, const char* english) {
        const QString key = QString::fromLatin1(english);
        // Without an entry in the table the label is left unset, so Qt's own wording stays.
        if (texts.Contains(TranslationTable::Section::DialogCaption, key))
            dialog->setLabelText(which, texts.Text(TranslationTable::Section::DialogCaption, key));
    };
    label(QFileDialog::LookIn, save ? "Save in:" : "Look in:");
    label(QFileDialog::FileName, "File name:");
    label(QFileDialog::FileType, save ? "Save as type:" : "Files of type:");
    label(QFileDialog::Accept, save ? "Save" : "Open");
    label(QFileDialog::Reject, "Cancel");

    // Always a folder of our choosing: never one the dialog kept from a cancelled attempt.
    QString folder = request.folder.isEmpty() ? LastFolder() : request.folder;
    // Catches both an empty memory, as on the first dialog, and a folder that has been deleted or
    // unmounted since.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    dialog->setDirectory(folder);
    if (save && !request.fileName.isEmpty()) dialog->selectFile(request.fileName);
    // The dialog is the helper's parent and deletes it, so no pointer needs to be kept.
    new QtDialogSetup(dialog.get());
    return dialog;
}

QStringList Ask(QWidget* parent, const TranslationTable& texts, const Request& request) {
    const auto dialog = Create(parent, texts, request);
    if (dialog->exec() != QDialog::Accepted) return {};
    return dialog->selectedFiles();
}

QString AskOne(QWidget* parent, const TranslationTable& texts, const Request& request) {
    // value(0) gives a null string for an empty list, so a cancelled dialog yields an empty path.
    return Ask(parent, texts, request).value(0);
}

void Remember(const QString& path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    // A path that is not an existing folder counts as a file: "/data/a.pdf" gives "/data", even if
    // the file is already gone.
    Last() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString LastFolder() {
    return Last();
}

void ForgetLastFolder() {
    Last().clear();
}

}  // namespace FileDialog
