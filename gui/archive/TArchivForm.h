#pragma once
// "Archiv": the modules of the fleet archive (name, location, first and last day, records, gaps)
// with a coverage strip each; "Öffnen" loads the selected module's rows (all, or a date range)
// into the session's table with the merged identity; "Dateien hinzufügen" and dropped files are
// taken into the archive with a result per file. Every step runs on the job host; the archive is
// opened by the worker that uses it (one connection per thread). An archive that cannot be
// opened, or one of a newer program, shows its message and nothing changes.
#include <QDialog>
#include <QList>
#include <functional>

#include "core/app/TranslationTable.h"
#include "core/archive/Archive.h"
#include "core/archive/ArchiveTypes.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "gui/widgets/Job.h"

class DateEdit;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class Session;

class TArchivForm : public QDialog {
    Q_OBJECT
public:
    enum ModuleColumn {
        ColModul,
        ColStandort,
        ColErster,
        ColLetzter,
        ColDatensaetze,
        ColLuecken,
        ColAbdeckung
    };
    enum FileColumn { ColDatei, ColErgebnis, ColHinzugefuegt, ColDuplikate };

    // `location`: the archive as --db names it (ArchiveLocation::DefaultText() for the usual one).
    TArchivForm(Session& session, const QString& location, QWidget* parent = nullptr);
    ~TArchivForm() override;

    // The handlers; the tests call them directly.
    void BitBtnOeffnenClick();
    void BitBtnHinzufuegenClick();
    // Takes the files into the archive (after the dialog or a drop), then lists the modules again.
    void AddFiles(const QStringList& paths);
    void Refresh();
    void SelectModule(int row);
    // Öffnen takes only the days from..to.
    void SetRange(const QDate& from, const QDate& to);

    bool Busy() const { return busy_; }
    // Whether Öffnen replaced the session's table and identity.
    bool Opened() const { return opened_; }
    bool Usable() const { return usable_; }
    QTreeWidget* ModuleList() const { return listViewModule_; }
    QTreeWidget* FileList() const { return listViewDateien_; }
    QString LocationText() const;
    // Asked before Öffnen empties the session's table (the owner asks about unsaved rows);
    // false leaves everything as it was.
    void SetMayEmpty(std::function<bool()> mayEmpty) { mayEmpty_ = std::move(mayEmpty); }

Q_SIGNALS:
    // Öffnen is about to replace the session's table: views on it must let go now.
    void TableEmptying();

protected:
    void reject() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Step { None, List, Add, Open };
    struct FileResult {
        QString path;
        ArchiveAddResult result;
    };

    void CreateControls();
    void ApplyTexts();
    void StartStep(Step step, std::function<void()> work);
    // In the worker: opens the archive; false (with openState_ and error_ kept) when it cannot.
    bool OpenArchive(Archive& archive);
    // In the worker: the modules and their coverage.
    void ReadList(Archive& archive);
    void StepFinished();
    void ShowList();
    void ShowFileResults();
    bool ShowOpenFailure();
    void FinishOpen();
    // The archive could not be read: its place and the database's words.
    void ShowReadError();
    QString ResultText(const ArchiveAddResult& result) const;
    QString GapTooltip(const QList<ArchiveDayRun>& runs) const;
    void SetControls();
    QString Text(const char* key) const;

    Session& session_;
    QString locationText_;
    TranslationTable texts_{QStringLiteral("TArchivForm")};
    TranslationTable logTexts_{QStringLiteral("LogTexts")};
    std::function<bool()> mayEmpty_;
    bool busy_ = false;
    bool usable_ = false;
    bool opened_ = false;
    bool closing_ = false;
    Step step_ = Step::None;

    // Written by the worker, read once it has finished.
    bool parsed_ = false;
    Archive::OpenState openState_ = Archive::OpenState::CannotOpen;
    int foundVersion_ = 0;
    QString error_;
    bool listed_ = false;
    QList<ArchiveModule> modules_;
    QList<QList<ArchiveDayRun>> runs_;
    QList<FileResult> fileResults_;
    LogTable exported_;
    ModuleIdentity exportedIdentity_;
    bool exportedOk_ = false;

    QLabel* labelArchiv_ = nullptr;
    QTreeWidget* listViewModule_ = nullptr;
    QCheckBox* checkBoxZeitraum_ = nullptr;
    DateEdit* dateEditVon_ = nullptr;
    DateEdit* dateEditBis_ = nullptr;
    QPushButton* bitBtnOeffnen_ = nullptr;
    QPushButton* bitBtnHinzufuegen_ = nullptr;
    QTreeWidget* listViewDateien_ = nullptr;
    QLabel* labelStatus_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* bitBtnAbbrechen_ = nullptr;
    QPushButton* bitBtnSchliessen_ = nullptr;
    // Last, so that it is destroyed first: the work ends before the members it writes go.
    Job job_;
};
