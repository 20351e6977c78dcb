#pragma once
// The frame both statistics windows share: the bold heading with the period, the tabs with
// the result list and the charts, the thin progress bar, the chooser with "Anzeigen" and
// "Schließen", and one plain line with the count of rows left out. The calculation runs once
// on a worker at the lowest normal priority; closing the window in any way first stops it and
// waits.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/StopRequest.h"
#include "core/app/TranslationTable.h"
#include "core/statistics/StatisticsProgress.h"
#include "gui/widgets/Job.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class Session;

class StatisticsFormBase : public QDialog {
    Q_OBJECT
public:
    struct Names {
        const char* window;          // TStatistikSchattenwurfForm
        const char* heading;         // LabelSchattenwurf_
        const char* list;            // ListViewSchattenwurf
        const char* chooser;         // ComboBoxIO
        const char* chooserWordKey;  // str_IO
        std::vector<Qt::Alignment> columns;
    };

    ~StatisticsFormBase() override;

    const TranslationTable& Texts() const { return texts_; }
    QLabel* Heading() const { return heading_; }
    QTableWidget* ResultList() const { return list_; }
    QComboBox* Chooser() const { return chooser_; }
    QPushButton* Anzeigen() const { return anzeigen_; }
    QPushButton* Schliessen() const { return schliessen_; }
    QProgressBar* Bar() const { return bar_; }
    QLabel* SkippedLine() const { return skipped_; }
    QTabWidget* Tabs() const { return tabs_; }
    // The worker has ended and the result is shown (or the calculation was stopped).
    bool Finished() const { return finished_; }

    void ButtonAnzeigenClick();
    void BitBtnSchliessenClick();

Q_SIGNALS:
    void Calculated();
    // A report of the window was written completely to `path`.
    void Exported(const QString& path);

protected:
    StatisticsFormBase(Session& session, std::vector<qsizetype> rows, const Names& names,
                       QWidget* parent);

    Session& CurrentSession() const { return session_; }
    const std::vector<qsizetype>& Rows() const { return rows_; }
    // The name the export dialogs offer: location, module and the rows' date range.
    QString FileName() const;
    const StopRequest& Stop() { return job_.Stop(); }
    // Starts `job` on the worker after 100 ms; it reports progress through `progress`.
    void Start(std::function<void(const StatisticsProgress::Callback& progress)> job);
    // On the user-interface thread once the worker has ended (not after a stop request).
    virtual void ShowResult() = 0;
    virtual void ShowEventList(int index) = 0;
    // Fills the result list and the chooser, shows the skipped line and ends the progress.
    void AddResultRow(int number, const QStringList& cells);
    void ShowSkipped(qint64 count);
    void Done();
    // Stops the calculation and waits for it without handling events, for destructors.
    void StopBlocking() { job_.StopBlocking(); }

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void StopWorker();
    void ListClick();

    Session& session_;
    std::vector<qsizetype> rows_;
    Names names_;
    TranslationTable texts_;
    Job job_;
    bool finished_ = false;

    QLabel* heading_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* list_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* skipped_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QPushButton* anzeigen_ = nullptr;
    QPushButton* schliessen_ = nullptr;
};
