#include "gui/module/TAlleAuslesenForm.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "core/module/FleetReadout.h"
#include "core/module/LinkFailureReason.h"
#include "gui/widgets/DateEdit.h"
#include "gui/widgets/DateRange.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/SettingsSaveMessage.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Config.ini: the folder the last fleet readout wrote to.
const QString SettingsSection = QStringLiteral("AlleAuslesen");
const QString FolderKey = QStringLiteral("Ordner");

enum Column { ColNr, ColBeschreibung, ColAdresse, ColZustand, ColDatensaetze, ColZeit, ColDatei };
constexpr int ColumnCount = 7;

// Starts at the given date, or today when the caller has none.
DateEdit* NewDateEdit(const char* name, const QDate& date, const QString& language,
                      QWidget* parent) {
    auto* edit = new DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetLanguage(language);
    edit->SetDate(date.isValid() ? date : QDate::currentDate());
    return edit;
}

QString Elapsed(qint64 ms) {
    return QTime(0, 0)
        .addMSecs(int(std::min<qint64>(ms, 86399999)))
        .toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

TAlleAuslesenForm::TAlleAuslesenForm(Session& session, const QList<TIPAdressen>& modules,
                                     const QDate& von, const QDate& bis, QWidget* parent)
    : QDialog(parent),
      session_(session),
      modules_(modules),
      texts_(std::make_unique<TranslationTable>(QStringLiteral("TAlleAuslesenForm"))),
      reasonTexts_(std::make_unique<TranslationTable>(QStringLiteral("ReadoutTexts"))) {
    setObjectName(QStringLiteral("TAlleAuslesenForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1120, 420);
    texts_->SetLanguage(session_.Language());
    reasonTexts_->SetLanguage(session_.Language());

    dateEditVon_ = NewDateEdit("DateEditVon", von, session_.Language(), this);
    dateEditBis_ = NewDateEdit("DateEditBis", bis, session_.Language(), this);
    editOrdner_ = new QLineEdit(this);
    editOrdner_->setObjectName(QStringLiteral("EditOrdner"));
    // The folder of the last fleet readout, else beside the log saved last, else home.
    QString folder =
        IniFile(ConfigFile::PathIn(ProgramDir())).ReadString(SettingsSection, FolderKey, {});
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString lastFile = session_.SaveFileName();
        folder = lastFile.isEmpty() ? QDir::homePath() : QFileInfo(lastFile).absolutePath();
    }
    editOrdner_->setText(QDir::toNativeSeparators(folder));
    bitBtnOrdner_ = new QPushButton(this);
    bitBtnOrdner_->setObjectName(QStringLiteral("BitBtnOrdner"));
    bitBtnOrdner_->setFixedWidth(30);
    bitBtnAuslesen_ = new QPushButton(this);
    bitBtnAuslesen_->setObjectName(QStringLiteral("BitBtnAuslesen"));
    bitBtnAuslesen_->setDefault(true);

    auto* top = new QGridLayout;
    auto label = [this](const char* name, QWidget* buddy) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    top->addWidget(label("LabelVon_", dateEditVon_), 0, 0);
    top->addWidget(dateEditVon_, 0, 1);
    top->addWidget(label("LabelBis_", dateEditBis_), 0, 2);
    top->addWidget(dateEditBis_, 0, 3);
    top->addWidget(bitBtnAuslesen_, 0, 5);
    top->addWidget(label("LabelOrdner_", editOrdner_), 1, 0);
    top->addWidget(editOrdner_, 1, 1, 1, 4);
    top->addWidget(bitBtnOrdner_, 1, 5, Qt::AlignLeft);
    top->setColumnStretch(4, 1);

    listViewModule_ = new QTableWidget(int(modules_.size()), ColumnCount, this);
    listViewModule_->setObjectName(QStringLiteral("ListViewModule"));
    listViewModule_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listViewModule_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listViewModule_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A long file name keeps its end in sight: "_unvollstaendig" marks a partial log.
    listViewModule_->setWordWrap(false);
    listViewModule_->setTextElideMode(Qt::ElideMiddle);
    listViewModule_->verticalHeader()->hide();
    listViewModule_->verticalHeader()->setDefaultSectionSize(
        listViewModule_->fontMetrics().height() + 6);
    listViewModule_->horizontalHeader()->setStretchLastSection(true);
    QStringList headers;
    for (int c = 0; c < ColumnCount; ++c)
        headers << texts_->Lookup(QStringLiteral("strSpalte_%1").arg(c));
    listViewModule_->setHorizontalHeaderLabels(headers);
    const int widths[] = {40, 160, 165, 230, 75, 65};
    for (int c = 0; c < ColumnCount - 1; ++c) listViewModule_->setColumnWidth(c, widths[c]);
    for (int row = 0; row < modules_.size(); ++row) {
        const TIPAdressen& m = modules_[row];
        SetCell(row, ColNr, QString::number(row + 1));
        SetCell(row, ColBeschreibung, m.Beschreibung);
        SetCell(row, ColAdresse, m.IP + u':' + m.Port);
        for (int c : {ColZustand, ColDatensaetze, ColZeit, ColDatei}) SetCell(row, c, QString());
        listViewModule_->item(row, ColDatensaetze)
            ->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    labelErgebnis_ = new QLabel(this);
    labelErgebnis_->setObjectName(QStringLiteral("LabelErgebnis"));
    bitBtnAbbrechen_ = new QPushButton(this);
    bitBtnAbbrechen_->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    bitBtnAbbrechen_->setAutoDefault(false);
    bitBtnAbbrechen_->setEnabled(false);
    bitBtnSchliessen_ = new QPushButton(this);
    bitBtnSchliessen_->setObjectName(QStringLiteral("BitBtnSchliessen"));
    bitBtnSchliessen_->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelErgebnis_, 1);
    bottom->addWidget(bitBtnAbbrechen_);
    bottom->addWidget(bitBtnSchliessen_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(listViewModule_, 1);
    layout->addLayout(bottom);
    TranslationApplier::Apply(this, *texts_);

    connect(bitBtnOrdner_, &QPushButton::clicked, this, [this] {
        FileDialog::Request request;
        request.name = QStringLiteral("OrdnerDialog");
        request.mode = FileDialog::Mode::Folder;
        request.title = bitBtnOrdner_->text().remove(u'&');
        request.folder = Folder();
        const QString dir = FileDialog::AskOne(this, *texts_, request);
        if (!dir.isEmpty()) SetFolder(dir);
    });
    connect(bitBtnAuslesen_, &QPushButton::clicked, this, [this] { BitBtnAuslesenClick(); });
    connect(bitBtnAbbrechen_, &QPushButton::clicked, this,
            &TAlleAuslesenForm::BitBtnAbbrechenClick);
    connect(bitBtnSchliessen_, &QPushButton::clicked, this, &TAlleAuslesenForm::reject);
    connect(&ticker_, &QTimer::timeout, this, &TAlleAuslesenForm::Tick);
}

TAlleAuslesenForm::~TAlleAuslesenForm() = default;  // the fleet aborts and waits

QString TAlleAuslesenForm::Text(const char* key) const {
    return texts_->Lookup(QString::fromLatin1(key));
}

void TAlleAuslesenForm::SetCell(int row, int column, const QString& text) {
    auto* item = listViewModule_->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        listViewModule_->setItem(row, column, item);
    }
    item->setText(text);
}

QString TAlleAuslesenForm::CellText(int row, int column) const {
    const auto* item = listViewModule_->item(row, column);
    return item ? item->text() : QString();
}

QString TAlleAuslesenForm::ResultText() const {
    return labelErgebnis_->text();
}

void TAlleAuslesenForm::RememberFolder(const QString& folder) {
    const QString path = ConfigFile::PathIn(ProgramDir());
    IniFile ini(path);
    ini.WriteString(SettingsSection, FolderKey, folder);
    QString reason;
    if (!ini.Save(&reason)) SettingsSaveMessage::Show(this, session_.Language(), path, reason);
}

QString TAlleAuslesenForm::Folder() const {
    return QDir::fromNativeSeparators(editOrdner_->text().trimmed());
}

void TAlleAuslesenForm::SetFolder(const QString& folder) {
    editOrdner_->setText(QDir::toNativeSeparators(folder));
}

bool TAlleAuslesenForm::IsRunning() const {
    return fleet_ && fleet_->IsRunning();
}

bool TAlleAuslesenForm::BitBtnAuslesenClick() {
    if (IsRunning()) return false;
    if (!DateRange::Check(this, *texts_, QStringLiteral("strMsgCaption_1"), dateEditVon_,
                          dateEditBis_))
        return false;
    const QDate von = dateEditVon_->Date();
    const QDate bis = dateEditBis_->Date();
    const QString folder = Folder();
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        MessageDialog::Show(this, *texts_, QMessageBox::Warning, Text("strMsgCaption_1"),
                            Text("strMsg_2").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    RememberFolder(QDir(folder).absolutePath());
    FleetOptions options;
    options.From = von;
    options.To = bis;
    options.OutDir = QDir(folder).absolutePath();
    options.TimeOutTCP = session_.Settings().TimeOutTCP;
    options.RowLimit = session_.Settings().ReadoutRowLimit;
    options.Language = session_.Language();
    fleet_ = std::make_unique<FleetReadout>(modules_, options);
    connect(fleet_.get(), &FleetReadout::ModuleStarted, this, &TAlleAuslesenForm::ModuleStarted);
    connect(fleet_.get(), &FleetReadout::ModuleProgress, this, &TAlleAuslesenForm::ModuleProgress);
    connect(fleet_.get(), &FleetReadout::ModuleSilence, this, &TAlleAuslesenForm::ModuleSilence);
    connect(fleet_.get(), &FleetReadout::ModuleFinished, this, &TAlleAuslesenForm::ModuleFinished);
    connect(fleet_.get(), &FleetReadout::Finished, this, &TAlleAuslesenForm::AllFinished);
    clocks_.assign(size_t(modules_.size()), QElapsedTimer());
    for (int row = 0; row < modules_.size(); ++row) {
        SetCell(row, ColZustand, Text("strWartet"));
        listViewModule_->item(row, ColZustand)->setToolTip(QString());
        listViewModule_->item(row, ColZustand)->setBackground(QBrush());
        for (int c : {ColDatensaetze, ColZeit, ColDatei}) SetCell(row, c, QString());
    }
    labelErgebnis_->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{dateEditVon_, dateEditBis_, editOrdner_,
                                                      bitBtnOrdner_, bitBtnAuslesen_})
        w->setEnabled(false);
    bitBtnAbbrechen_->setEnabled(true);
    ticker_.start(500);
    fleet_->Start();
    return true;
}

void TAlleAuslesenForm::BitBtnAbbrechenClick() {
    if (IsRunning()) fleet_->Abort();
}

void TAlleAuslesenForm::reject() {
    // Closing while modules are read aborts them; the window goes once they have ended.
    if (IsRunning()) {
        fleet_->Abort();
        connect(fleet_.get(), &FleetReadout::Finished, this, &QDialog::reject,
                Qt::QueuedConnection);
        return;
    }
    QDialog::reject();
}

void TAlleAuslesenForm::ModuleStarted(int index) {
    clocks_[size_t(index)].start();
    SetCell(index, ColZustand, Text("strLaeuft"));
    SetCell(index, ColDatensaetze, QStringLiteral("0"));
    SetCell(index, ColZeit, Elapsed(0));
}

void TAlleAuslesenForm::ModuleProgress(int index, int records) {
    SetCell(index, ColDatensaetze, QString::number(records));
}

void TAlleAuslesenForm::Tick() {
    for (int row = 0; row < int(clocks_.size()); ++row)
        if (clocks_[size_t(row)].isValid())
            SetCell(row, ColZeit, Elapsed(clocks_[size_t(row)].elapsed()));
}

void TAlleAuslesenForm::ModuleSilence(int index, int attempt, int attempts) {
    if (!clocks_[size_t(index)].isValid()) return;  // a late report of a module that has ended
    SetCell(index, ColZustand,
            attempt == 0 ? Text("strLaeuft") : Text("strKeineAntwort").arg(attempt).arg(attempts));
}

QString TAlleAuslesenForm::StateText(const FleetModuleReport& r) const {
    if (r.WriteFailed) return Text("strNichtGeschrieben");
    switch (r.Result) {
        case ReadoutResult::Finished:
            return Text("strFertig");
        case ReadoutResult::ConnectionLost:
            return Text(NeverConnected(r.Failure) ? "strKeineVerbindung" : "strVerbindung");
        case ReadoutResult::UnknownProtocol:
            return Text("strProtokoll");
        case ReadoutResult::RowLimit:
        case ReadoutResult::Cancelled:
            break;
    }
    return Text("strAbgebrochen");
}

void TAlleAuslesenForm::ModuleFinished(int index, const FleetModuleReport& r) {
    clocks_[size_t(index)].invalidate();
    SetCell(index, ColZustand, StateText(r));
    SetCell(index, ColDatensaetze, QString::number(r.Records));
    SetCell(index, ColZeit, Elapsed(r.ElapsedMs));
    SetCell(index, ColDatei, QFileInfo(r.File).fileName());
    listViewModule_->item(index, ColDatei)->setToolTip(QDir::toNativeSeparators(r.File));
    const TIPAdressen& m = modules_.at(index);
    QString reason = r.Result == ReadoutResult::ConnectionLost
                         ? LinkFailureReason(*reasonTexts_, r.Failure, m.IP, m.Port,
                                             session_.Settings().TimeOutTCP)
                         : QString();
    if (r.WriteFailed) reason = QDir::toNativeSeparators(r.Unwritten) + u'\n' + r.WriteError;
    listViewModule_->item(index, ColZustand)->setToolTip(reason);
    const QColor color = r.Succeeded() ? QColor(214, 255, 214) : QColor(255, 216, 213);
    listViewModule_->item(index, ColZustand)->setBackground(color);
}

void TAlleAuslesenForm::AllFinished() {
    ticker_.stop();
    const int total = int(modules_.size());
    const int ok = fleet_->SucceededCount();
    labelErgebnis_->setText(
        Text("strErgebnis")
            .arg(QString::number(ok), QString::number(total), QString::number(total - ok)));
    for (QWidget* w : std::initializer_list<QWidget*>{dateEditVon_, dateEditBis_, editOrdner_,
                                                      bitBtnOrdner_, bitBtnAuslesen_})
        w->setEnabled(true);
    bitBtnAbbrechen_->setEnabled(false);
    Q_EMIT ReadoutFinished();
}
