#pragma once
// "Drucken": prints, previews or exports (PDF, HTML, CSV) the rows the grid shows, in its
// order, with the columns chosen here. The page-width bar shows how much of the page the
// chosen columns take; a column that would no longer fit cannot be added. The choice is kept
// in section "PrintRows" of Config.ini.
#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/report/LogReport.h"
#include "core/report/PageWidthRule.h"
#include "core/report/ReportSettings.h"
#include "gui/report/ReportFileDialog.h"
#include "gui/report/ReportRun.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Session;
class TableReport;

class TDruckenForm : public QDialog {
    Q_OBJECT
public:
    // rows: the rows the grid shows, in its order; filterText: the grid's filter as text.
    TDruckenForm(Session& session, std::vector<qsizetype> rows, QString filterText,
                 QWidget* parent);
    ~TDruckenForm() override;

    // Replaces the save dialog (tests).
    void SetFileAsker(ExportFileAsker asker) { askFile_ = std::move(asker); }
    ReportColumnSet Checked() const;
    int BarPosition() const;
    QCheckBox* CheckBox(ReportColumn column) const { return checkBoxes_[size_t(column)]; }
    const std::vector<qsizetype>& Rows() const { return rows_; }
    // The file the last PDF, HTML or CSV export wrote completely; empty when none.
    QString WrittenPath() const { return writtenPath_; }
    // The report as the buttons build it from the current choice.
    std::unique_ptr<TableReport> MakeReport() const;

    void BitBtnVorschauClick();
    void BitBtnDruckenClick();
    void BitBtnPDFClick();
    void BitBtnHTMLClick();
    void BitBtnCSVClick();

    void done(int result) override;

private:
    void FormCreate();
    void ApplyRule();
    LogReportRequest Request() const;
    void PrintTo(const QString& printerName, int copies);
    void Export(ReportRun::FileKind kind);

    Session& session_;
    std::vector<qsizetype> rows_;
    QString writtenPath_;
    QString filterText_;
    TranslationTable texts_{QStringLiteral("TDruckenForm"), {QStringLiteral("ReportTexts")}};
    ReportSettings settings_;
    ExportFileAsker askFile_;
    std::array<QCheckBox*, ReportColumnCount> checkBoxes_{};
    QComboBox* comboBoxDrucker_ = nullptr;
    QLineEdit* editKopien_ = nullptr;
    QProgressBar* progressBarSeitenbreite_ = nullptr;
    bool closed_ = false;
};
