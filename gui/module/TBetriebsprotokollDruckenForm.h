#pragma once
// "Drucken" of the operating log: prints the window's entries on a chosen printer or exports
// them as PDF, HTML or CSV; closes after every action.
#include <QDialog>
#include <QList>

#include "core/app/TranslationTable.h"
#include "core/module/OperatingLogReadout.h"
#include "core/report/OperatingLogReport.h"
#include "gui/report/ReportFileDialog.h"
#include "gui/report/ReportRun.h"

class QComboBox;
class QLineEdit;
class Session;

class TBetriebsprotokollDruckenForm : public QDialog {
    Q_OBJECT
public:
    TBetriebsprotokollDruckenForm(Session& session, const QList<TBetriebsprotokoll>& entries,
                                  const OperatingLogModuleDetails& details, QWidget* parent);

    void SetFileAsker(ExportFileAsker asker) { askFile_ = std::move(asker); }
    OperatingLogReportRequest Request() const;

    void BitBtnDruckenClick();
    void BitBtnPDFClick();
    void BitBtnHTMLClick();
    void BitBtnCSVClick();

Q_SIGNALS:
    // An export was written completely to `path`.
    void Exported(const QString& path);

private:
    void Export(ReportRun::FileKind kind);

    Session& session_;
    const QList<TBetriebsprotokoll>& entries_;
    OperatingLogModuleDetails details_;
    TranslationTable texts_{QStringLiteral("TBetriebsprotokollDruckenForm"),
                            {QStringLiteral("OperatingLogTexts")}};
    ExportFileAsker askFile_;
    QComboBox* comboBoxDrucker_ = nullptr;
    QLineEdit* editKopien_ = nullptr;
};
