/*
 * Builds the whole dialog in the constructor: first the coloured band and the body with empty
 * labels, then the general translations, then the texts and buttons that depend on the kind of
 * result, and last the fixed size and position, which rest on everything before them. Each button
 * comes from NewButton, stores its answer in userAnswer_ and closes the dialog with accept. The
 * caller therefore runs exec and reads UserAnswer afterwards; the return code of exec does not
 * tell Ja from Nein.
 */
#include "gui/update/TUpdatesVorhandenForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/app/Session.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/ThemePalette.h"
#include "gui/widgets/TranslationApplier.h"

namespace {
const QColor BandColour(0xC2, 0xD2, 0xDA);  // the main window's colour
const QColor WebColour(0x1F, 0x4E, 0x79);
}  // namespace

// Keys for choosing the kind, compared as text in the constructor. What the user reads comes from
// the translation table instead.
const QString TUpdatesVorhandenForm::KindKeinUpdate = QStringLiteral("Kein Update");
const QString TUpdatesVorhandenForm::KindUpdateGefunden = QStringLiteral("Update gefunden");

// The window hints ask for a title without a close button. Escape still rejects the dialog and
// leaves userAnswer_ empty; TUpdateModule installs only on "Ja", so that counts as a refusal.
TUpdatesVorhandenForm::TUpdatesVorhandenForm(Session& session, const QString& dialogKind,
                                             const QString& newVersion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TUpdatesVorhandenForm"));
    setModal(true);
    QPalette pal = palette();
    // Window colours the dialog and Base the read-only text box. Both start from the same white,
    // so the box does not stand out as an input field.
    pal.setColor(QPalette::Window, ThemePalette::LightOnly(Qt::white, QPalette::Window));
    pal.setColor(QPalette::Base, ThemePalette::LightOnly(Qt::white, QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);
    // Has to come before the first look-up, which is the web address in the band.
    texts_.SetLanguage(session.Language());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("PanelBand"));
    QPalette bandPalette = band->palette();
    const QColor bandColour = ThemePalette::LightOnly(BandColour, QPalette::Button);
    bandPalette.setColor(QPalette::Window, bandColour);
    // Measured against the band colour really in use, not against BandColour, so the address stays
    // readable when the palette gives the band another colour.
    bandPalette.setColor(QPalette::WindowText, Contrast::KeepHue(WebColour, bandColour));
    band->setPalette(bandPalette);
    // A plain child widget paints no background of its own; without this the dialog's colour would
    // show instead of the band's.
    band->setAutoFillBackground(true);
    band->setFixedWidth(170);
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(12, 16, 12, 12);
    auto* logo = new QLabel(band);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    const QPixmap logoPixmap(QStringLiteral(":/resources/logo.png"));
    // 146 is the band's width of 170 less the margins of 12 on both sides.
    logo->setPixmap(logoPixmap.scaledToWidth(146, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ThemePalette::LightBehind(*logo);
    auto* web = new QLabel(band);
    web->setObjectName(QStringLiteral("LabelWeb"));
    web->setText(texts_.Text(TranslationTable::Section::Other, QStringLiteral("LabelWeb.Url")));
    web->setAlignment(Qt::AlignHCenter);
    bandLayout->addWidget(logo);
    bandLayout->addStretch(1);
    bandLayout->addWidget(web);
    layout->addWidget(band);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(18, 16, 18, 14);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(body);
    icon->setObjectName(QStringLiteral("ImageIcon"));
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(40, 40));
    labelUeberschrift_ = new QLabel(body);
    labelUeberschrift_->setObjectName(QStringLiteral("LabelUeberschrift"));
    QFont bold = labelUeberschrift_->font();
    bold.setBold(true);
    QFont heading = bold;
    heading.setPointSizeF(bold.pointSizeF() * 1.5);
    labelUeberschrift_->setFont(heading);
    head->addWidget(icon);
    head->addSpacing(8);
    head->addWidget(labelUeberschrift_, 1);
    bodyLayout->addLayout(head);
    bodyLayout->addSpacing(6);
    labelVersion_ = new QLabel(body);
    labelVersion_->setObjectName(QStringLiteral("LabelVersion"));
    labelVersion_->setFont(bold);
    bodyLayout->addWidget(labelVersion_);
    memoStatus_ = new QPlainTextEdit(body);
    memoStatus_->setObjectName(QStringLiteral("MemoStatus"));
    memoStatus_->setReadOnly(true);
    memoStatus_->setFrameShape(QFrame::NoFrame);
    // Keeps the keyboard focus on the buttons, since there is nothing to type here.
    memoStatus_->setFocusPolicy(Qt::NoFocus);
    memoStatus_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoStatus_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoStatus_->setMinimumWidth(320);
    // Room for three lines and 10 pixels more: a line spacing of 16 gives 58. With both scroll
    // bars off, a longer translation would be cut at this height.
    memoStatus_->setFixedHeight(memoStatus_->fontMetrics().lineSpacing() * 3 + 10);
    bodyLayout->addWidget(memoStatus_);
    bodyLayout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bitBtnJa_ = NewButton("BitBtnJa", QStringLiteral("Ja"));
    bitBtnNein_ = NewButton("BitBtnNein", QStringLiteral("Nein"));
    bitBtnOk_ = NewButton("BitBtnOk", QStringLiteral("Ok"));
    // All three buttons sit in the layout from left to right; the ones hidden further down take up
    // no room.
    for (QPushButton* button : {bitBtnJa_, bitBtnNein_, bitBtnOk_}) buttons->addWidget(button);
    bodyLayout->addLayout(buttons);
    layout->addWidget(body, 1);

    // Runs once all widgets exist and before the texts below, so that those depending on the kind
    // have the last word.
    TranslationApplier::Apply(this, texts_);
    // Any other kind is shown as "no update", with the Ok button alone.
    const bool found = dialogKind == KindUpdateGefunden;
    memoStatus_->setPlainText(
        texts_.Lookup(found ? QStringLiteral("MsgStatus_002") : QStringLiteral("MsgStatus_001")));
    labelVersion_->setText(
        texts_.Lookup(found ? QStringLiteral("MsgStatus_003") : QStringLiteral("MsgStatus_004")) +
        u' ' + newVersion);
    bitBtnJa_->setVisible(found);
    bitBtnNein_->setVisible(found);
    // The button asked for as default below is one of those left visible, so Return never answers
    // through a hidden one.
    bitBtnOk_->setVisible(!found);
    (found ? bitBtnJa_ : bitBtnOk_)->setDefault(true);
    // Taken after texts and visibility are settled, because both change the size hint. A hint of
    // 500 x 260 gives 560 x 260.
    setFixedSize(sizeHint().expandedTo(QSize(560, 240)));
    // Needs the final size, since rect() is used to centre. A parent centred at (960, 540) and a
    // size of 560 x 240 put the corner at (681, 421).
    if (parent) move(parent->frameGeometry().center() - rect().center());
}

// The answer is captured by value because the click comes long after this call has returned. Nein
// also ends in accept, so only the stored answer tells the buttons apart.
QPushButton* TUpdatesVorhandenForm::NewButton(const char* name, const QString& answer) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(90);
    connect(button, &QPushButton::clicked, this, [this, answer] {
        userAnswer_ = answer;
        accept();
    });
    return button;
}
