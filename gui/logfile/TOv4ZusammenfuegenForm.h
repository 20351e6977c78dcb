#pragma once
// "ov4 Dateien zusammenfügen": a list of .ov4 files of one module, checked as they are added or
// removed (state icon, identity columns, record count), the merged identity below, and the merge
// itself on a worker: the session's table is emptied, the files are merged by the core into it
// in chronological order without duplicates, an error report follows when records were
// unreadable, and the window closes however the merge ended. Files may also be dropped from a
// file manager onto the window.
#include <QDialog>
#include <functional>
#include <memory>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileMerge.h"
#include "gui/widgets/Job.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class Session;

class TOv4ZusammenfuegenForm : public QDialog {
    Q_OBJECT
public:
    enum Column {
        ColModul,
        ColStandort,
        ColVersion,
        ColOVVersion,
        ColProtokoll,
        ColAnzahl,
        ColPfad
    };
    // Item data of the first column: the file's MergeFileState.
    static constexpr int StateRole = Qt::UserRole + 1;

    TOv4ZusammenfuegenForm(Session& session, QWidget* parent);
    ~TOv4ZusammenfuegenForm() override;

    // The handlers; the tests call them directly.
    void BitBtnHinzufuegenClick();
    // Adds the files in order (after the open dialog or a drop), then checks the list.
    void AddFiles(const QStringList& paths);
    void BitBtnEntfernenClick();
    void BitBtnZusammenfuegenClick();

    // Whether a merge completed: the session's table and identity hold its result.
    bool Merged() const { return merged_; }
    const MergeCheck& LastCheck() const { return check_; }
    const MergeResult& LastMerge() const { return result_; }
    QTreeWidget* ListViewDateien() const { return listViewDateien_; }
    QString StatusText() const;
    QString InfoText(Column column) const;  // the "Info:" label of that identity column
    // Milliseconds of the pause after each checked file and before the merge starts.
    void SetStepPause(int ms) { stepPause_ = ms; }
    // Asked before the merge empties the session's table (the owner asks about unsaved rows);
    // false leaves everything as it was and the window open.
    void SetMayEmpty(std::function<bool()> mayEmpty) { mayEmpty_ = std::move(mayEmpty); }

Q_SIGNALS:
    // The merge is about to empty the session's table: views on it must let go now.
    void TableEmptying();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void ApplyTexts();
    void RunCheck();
    void ShowFile(int row, const MergeFileInfo& file);
    void ShowIdentity(const ModuleIdentity& identity);
    // One line per faulty file with its reason; empty when nothing blocks the merge.
    QString BlockText() const;
    // strMsg_3 with the first file and those that differ from it between its two lines.
    QString DifferencesQuestion() const;
    void SetButtons(bool add, bool remove, bool merge);
    void SetStatus(const char* key);
    bool Pause(int ms);
    void StartMerge();
    void MergeFinished();
    void Finish();
    QStringList Paths() const;
    QString Text(const char* key) const;

    Session& session_;
    TranslationTable texts_{QStringLiteral("TOv4ZusammenfuegenForm"),
                            {QStringLiteral("MergeTexts")}};
    TranslationTable logTexts_{QStringLiteral("LogTexts")};
    MergeCheck check_;
    MergeResult result_;
    bool busy_ = false;
    bool closing_ = false;
    bool merged_ = false;
    int stepPause_ = 100;
    std::function<bool()> mayEmpty_;

    QTreeWidget* listViewDateien_ = nullptr;
    QPushButton* bitBtnHinzufuegen_ = nullptr;
    QPushButton* bitBtnEntfernen_ = nullptr;
    QPushButton* bitBtnZusammenfuegen_ = nullptr;
    QGroupBox* groupBoxInfo_ = nullptr;
    QLabel* infoLabels_[5] = {};
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusText_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* statusFile_ = nullptr;
    // Last, so that it is destroyed first: the merge ends before the members it writes go.
    Job job_;
};
