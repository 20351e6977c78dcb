/*
 * Shows a long list of events in a modal dialog without copying its rows. SetSource puts a set of
 * functions into the model, and the view then asks for texts only where it needs them, while the
 * delegate fetches each row's background through the same model. The functions are called again at
 * every repaint, so whatever they read must live as long as the list shows it. The source supplies
 * columns, alignment and caption keys as well, so the column layout is redone with each new
 * source.
 */
#include "gui/statistics/EventListForm.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/TranslationApplier.h"

// Rows on demand from the source: only a count is held.
class EventListForm::Model : public QAbstractTableModel {
public:
    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

    // The reset makes the view forget the old rows and columns. Captions are translated once here,
    // since headerData is called often; their order is that of the columns.
    void SetSource(Source source, const TranslationTable& texts) {
        beginResetModel();
        source_ = std::move(source);
        captions_.clear();
        for (const EventListColumn& c : source_.columns)
            captions_ << texts.Text(TranslationTable::Section::Collection, c.CaptionKey);
        endResetModel();
    }
    // The reference shows whichever source is set at the time, so callers should ask anew instead
    // of keeping parts of it.
    const Source& Rows() const { return source_; }

    // A table has no rows below a cell, hence 0 for a valid parent. A source without a rowCount
    // function counts as empty, and larger counts stop at INT_MAX because Qt numbers rows with
    // int.
    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid() || !source_.rowCount) return 0;
        return int(qMin<qsizetype>(source_.rowCount(), INT_MAX));
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(source_.columns.size());
    }
    // `text` is called without a check, so a source that reports rows must supply it.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return source_.text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return int(source_.columns[size_t(index.column())].Alignment | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The tooltip gives the full caption where the column is narrower than it.
        if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::ToolTipRole) &&
            section < captions_.size())
            return captions_[section];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    Source source_;
    QStringList captions_;
};

namespace {

// Paints a cell: the row's background by its mark, black text 5 pixels in from the cell's left
// edge, from 2 pixels above the row to its bottom, one line, cut with an ellipsis.
class MarkDelegate : public QStyledItemDelegate {
public:
    using Background = std::function<MarkColour(qsizetype)>;
    MarkDelegate(Background background, QObject* parent)
        : QStyledItemDelegate(parent), background_(std::move(background)) {}

    // Does not call the base class, so neither selection nor focus is drawn and the mark's colour
    // stays visible on a selected row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const MarkColour c = background_(index.row());
        // The view uses one painter for many cells; without save and restore the pen and font
        // would carry over.
        painter->save();
        painter->fillRect(option.rect, QColor(c.Red, c.Green, c.Blue));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const QRect box = option.rect.adjusted(5, -2, 0, 0);
        const auto alignment =
            Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
        // Cut to the box and not to the cell: a cell 100 pixels wide leaves 95 for the text.
        const QString text =
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, box.width());
        painter->drawText(box, int(alignment) | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    Background background_;
};

}  // namespace

EventListForm::EventListForm(const QString& windowName, const QString& language, QWidget* parent)
    : QDialog(parent), texts_(windowName) {
    texts_.SetLanguage(language);
    // Also the key under which SetChooserText finds the caption.
    setObjectName(windowName);
    setModal(true);
    resize(620, 420);
    auto* layout = new QVBoxLayout(this);
    list_ = new QTableView(this);
    list_->setTabKeyNavigation(false);  // Tab goes on to the next control
    list_->setObjectName(QStringLiteral("ListViewEreignisse"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSortingEnabled(false);
    list_->setShowGrid(true);
    list_->verticalHeader()->setVisible(false);
    list_->verticalHeader()->setDefaultSectionSize(18);
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    model_ = new Model(this);
    list_->setModel(model_);
    // The function looks up the current source at each call, so the delegate made here serves
    // every later SetSource. The view does not own its delegate; the dialog does, as its parent.
    // Rows without a background function get the colour of mark 0.
    list_->setItemDelegate(new MarkDelegate(
        [this](qsizetype row) {
            const Source& s = model_->Rows();
            return s.background ? s.background(row) : BackgroundOfMark(0);
        },
        this));
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    schliessen_ = new QPushButton(this);
    schliessen_->setObjectName(QStringLiteral("BitBtnSchliessen"));
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(schliessen_);
    layout->addLayout(buttons);
    TranslationApplier::Apply(this, texts_);
    // Centres the dialog over the parent's window. With that centre at (800, 500) and a size of
    // 620 by 420 the corner goes to (491, 291). It relies on the resize above.
    if (parent) move(parent->window()->geometry().center() - rect().center());
}

// Builds the caption from the table each time, so a second call replaces the chooser text instead
// of adding to it.
void EventListForm::SetChooserText(const QString& chooserText) {
    setWindowTitle(texts_.Text(TranslationTable::Section::Caption, objectName()) + u' ' +
                   chooserText);
}

void EventListForm::SetSource(Source source) {
    // Copied first, as the source is moved into the model on the next line.
    const std::vector<EventListColumn> columns = source.columns;
    model_->SetSource(std::move(source), texts_);
    QList<int> minimum;
    // A negative width counts as no minimum.
    for (const EventListColumn& c : columns) minimum << std::max(c.Width, 0);
    // Only after the model has its new columns, which are the ones to be fitted.
    ColumnFit::FitColumns(list_, minimum);
    list_->viewport()->update();
}

void EventListForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Lays the last column out for the window's size.
    list_->resize(list_->width(), list_->height() - 1);
    list_->resize(list_->width(), list_->height() + 1);
}
