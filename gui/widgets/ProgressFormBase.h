#pragma once
// Common frame of the small modal windows that show a running job: the gear animation, the
// count ("Daten:") and date ("Datum:") of the work done, optionally the elapsed time and a
// progress bar, and "Abbrechen". Texts come from the window's own TranslationTable in the given
// language. Closing happens once; further close requests are ignored.
//
// The job runs on the window's job host (StartJob) and is handed its StopRequest; it reports
// through ReportProgress from its thread, and JobFinished follows on the window's thread. When
// the window closes it asks the job to stop and waits for it, so that no job still works on its
// data once the window is gone.
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "core/app/Progress.h"
#include "core/app/StopRequest.h"
#include "core/app/TranslationTable.h"
#include "gui/widgets/Job.h"

class GearAnimation;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class ProgressFormBase : public QDialog {
    Q_OBJECT
public:
    struct Layout {
        bool time = false;         // "Zeit:" with a one-second timer, and a notice line
        bool progressBar = false;  // a progress bar below the labels
        const char* cancelName = "BitBtnAbbrechen";
        bool rangeBar = false;  // a bar beside the count: the day reached within a date range
    };
    // `sharedTexts`: tables of texts the window shares with the command line (e.g. "ReadoutTexts").
    ProgressFormBase(const QString& windowName, const QString& language, const Layout& layout,
                     QWidget* parent, const QStringList& sharedTexts = {});
    ~ProgressFormBase() override;

    const TranslationTable& Texts() const { return texts_; }
    QString CountText() const;
    QString DateText() const;
    QString TimeText() const;
    // The line below the labels of the windows with a time ("keine Antwort — Versuch 2 von 5").
    QString NoticeText() const;
    int ProgressValue() const;
    int ProgressMaximum() const;
    // The range bar: the day of the latest report within the range, and the range's length.
    int RangeValue() const;
    int RangeMaximum() const;
    bool IsClosing() const { return closing_; }
    bool AnimationPlaying() const;
    QPushButton* CancelButton() const { return cancel_; }
    // Seconds since the window was created as hh:mm:ss ("01:02:05" after 3725 s).
    static QString ElapsedText(qint64 seconds);

    // Thread-safe: hands a report of the job to the window's thread (ShowProgress).
    void ReportProgress(const Progress& progress) { job_.Report(progress); }

protected:
    // The stop request handed to the job; "Abbrechen" and the close box set it.
    StopRequest& Stop() { return job_.Stop(); }
    // Runs the job on the worker; JobFinished() follows when it has ended.
    void StartJob(std::function<void()> job) { job_.Start(std::move(job)); }
    bool JobRunning() const { return job_.Running(); }
    // Quiet start: the window shows (modally) only when the job takes longer than `ms`; returns
    // when the job has ended.
    void ShowAfter(int ms);
    // Asks the job to stop and waits for its end while the window keeps handling events.
    void StopJob(StopRequest::Kind kind = StopRequest::Kind::Quiet) { job_.StopAndWait(kind); }
    // The same without handling events, for destructors.
    void StopJobBlocking() { job_.StopBlocking(); }
    // Called on the window's thread when the job has ended (not after the window closed).
    virtual void JobFinished() {}
    // Count, date (when given) and bar (towards `announced` when known) of a report.
    virtual void ShowProgress(const Progress& progress);
    void SetCount(qint64 count);
    void SetDate(const QString& text);
    void SetNotice(const QString& text);
    void SetProgressMaximum(int maximum);
    void SetProgressValue(int value);
    // The range the range bar measures against; the bar's text comes from "strTagVon".
    void SetRange(const QDate& from, const QDate& to);
    void StopTimerAndAnimation();
    void RefreshTime();
    // Closes the window once; returns false when it is already closing.
    bool CloseOnce();
    // Called once when the window starts closing, before it is hidden; stops the job.
    virtual void OnClosing() { StopJob(); }
    // The close box: cancel without the extra steps of the button; Escape presses the button.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    virtual void CancelClick();

private:
    TranslationTable texts_;
    GearAnimation* animate_ = nullptr;
    QLabel* labelZeit_ = nullptr;
    QLabel* labelDaten_ = nullptr;
    QLabel* labelDatum_ = nullptr;
    QLabel* labelHinweis_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QProgressBar* rangeBar_ = nullptr;
    QDate rangeFrom_;
    QPushButton* cancel_ = nullptr;
    QTimer* timerSek_ = nullptr;
    QElapsedTimer started_;
    bool closing_ = false;
    Job job_;
};
