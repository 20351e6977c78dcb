/*
 * Edits the link settings of the session: the constructor builds the controls and fills them from
 * AppSettings, the event filter checks a field when it loses the focus, and Ok writes the result
 * back. The background colour of a field is its validation state; no separate flag exists, and
 * BitBtnOKClick reads the colours to decide whether it may store. A check therefore has two steps
 * in fixed order: SetColor to white, then FieldLeft, which may turn the field green or red. Until
 * Ok has passed its checks, the edits live in the controls alone, so cancelling leaves the stored
 * link settings as they were.
 */
#include "gui/module/TKommunikationForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "core/module/IpAddressCheck.h"
#include "core/module/SerialDeviceList.h"
#include "gui/module/TIPAdresslisteForm.h"
#include "gui/widgets/FieldColour.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Limits what the user types without cutting a longer stored value that is set as text.
class LengthValidator : public QValidator {
public:
    LengthValidator(int maxLength, QObject* parent) : QValidator(parent), max_(maxLength) {}
    // With max_ at 4 a fifth typed character makes the result Invalid and QLineEdit refuses it. An
    // empty text is Acceptable; whether the content makes sense is decided later by FieldLeft.
    State validate(QString& input, int&) const override {
        return input.size() <= max_ ? Acceptable : Invalid;
    }

private:
    int max_;
};

QLineEdit* NewEdit(const char* name, int maxLength, int width, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // setValidator does not take ownership, so the edit is made the validator's parent and deletes
    // it.
    edit->setValidator(new LengthValidator(maxLength, edit));
    edit->setFixedWidth(width);
    edit->setAutoFillBackground(true);
    return edit;
}

// `buddy`: the control that the label's mnemonic focuses and that screen readers name by it.
QLabel* NewLabel(const char* name, QWidget* parent, QWidget* buddy = nullptr) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TKommunikationForm::TKommunikationForm(Session& session, const QString& addressListPath,
                                       const QDate& von, const QDate& bis, QWidget* parent)
    : QDialog(parent),
      session_(session),
      addressListPath_(addressListPath),
      von_(von),
      bis_(bis),
      texts_(std::make_unique<TranslationTable>(QStringLiteral("TKommunikationForm"))) {
    setObjectName(QStringLiteral("TKommunikationForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* comBox = new QGroupBox(this);
    auto* comGrid = new QGridLayout(comBox);
    checkBoxComAktive_ = new QCheckBox(comBox);
    checkBoxComAktive_->setObjectName(QStringLiteral("CheckBoxComAktive"));
    // The control has to exist before its label, because NewLabel takes the pointer as buddy; the
    // member would still be null otherwise.
    comGrid->addWidget(NewLabel("LabelComPortEinstellung_", comBox, checkBoxComAktive_), 0, 0, 1,
                       2);
    comGrid->addWidget(checkBoxComAktive_, 0, 2, 1, 2, Qt::AlignRight);
    comboBoxComPort_ = new QComboBox(comBox);
    comboBoxComPort_->setObjectName(QStringLiteral("ComboBoxComPort"));
    comGrid->addWidget(NewLabel("LabelComPort_", comBox, comboBoxComPort_), 1, 0);
    comboBoxComPort_->setMinimumWidth(160);
    comGrid->addWidget(comboBoxComPort_, 1, 1, 1, 3);
    editTimeOutCOM_ = NewEdit("EditTimeOutCOM", 4, 60, comBox);
    comGrid->addWidget(NewLabel("LabelTimeOutCOM_", comBox, editTimeOutCOM_), 2, 0);
    comGrid->addWidget(editTimeOutCOM_, 2, 1);
    comGrid->addWidget(NewLabel("LabelSek_1_", comBox), 2, 2, 1, 2);
    comGrid->setColumnStretch(3, 1);

    auto* tcpBox = new QGroupBox(this);
    auto* tcpGrid = new QGridLayout(tcpBox);
    checkBoxTCPIPAktive_ = new QCheckBox(tcpBox);
    checkBoxTCPIPAktive_->setObjectName(QStringLiteral("CheckBoxTCPIPAktive"));
    tcpGrid->addWidget(NewLabel("LabelTCPIP", tcpBox, checkBoxTCPIPAktive_), 0, 0, 1, 2);
    tcpGrid->addWidget(checkBoxTCPIPAktive_, 0, 2, 1, 2, Qt::AlignRight);
    editIPAdresse_ = NewEdit("EditIPAdresse", 15, 130, tcpBox);
    tcpGrid->addWidget(NewLabel("LabelIPAdresse", tcpBox, editIPAdresse_), 1, 0);
    tcpGrid->addWidget(editIPAdresse_, 1, 1);
    bitBtnIPAdressliste_ = new QPushButton(QStringLiteral("..."), tcpBox);
    bitBtnIPAdressliste_->setObjectName(QStringLiteral("BitBtnIPAdressliste"));
    bitBtnIPAdressliste_->setFixedWidth(30);
    // Push buttons in a dialog are auto-default and would take over Enter while focused. Switched
    // off here and on the cancel button, so Enter stays with Ok.
    bitBtnIPAdressliste_->setAutoDefault(false);
    tcpGrid->addWidget(bitBtnIPAdressliste_, 1, 2);
    editPort_ = NewEdit("EditPort", 5, 60, tcpBox);
    tcpGrid->addWidget(NewLabel("LabelPort", tcpBox, editPort_), 2, 0);
    tcpGrid->addWidget(editPort_, 2, 1);
    editTimeOutTCP_ = NewEdit("EditTimeOutTCP", 4, 60, tcpBox);
    tcpGrid->addWidget(NewLabel("LabelTimeOutTCP_", tcpBox, editTimeOutTCP_), 3, 0);
    tcpGrid->addWidget(editTimeOutTCP_, 3, 1);
    tcpGrid->addWidget(NewLabel("LabelSek_2_", tcpBox), 3, 2, 1, 2);
    tcpGrid->setColumnStretch(3, 1);

    bitBtnOK_ = new QPushButton(this);
    bitBtnOK_->setObjectName(QStringLiteral("BitBtnOK"));
    bitBtnOK_->setDefault(true);
    bitBtnAbbrechen_ = new QPushButton(this);
    bitBtnAbbrechen_->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    bitBtnAbbrechen_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bitBtnOK_);
    buttons->addWidget(bitBtnAbbrechen_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(comBox);
    layout->addWidget(tcpBox);
    layout->addLayout(buttons);
    // The dialog follows the size its layout asks for and cannot be resized by hand, so longer
    // translated labels still get their room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* const order[] = {
        checkBoxComAktive_, comboBoxComPort_,     editTimeOutCOM_, checkBoxTCPIPAktive_,
        editIPAdresse_,     bitBtnIPAdressliste_, editPort_,       editTimeOutTCP_,
        bitBtnOK_,          bitBtnAbbrechen_};
    // Each call links a control to its predecessor, hence the start at 1. A new control has to be
    // entered in the array at its place on the screen.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Opening: texts, devices, the stored settings.
    texts_->SetLanguage(session_.Language());
    TranslationApplier::Apply(this, *texts_);
    const AppSettings& s = session_.Settings();
    comboBoxComPort_->addItems(SerialDeviceList::Present(s.ComPort));
    // Any stored value other than "com", an empty one included, selects TCP. Exactly one of the
    // two boxes starts out checked, which AktivToggled then maintains.
    const bool com = s.KomAktiv == QLatin1String("com");
    checkBoxComAktive_->setChecked(com);
    checkBoxTCPIPAktive_->setChecked(!com);
    // Without an exact match findText gives -1, which leaves the box without a selection; Ok then
    // stores an empty port name.
    comboBoxComPort_->setCurrentIndex(comboBoxComPort_->findText(s.ComPort, Qt::MatchExactly));
    editTimeOutCOM_->setText(QString::number(s.TimeOutCOM));
    editIPAdresse_->setText(s.IP);
    editPort_->setText(s.Port);
    editTimeOutTCP_->setText(QString::number(s.TimeOutTCP));

    // The filters and connections come after the fields are filled, so setting the initial check
    // marks does not run AktivToggled. The colours are provisional until FormShow checks the
    // stored values.
    for (QLineEdit* edit : {editTimeOutCOM_, editIPAdresse_, editPort_, editTimeOutTCP_}) {
        SetColor(edit, FocusColor());
        edit->installEventFilter(this);
    }
    connect(checkBoxComAktive_, &QCheckBox::toggled, this,
            [this](bool on) { AktivToggled(checkBoxComAktive_, on); });
    connect(checkBoxTCPIPAktive_, &QCheckBox::toggled, this,
            [this](bool on) { AktivToggled(checkBoxTCPIPAktive_, on); });
    connect(bitBtnOK_, &QPushButton::clicked, this, &TKommunikationForm::BitBtnOKClick);
    connect(bitBtnAbbrechen_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bitBtnIPAdressliste_, &QPushButton::clicked, this,
            &TKommunikationForm::BitBtnIPAdresslisteClick);
}

TKommunikationForm::~TKommunikationForm() = default;

QColor TKommunikationForm::FieldColor(const QLineEdit* edit) {
    return FieldColour::Of(*edit);
}

void TKommunikationForm::SetColor(QLineEdit* edit, const QColor& color) {
    FieldColour::Set(*edit, color);
}

// Showing a hidden dialog again sends another show event. The flag limits the opening check to the
// first one, so later ones neither rewrite the fields nor move the focus.
void TKommunikationForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// Checks the stored values as if the user had visited each field: a stored TCP time-out of 10
// appears as 60. Only the controls change; the session keeps its 10 until Ok.
void TKommunikationForm::FormShow() {
    for (QLineEdit* edit : {editTimeOutCOM_, editIPAdresse_, editPort_, editTimeOutTCP_}) {
        SetColor(edit, FocusColor());
        FieldLeft(edit);
    }
    bitBtnOK_->setFocus(Qt::OtherFocusReason);
}

// Needed before storing because Enter presses the default button without taking the focus out of
// the field being edited, so that text may be unchecked. Resetting to white matters for the IP
// address: an out-of-range address leaves the colour alone, and a green left over from an earlier
// text would otherwise pass as valid.
void TKommunikationForm::CheckAllFields() {
    for (QLineEdit* edit : {editIPAdresse_, editPort_, editTimeOutTCP_, editTimeOutCOM_}) {
        SetColor(edit, FocusColor());
        FieldLeft(edit);
    }
    bitBtnOK_->setFocus(Qt::OtherFocusReason);
}

// Only observes the focus changes; the event is passed on, so the line edit still does its own
// focus handling.
bool TKommunikationForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn) SetColor(edit, FocusColor());
    // A focus that only goes to a menu or another window is no leaving.
    if (edit && event->type() == QEvent::FocusOut) {
        // Checking can rewrite the text, so it must wait until the user is really done. If opening
        // the context menu counted as leaving, a "5" just typed into the TCP time-out would turn
        // into 60.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            FieldLeft(edit);
    }
    return QDialog::eventFilter(watched, event);
}

// Picks the rule by comparing pointers, so a newly added field needs its own line here. The
// time-outs differ in their lower limit: 30 stays 30 for the serial link but becomes 60 for TCP.
void TKommunikationForm::FieldLeft(QLineEdit* edit) {
    if (edit == editIPAdresse_) ValidateIp(edit);
    if (edit == editPort_) ValidateNumber(edit, 1, -1);
    if (edit == editTimeOutCOM_) ValidateNumber(edit, 1, 86400);
    if (edit == editTimeOutTCP_) ValidateNumber(edit, 60, 86400);
}

// Expects the field to be white already, since one of the outcomes sets no colour. A valid address
// is replaced by its padded form, which is also the form Ok stores.
void TKommunikationForm::ValidateIp(QLineEdit* edit) {
    const IpAddressCheck check = IpAddressCheck::Of(edit->text());
    switch (check.status) {
        case IpAddressCheck::Status::Valid:
            edit->setText(check.Padded);
            SetColor(edit, ValidColor());
            break;
        case IpAddressCheck::Status::NotANumber:
            SetColor(edit, InvalidColor());
            break;
        case IpAddressCheck::Status::OutOfRange:
            break;  // text and colour stay: white, and so not valid
    }
}

// A whole number is clamped to lowest..highest (no upper bound for highest < 0).
void TKommunikationForm::ValidateNumber(QLineEdit* edit, int lowest, int highest) {
    // Unreadable text is left as typed, so the user can correct it, and turns red. A readable
    // number ends up green even when it had to be clamped.
    const auto value = Formats::ParseInt32(QStringView(edit->text()));
    if (!value) {
        SetColor(edit, InvalidColor());
        return;
    }
    // For limits 60 and 86400, "10" becomes "60" and a stored 100000 becomes "86400". The
    // replacement may be longer than the four characters that can be typed, because setText is not
    // refused by the validator.
    if (*value < lowest)
        edit->setText(QString::number(lowest));
    else if (highest >= 0 && *value > highest)
        edit->setText(QString::number(highest));
    SetColor(edit, ValidColor());
}

// Keeps exactly one link active, also when the user unchecks the active one. setChecked on the
// other box emits toggled and re-enters this method, where the comparison ends the exchange:
// checking COM unchecks TCP, and the nested call finds COM checked and TCP unchecked, so it does
// nothing.
void TKommunikationForm::AktivToggled(QCheckBox* box, bool checked) {
    QCheckBox* other = box == checkBoxComAktive_ ? checkBoxTCPIPAktive_ : checkBoxComAktive_;
    if (other->isChecked() == checked) other->setChecked(!checked);
}

// setText causes no focus event, so the colours still belong to the previous texts until the next
// check. CheckAllFields makes up for that before Ok reads them.
void TKommunikationForm::TakeAddress(const QString& ip, const QString& port) {
    editIPAdresse_->setText(ip);
    editPort_->setText(port);
}

// exec runs its own event loop, so a chosen address arrives in TakeAddress before this method
// returns. The connection ends with the local dialog.
void TKommunikationForm::BitBtnIPAdresslisteClick() {
    TIPAdresslisteForm list(session_, addressListPath_, von_, bis_, this);
    connect(&list, &TIPAdresslisteForm::AddressChosen, this, &TKommunikationForm::TakeAddress);
    list.exec();
}

void TKommunikationForm::BitBtnOKClick() {
    CheckAllFields();
    const bool tcp = checkBoxTCPIPAktive_->isChecked();
    if (tcp) {
        // Green is the only colour that passes; a white field blocks as much as a red one. The
        // return comes before the first write, so a refused Ok changes no setting and leaves the
        // dialog open.
        for (const QLineEdit* edit : {editIPAdresse_, editPort_, editTimeOutTCP_}) {
            if (FieldColor(edit) != ValidColor()) {
                MessageDialog::ShowKeys(this, *texts_, QMessageBox::Warning,
                                        QStringLiteral("strMsgCaption_1"),
                                        QStringLiteral("strMsg_1"));
                return;
            }
        }
    }
    // The values of both links are stored whichever is active, so the inactive one finds its
    // settings again after a later switch.
    AppSettings& s = session_.Settings();
    s.IP = editIPAdresse_->text();
    s.Port = editPort_->text();
    // A time-out that is not a whole number (possible only for a link that is not active)
    // keeps the value it had.
    if (const auto v = Formats::ParseInt32(QStringView(editTimeOutTCP_->text()))) s.TimeOutTCP = *v;
    s.ComPort = comboBoxComPort_->currentIndex() >= 0 ? comboBoxComPort_->currentText() : QString();
    if (const auto v = Formats::ParseInt32(QStringView(editTimeOutCOM_->text()))) s.TimeOutCOM = *v;
    s.KomAktiv = checkBoxComAktive_->isChecked() ? QStringLiteral("com") : QStringLiteral("tcp");
    accept();
}
