/*
 * Builds the print and export dialog of the operating log and turns a button click into one run.
 * Printing, PDF and HTML take the same path: Request() gathers entries, module details, language
 * and report settings, and ReportRun gets a function that makes the report from them. CSV goes its
 * own way and is written straight from the entries. The entries are the caller's list, held by
 * reference, so that list must outlive the dialog; the details are a copy.
 */
#include "gui/module/TBetriebsprotokollDruckenForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/module/LogFileName.h"
#include "core/report/OperatingLogCsv.h"
#include "core/report/TableReport.h"
#include "gui/report/PrinterChoice.h"
#include "gui/report/ReportRun.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/TranslationApplier.h"

TBetriebsprotokollDruckenForm::TBetriebsprotokollDruckenForm(
    Session& session, const QList<TBetriebsprotokoll>& entries,
    const OperatingLogModuleDetails& details, QWidget* parent)
    : QDialog(parent), session_(session), entries_(entries), details_(details) {
    setObjectName(QStringLiteral("TBetriebsprotokollDruckenForm"));
    texts_.SetLanguage(session_.Language());
    // The suggested file name comes from the details and entries as they are now. SetFileAsker()
    // can put another asker in place later; PDF, HTML and CSV use whichever is set at the click.
    askFile_ = ReportFileDialog::Asker(this, texts_, LogFileName::ForEntries(details_, entries_));

    auto widget = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto* grid = new QGridLayout(this);
    comboBoxDrucker_ = widget(new QComboBox(this), "ComboBoxDrucker");
    editKopien_ = widget(new QLineEdit(this), "EditKopien");
    editKopien_->setMaximumWidth(60);
    auto* drucken = widget(new QPushButton(this), "BitBtnDrucken");
    auto* csv = widget(new QPushButton(this), "BitBtnCSV");
    auto* pdf = widget(new QPushButton(this), "BitBtnPDF");
    auto* html = widget(new QPushButton(this), "BitBtnHTML");
    auto* abbrechen = widget(new QPushButton(this), "BitBtnAbbrechen");
    grid->addWidget(widget(new QLabel(this), "LabelDrucken_"), 0, 0, 1, 3);
    auto* labelDrucker = widget(new QLabel(this), "LabelDrucker_");
    labelDrucker->setBuddy(comboBoxDrucker_);
    grid->addWidget(labelDrucker, 1, 0);
    grid->addWidget(comboBoxDrucker_, 1, 1, 1, 3);
    auto* labelKopien = widget(new QLabel(this), "Label1");
    labelKopien->setBuddy(editKopien_);
    grid->addWidget(labelKopien, 2, 0);
    grid->addWidget(editKopien_, 2, 1);
    grid->addWidget(drucken, 2, 3);
    grid->addWidget(widget(new QLabel(this), "Label2"), 3, 0, 1, 3);
    auto* exports = new QHBoxLayout();
    exports->addWidget(csv);
    exports->addWidget(pdf);
    exports->addWidget(html);
    exports->addStretch();
    grid->addLayout(exports, 4, 0, 1, 4);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    bottom->addWidget(abbrechen);
    grid->addLayout(bottom, 5, 0, 1, 4);
    // With auto-default off, Enter in the copies field presses none of these buttons, so it cannot
    // start a print run or close the dialog.
    for (QPushButton* b : {drucken, csv, pdf, html, abbrechen}) b->setAutoDefault(false);

    connect(drucken, &QPushButton::clicked, this,
            &TBetriebsprotokollDruckenForm::BitBtnDruckenClick);
    connect(csv, &QPushButton::clicked, this, &TBetriebsprotokollDruckenForm::BitBtnCSVClick);
    connect(pdf, &QPushButton::clicked, this, &TBetriebsprotokollDruckenForm::BitBtnPDFClick);
    connect(html, &QPushButton::clicked, this, &TBetriebsprotokollDruckenForm::BitBtnHTMLClick);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // The widgets above have names but no captions, so the texts are applied once the last one
    // exists.
    TranslationApplier::Apply(this, texts_);
    PrinterChoice::FillPrinters(comboBoxDrucker_);
    PrinterChoice::SetUpCopies(editKopien_);
}

// The settings are read from the configuration file on each call, so a run uses what the file
// holds at the click.
OperatingLogReportRequest TBetriebsprotokollDruckenForm::Request() const {
    OperatingLogReportRequest request;
    request.entries = entries_;
    request.details = details_;
    request.language = session_.Language();
    request.settings = ReportSettings::Read(IniFile(ConfigFile::PathIn(ProgramDir())));
    return request;
}

void TBetriebsprotokollDruckenForm::BitBtnDruckenClick() {
    // With no printer in the list nothing is printed and the click just closes the dialog.
    if (comboBoxDrucker_->count() > 0) {
        const int copies = PrinterChoice::Copies(editKopien_);
        // The report function below captures this request by value, so it does not depend on the
        // dialog's members when it runs.
        const OperatingLogReportRequest request = Request();
        ReportRun::Print(this, texts_, comboBoxDrucker_->currentText(), copies,
                         OperatingLogReport::DocumentInfo(request),
                         [request] { return OperatingLogReport::Make(request); });
    }
    accept();
}

void TBetriebsprotokollDruckenForm::Export(ReportRun::FileKind kind) {
    const OperatingLogReportRequest request = Request();
    // Stays empty unless ExportFile() fills in a path; Exported is emitted only in that case.
    QString written;
    ReportRun::ExportFile(
        this, texts_, kind, askFile_, OperatingLogReport::DocumentInfo(request),
        [request] { return OperatingLogReport::Make(request); }, &written);
    if (!written.isEmpty()) Q_EMIT Exported(written);
    accept();  // closes whether a file was chosen or not
}

void TBetriebsprotokollDruckenForm::BitBtnPDFClick() {
    Export(ReportRun::FileKind::Pdf);
}

void TBetriebsprotokollDruckenForm::BitBtnHTMLClick() {
    Export(ReportRun::FileKind::Html);
}

void TBetriebsprotokollDruckenForm::BitBtnCSVClick() {
    // An empty path means that no file was chosen: nothing is written and no message appears.
    const QString path = askFile_(QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty()) {
        // Override cursors form a stack, so this one needs its matching restore, and before the
        // error message, or the box would show the wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = OperatingLogCsv::Write(path, entries_, session_.Language());
        QApplication::restoreOverrideCursor();
        if (!ok)
            MessageDialog::ShowKeys(this, texts_, QMessageBox::Critical,
                                    QStringLiteral("strCaption_1"), QStringLiteral("strMsg_1"));
        else {
            // A path is remembered and announced only after a successful write.
            FileDialog::Remember(path);
            Q_EMIT Exported(path);
        }
    }
    accept();
}
