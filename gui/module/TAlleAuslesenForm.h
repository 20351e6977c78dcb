#pragma once
// "Alle Module auslesen": reads the event log of every module of the address list, several at
// a time, each into its own .ov4 file in a chosen folder, and shows one row per module (state,
// records, time, file): the attempt while a module is silent, why one failed, and the partial
// file of one that ended early. With "ins Archiv" the readouts go into the fleet archive instead,
// each module from its last archived day, and the rows show what was added and what was already
// there; no folder is needed. "Abbrechen" aborts every readout (each module gets the abort
// command); closing the window does the same.
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <memory>

#include "core/archive/Archive.h"
#include "core/module/AddressList.h"
#include "gui/widgets/Job.h"

struct ArchiveReadoutReport;
struct FleetModuleReport;
class DateEdit;
class FleetReadout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Session;
class TranslationTable;

class TAlleAuslesenForm : public QDialog {
    Q_OBJECT
public:
    TAlleAuslesenForm(Session& session, const QList<TIPAdressen>& modules, const QDate& von,
                      const QDate& bis, QWidget* parent = nullptr);
    ~TAlleAuslesenForm() override;

    // Starts the readout with the window's range and folder; false (with a message) when they
    // are not usable.
    bool BitBtnAuslesenClick();
    void BitBtnAbbrechenClick();
    bool IsRunning() const;
    QString Folder() const;
    void SetFolder(const QString& folder);
    // Keeps the folder in Config.ini for the next start.
    void RememberFolder(const QString& folder);
    // "ins Archiv": read into the archive at `location` (ArchiveLocation::DefaultText() unless
    // set) instead of files in the folder.
    bool IntoArchive() const;
    void SetIntoArchive(bool on);
    void SetArchiveLocation(const QString& location) { archiveLocation_ = location; }
    // Text of a cell of the progress list.
    QString CellText(int row, int column) const;
    QString ResultText() const;

Q_SIGNALS:
    void ReadoutFinished();

protected:
    void reject() override;

private:
    void ModuleStarted(int index);
    void ModuleProgress(int index, int records);
    void ModuleSilence(int index, int attempt, int attempts);
    void ModuleFinished(int index, const FleetModuleReport& report);
    bool StartArchiveReadout(const QDate& von, const QDate& bis);
    void ArchiveModuleFinished(int index, const ArchiveReadoutReport& report);
    void ArchiveReadoutFinished();
    void SetInputsEnabled(bool enabled);
    void ResetRows(const QString& state);
    QString StateText(const FleetModuleReport& report) const;
    void AllFinished();
    void Tick();
    void SetCell(int row, int column, const QString& text);
    QString Text(const char* key) const;

    Session& session_;
    QList<TIPAdressen> modules_;
    std::unique_ptr<TranslationTable> texts_;
    // The readout window's reasons of a failed link, shown as the state's tool tip.
    std::unique_ptr<TranslationTable> reasonTexts_;
    std::unique_ptr<FleetReadout> fleet_;
    std::vector<QElapsedTimer> clocks_;
    QTimer ticker_;

    DateEdit* dateEditVon_ = nullptr;
    DateEdit* dateEditBis_ = nullptr;
    QLineEdit* editOrdner_ = nullptr;
    QPushButton* bitBtnOrdner_ = nullptr;
    QPushButton* bitBtnAuslesen_ = nullptr;
    QTableWidget* listViewModule_ = nullptr;
    QLabel* labelErgebnis_ = nullptr;
    QPushButton* bitBtnAbbrechen_ = nullptr;
    QPushButton* bitBtnSchliessen_ = nullptr;
    QCheckBox* checkBoxArchiv_ = nullptr;

    QString archiveLocation_;
    // Written by the archive readout's worker before it reads, read once it has finished.
    Archive::OpenState archiveState_ = Archive::OpenState::Ready;
    int archiveVersion_ = 0;
    QString archiveError_;
    QString archiveShown_;
    int archiveSucceeded_ = 0;
    bool archiveRunning_ = false;
    // Last, so that it is destroyed first: the readout ends before the members it reports to.
    Job archiveJob_;
};
