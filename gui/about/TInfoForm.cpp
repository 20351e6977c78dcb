/*
 * Builds the program's information dialog once, in the constructor, from a copied maker record and
 * facts about the computer, and leaves it fixed afterwards. Widgets are created first with object
 * names, then the translation pass runs over them, and only then are the title, version and system
 * facts written, so that their texts are the last to be set. The names are also how single labels
 * are found again later. A left click on the logo or the web address passes through the event
 * filter to the browser call.
 */
#include "gui/about/TInfoForm.h"

#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <string>

#include "core/about/LibraryVersions.h"
#include "core/about/SystemInfo.h"
#include "core/app/TranslationTable.h"
#include "core/log/ModuleIdentity.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/ThemePalette.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

const char* const BandColour = "#d3dee4";
// Qt's own logo, which Qt Widgets carries for its about box.
const char* const QtLogo = ":/qt-project.org/qmessagebox/images/qtlogo-64.png";

// An empty address gives an invalid URL, which OpenWeb then skips. QUrl::fromUserInput accepts an
// address typed without a scheme and adds http to a bare host name.
QUrl WebUrl(const QString& web) {
    if (web.isEmpty()) return {};
    return QUrl::fromUserInput(web);
}

}  // namespace

TInfoForm::TInfoForm(const QString& caption, QWidget* parent)
    : TInfoForm(caption, MakerInfo::LoadInstalled(), parent) {}

TInfoForm::TInfoForm(const QString& caption, const MakerInfo& maker, QWidget* parent)
    : QDialog(parent), maker_(maker) {
    // The object name must be set before FormCreate, which builds its translation table from
    // objectName().
    setObjectName(QStringLiteral("TInfoForm"));
    setModal(true);
    FormCreate(caption);
}

// The parent owns the label. The name is what LabelText and the set helper in FormCreate search
// for, so it must be unique within the dialog.
QLabel* TInfoForm::NewLabel(const char* name, QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void TInfoForm::FormCreate(const QString& caption) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ThemePalette::LightOnly(Qt::white, QPalette::Window));
    setPalette(pal);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The band on the left: logo, web address, "Powered by".
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("PanelBand"));
    const QColor bandColour =
        ThemePalette::LightOnly(QColor(QString::fromLatin1(BandColour)), QPalette::Button);
    // The selector names the object so that this background applies to the band alone and not to
    // the labels inside it.
    band->setStyleSheet(
        QStringLiteral("QWidget#PanelBand { background-color: %1; }").arg(bandColour.name()));
    // 190 less the two side margins of 12 leaves 166 pixels for content, so the logo scaled to 160
    // fits.
    band->setFixedWidth(190);
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(12, 16, 12, 16);
    imageLogo_ = NewLabel("ImageLogo", band);
    imageLogo_->setAlignment(Qt::AlignCenter);
    ThemePalette::LightBehind(*imageLogo_);
    if (!maker_.LogoPath.isEmpty())
        imageLogo_->setPixmap(
            QPixmap(maker_.LogoPath).scaledToWidth(160, Qt::SmoothTransformation));
    labelWeb_ = NewLabel("LabelWeb", band, maker_.Web);
    labelWeb_->setAlignment(Qt::AlignCenter);
    QFont underlined = labelWeb_->font();
    underlined.setUnderline(true);
    labelWeb_->setFont(underlined);
    labelWeb_->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(Contrast::KeepHue(QColor(0x1F, 0x4E, 0x79), bandColour).name()));
    // Labels have no clicked signal, so both report their clicks through eventFilter of this
    // dialog.
    for (QLabel* link : {imageLogo_, labelWeb_}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(maker_.Web);
        link->installEventFilter(this);
    }
    bandLayout->addWidget(imageLogo_);
    bandLayout->addWidget(labelWeb_);
    bandLayout->addStretch(1);
    auto* poweredBy = NewLabel("LabelPoweredBy_", band);
    poweredBy->setAlignment(Qt::AlignCenter);
    auto* poweredByImage = NewLabel("ImagePoweredBy", band);
    poweredByImage->setAlignment(Qt::AlignCenter);
    if (QFile::exists(QString::fromLatin1(QtLogo)))
        poweredByImage->setPixmap(QPixmap(QString::fromLatin1(QtLogo)));
    bandLayout->addWidget(poweredBy);
    bandLayout->addWidget(poweredByImage);
    outer->addWidget(band);

    auto* main = new QVBoxLayout();
    main->setContentsMargins(18, 16, 18, 12);
    auto* heading = new QHBoxLayout();
    auto* icon = NewLabel("ImageIcon", this);
    icon->setPixmap(QIcon(QStringLiteral(":/resources/orvane4.png")).pixmap(48, 48));
    auto* title = NewLabel("LabelTitel", this);
    QFont bold = title->font();
    bold.setBold(true);
    QFont big = bold;
    big.setPointSizeF(bold.pointSizeF() * 1.6);
    title->setFont(big);
    heading->addWidget(icon);
    heading->addWidget(title, 1);
    main->addLayout(heading);
    auto* version = NewLabel("LabelVersion", this);
    version->setFont(bold);
    main->addWidget(version);
    main->addSpacing(10);

    // Only the first entry spells out std::pair; the list's element type is deduced from it and
    // the braced entries convert to it.
    for (const auto& [name, text] : {std::pair{"LabelFirma", maker_.Firma},
                                     {"LabelStrasse", maker_.Strasse},
                                     {"LabelOrt", maker_.Ort},
                                     {"LabelLand", maker_.Land}})
        main->addWidget(NewLabel(name, this, text));
    auto* contact = new QGridLayout();
    contact->setHorizontalSpacing(12);
    int row = 0;
    for (const auto& [name, text] : {std::pair{"LabelTelefon", maker_.Telefon},
                                     {"LabelFax", maker_.Fax},
                                     {"LabelEMail", maker_.EMail},
                                     {"LabelHttp", maker_.Web}}) {
        // A caption takes the field's name plus an underscore: LabelFax_ is the caption, LabelFax
        // the value. The row counter advances only when the value is placed, so both land in one
        // row.
        contact->addWidget(NewLabel((std::string(name) + '_').c_str(), this), row, 0);
        auto* value = NewLabel(name, this, text);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        contact->addWidget(value, row++, 1);
    }
    contact->setColumnStretch(1, 1);
    main->addSpacing(6);
    main->addLayout(contact);
    main->addSpacing(12);

    auto* system = NewLabel("LabelSysteminfo_", this);
    system->setFont(bold);
    main->addWidget(system);
    auto* facts = new QGridLayout();
    facts->setHorizontalSpacing(12);
    row = 0;
    // These values stay empty here and are filled after the translation pass. They may wrap over
    // several lines, hence the captions aligned to the top.
    for (const char* name : {"LabelOS", "LabelCPU", "LabelRAM", "LabelBibliotheken"}) {
        facts->addWidget(NewLabel((std::string(name) + '_').c_str(), this), row, 0, Qt::AlignTop);
        auto* value = NewLabel(name, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        facts->addWidget(value, row++, 1);
    }
    facts->setColumnStretch(1, 1);
    main->addLayout(facts);
    main->addStretch(1);

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    ok->setMinimumWidth(90);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    main->addWidget(ok, 0, Qt::AlignRight);
    outer->addLayout(main, 1);

    TranslationTable texts(objectName());
    TranslationApplier::Apply(this, texts);
    setWindowTitle(caption);
    version->setText(
        texts.Lookup(QStringLiteral("strVersion")).arg(QString::fromLatin1(ProgramOwnVersion)));
    const QString notFilled = texts.Lookup(QStringLiteral("strNotFilled"));
    // Each name must belong to a label created above, because the search result is used without a
    // check. An empty value is replaced by the translated placeholder.
    auto set = [this, &notFilled](const char* name, const QString& value) {
        findChild<QLabel*>(QString::fromLatin1(name))->setText(value.isEmpty() ? notFilled : value);
    };
    set("LabelOS", SystemInfo::OperatingSystem());
    set("LabelCPU", SystemInfo::Processor());
    set("LabelRAM", SystemInfo::Memory());
    set("LabelBibliotheken", LibraryVersions::Line());

    // Measured last, because the size hint depends on the texts. A hint of 520 by 400 becomes 600
    // by 400, one of 700 by 400 stays as it is.
    setFixedSize(sizeHint().expandedTo(QSize(600, 0)));
}

// An unknown name gives an empty string, the same as an empty label.
QString TInfoForm::LabelText(const char* name) const {
    const auto* label = findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

void TInfoForm::OpenWeb() const {
    const QUrl url = WebUrl(maker_.Web);
    if (url.isValid()) QDesktopServices::openUrl(url);
}

// Returning true ends the handling of the click; other events go on to QDialog.
bool TInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == imageLogo_ || watched == labelWeb_) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenWeb();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
