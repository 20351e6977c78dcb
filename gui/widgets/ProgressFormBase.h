#pragma once
// Common frame of the small modal windows that show a running job: the gear animation, the
// count ("Daten:") and date ("Datum:") of the work done, optionally the elapsed time and a
// progress bar, and "Abbrechen". Texts come from the window's own TranslationTable in the main
// window's language. Closing happens once; further close requests are ignored.
#include <QDialog>
#include <QElapsedTimer>

#include "core/app/TranslationTable.h"

class GearAnimation;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class ProgressFormBase : public QDialog {
    Q_OBJECT
public:
    struct Layout {
        bool time = false;         // "Zeit:" with a one-second timer
        bool progressBar = false;  // a progress bar below the labels
        const char* cancelName = "BitBtnAbbrechen";
    };
    ProgressFormBase(const QString& windowName, const QString& language, const Layout& layout,
                     QWidget* parent);

    const TranslationTable& Texts() const { return texts_; }
    QString CountText() const;
    QString DateText() const;
    QString TimeText() const;
    int ProgressValue() const;
    int ProgressMaximum() const;
    bool IsClosing() const { return closing_; }
    bool AnimationPlaying() const;
    QPushButton* CancelButton() const { return cancel_; }
    // Seconds since the window was created as hh:mm:ss ("01:02:05" after 3725 s).
    static QString ElapsedText(qint64 seconds);

protected:
    void SetCount(qint64 count);
    void SetDate(const QString& text);
    void SetProgressMaximum(int maximum);
    void SetProgressValue(int value);
    void StopTimerAndAnimation();
    void RefreshTime();
    // Closes the window once; returns false when it is already closing.
    bool CloseOnce();
    // Called once when the window starts closing, before it is hidden.
    virtual void OnClosing() {}
    // The close box: cancel without the extra steps of the button.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    virtual void CancelClick();

private:
    TranslationTable texts_;
    GearAnimation* animate_ = nullptr;
    QLabel* labelZeit_ = nullptr;
    QLabel* labelDaten_ = nullptr;
    QLabel* labelDatum_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer* timerSek_ = nullptr;
    QElapsedTimer started_;
    bool closing_ = false;
};
