#pragma once
// The report preview: one page at a time at a chosen zoom, page navigation, search, and print
// and export through the opener. It opens at once and lays out the pages in the background;
// only the page in view is drawn, so a report of tens of thousands of pages needs no more
// memory or time to show than one page.
#include <QDialog>
#include <functional>
#include <memory>

#include "core/app/TranslationTable.h"
#include "core/report/ReportPage.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTimer;
class TableReport;

class TVorschauForm : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> print;  // empty: no printer
        std::function<void()> pdf;
        std::function<void()> html;
    };
    TVorschauForm(const QString& language, std::unique_ptr<TableReport> report, Actions actions,
                  QWidget* parent);
    ~TVorschauForm() override;

    qsizetype CurrentPage() const { return page_; }
    const TableReport& Report() const { return *report_; }
    QString StatusText() const;
    double Zoom() const { return zoom_; }
    // Navigation and search, also used by the tests.
    void ShowPage(qsizetype page);
    void FirstPage() { ShowPage(0); }
    void PreviousPage() { ShowPage(page_ - 1); }
    void NextPage();
    void LastPage();
    void SetZoom(double zoom);
    void FitWidth();
    void FitPage();
    // Finds `text` (without regard to case) after the current match; false when not found.
    bool Find(const QString& text);
    // The item of the last match on the current page, -1 when none.
    int MatchItem() const { return matchPage_ == page_ ? matchItem_ : -1; }
    // Pages painted so far (each shown page once per paint).
    int PaintCount() const { return paintCount_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class PageView;
    void LayOutMore();
    void UpdateStatus();
    void UpdateView();

    TranslationTable texts_{QStringLiteral("TVorschauForm")};
    std::unique_ptr<TableReport> report_;
    Actions actions_;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTimer* layoutTimer_ = nullptr;
    qsizetype page_ = 0;
    ReportPage current_;
    double zoom_ = 1.0;
    enum class Fit { None, Width, Page } fit_ = Fit::Width;
    qsizetype matchPage_ = -1;
    int matchItem_ = -1;
    bool notFound_ = false;
    int paintCount_ = 0;
};
