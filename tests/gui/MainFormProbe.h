#pragma once
// The tests' one way into the main window: what it holds, what its status bar and header line
// say, and its commands without their menus and dialogs. TMainForm names it its friend; no program
// code uses it.
#include "gui/app/MainForm.h"

class MainFormProbe {
public:
    explicit MainFormProbe(TMainForm& form) : form_(form) {}

    // What the main window holds.
    Session& CurrentSession() const { return form_.session_; }
    LogTable& MemData() const { return form_.MemData(); }
    ModuleIdentity& Identity() const { return form_.Identity(); }
    AppSettings& Settings() const { return form_.Settings(); }
    const TranslationTable& Texts() const { return form_.texts_; }
    QString Language() const { return form_.Language(); }
    bool DebugMode() const { return form_.session_.DebugMode(); }
    bool RawMode() const { return form_.RawMode(); }
    QStringList& RawRecordLines() const { return form_.RawRecordLines(); }
    QStringList& RawTraceLines() const { return form_.RawTraceLines(); }
    QString LoadFileName() const { return form_.session_.LoadFileName(); }
    QString SaveFileName() const { return form_.session_.SaveFileName(); }
    LogGrid* Grid() const { return form_.grid_; }
    const RecentFiles& Recent() const { return form_.recent_; }

    // What it shows.
    QString HeaderLine() const { return form_.HeaderLine(); }
    QString RowCountText() const { return form_.RowCountText(); }
    QString NoteText() const { return form_.NoteText(); }
    QDate DatumVon() const { return form_.DatumVon(); }
    QDate DatumBis() const { return form_.DatumBis(); }
    void SetDatumVon(const QDate& date) const { form_.SetDatumVon(date); }
    void SetDatumBis(const QDate& date) const { form_.SetDatumBis(date); }
    void RebuildHeaderLine() const { form_.RebuildHeaderLine(); }
    void SwitchLanguage(const QString& language) const { form_.SwitchLanguage(language); }
    void SetRawMode(bool on) const { form_.SetRawMode(on); }

    // Its commands; a file command takes its path as its dialog would give it.
    void BitBtnProAuslesenClick() const { form_.BitBtnProAuslesenClick(); }
    void OeffnenClick() const { form_.OeffnenClick(); }
    void SpeichernClick() const { form_.SpeichernClick(); }
    void ZusammenfuegenClick() const { form_.ZusammenfuegenClick(); }
    void ArchivClick(const QString& location) const { form_.ArchivClick(location); }
    void InfoClick() const { form_.InfoClick(); }
    void LoadFile(const QString& path, bool clearFilter) const {
        form_.LoadFile(path, clearFilter);
    }
    bool SaveFile(const QString& path) const { return form_.SaveFile(path); }
    void LoadTestData(const QString& path) const { form_.LoadTestData(path); }

private:
    TMainForm& form_;
};
