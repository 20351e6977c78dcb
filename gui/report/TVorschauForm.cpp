/*
 * Shows a paginated report one page at a time, with zoom, search and commands that call back into
 * the opener. The constructor lays out the first page and a timer then drives LayOutMore until the
 * page count is known; all of this runs on the GUI thread, so the report needs no locking.
 * Navigation and search meet in ShowPage, which lays out as far as needed, copies the page into
 * current_ and refreshes view and status. PageView paints from that copy and from the form's zoom
 * and match. Changes of zoom or window size go through UpdateView, which recomputes a fitted zoom.
 */
#include "gui/report/TVorschauForm.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/report/ReportPainter.h"
#include "core/report/TableReport.h"
#include "gui/widgets/ThemePalette.h"
#include "gui/widgets/TranslationApplier.h"

// The page on screen: white paper with the report drawn at the window's zoom.
class TVorschauForm::PageView : public QWidget {
public:
    // Created without a parent; the scroll area takes ownership in setWidget().
    explicit PageView(TVorschauForm* form) : QWidget(nullptr), form_(form) {
        setObjectName(QStringLiteral("PageView"));
        // Qt does not clear the background first, so paintEvent must fill the whole widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Report units are 1/96 inch: at zoom 1.25 a unit is 1.25 pixels on a 96 dpi screen and 1.875
    // at 144 dpi. Painting, highlighting and scrolling share this factor and so stay aligned.
    double PixelsPerUnit() const { return form_->zoom_ * logicalDpiX() / 96.0; }
    void Resize() {
        const QSizeF size = form_->report_->PageSize() * PixelsPerUnit();
        // toSize() rounds to the nearest pixel and may cut off a fraction; the extra pixel keeps
        // the right and bottom edges visible.
        setFixedSize(size.toSize() + QSize(1, 1));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const ReportPage& page = form_->current_;
        // -1 while another page than the one with the match is shown, so the highlight does not
        // appear on the wrong page.
        const int match = form_->MatchItem();
        if (match >= 0 && match < int(page.items.size())) {
            const QRectF r = page.items[size_t(match)].rect;
            const double k = PixelsPerUnit();
            painter.fillRect(QRectF(r.topLeft() * k, r.size() * k), QColor(255, 235, 120));
        }
        // Drawn after the highlight, so that the text lies on top of it.
        ReportPainter::Paint(painter, page, PixelsPerUnit());
        ++form_->paintCount_;
    }

private:
    TVorschauForm* form_;
};

TVorschauForm::TVorschauForm(const QString& language, std::unique_ptr<TableReport> report,
                             Actions actions, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("TVorschauForm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    texts_.SetLanguage(language);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBarVorschau"));
    const QStyle* s = style();
    // Adds one toolbar command. A given text wins and the icon is then ignored; the arrows and the
    // search button pass no text and get the icon.
    auto add = [&](const char* name, QStyle::StandardPixmap icon, const QString& text, auto slot) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        if (!text.isEmpty())
            action->setText(text);
        else
            // The page arrows are black shapes; the search icon has its own colours.
            action->setIcon(icon == QStyle::SP_FileDialogContentsView
                                ? s->standardIcon(icon)
                                : ThemePalette::ShapeIcon(*s, icon));
        connect(action, &QAction::triggered, this, slot);
        bar->addAction(action);
        // No menu repeats these commands: Tab reaches the buttons, Space presses them.
        if (QWidget* button = bar->widgetForAction(action)) button->setFocusPolicy(Qt::TabFocus);
        return action;
    };
    add("ActionErsteSeite", QStyle::SP_MediaSkipBackward, {}, [this] { FirstPage(); });
    add("ActionVorherigeSeite", QStyle::SP_MediaSeekBackward, {}, [this] { PreviousPage(); });
    add("ActionNaechsteSeite", QStyle::SP_MediaSeekForward, {}, [this] { NextPage(); });
    add("ActionLetzteSeite", QStyle::SP_MediaSkipForward, {}, [this] { LastPage(); });
    bar->addSeparator();
    // Dividing and multiplying by the same factor makes one step out undo one step in, 1.0 to 1.25
    // and back, except where SetZoom hits its limits.
    add("ActionVerkleinern", QStyle::SP_ArrowDown, QStringLiteral("\u2212"),
        [this] { SetZoom(zoom_ / 1.25); });
    add("ActionVergroessern", QStyle::SP_ArrowUp, QStringLiteral("+"),
        [this] { SetZoom(zoom_ * 1.25); });
    add("ActionSeitenbreite", QStyle::SP_TitleBarMaxButton, QStringLiteral("\u2194"),
        [this] { FitWidth(); });
    add("ActionGanzeSeite", QStyle::SP_TitleBarNormalButton, QStringLiteral("\u2195"),
        [this] { FitPage(); });
    bar->addSeparator();
    auto* findLabel = new QLabel(texts_.Lookup(QStringLiteral("strSuchen_1")), bar);
    bar->addWidget(findLabel);
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("EditSuchen"));
    search_->setMaximumWidth(180);
    findLabel->setBuddy(search_);
    bar->addWidget(search_);
    // Enter and the search button do the same, so pressing either again moves on to the next
    // match.
    connect(search_, &QLineEdit::returnPressed, this, [this] { Find(search_->text()); });
    connect(search_, &QLineEdit::textChanged, this, [this] {
        // A changed text makes the old match meaningless: the highlight and the "not found" note
        // go, and the next search starts at the top of the page in view.
        matchPage_ = -1;
        matchItem_ = -1;
        notFound_ = false;
        UpdateStatus();
        view_->update();
    });
    add("ActionWeitersuchen", QStyle::SP_FileDialogContentsView, {},
        [this] { Find(search_->text()); });
    bar->addSeparator();
    QAction* print = add("ActionDrucken", QStyle::SP_DialogOkButton, QStringLiteral("Drucken"),
                         [this] { actions_.print(); });
    // Calling an empty std::function throws, so the action is disabled when the opener supplied no
    // print command. PDF and HTML check at the click instead.
    print->setEnabled(bool(actions_.print));
    add("ActionPDF", QStyle::SP_DialogSaveButton, QStringLiteral("PDF"), [this] {
        if (actions_.pdf) actions_.pdf();
    });
    add("ActionHTML", QStyle::SP_DialogSaveButton, QStringLiteral("HTML"), [this] {
        if (actions_.html) actions_.html();
    });
    add("ActionSchliessen", QStyle::SP_DialogCloseButton, QStringLiteral("x"),
        [this] { accept(); });

    view_ = new PageView(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBoxSeite"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelSeite"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->addWidget(status_);
    layout->addLayout(bottom);
    TranslationApplier::Apply(this, texts_);
    // Room for a page at a readable width, but never beyond the screen it opens on.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Width and height are limited separately: with 1366 by 728 available, the window becomes 1100
    // by 670.
    QSize size(1100, 820);
    if (screen) size = size.boundedTo(screen->availableGeometry().size() * 0.92);
    resize(size);
    // The zoom follows the room the page has, which the layout settles only once it is shown.
    scroll_->viewport()->installEventFilter(this);

    // The first page is laid out at once; the rest follows in small steps while the window
    // stays responsive.
    report_->PaginateUpTo(1);
    // An interval of 0 fires whenever the event loop has dealt with waiting events, so input and
    // painting come between two slices.
    layoutTimer_ = new QTimer(this);
    layoutTimer_->setInterval(0);
    connect(layoutTimer_, &QTimer::timeout, this, &TVorschauForm::LayOutMore);
    // A report that is already complete after its first page needs no timer.
    if (!report_->IsPaginated()) layoutTimer_->start();
    ShowPage(0);
}

TVorschauForm::~TVorschauForm() = default;

// One slice of background layout. The clock is read between steps, so a slice may overrun its 15
// ms by one step. If navigation or a search has finished the layout in the meantime, the next tick
// only stops the timer and refreshes the page.
void TVorschauForm::LayOutMore() {
    QElapsedTimer slice;
    slice.start();
    while (!report_->IsPaginated() && slice.elapsed() < 15) report_->PaginateStep(512);
    if (report_->IsPaginated()) {
        layoutTimer_->stop();
        current_ = report_->Page(page_);  // the footer now knows the page count
        view_->update();
    }
    UpdateStatus();
}

QString TVorschauForm::StatusText() const {
    return status_->text();
}

void TVorschauForm::UpdateStatus() {
    QString text;
    if (report_->IsPaginated()) {
        text = texts_.Lookup(QStringLiteral("strSeite_1")).arg(page_ + 1).arg(report_->PageCount());
    } else {
        // 2500 of 10000 rows laid out give 25. A report without rows counts as 100, which also
        // avoids dividing by zero.
        const qsizetype percent =
            report_->RowCount() > 0 ? report_->RowsLaidOut() * 100 / report_->RowCount() : 100;
        text = texts_.Lookup(QStringLiteral("strSeite_2")).arg(page_ + 1).arg(percent);
    }
    if (notFound_) text += QStringLiteral("    ") + texts_.Lookup(QStringLiteral("strSuchen_2"));
    status_->setText(text);
}

// Takes any page number and shows the nearest one that exists. In a report of 12 pages NextPage on
// the last asks for index 12, layout ends with 12 known pages and index 11 is shown again;
// PreviousPage on the first asks for -1 and gets 0.
void TVorschauForm::ShowPage(qsizetype page) {
    if (page < 0) page = 0;
    report_->PaginateUpTo(page + 1);
    page = std::min(page, report_->KnownPages() - 1);
    // With no known page the line above yields -1.
    if (page < 0) page = 0;
    page_ = page;
    // Kept as a copy, so repainting and searching the page in view need not fetch it again.
    current_ = report_->Page(page_);
    UpdateView();
    UpdateStatus();
}

void TVorschauForm::NextPage() {
    ShowPage(page_ + 1);
}

// The last page is known only when everything is laid out, so this blocks under the wait cursor
// until then; the timer has nothing left to do afterwards.
void TVorschauForm::LastPage() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    report_->Paginate();
    QApplication::restoreOverrideCursor();
    layoutTimer_->stop();
    ShowPage(report_->PageCount() - 1);
}

void TVorschauForm::SetZoom(double zoom) {
    // Must come before UpdateView(), which would otherwise replace the chosen zoom by the fitted
    // one.
    fit_ = Fit::None;
    zoom_ = std::clamp(zoom, 0.2, 6.0);
    UpdateView();
}

// The fit is a lasting mode: UpdateView applies it again at each resize until SetZoom or FitPage
// replaces it.
void TVorschauForm::FitWidth() {
    fit_ = Fit::Width;
    UpdateView();
}

void TVorschauForm::FitPage() {
    fit_ = Fit::Page;
    UpdateView();
}

// Only watches: the event is passed on. The viewport also changes size when a scroll bar appears
// or goes, so a fitted zoom follows that too.
bool TVorschauForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) UpdateView();
    return QDialog::eventFilter(watched, event);
}

void TVorschauForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred over its opener it may reach past the screen's edge: move it back inside.
    if (!screen()) return;
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // std::clamp needs its upper limit not to be below the lower; std::max ensures this when the
    // window is wider than the screen, and its left edge then stays visible. QRect::right() is the
    // last pixel inside, hence the +1: on a screen from 0 to 1919 a frame of 1100 may start at 820
    // at most.
    const int left = std::clamp(frame.left(), area.left(),
                                std::max(area.left(), area.right() - frame.width() + 1));
    const int top = std::clamp(frame.top(), area.top(),
                               std::max(area.top(), area.bottom() - frame.height() + 1));
    if (left != frame.left() || top != frame.top()) move(left, top);
}

void TVorschauForm::UpdateView() {
    // The page's size in pixels at zoom 1, so dividing the room by it gives the zoom directly.
    const QSizeF page = report_->PageSize() * (view_->logicalDpiX() / 96.0);
    // Leaves a margin of 24 pixels. With a viewport 1024 wide and a page of 800 pixels, fitting
    // the width gives 1000 / 800 = 1.25.
    const QSize room = scroll_->viewport()->size() - QSize(24, 24);
    if (fit_ == Fit::Width && page.width() > 0) zoom_ = room.width() / page.width();
    if (fit_ == Fit::Page && page.width() > 0)
        zoom_ = std::min(room.width() / page.width(), room.height() / page.height());
    // Also catches a viewport smaller than the margin, where the room and thus the fitted zoom
    // would be negative.
    zoom_ = std::clamp(zoom_, 0.2, 6.0);
    view_->Resize();
    view_->update();
}

bool TVorschauForm::Find(const QString& text) {
    if (text.isEmpty()) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On from the match in view, or from the top of the page in view; the search ends at the
    // last page and does not start over at the first.
    qsizetype page = page_;
    // After a match at item 4 of this page the search goes on at item 5. If the user has turned to
    // another page since, it starts at that page's first item.
    int item = matchPage_ == page_ ? matchItem_ + 1 : 0;
    bool found = false;
    for (;; ++page, item = 0) {
        // Lays out one page further at a time, so an early match does not cost the layout of the
        // whole report. When the page is still unknown afterwards, the report has ended.
        report_->PaginateUpTo(page + 1);
        if (page >= report_->KnownPages()) break;
        const ReportPage content = page == page_ ? current_ : report_->Page(page);
        for (; item < int(content.items.size()); ++item) {
            // Items are compared one by one, so text spread over two items is not found.
            if (content.items[size_t(item)].text.contains(text, Qt::CaseInsensitive)) {
                found = true;
                break;
            }
        }
        if (found) break;
    }
    QApplication::restoreOverrideCursor();
    // Set before ShowPage() or UpdateStatus() below, since both write the status line from it.
    notFound_ = !found;
    if (found) {
        matchPage_ = page;
        matchItem_ = item;
        ShowPage(page);
        // Bring the match into view.
        const QRectF r = current_.items[size_t(item)].rect;
        // Read after ShowPage(), which may have recomputed the zoom.
        const double k = view_->PixelsPerUnit();
        scroll_->ensureVisible(int(r.center().x() * k), int(r.center().y() * k), 50, 80);
    } else {
        // With the match forgotten, a repeated search begins again at the top of the page in view.
        matchPage_ = -1;
        matchItem_ = -1;
        UpdateStatus();
        view_->update();
    }
    return found;
}
