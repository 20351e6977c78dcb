#pragma once
// The main window: header line, log grid, readout range and button, menus and tool bar. It owns
// the log table MemData, the ModuleIdentity, the AppSettings and the run-time flags for the
// whole run; every other window is a modal dialog opened from here.
#include <QDate>
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/app/AppSettings.h"
#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "gui/app/RecentFiles.h"

class DialogLocalizer;
class LogGrid;
class QAction;
class DateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program name; only the first is looked at.
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainForm() override;

Q_SIGNALS:
    // The start-up timer fired (the update check hooks in here).
    void StartupTimerFired();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The tests look in and drive the commands through MainFormProbe (tests/gui) alone.
    friend class MainFormProbe;

    LogTable& MemData() { return session_.MemData(); }
    ModuleIdentity& Identity() { return session_.Identity(); }
    AppSettings& Settings() { return session_.Settings(); }
    QString Language() const { return session_.Language(); }
    bool RawMode() const { return session_.RawMode(); }
    QStringList& RawRecordLines() { return session_.RawRecordLines(); }
    QStringList& RawTraceLines() { return session_.RawTraceLines(); }
    QString HeaderLine() const;
    // The status bar's count of rows in the table and rows shown.
    QString RowCountText() const;
    // The status bar's note of the last command ("Keine lesbare Protokolldatei: ...").
    QString NoteText() const;
    QDate DatumVon() const;
    QDate DatumBis() const;
    void SetDatumVon(const QDate& date);
    void SetDatumBis(const QDate& date);

    // Header line in its full form from the ModuleIdentity, and the short form of a readout.
    void RebuildHeaderLine();
    void ShowShortHeaderLine();
    // A header line built elsewhere (the identification of a readout).
    void ShowHeaderLine(const QString& text);
    // "Betriebsprotokoll" is usable only while TCP/IP is the active transport.
    void SetBetriebsprotokollEnabled(bool enabled);
    void SwitchLanguage(const QString& language);
    void SetRawMode(bool on);

    // The commands (menu, tool bar, button).
    void BitBtnProAuslesenClick();
    void OeffnenClick();
    void SpeichernClick();
    void KommunikationClick();
    void TestdatenLadenClick();
    void ZusammenfuegenClick();
    // The fleet archive at `location` (ArchiveLocation::DefaultText() from the menu).
    void ArchivClick(const QString& location);
    void InfoClick();
    // Loads a file as "Öffnen" does after its dialog; the start-up path keeps the grid filter.
    // A file that cannot be read leaves the rows and the header line as they were.
    void LoadFile(const QString& path, bool clearFilter);
    // True when the file was saved.
    bool SaveFile(const QString& path);
    // Imports a test-data file as "Testdaten laden" does after its dialog.
    void LoadTestData(const QString& path);
    // The folder where Config.ini lives (the settings folder).
    static QString SettingsDir();

    void FormCreate();
    void FormShow();
    void FormClose();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateCentralArea();
    void ApplyTexts();
    void ApplyWindowSettings(const WindowSettings& window);
    void UpdateCommandStates();
    void ImageLogoClick();
    QAction* NewAction(const char* name, bool available = true);
    bool CommandAvailable(const QAction* action) const;
    // `offered`: the name a save dialog suggests.
    QString AskFileName(const QString& dialogName, bool save, bool several, const QString& suffix,
                        const QString& offered = QString());
    // "Speichern" with its dialog; true when the rows were saved.
    bool AskAndSave();
    // Before unsaved rows are replaced or dropped: save, discard or cancel. True to go on.
    bool MayReplaceRows();
    // A readout needs usable link settings; false, after saying which one is bad, when not.
    bool CheckLinkSettings();
    void ShowNote();
    // The note of the status bar: a String key of the table with its %1; an empty key clears it.
    void SetNote(const QString& key, const QString& arg);
    // "Exportiert nach PATH": where a window's export was written.
    void ShowExported(const QString& path);
    void BeginJob();
    void EndJob();

    QStringList arguments_;
    Session session_;
    TranslationTable texts_{QStringLiteral("TMainForm"), {QStringLiteral("LogTexts")}};
    std::unique_ptr<DialogLocalizer> localizer_;
    bool shown_ = false;
    bool betriebsprotokollTcp_ = true;
    enum class HeaderForm { Caption, Short, Full } headerForm_ = HeaderForm::Caption;

    LogGrid* grid_ = nullptr;
    QLabel* labelID_ = nullptr;
    QLabel* labelRAWmode_ = nullptr;
    QLabel* labelZeilen_ = nullptr;
    QLabel* labelHinweis_ = nullptr;
    QString noteKey_;  // the status bar's note; empty: none
    QString noteArg_;
    DateEdit* dateEditVon_ = nullptr;
    DateEdit* dateEditBis_ = nullptr;
    QPushButton* bitBtnProAuslesen_ = nullptr;
    QLabel* imageLogo_ = nullptr;
    QTimer* startupTimer_ = nullptr;
    // Why the start could not save Config.ini; told once the window shows.
    std::optional<QString> startupSaveFailure_;
    QMenu* menuDatei_ = nullptr;
    QMenu* menuAnsicht_ = nullptr;
    QMenu* menuProtokolle_ = nullptr;
    QMenu* menuStatistik_ = nullptr;
    QMenu* menuEinstellungen_ = nullptr;
    QMenu* menuSprachen_ = nullptr;
    QMenu* menuMarkierungen_ = nullptr;
    QMenu* menuWerkzeuge_ = nullptr;
    QMenu* menuInfo_ = nullptr;
    class RecentFilesMenu* menuZuletzt_ = nullptr;
    RecentFiles recent_;  // recently opened log files, kept in Config.ini

    QAction* actTestdatenLaden_ = nullptr;
    QAction* actBeenden_ = nullptr;
    QAction* actOeffnen_ = nullptr;
    QAction* actSpeichern_ = nullptr;
    QAction* actDrucken_ = nullptr;
    QAction* actBetriebsprotokoll_ = nullptr;
    QAction* actSchattenwurf_ = nullptr;
    QAction* actStandzeiten_ = nullptr;
    QAction* actKommunikation_ = nullptr;
    QAction* actDeutsch_ = nullptr;
    QAction* actEnglish_ = nullptr;
    QAction* actDansk_ = nullptr;
    QAction* actErweiteterFilter_ = nullptr;
    QAction* actZusammenfuegen_ = nullptr;
    QAction* actArchiv_ = nullptr;
    QAction* actUpdates_ = nullptr;
    QAction* actInfo_ = nullptr;
};
