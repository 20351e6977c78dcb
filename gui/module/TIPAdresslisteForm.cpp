/*
 * Edits a list of module addresses kept in a file, and hands one of them to the caller or all of
 * them to a joint readout. The list in memory is the master: the button handlers change it, sort
 * it and then have ShowEntries() rebuild the table, so a table row and a list index are the same
 * number. Selecting a row copies it into the edit fields, and the add and apply buttons carry the
 * fields back. The file is read once at construction and written once at the end, and only if the
 * reading succeeded.
 */
#include "gui/module/TIPAdresslisteForm.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "core/module/IpAddressCheck.h"
#include "gui/module/TAlleAuslesenForm.h"
#include "gui/module/TKommunikationForm.h"
#include "gui/widgets/FieldColour.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Kept as text because entries store the port as text. It fills the port field at the start and
// again when the last entry has been removed.
const QString DefaultPort = QStringLiteral("8000");

QPushButton* NewButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// A null `allowed` means no character filter. The filter must match the whole text, and the
// patterns used here end in * so that an empty field is accepted too. It limits characters, not
// form: "1..2" passes for an address, which is why CheckIp() tests it again.
QLineEdit* NewEdit(const char* name, int maxLength, const char* allowed, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    if (allowed)
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString::fromLatin1(allowed)), edit));
    return edit;
}

// The buddy is the control that gets the focus when the label's shortcut key is pressed.
QLabel* NewLabel(const char* name, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TIPAdresslisteForm::TIPAdresslisteForm(Session& session, const QString& filePath, const QDate& von,
                                       const QDate& bis, QWidget* parent)
    : QDialog(parent),
      session_(session),
      filePath_(filePath),
      von_(von),
      bis_(bis),
      texts_(std::make_unique<TranslationTable>(QStringLiteral("TIPAdresslisteForm"))) {
    setObjectName(QStringLiteral("TIPAdresslisteForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(640, 420);

    // Starts without rows; ShowEntries() sets their number from the list.
    listViewIPAdressen_ = new QTableWidget(0, 4, this);
    listViewIPAdressen_->setTabKeyNavigation(false);  // Tab goes on to the next control
    listViewIPAdressen_->setObjectName(QStringLiteral("ListViewIPAdressen"));
    listViewIPAdressen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listViewIPAdressen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // SelectedRow() relies on this mode: with one row at most, the selection is a single range.
    listViewIPAdressen_->setSelectionMode(QAbstractItemView::SingleSelection);
    listViewIPAdressen_->setShowGrid(true);
    listViewIPAdressen_->setWordWrap(false);
    listViewIPAdressen_->verticalHeader()->hide();
    // Row height follows the font, with 6 pixels added; a font height of 16 gives rows of 22.
    listViewIPAdressen_->verticalHeader()->setDefaultSectionSize(
        listViewIPAdressen_->fontMetrics().height() + 6);
    listViewIPAdressen_->horizontalHeader()->setSectionsClickable(true);
    listViewIPAdressen_->horizontalHeader()->setHighlightSections(false);
    listViewIPAdressen_->horizontalHeader()->setStretchLastSection(true);
    listViewIPAdressen_->setColumnWidth(0, 40);
    listViewIPAdressen_->setColumnWidth(1, 130);
    listViewIPAdressen_->setColumnWidth(2, 70);
    // The selection stays visible while another control has the focus.
    QPalette palette = listViewIPAdressen_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    listViewIPAdressen_->setPalette(palette);

    editIPAdresse_ = NewEdit("EditIPAdresse", 15, "[0-9.]*", this);
    editPort_ = NewEdit("EditPort", 6, "[0-9]*", this);
    editPort_->setText(DefaultPort);
    editBeschreibung_ = NewEdit("EditBeschreibung", 50, nullptr, this);
    bitBtnEntfernen_ = NewButton("BitBtnEntfernen", this);
    bitBtnHinzufuegen_ = NewButton("BitBtnHinzufuegen", this);
    bitBtnUebernehmen_ = NewButton("BitBtnUebernehmen", this);
    bitBtnAuswaehlen_ = NewButton("BitBtnAuswaehlen", this);
    bitBtnAlleAuslesen_ = NewButton("BitBtnAlleAuslesen", this);

    auto* fields = new QGridLayout;
    fields->addWidget(NewLabel("LabelIPAdresse_", editIPAdresse_, this), 0, 0);
    fields->addWidget(editIPAdresse_, 0, 1);
    fields->addWidget(NewLabel("LabelPort_", editPort_, this), 0, 2);
    fields->addWidget(editPort_, 0, 3);
    fields->addWidget(NewLabel("LabelBeschreibung_", editBeschreibung_, this), 1, 0);
    fields->addWidget(editBeschreibung_, 1, 1, 1, 3);
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bitBtnEntfernen_);
    buttons->addWidget(bitBtnHinzufuegen_);
    buttons->addWidget(bitBtnUebernehmen_);
    buttons->addStretch(1);
    buttons->addWidget(bitBtnAlleAuslesen_);
    buttons->addWidget(bitBtnAuswaehlen_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewLabel("LabelIPAdressen_", listViewIPAdressen_, this));
    layout->addWidget(listViewIPAdressen_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Follows the layout from top to bottom and left to right. The creation order differs: the
    // select button is made before the read-all button but stands after it.
    QWidget* const order[] = {listViewIPAdressen_, editIPAdresse_,      editPort_,
                              editBeschreibung_,   bitBtnEntfernen_,    bitBtnHinzufuegen_,
                              bitBtnUebernehmen_,  bitBtnAlleAuslesen_, bitBtnAuswaehlen_};
    // Each call links one neighbouring pair, so the nine controls need eight calls, beginning at
    // index 1.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    texts_->SetLanguage(session_.Language());
    TranslationApplier::Apply(this, *texts_);
    // The fourth caption is looked up, so the language must be set by now; the other three are
    // fixed.
    listViewIPAdressen_->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("IP"),
                                                    QStringLiteral("Port"),
                                                    texts_->Lookup(QStringLiteral("strSpalte_4"))});
    // Covers the children that exist at this point. A control added after this line would not get
    // the Enter handling of eventFilter().
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    connect(listViewIPAdressen_, &QTableWidget::itemSelectionChanged, this,
            &TIPAdresslisteForm::RowClicked);
    // The signal's row and column are dropped. The handler takes the selected row, which the click
    // has already set.
    connect(listViewIPAdressen_, &QTableWidget::cellDoubleClicked, this,
            &TIPAdresslisteForm::BitBtnAuswaehlenClick);
    connect(listViewIPAdressen_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TIPAdresslisteForm::ColumnClick);
    connect(bitBtnEntfernen_, &QPushButton::clicked, this,
            &TIPAdresslisteForm::BitBtnEntfernenClick);
    connect(bitBtnHinzufuegen_, &QPushButton::clicked, this,
            &TIPAdresslisteForm::BitBtnHinzufuegenClick);
    connect(bitBtnUebernehmen_, &QPushButton::clicked, this,
            &TIPAdresslisteForm::BitBtnUebernehmenClick);
    connect(bitBtnAuswaehlen_, &QPushButton::clicked, this,
            &TIPAdresslisteForm::BitBtnAuswaehlenClick);
    connect(bitBtnAlleAuslesen_, &QPushButton::clicked, this,
            &TIPAdresslisteForm::BitBtnAlleAuslesenClick);
    // Comes last because it fills the table and switches the read-all button, so both must exist.
    FormShow();
}

// Catches a window destroyed without passing through done(). After done() the flag is set and
// nothing is written twice.
TIPAdresslisteForm::~TIPAdresslisteForm() {
    if (!closed_ && fileRead_) AddressList::Write(filePath_, entries_);
}

void TIPAdresslisteForm::FormShow() {
    AddressList::CreateIfMissing(filePath_);  // a failure shows when reading
    QString error;
    // fileRead_ also decides about writing: after a failed read the list here is empty, and saving
    // it would replace the file's content.
    fileRead_ = AddressList::Read(filePath_, entries_, &error);
    if (!fileRead_) {
        // Drops whatever the failed read may have left behind, so that no partial list is shown.
        entries_.clear();
        // After the window has appeared, so the message stands in front of it.
        QTimer::singleShot(0, this, [this, error] {
            // The error text was captured by value because this runs after FormShow() has
            // returned. With the window as the timer's context, the call is dropped if the window
            // is destroyed first.
            MessageDialog::Show(this, *texts_, QMessageBox::Critical,
                                texts_->Lookup(QStringLiteral("strMsgCaption_1")),
                                texts_->Lookup(QStringLiteral("strMsg_1"))
                                    .arg(QDir::toNativeSeparators(filePath_), error));
        });
    }
    ShowEntries();
}

// Rebuilds the table from the list and selects row `select`; a value outside the list, such as -1,
// leaves nothing selected. The edit fields are not touched here.
void TIPAdresslisteForm::ShowEntries(int select) {
    // Clearing and setting the selection emits itemSelectionChanged; the flag makes RowClicked()
    // ignore it, so the fields keep their text.
    filling_ = true;
    listViewIPAdressen_->clearSelection();
    // Shrinking deletes the surplus cells, while growing adds rows without cells, which the loop
    // then fills.
    listViewIPAdressen_->setRowCount(int(entries_.size()));
    for (int row = 0; row < entries_.size(); ++row) {
        const TIPAdressen& e = entries_[row];
        const QString texts[] = {QString::number(row + 1), e.IP, e.Port, e.Beschreibung};
        for (int column = 0; column < 4; ++column) {
            auto* item = listViewIPAdressen_->item(row, column);
            // Existing cells are reused. Going from 3 to 4 rows creates only the four cells of the
            // new row, and the table owns them from setItem() on.
            if (!item) {
                item = new QTableWidgetItem;
                listViewIPAdressen_->setItem(row, column, item);
            }
            item->setText(texts[column]);
        }
    }
    if (select >= 0 && select < entries_.size()) {
        listViewIPAdressen_->selectRow(select);
        listViewIPAdressen_->scrollToItem(listViewIPAdressen_->item(select, 0));
    }
    // This is the one place that switches the button, so a handler that changes the list has to
    // end up here.
    bitBtnAlleAuslesen_->setEnabled(!entries_.isEmpty());
    filling_ = false;
}

// Returns -1 when nothing is selected; callers must test for it before they index the list.
int TIPAdresslisteForm::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = listViewIPAdressen_->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void TIPAdresslisteForm::RowClicked() {
    if (filling_) return;
    const int row = SelectedRow();
    if (row >= 0) CopyRow(row);
}

// The row must be a valid index, as it is not checked here.
void TIPAdresslisteForm::CopyRow(int row) {
    const TIPAdressen& e = entries_[row];
    editIPAdresse_->setText(e.IP);
    editPort_->setText(e.Port);
    editBeschreibung_->setText(e.Beschreibung);
}

// For a valid address the field's text is replaced by the checker's padded form. Callers therefore
// read the field only after this call, so that the list stores that form. An invalid text stays as
// typed and is just coloured. The port is not checked here.
bool TIPAdresslisteForm::CheckIp() {
    const IpAddressCheck check = IpAddressCheck::Of(editIPAdresse_->text());
    if (check.status == IpAddressCheck::Status::Valid) {
        editIPAdresse_->setText(check.Padded);
        FieldColour::Set(*editIPAdresse_, TKommunikationForm::FocusColor());
    } else {
        FieldColour::Set(*editIPAdresse_, TKommunikationForm::InvalidColor());
    }
    return check.status == IpAddressCheck::Status::Valid;
}

void TIPAdresslisteForm::SortAgain() {
    AddressList::Sort(entries_, sortMode_);
}

void TIPAdresslisteForm::BitBtnHinzufuegenClick() {
    if (!CheckIp()) return;
    const TIPAdressen entry{editIPAdresse_->text(), editPort_->text(), editBeschreibung_->text()};
    entries_.append(entry);
    SortAgain();
    // Sorting may have moved the new entry, so its row is searched for. If equal entries exist,
    // the last of them is selected.
    ShowEntries(int(entries_.lastIndexOf(entry)));
}

void TIPAdresslisteForm::BitBtnUebernehmenClick() {
    const int row = SelectedRow();
    // Without a selected row there is nothing to replace, and the address is then neither checked
    // nor coloured.
    if (row < 0 || !CheckIp()) return;
    const TIPAdressen entry{editIPAdresse_->text(), editPort_->text(), editBeschreibung_->text()};
    entries_[row] = entry;
    SortAgain();
    // The changed entry can land on another row: with a sort by IP, giving the first row the
    // highest address moves it to the end. The selection follows it.
    ShowEntries(int(entries_.indexOf(entry)));
}

void TIPAdresslisteForm::BitBtnEntfernenClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    // Removing an entry keeps the others in order, so no new sort is needed.
    entries_.removeAt(row);
    ShowEntries();
    if (!entries_.isEmpty()) {
        const int last = int(entries_.size()) - 1;
        // The selection goes to the last entry, not to the neighbour: removing row 0 of 4 leaves 3
        // entries and selects row 2.
        ShowEntries(last);
        // Needed because RowClicked() is silent during ShowEntries(); without it the fields would
        // still show the removed entry.
        CopyRow(last);
    } else {
        editIPAdresse_->clear();
        editBeschreibung_->clear();
        editPort_->setText(DefaultPort);
    }
}

void TIPAdresslisteForm::ColumnClick(int column) {
    if (column == 1) sortMode_ = AddressList::SortMode::IP;
    if (column == 2) sortMode_ = AddressList::SortMode::Port;
    if (column == 3) sortMode_ = AddressList::SortMode::Beschreibung;
    // Column 0 has no sort mode of its own. Clicked first, it does nothing; clicked after another
    // column, it sorts by that column's mode again.
    if (sortMode_ == AddressList::SortMode::None) return;
    const int row = SelectedRow();
    // A copy, not a reference: sorting moves the entries, and a reference to the row would then
    // show another one.
    const TIPAdressen selected = row >= 0 ? entries_[row] : TIPAdressen{};
    SortAgain();
    // Looks the copy up again so that the same entry stays selected on its new row. With no
    // selection before, -1 keeps it that way.
    ShowEntries(row >= 0 ? int(entries_.indexOf(selected)) : -1);
}

void TIPAdresslisteForm::BitBtnAuswaehlenClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    // Announced before accept(), so the receiver has the address before exec() returns. accept()
    // then leads to done(), which saves the list.
    Q_EMIT AddressChosen(entries_[row].IP, entries_[row].Port);
    accept();
}

void TIPAdresslisteForm::BitBtnAlleAuslesenClick() {
    if (entries_.isEmpty()) return;
    // Reads over the date range given to this window at construction; being modal, it blocks
    // changes to the list while it runs.
    TAlleAuslesenForm fleet(session_, entries_, von_, bis_, this);
    fleet.exec();
}

void TIPAdresslisteForm::done(int result) {
    // Every way of closing writes the list back, unless the file could not be read.
    if (!closed_) {
        // Set before writing, so that neither a second call nor the destructor writes again.
        closed_ = true;
        if (fileRead_) AddressList::Write(filePath_, entries_);  // a failure is not reported
    }
    QDialog::done(result);
}

bool TIPAdresslisteForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves the focus to the next control (Shift+Enter to the previous) everywhere.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextPrevChild(!key->modifiers().testFlag(Qt::ShiftModifier));
            // The key press ends here. Passed on, it would also reach the focused control or the
            // dialog's own Enter handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
