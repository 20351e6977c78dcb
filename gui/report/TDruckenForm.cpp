/*
 * Builds the print dialog and turns its column, printer and copies choice into printing, preview
 * or an export of the rows handed in. The constructor creates the widgets, has their texts applied
 * and calls FormCreate, which fills them from Config.ini. Each output then starts from the check
 * boxes as they stand at that moment: printing, PDF and HTML pass ReportRun a factory that builds
 * the report on its worker, while the preview's report and the CSV file are made directly on the
 * GUI thread. Except for the preview, the output buttons end in accept(), so they reach done(),
 * which saves the column choice.
 */
#include "gui/report/TDruckenForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/module/LogFileName.h"
#include "core/report/LogCsvWriter.h"
#include "core/report/LogReport.h"
#include "core/report/TableReport.h"
#include "gui/report/PrinterChoice.h"
#include "gui/report/ReportRun.h"
#include "gui/report/TVorschauForm.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/SettingsSaveMessage.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Reading, saving and the message about a failed save share this one path.
QString ConfigPath() {
    return ConfigFile::PathIn(ProgramDir());
}

// Makes a button without text; the constructor has the texts applied once the widgets exist.
QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default, so without this Enter in the copies field would
    // click one of them and start an output or close the window.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TDruckenForm::TDruckenForm(Session& session, std::vector<qsizetype> rows, QString filterText,
                           QWidget* parent)
    : QDialog(parent),
      session_(session),
      rows_(std::move(rows)),
      filterText_(std::move(filterText)) {
    setObjectName(QStringLiteral("TDruckenForm"));
    texts_.SetLanguage(session_.Language());
    // Uses the member rows_, because the initialiser list has already moved the parameter `rows`
    // away.
    askFile_ = ReportFileDialog::Asker(
        this, texts_, LogFileName::ForRows(session_.Identity(), session_.MemData(), &rows_));

    auto* drucken = new QGroupBox(this);
    drucken->setObjectName(QStringLiteral("GroupBoxDrucken"));
    auto* printGrid = new QGridLayout(drucken);
    // `buddy`: the field the label's mnemonic focuses and screen readers name by the label.
    auto label = [&](const char* name, QWidget* parentWidget, QWidget* buddy = nullptr) {
        auto* l = new QLabel(parentWidget);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    comboBoxDrucker_ = new QComboBox(drucken);
    comboBoxDrucker_->setObjectName(QStringLiteral("ComboBoxDrucker"));
    editKopien_ = new QLineEdit(drucken);
    editKopien_->setObjectName(QStringLiteral("EditKopien"));
    editKopien_->setMaximumWidth(60);
    printGrid->addWidget(label("LabelDrucker_", drucken, comboBoxDrucker_), 0, 0);
    printGrid->addWidget(comboBoxDrucker_, 0, 1, 1, 3);
    printGrid->addWidget(label("LabelKopien_", drucken, editKopien_), 1, 0);
    printGrid->addWidget(editKopien_, 1, 1);

    progressBarSeitenbreite_ = new QProgressBar(drucken);
    progressBarSeitenbreite_->setObjectName(QStringLiteral("ProgressBar_Seitenbreite"));
    // The bar's value is a width, not a percentage: the format shows the width used, then the
    // usable width.
    progressBarSeitenbreite_->setRange(0, PageWidthRule::UsableWidth);
    progressBarSeitenbreite_->setFormat(QStringLiteral("%v / %m"));
    printGrid->addWidget(label("LabelSeitenbreite_", drucken), 2, 0);
    printGrid->addWidget(progressBarSeitenbreite_, 2, 1, 1, 3);
    auto* boxes = new QGridLayout();
    for (const ReportColumnInfo& info : ReportColumns()) {
        auto* box = new QCheckBox(drucken);
        box->setObjectName(QStringLiteral("CheckBox_") + QString::fromLatin1(info.key));
        // clicked, unlike toggled, is not emitted by setChecked(), so FormCreate can set the boxes
        // without running the rule on a half-loaded choice.
        connect(box, &QCheckBox::clicked, this, &TDruckenForm::ApplyRule);
        const int i = int(info.column);
        // Fills downwards, five boxes to a grid column: index 7 goes to row 2 of column 1.
        boxes->addWidget(box, i % 5, i / 5);
        // Stored by column value, not by order of creation. FormCreate and Checked() dereference
        // every slot, so ReportColumns() has to supply an entry for each column.
        checkBoxes_[size_t(info.column)] = box;
    }
    printGrid->addLayout(boxes, 3, 0, 1, 4);
    auto* vorschau = Button(drucken, "BitBtnVorschau");
    auto* druckenButton = Button(drucken, "BitBtnDrucken");
    auto* printButtons = new QHBoxLayout();
    printButtons->addStretch();
    printButtons->addWidget(vorschau);
    printButtons->addWidget(druckenButton);
    printGrid->addLayout(printButtons, 4, 0, 1, 4);

    auto* exportieren = new QGroupBox(this);
    exportieren->setObjectName(QStringLiteral("GroupBoxExportieren"));
    auto* exportRow = new QHBoxLayout(exportieren);
    auto* pdf = Button(exportieren, "BitBtnPDF");
    auto* csv = Button(exportieren, "BitBtnCSV");
    auto* html = Button(exportieren, "BitBtnHTML");
    exportRow->addWidget(pdf);
    exportRow->addWidget(csv);
    exportRow->addWidget(html);
    exportRow->addStretch();

    auto* abbrechen = Button(this, "BitBtnAbbrechen");
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    bottom->addWidget(abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(drucken);
    layout->addWidget(exportieren);
    layout->addLayout(bottom);

    connect(vorschau, &QPushButton::clicked, this, &TDruckenForm::BitBtnVorschauClick);
    connect(druckenButton, &QPushButton::clicked, this, &TDruckenForm::BitBtnDruckenClick);
    connect(pdf, &QPushButton::clicked, this, &TDruckenForm::BitBtnPDFClick);
    connect(html, &QPushButton::clicked, this, &TDruckenForm::BitBtnHTMLClick);
    connect(csv, &QPushButton::clicked, this, &TDruckenForm::BitBtnCSVClick);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // The labels and buttons were created without text, so this has to come after the last of
    // them.
    TranslationApplier::Apply(this, texts_);
    FormCreate();
}

TDruckenForm::~TDruckenForm() = default;

// Loads the saved state into widgets that must already exist; the constructor therefore calls it
// last.
void TDruckenForm::FormCreate() {
    const IniFile ini(ConfigPath());
    settings_ = ReportSettings::Read(ini);
    const ReportColumnSet checked = PageWidthRule::ReadPrintRows(ini);
    for (size_t i = 0; i < checked.size(); ++i) checkBoxes_[i]->setChecked(checked[i]);
    // Once, after all boxes are set: the bar and the enabled state of each box depend on the whole
    // choice.
    ApplyRule();
    PrinterChoice::FillPrinters(comboBoxDrucker_);
    PrinterChoice::SetUpCopies(editKopien_);
}

ReportColumnSet TDruckenForm::Checked() const {
    ReportColumnSet checked{};
    for (size_t i = 0; i < checked.size(); ++i) checked[i] = checkBoxes_[i]->isChecked();
    return checked;
}

int TDruckenForm::BarPosition() const {
    return progressBarSeitenbreite_->value();
}

// Runs after each click, because one column added or removed changes the width left for the
// others. All boxes are therefore enabled or disabled anew, not just the clicked one.
void TDruckenForm::ApplyRule() {
    const ReportColumnSet checked = Checked();
    progressBarSeitenbreite_->setValue(PageWidthRule::UsedWidth(checked));
    for (const ReportColumnInfo& info : ReportColumns())
        checkBoxes_[size_t(info.column)]->setEnabled(PageWidthRule::Enabled(checked, info.column));
}

// Copies the rows, filter text, columns, language and settings, so a job that has started does not
// follow later clicks in the window.
LogReportRequest TDruckenForm::Request() const {
    LogReportRequest request;
    request.rows = rows_;
    request.filterText = filterText_;
    request.columns = Checked();
    request.language = session_.Language();
    request.settings = settings_;
    return request;
}

// Builds on the calling thread, unlike the factories in PrintTo and Export.
std::unique_ptr<TableReport> TDruckenForm::MakeReport() const {
    return LogReport::Make(session_.MemData(), session_.Identity(), Request());
}

// The factory runs on the worker, so it holds its own copies of the identity and the request and
// touches no widget. The log table is captured by reference: it must stay alive and unchanged
// until the job has ended.
void TDruckenForm::PrintTo(const QString& printerName, int copies) {
    const LogReportRequest request = Request();
    const LogTable& table = session_.MemData();
    const ModuleIdentity identity = session_.Identity();
    ReportRun::Print(
        this, texts_, printerName, copies, LogReport::DocumentInfo(request),
        [&table, identity, request] { return LogReport::Make(table, identity, request); });
}

// Same capture rules as in PrintTo. writtenPath_ is replaced by each call, so a cancelled export
// also clears the path left by an earlier one.
void TDruckenForm::Export(ReportRun::FileKind kind) {
    const LogReportRequest request = Request();
    const LogTable& table = session_.MemData();
    const ModuleIdentity identity = session_.Identity();
    ReportRun::ExportFile(
        this, texts_, kind, askFile_, LogReport::DocumentInfo(request),
        [&table, identity, request] { return LogReport::Make(table, identity, request); },
        &writtenPath_);
}

void TDruckenForm::BitBtnVorschauClick() {
    // The preview works without a printer too; then it cannot print.
    const bool printer = comboBoxDrucker_->count() > 0;
    if (printer) PrinterChoice::Copies(editKopien_);
    // The actions come back into this form and build a new report from Request(); they do not
    // reuse the one on display. Capturing `this` works because exec() below returns before the
    // form can go.
    TVorschauForm::Actions actions;
    if (printer)
        actions.print = [this] {
            // Printer and copies are read when the user prints, not when the preview opens.
            PrintTo(comboBoxDrucker_->currentText(), PrinterChoice::Copies(editKopien_));
        };
    actions.pdf = [this] { Export(ReportRun::FileKind::Pdf); };
    actions.html = [this] { Export(ReportRun::FileKind::Html); };
    // Covers both the building of the report and the layout of its first page, which the preview's
    // constructor does.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TVorschauForm preview(session_.Language(), MakeReport(), std::move(actions), this);
    QApplication::restoreOverrideCursor();
    // There is no accept() after this: the dialog stays open for another choice once the preview
    // closes.
    preview.exec();
}

// Without a printer the click does nothing and the window stays open; otherwise it closes whatever
// the outcome of the print job.
void TDruckenForm::BitBtnDruckenClick() {
    if (comboBoxDrucker_->count() == 0) return;
    PrintTo(comboBoxDrucker_->currentText(), PrinterChoice::Copies(editKopien_));
    accept();
}

void TDruckenForm::BitBtnPDFClick() {
    Export(ReportRun::FileKind::Pdf);
    accept();  // closes whether a file was chosen or not
}

void TDruckenForm::BitBtnHTMLClick() {
    Export(ReportRun::FileKind::Html);
    accept();
}

// Writes the file here rather than through ReportRun, so the window is blocked under the wait
// cursor until the file is done. An empty path means that no file was chosen; the dialog closes in
// that case too.
void TDruckenForm::BitBtnCSVClick() {
    const QString path = askFile_(QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty()) {
        CsvExportRequest request;
        request.columns = PageWidthRule::Checked(Checked());
        request.rows = rows_;
        // Limits the file to the rows listed in the request.
        request.allRows = false;
        request.filterText = filterText_;
        // The column headings come from their own text section, not from this window's texts.
        TranslationTable headers(QStringLiteral("ReportColumns"));
        headers.SetLanguage(session_.Language());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const CsvExportResult result = WriteLogCsv(path, session_.MemData(), request, headers);
        QApplication::restoreOverrideCursor();
        if (!result.ok)
            MessageDialog::ShowKeys(this, texts_, QMessageBox::Critical,
                                    QStringLiteral("strCaption_1"), QStringLiteral("strMsg_1"));
        else {
            // Only a file that was written is remembered and reported through WrittenPath().
            FileDialog::Remember(path);
            writtenPath_ = path;
        }
    }
    accept();
}

// accept(), reject() and the close box all end here, so saving in this one place covers them.
void TDruckenForm::done(int result) {
    // Set before saving, so a second call, for instance while the message below is open, does not
    // save or complain again.
    if (!closed_) {
        closed_ = true;
        // Every way of closing keeps the column choice (and writes the report settings so
        // that they can be found and changed in the file).
        IniFile ini(ConfigPath());
        // Changes a freshly opened IniFile, not the one FormCreate read when the window opened,
        // which may be out of date by now.
        PageWidthRule::WritePrintRows(ini, Checked());
        settings_.Write(ini);
        QString reason;
        // A failed save is only reported; the dialog still closes with the result it was given.
        if (!ini.Save(&reason))
            SettingsSaveMessage::Show(this, session_.Language(), ConfigPath(), reason);
    }
    QDialog::done(result);
}
