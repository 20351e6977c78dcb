/*
 * Runs the main window: it connects commands, menus, dates and the log grid to one session that
 * holds the settings, the identity and the table of rows. A command that replaces the rows first
 * asks about unsaved ones, detaches the grid, does the work, sets the unsaved flag and attaches
 * the grid again. The form of the header line and the key of the note are remembered, so a change
 * of language can write both anew. Start-up goes from the constructor over the first show event to
 * the queued FormShow, and closing stores the settings.
 */
#include "gui/app/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/ConfigFile.h"
#include "core/app/EventText.h"
#include "core/app/Formats.h"
#include "core/app/HeaderLine.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/archive/ArchiveLocation.h"
#include "core/log/EventCatalogue.h"
#include "core/logfile/LogFileFormat.h"
#include "core/module/AddressList.h"
#include "core/module/LogFileName.h"
#include "core/module/TcpAddress.h"
#include "core/update/SettingsHandOver.h"
#include "gui/about/TInfoForm.h"
#include "gui/app/RecentFilesMenu.h"
#include "gui/app/TestdatenImporter.h"
#include "gui/archive/TArchivForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/logfile/TOeffnenProgressForm.h"
#include "gui/logfile/TOv4ZusammenfuegenForm.h"
#include "gui/logfile/TSpeichernProgressForm.h"
#include "gui/module/LinkFailureText.h"
#include "gui/module/TBetriebsprotokollForm.h"
#include "gui/module/TDatenAuslesenProgressForm.h"
#include "gui/module/TKommunikationForm.h"
#include "gui/module/TRAWmodeForm.h"
#include "gui/report/TDruckenForm.h"
#include "gui/statistics/TStatistikSchattenwurfForm.h"
#include "gui/statistics/TStatistikStandzeitenForm.h"
#include "gui/update/TUpdateModule.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/DateEdit.h"
#include "gui/widgets/DateRange.h"
#include "gui/widgets/DialogLocalizer.h"
#include "gui/widgets/EnterPressesButton.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/KeepMenuOpen.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/SettingsSaveMessage.h"
#include "gui/widgets/ThemePalette.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

const QColor WindowColour(0xC2, 0xD2, 0xDA);
// Dynamic properties read back later: the first says whether a command may be enabled at all, the
// second marks the plain areas on which a Ctrl+Alt click counts.
const char* const AvailableProperty = "orvaneAvailable";
const char* const BackgroundProperty = "orvaneBackground";

// The "unknown" placeholder of the identity in any of the three languages (exact match).
bool IsPlaceholder(const QString& text, const TranslationTable& texts) {
    // The table's current language is not enough: SwitchLanguage has already changed it when the
    // identity still holds the placeholder of the language before.
    for (const QString& language : TranslationTable::LanguageCodes())
        if (text ==
            texts.Text(TranslationTable::Section::String, QStringLiteral("strID_4"), language))
            return true;
    return false;
}

}  // namespace

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments), localizer_(std::make_unique<DialogLocalizer>()) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Orvane 4"));
    setMinimumSize(750, 480);
    // The program's font is every window's font: progress windows and message boxes too. The
    // window itself exists already and takes it explicitly.
    const QFont programFont(QStringLiteral("Tahoma"), 8);
    QApplication::setFont(programFont);
    // Like the font, the program's keys hold in every window: Enter presses a focused button.
    EnterPressesButton::Install();
    setFont(programFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ThemePalette::LightOnly(WindowColour, QPalette::Window));
    setPalette(pal);
    setAutoFillBackground(true);
    setAcceptDrops(true);

    // The order matters: menus and tool bar add the actions, and the grid made in
    // CreateCentralArea fills two of the menus. FormCreate comes last because it applies stored
    // settings and texts to everything made before.
    CreateActions();
    CreateCentralArea();
    CreateMenus();
    CreateToolBar();
    FormCreate();

    // Only set up here and started at the end of FormShow, so a start with /debug, which returns
    // earlier, does not run the silent update check.
    startupTimer_ = new QTimer(this);
    startupTimer_->setObjectName(QStringLiteral("TimerStart"));
    startupTimer_->setSingleShot(true);
    startupTimer_->setInterval(1000);
    connect(startupTimer_, &QTimer::timeout, this, [this] {
        startupTimer_->stop();
        Q_EMIT StartupTimerFired();
    });

    // The update module lives as long as the window: silent check from the start-up timer,
    // interactive check from Info, after asking whether the computer is online.
    auto* updates = new TUpdateModule(session_, this);
    connect(this, &TMainForm::StartupTimerFired, updates, &TUpdateModule::CheckUpdateSilent);
    // Unsaved rows are settled before the installer starts: the close after the hand-over
    // must not ask again, nor be refused while the installer already runs.
    updates->SetLeaveCheck([this] {
        if (!MayReplaceRows()) return false;
        // With the flag cleared, MayReplaceRows in closeEvent answers true at once. This matters
        // for discarded rows, where the flag is still set at this point.
        session_.SetUnsaved(false);
        return true;
    });
    connect(actUpdates_, &QAction::triggered, this, [this, updates] {
        if (!TUpdateModule::InternetConnected()) {
            MessageDialog::ShowKeys(this, texts_, QMessageBox::Critical,
                                    QStringLiteral("strCaption_1"), QStringLiteral("strMsg_3"));
            return;
        }
        updates->CheckUpdateInteractive();
    });
}

TMainForm::~TMainForm() = default;

QString TMainForm::SettingsDir() {
    return ProgramDir();
}

// The property keeps the fixed answer, while the enabled state changes with the rows and the link.
// UpdateCommandStates combines both, so an action created as unavailable is not switched on there.
QAction* TMainForm::NewAction(const char* name, bool available) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty(AvailableProperty, available);
    action->setEnabled(available);
    return action;
}

// An action without the property gives an invalid QVariant, whose toBool is false, so it counts as
// unavailable.
bool TMainForm::CommandAvailable(const QAction* action) const {
    return action->property(AvailableProperty).toBool();
}

// The actions get names and connections here but no captions; ApplyTexts runs the translation over
// them later.
void TMainForm::CreateActions() {
    actTestdatenLaden_ = NewAction("BarButtonTestdatenLaden");
    actBeenden_ = NewAction("BarButtonBeenden");
    actOeffnen_ = NewAction("BarButtonOeffnen");
    actSpeichern_ = NewAction("BarButtonSpeichern");
    actDrucken_ = NewAction("BarButtonDrucken");
    // The usual keys of these commands, shown beside their menu entries.
    actOeffnen_->setShortcut(QKeySequence::Open);
    actSpeichern_->setShortcut(QKeySequence::Save);
    actDrucken_->setShortcut(QKeySequence::Print);
    actBetriebsprotokoll_ = NewAction("BarButtonBetriebsprotokoll");
    actSchattenwurf_ = NewAction("BarButtonSchattenwurf");
    actStandzeiten_ = NewAction("BarButtonStandzeiten");
    actKommunikation_ = NewAction("BarButtonKommunikation");
    actZusammenfuegen_ = NewAction("BarButtonZusammenfuegen");
    actArchiv_ = NewAction("BarButtonArchiv");
    actUpdates_ = NewAction("BarButtonUpdates");
    actInfo_ = NewAction("BarButtonInfo");
    actDeutsch_ = NewAction("BarButtonDeutsch");
    actEnglish_ = NewAction("BarButtonEnglish");
    actDansk_ = NewAction("BarButtonDansk");
    actErweiteterFilter_ = NewAction("BarButtonErweiteterFilter");
    actErweiteterFilter_->setCheckable(true);

    const QStyle* s = style();
    actBeenden_->setIcon(ThemePalette::ShapeIcon(*s, QStyle::SP_DialogCloseButton));
    actOeffnen_->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    actSpeichern_->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    actDrucken_->setIcon(QIcon(QStringLiteral(":/resources/drucken.png")));

    connect(actTestdatenLaden_, &QAction::triggered, this, &TMainForm::TestdatenLadenClick);
    connect(actBeenden_, &QAction::triggered, this, &QWidget::close);
    connect(actOeffnen_, &QAction::triggered, this, &TMainForm::OeffnenClick);
    connect(actSpeichern_, &QAction::triggered, this, &TMainForm::SpeichernClick);
    // grid_ does not exist yet when this is connected; the lambda reads it through this at the
    // click, when the central area is there. Statistics and printing get the rows shown at that
    // moment, so the filter counts. exec blocks until the window closes, which lets the form live
    // on the stack.
    connect(actSchattenwurf_, &QAction::triggered, this, [this] {
        if (grid_->ShownRowCount() == 0) return;
        TStatistikSchattenwurfForm form(session_, grid_->ShownRows(), this);
        connect(&form, &StatisticsFormBase::Exported, this, &TMainForm::ShowExported);
        form.exec();
    });
    connect(actStandzeiten_, &QAction::triggered, this, [this] {
        if (grid_->ShownRowCount() == 0) return;
        TStatistikStandzeitenForm form(session_, grid_->ShownRows(), this);
        connect(&form, &StatisticsFormBase::Exported, this, &TMainForm::ShowExported);
        form.exec();
    });
    // No signal is connected here, unlike for the statistics; the written path is asked for after
    // exec, and an empty one leaves the note as it is.
    connect(actDrucken_, &QAction::triggered, this, [this] {
        if (grid_->ShownRowCount() == 0) return;
        TDruckenForm form(session_, grid_->ShownRows(), grid_->FilterText(), this);
        form.exec();
        if (!form.WrittenPath().isEmpty()) ShowExported(form.WrittenPath());
    });
    connect(actBetriebsprotokoll_, &QAction::triggered, this, [this] {
        TBetriebsprotokollForm form(session_, DatumVon(), DatumBis(), this);
        connect(&form, &TBetriebsprotokollForm::Exported, this, &TMainForm::ShowExported);
        form.exec();
    });
    connect(actKommunikation_, &QAction::triggered, this, &TMainForm::KommunikationClick);
    connect(actZusammenfuegen_, &QAction::triggered, this, &TMainForm::ZusammenfuegenClick);
    connect(actArchiv_, &QAction::triggered, this,
            [this] { ArchivClick(ArchiveLocation::DefaultText()); });
    connect(actInfo_, &QAction::triggered, this, &TMainForm::InfoClick);
    connect(actDeutsch_, &QAction::triggered, this,
            [this] { SwitchLanguage(QStringLiteral("de")); });
    connect(actEnglish_, &QAction::triggered, this,
            [this] { SwitchLanguage(QStringLiteral("uk")); });
    connect(actDansk_, &QAction::triggered, this, [this] { SwitchLanguage(QStringLiteral("dk")); });
    // toggled, unlike triggered, also fires when setChecked changes the state from code, so the
    // grid follows FormCreate as well as a click.
    connect(actErweiteterFilter_, &QAction::toggled, this,
            [this](bool on) { grid_->SetGroupByBoxVisible(on); });
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("BarManagerBar1"));
    // The fixed light background is left out on a dark palette, where light menu text would be
    // hard to read on it.
    if (!ThemePalette::IsDark(QApplication::palette()))
        bar->setStyleSheet(QStringLiteral("QMenuBar { background-color: #B5C9D2; }"));
    auto newMenu = [this](QWidget* parent, const char* name) {
        auto* menu = new QMenu(parent);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    menuDatei_ = newMenu(bar, "BarSubItemDatei");
    menuDatei_->addAction(actTestdatenLaden_);
    menuZuletzt_ = new RecentFilesMenu(recent_, texts_, menuDatei_);
    connect(menuZuletzt_, &RecentFilesMenu::FileChosen, this,
            [this](const QString& path) { LoadFile(path, true); });
    menuDatei_->addMenu(menuZuletzt_);
    menuDatei_->addSeparator();
    menuDatei_->addAction(actBeenden_);
    // Hidden until SetRawMode(true) shows it.
    actTestdatenLaden_->setVisible(false);

    menuAnsicht_ = newMenu(bar, "BarSubItemAnsicht");
    grid_->PopulateViewMenu(menuAnsicht_);  // the grid keeps its own menus open

    menuProtokolle_ = newMenu(bar, "BarSubItemProtokolle");
    menuProtokolle_->addAction(actOeffnen_);
    menuProtokolle_->addAction(actArchiv_);
    menuProtokolle_->addAction(actSpeichern_);
    menuProtokolle_->addAction(actDrucken_);
    menuProtokolle_->addSeparator();
    menuProtokolle_->addAction(actBetriebsprotokoll_);

    menuStatistik_ = newMenu(bar, "BarSubItemStatistik");
    menuStatistik_->addAction(actSchattenwurf_);
    menuStatistik_->addAction(actStandzeiten_);

    menuEinstellungen_ = newMenu(bar, "BarSubItemEinstellungen");
    menuEinstellungen_->addAction(actKommunikation_);
    menuSprachen_ = newMenu(menuEinstellungen_, "BarSubItemSprachen");
    // The current language is marked.
    auto* languages = new QActionGroup(this);
    // Ticking one language unticks the other two; ApplyTexts ticks the one in the settings.
    languages->setExclusive(true);
    for (QAction* action : {actDeutsch_, actEnglish_, actDansk_}) {
        action->setCheckable(true);
        languages->addAction(action);
    }
    menuSprachen_->addAction(actDeutsch_);
    menuSprachen_->addAction(actEnglish_);
    menuSprachen_->addAction(actDansk_);
    menuEinstellungen_->addMenu(menuSprachen_);
    menuMarkierungen_ = newMenu(menuEinstellungen_, "BarSubItemMarkierungen");
    grid_->PopulateMarkingMenu(menuMarkierungen_);
    menuEinstellungen_->addMenu(menuMarkierungen_);
    menuEinstellungen_->addAction(actErweiteterFilter_);
    KeepMenuOpen::Install(menuEinstellungen_);

    menuWerkzeuge_ = newMenu(bar, "BarSubItemWerkzeuge");
    menuWerkzeuge_->addAction(actZusammenfuegen_);

    menuInfo_ = newMenu(bar, "BarSubItemInfo");
    menuInfo_->addAction(actUpdates_);
    menuInfo_->addAction(actInfo_);

    // The order in this list is the order of the menus in the bar.
    for (QMenu* menu : {menuDatei_, menuAnsicht_, menuProtokolle_, menuStatistik_,
                        menuEinstellungen_, menuWerkzeuge_, menuInfo_})
        bar->addMenu(menu);
}

void TMainForm::CreateToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("BarManagerBar2"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (!ThemePalette::IsDark(QApplication::palette()))
        bar->setStyleSheet(
            QStringLiteral("QToolBar { background-color: #ABC1CB; border: none; }"
                           "QToolButton:disabled { color: #6f8793; }"));
    // QMainWindow has a context menu of its own with entries to hide tool bars. The hidden entry
    // and the policy below keep the user from losing this bar, for which CreateMenus adds no entry
    // to bring it back.
    bar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    bar->addAction(actBeenden_);
    bar->addSeparator();
    bar->addAction(actOeffnen_);
    bar->addAction(actSpeichern_);
    bar->addSeparator();
    bar->addAction(actDrucken_);
    addToolBar(Qt::TopToolBarArea, bar);
}

void TMainForm::CreateCentralArea() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelHintergrund"));
    // mousePressEvent looks for this property; widgets without it, such as the labels and the
    // button, do not count as background.
    central->setProperty(BackgroundProperty, true);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 6);

    auto* top = new QWidget(central);
    top->setProperty(BackgroundProperty, true);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    labelID_ = new QLabel(top);
    labelID_->setObjectName(QStringLiteral("LabelID"));
    labelID_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labelRAWmode_ = new QLabel(QStringLiteral("RAW mode"), top);
    labelRAWmode_->setObjectName(QStringLiteral("LabelRAWmode"));
    // The red is matched to the window colour, so the window palette must be set before, as the
    // constructor does.
    labelRAWmode_->setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-weight: bold; }")
            .arg(Contrast::KeepHue(Qt::red, palette().color(QPalette::Window)).name()));
    labelRAWmode_->setVisible(false);
    topLayout->addWidget(labelID_, 1);
    topLayout->addWidget(labelRAWmode_);
    layout->addWidget(top);

    // The grid works on the session's own table, the same object that readouts, files and the
    // archive fill. That is why those jobs detach it first.
    grid_ = new LogGrid(&session_.MemData(), central);
    grid_->setObjectName(QStringLiteral("cxGridProtokollDaten"));
    layout->addWidget(grid_, 1);
    // UpdateCommandStates writes to labelZeilen_, which is created just below; the grid must not
    // report a change before that.
    connect(grid_, &LogGrid::ShownRowsChanged, this, &TMainForm::UpdateCommandStates);

    // Rows of the table and rows the grid shows after its filter.
    labelZeilen_ = new QLabel(this);
    labelZeilen_->setObjectName(QStringLiteral("LabelZeilen"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(false);
    // Why the last command changed nothing ("Keine lesbare Protokolldatei: ..."), left of the
    // counts. Both permanent: the hints of the commands shown there while hovering must not hide
    // them.
    labelHinweis_ = new QLabel(this);
    labelHinweis_->setObjectName(QStringLiteral("LabelHinweis"));
    labelHinweis_->setContentsMargins(0, 0, 12, 0);
    statusBar()->addPermanentWidget(labelHinweis_);
    statusBar()->addPermanentWidget(labelZeilen_);

    auto* bottom = new QWidget(central);
    bottom->setProperty(BackgroundProperty, true);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 4, 0, 0);

    auto* shape = new QFrame(bottom);
    shape->setObjectName(QStringLiteral("ShapeProtokoll"));
    shape->setFrameShape(QFrame::StyledPanel);
    shape->setFrameShadow(QFrame::Plain);
    // QLabel derives from QFrame, so without the object name in the selector the labels inside
    // would get the border too.
    shape->setStyleSheet(
        QStringLiteral("QFrame#ShapeProtokoll { border: 1px solid #7f97a3; border-radius: 3px; }"));
    auto* shapeLayout = new QVBoxLayout(shape);
    shapeLayout->setContentsMargins(8, 4, 8, 8);
    auto* labelProtokoll = new QLabel(shape);
    labelProtokoll->setObjectName(QStringLiteral("LabelProtokoll_"));
    QFont bold = labelProtokoll->font();
    bold.setBold(true);
    labelProtokoll->setFont(bold);
    shapeLayout->addWidget(labelProtokoll);
    auto* row = new QHBoxLayout();
    auto* labelVon = new QLabel(shape);
    labelVon->setObjectName(QStringLiteral("LabelVon_"));
    dateEditVon_ = new DateEdit(shape);
    dateEditVon_->setObjectName(QStringLiteral("DateEditVon"));
    // The buddy gets the focus when the label's mnemonic key is pressed.
    labelVon->setBuddy(dateEditVon_);
    auto* labelBis = new QLabel(shape);
    labelBis->setObjectName(QStringLiteral("LabelBis_"));
    dateEditBis_ = new DateEdit(shape);
    dateEditBis_->setObjectName(QStringLiteral("DateEditBis"));
    labelBis->setBuddy(dateEditBis_);
    bitBtnProAuslesen_ = new QPushButton(shape);
    bitBtnProAuslesen_->setObjectName(QStringLiteral("BitBtnProAuslesen"));
    bitBtnProAuslesen_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bitBtnProAuslesen_->setMinimumWidth(90);
    connect(bitBtnProAuslesen_, &QPushButton::clicked, this, &TMainForm::BitBtnProAuslesenClick);
    row->addWidget(labelVon);
    row->addWidget(dateEditVon_);
    row->addSpacing(12);
    row->addWidget(labelBis);
    row->addWidget(dateEditBis_);
    row->addSpacing(12);
    row->addWidget(bitBtnProAuslesen_);
    shapeLayout->addLayout(row);
    bottomLayout->addWidget(shape);
    bottomLayout->addStretch(1);

    imageLogo_ = new QLabel(bottom);
    imageLogo_->setObjectName(QStringLiteral("ImageLogo"));
    imageLogo_->setPixmap(QPixmap(QStringLiteral(":/resources/logo.png")));
    imageLogo_->setCursor(Qt::PointingHandCursor);
    ThemePalette::LightBehind(*imageLogo_);
    // QLabel has no clicked signal; the click comes in through eventFilter.
    imageLogo_->installEventFilter(this);
    bottomLayout->addWidget(imageLogo_, 0, Qt::AlignBottom);
    layout->addWidget(bottom);

    setCentralWidget(central);
}

void TMainForm::FormCreate() {
    WindowSettings window;
    // A flag reset that could not be saved is told once the window shows.
    QString reason;
    // The hand-over runs before ReadStartup, so that the settings read are those it leaves behind.
    if (!HandOverAtStart(SettingsDir(), &reason)) startupSaveFailure_ = reason;
    ConfigFile::ReadStartup(SettingsDir(), session_.Settings(), window);
    // An unknown language code is taken as German and stored as such at close.
    if (TranslationTable::LanguageIndex(session_.Settings().Sprache) < 0)
        session_.Settings().Sprache = QStringLiteral("de");
    ApplyWindowSettings(window);
    grid_->ApplySettings(window);
    actErweiteterFilter_->setChecked(window.ErweiteterFilter);
    recent_.Read(IniFile(ConfigFile::PathIn(SettingsDir())));
    // setChecked signals only a change. If the action already has the stored state, the grid hears
    // nothing from it, so the box is also set directly.
    grid_->SetGroupByBoxVisible(window.ErweiteterFilter);
    // Kept apart from the settings and renewed when the communication window is accepted.
    betriebsprotokollTcp_ = session_.Settings().KomAktiv == QLatin1String("tcp");

    // Texts, grid and localizer have to change together, as in SwitchLanguage; ApplyTexts follows
    // once all three have the language.
    texts_.SetLanguage(session_.Settings().Sprache);
    grid_->SetLanguage(session_.Settings().Sprache);
    localizer_->Switch(session_.Settings().Sprache);
    ApplyTexts();

    // The unknown identity takes its wording from texts_, which must therefore have its language
    // first.
    SetUnknown(session_.Identity(), texts_);
    const QDate today = QDate::currentDate();
    dateEditVon_->SetDate(today);
    dateEditBis_->SetDate(today);
    // The window starts outside raw mode and with empty raw traces.
    SetRawMode(false);
    session_.RawRecordLines().clear();
    session_.RawTraceLines().clear();
    UpdateCommandStates();
}

// The stored place and size, moved and shrunk onto the available screens: a window kept where it
// fits, one off every screen (or larger than it) brought onto the screen it overlaps most.
static QRect FitToScreens(const QRect& wanted) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return wanted;
    // The primary screen stays the choice when the window overlaps none of them.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    qint64 best = 0;
    for (const QScreen* screen : screens) {
        const QRect available = screen->availableGeometry();
        if (available.contains(wanted)) return wanted;
        // Rectangles that do not touch intersect to an empty one with area 0, which cannot beat
        // best.
        const QRect overlap = available.intersected(wanted);
        if (qint64(overlap.width()) * overlap.height() > best) {
            best = qint64(overlap.width()) * overlap.height();
            area = available;
        }
    }
    // Cutting the size to the area first keeps the upper limit of each clamp below at or above its
    // lower one, which std::clamp requires.
    const QSize size = wanted.size().boundedTo(area.size()).expandedTo(QSize(1, 1));
    // QRect::right() is the last pixel inside, hence the + 1. On an area from 0 to 1919, a window
    // 800 wide stored at 1500 moves to 1919 - 800 + 1 = 1120, and its right edge lands on 1919.
    const int left = std::clamp(wanted.left(), area.left(), area.right() - size.width() + 1);
    const int top = std::clamp(wanted.top(), area.top(), area.bottom() - size.height() + 1);
    return QRect(QPoint(left, top), size);
}

void TMainForm::ApplyWindowSettings(const WindowSettings& window) {
    // Stored values come from a file anyone may have edited; out-of-range ones must not make a
    // huge window or one nobody can reach.
    const auto bounded = [](long long v) {
        // A limit of one million keeps sums such as left plus width, at most two million, inside
        // int.
        return int(std::clamp<long long>(v, -1000000, 1000000));
    };
    // A stored width of 0 or -5 becomes 1 here; resize then raises it to the minimum of 750 set in
    // the constructor.
    const QRect wanted(bounded(window.Left), bounded(window.Top),
                       std::max(1, bounded(window.Width)), std::max(1, bounded(window.Height)));
    const QRect fitted = FitToScreens(wanted);
    move(fitted.topLeft());
    resize(fitted.size());
    // Maximised last, after move and resize, so that restoring the window gives back the fitted
    // place and size.
    if (window.FullScreen) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::ApplyTexts() {
    // The pass works on the captions of the whole window, so whatever is composed at run time has
    // to be written after it: title, row counts, note and header line.
    TranslationApplier::Apply(this, texts_);
    setWindowTitle(QStringLiteral("Orvane 4"));
    const QString url =
        texts_.Text(TranslationTable::Section::Other, QStringLiteral("ImageLogo.Url"));
    imageLogo_->setToolTip(url);
    const QLocale locale;
    for (DateEdit* edit : {dateEditVon_, dateEditBis_}) {
        edit->CalendarWidget()->setLocale(locale);
        edit->SetLanguage(session_.Settings().Sprache);
    }
    if (labelZeilen_) UpdateCommandStates();
    if (labelHinweis_) ShowNote();
    const QString language = session_.Settings().Sprache;
    // setChecked does not emit triggered, so marking the language does not call SwitchLanguage
    // again.
    actDeutsch_->setChecked(language == QLatin1String("de"));
    actEnglish_->setChecked(language == QLatin1String("uk"));
    actDansk_->setChecked(language == QLatin1String("dk"));
    // The header line is built again in the form it had last. A line given through ShowHeaderLine
    // counts as Full and is rebuilt from the identity.
    switch (headerForm_) {
        case HeaderForm::Caption:
            break;  // the translated caption of LabelID was set above
        case HeaderForm::Short:
            labelID_->setText(ShortHeaderLine(texts_));
            break;
        case HeaderForm::Full:
            labelID_->setText(FullHeaderLine(session_.Identity(), texts_));
            break;
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again, for instance when a hidden window is shown once more; the start work
    // must run only once.
    if (shown_) return;
    shown_ = true;
    // The modal loading window must not open inside the show event itself.
    QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

// Runs from the event loop after the first show. The order is failed hand-over, debug switch, file
// from the command line, timer; /debug leaves before the last two.
void TMainForm::FormShow() {
    if (startupSaveFailure_) {
        SettingsSaveMessage::Show(this, session_.Settings().Sprache,
                                  ConfigFile::PathIn(SettingsDir()), *startupSaveFailure_);
        startupSaveFailure_.reset();
    }
    session_.SetDebugMode(false);
    // value(0) gives an empty string when there are no arguments.
    const QString first = arguments_.value(0);
    if (first == QLatin1String("/debug")) {
        session_.SetDebugMode(true);
        return;  // no file, no update check in this run
    }
    // The loading window is modal, so the timer below starts counting only after the file is done.
    // The filter is left alone here, unlike when the user opens a file.
    if (!first.isEmpty()) LoadFile(first, false);
    startupTimer_->start();
}

// A false answer covers Cancel as well as a save that was called off or failed; the window then
// stays open and no settings are stored.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (!MayReplaceRows()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    WindowSettings window;
    // Only the keys of this window's state change; the stored position stays when maximised.
    const Qt::WindowStates state = windowState();
    // In these states the place and size in window are not filled in, and the flag is passed on to
    // WriteShutdown.
    const bool maximised =
        state.testFlag(Qt::WindowMaximized) || state.testFlag(Qt::WindowFullScreen);
    if (!maximised) {
        // A minimised window stores the place and size it comes back to when restored, not
        // the far-off place some systems report for it.
        QRect stored(pos(), size());
        // normalGeometry leaves out the window frame, while move() at the next start expects the
        // position with it. The difference between pos() and geometry() is the frame: with an
        // offset of (-8, -31), a normal geometry at (108, 131) is stored as (100, 100).
        if (state.testFlag(Qt::WindowMinimized))
            stored = normalGeometry().translated(pos() - geometry().topLeft());
        window.Left = stored.x();
        window.Top = stored.y();
        window.Width = stored.width();
        window.Height = stored.height();
    }
    grid_->StoreSettings(window);
    window.ErweiteterFilter = actErweiteterFilter_->isChecked();
    QString reason;
    bool saved =
        ConfigFile::WriteShutdown(SettingsDir(), session_.Settings(), window, maximised, &reason);
    if (saved) {
        // Opened only after WriteShutdown has finished, so that the recent files are added to what
        // it just stored instead of putting older values back.
        IniFile ini(ConfigFile::PathIn(SettingsDir()));
        recent_.Write(ini);
        saved = ini.Save(&reason);
    }
    // A failed save is reported but does not keep the window open: closeEvent accepts after this
    // in either case.
    if (!saved)
        SettingsSaveMessage::Show(this, session_.Settings().Sprache,
                                  ConfigFile::PathIn(SettingsDir()), reason);
    session_.RawRecordLines().clear();
    session_.RawTraceLines().clear();
}

// Printing and statistics work on the shown rows, saving on the whole table. With 500 rows and a
// filter that hides them all, the first three commands are off while saving stays on. It also
// writes the row counts, which is why a change of language calls it too.
void TMainForm::UpdateCommandStates() {
    const qsizetype shown = grid_->ShownRowCount();
    const bool rows = shown > 0;
    for (QAction* action : {actDrucken_, actSchattenwurf_, actStandzeiten_})
        action->setEnabled(CommandAvailable(action) && rows);
    actSpeichern_->setEnabled(CommandAvailable(actSpeichern_) && !session_.MemData().IsEmpty());
    labelZeilen_->setText(texts_.Lookup(QStringLiteral("strZeilen"))
                              .arg(Formats::FormatInteger(session_.MemData().RowCount()),
                                   Formats::FormatInteger(shown)));
    // Offered for the TCP link only, whatever the table holds.
    actBetriebsprotokoll_->setEnabled(CommandAvailable(actBetriebsprotokoll_) &&
                                      betriebsprotokollTcp_);
}

void TMainForm::KommunikationClick() {
    TKommunikationForm form(session_, QDir(SettingsDir()).filePath(AddressList::FileName()),
                            DatumVon(), DatumBis(), this);
    // Cancel leaves the remembered link type as it was.
    if (form.exec() == QDialog::Accepted)
        SetBetriebsprotokollEnabled(session_.Settings().KomAktiv == QLatin1String("tcp"));
}

void TMainForm::SetBetriebsprotokollEnabled(bool enabled) {
    betriebsprotokollTcp_ = enabled;
    UpdateCommandStates();
}

QString TMainForm::HeaderLine() const {
    return labelID_->text();
}

QString TMainForm::RowCountText() const {
    return labelZeilen_->text();
}

QString TMainForm::NoteText() const {
    return labelHinweis_->text();
}

// Key and argument are kept rather than the finished text, so ApplyTexts can show the note in the
// new language. An empty key clears the label.
void TMainForm::ShowNote() {
    labelHinweis_->setText(noteKey_.isEmpty() ? QString() : texts_.Lookup(noteKey_).arg(noteArg_));
}

QDate TMainForm::DatumVon() const {
    return dateEditVon_->Date();
}

QDate TMainForm::DatumBis() const {
    return dateEditBis_->Date();
}

void TMainForm::SetDatumVon(const QDate& date) {
    dateEditVon_->SetDate(date);
}

void TMainForm::SetDatumBis(const QDate& date) {
    dateEditBis_->SetDate(date);
}

void TMainForm::RebuildHeaderLine() {
    headerForm_ = HeaderForm::Full;
    labelID_->setText(FullHeaderLine(session_.Identity(), texts_));
}

// Takes a line composed elsewhere, such as by a running readout. It is recorded as Full, so the
// next change of language replaces it with one built from the identity.
void TMainForm::ShowHeaderLine(const QString& text) {
    headerForm_ = HeaderForm::Full;
    labelID_->setText(text);
}

// Used at the start of a readout, in place of the identity that belonged to the rows being
// dropped.
void TMainForm::ShowShortHeaderLine() {
    headerForm_ = HeaderForm::Short;
    labelID_->setText(ShortHeaderLine(texts_));
}

// The label and the test data entry follow the session's flag, so the mode has to be changed
// through here and not on the session alone.
void TMainForm::SetRawMode(bool on) {
    session_.SetRawMode(on);
    labelRAWmode_->setVisible(on);
    actTestdatenLaden_->setVisible(on);
}

// Ctrl+Alt with the left button on the free background switches raw mode on and off.
void TMainForm::mousePressEvent(QMouseEvent* event) {
    QMainWindow::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!mods.testFlag(Qt::ControlModifier) || !mods.testFlag(Qt::AltModifier)) return;
    // Only the free background counts, not a label or any other control.
    QWidget* hit = childAt(event->position().toPoint());
    // childAt finds the deepest widget under the pointer. Null means the window itself, which
    // counts as background; a press that a plain label lets through to the window is caught here.
    if (hit && !hit->property(BackgroundProperty).toBool()) return;
    SetRawMode(!session_.RawMode());
}

// A log file dragged from a file manager: the first local file is loaded as "Öffnen" does, when it
// is named as a log file (.ov4, .ov3, .ov2); anything else is not taken.
static QString DroppedLogFile(const QMimeData* data) {
    // Only the first entry is looked at: a text file followed by an .ov4 file is refused. isEmpty
    // is tested before first(), which needs a list that is not empty.
    if (!data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    return LogFileKindOf(path) == LogFileKind::Unknown ? QString() : path;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that is not accepted here brings no drop event.
    if (!DroppedLogFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString path = DroppedLogFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The drop must end before the modal loading window opens.
    QTimer::singleShot(0, this, [this, path] { LoadFile(path, true); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imageLogo_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ImageLogoClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ImageLogoClick() {
    // The address is a translated text and may differ by language; an empty one makes the click do
    // nothing.
    const QString url =
        texts_.Text(TranslationTable::Section::Other, QStringLiteral("ImageLogo.Url"));
    if (!url.isEmpty()) QDesktopServices::openUrl(QUrl(url));
}

void TMainForm::SwitchLanguage(const QString& language) {
    // An unknown code changes nothing here, while FormCreate falls back to German.
    if (TranslationTable::LanguageIndex(language) < 0) return;
    // The setting must be stored before ApplyTexts, which reads it for the date fields and the
    // language marks.
    session_.Settings().Sprache = language;
    texts_.SetLanguage(language);
    localizer_->Switch(language);
    grid_->SetLanguage(language);
    ApplyTexts();

    const QString placeholder = texts_.Lookup(QStringLiteral("strID_4"));
    // Only a field that is exactly a placeholder is replaced; a real name stays. The header line
    // is built after this loop, so it picks up the new placeholder.
    for (QString* text : {&session_.Identity().ModuleName, &session_.Identity().Location,
                          &session_.Identity().FirmwareVersion, &session_.Identity().ProgramVersion,
                          &session_.Identity().ProtocolVersion})
        if (IsPlaceholder(*text, texts_)) *text = placeholder;
    RebuildHeaderLine();

    // The event texts are stored in the rows, so they are formed again from the event codes in the
    // new language. The grid is detached while the table changes.
    if (!session_.MemData().IsEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        grid_->DetachTable();
        const TranslationTable& texts = texts_;
        session_.MemData().RewriteEventTexts(
            [&texts](int code) { return FormatEventText(code, texts); }, QStringLiteral("  "));
        grid_->AttachTable();
        grid_->MakeFirstRowCurrent();
        QApplication::restoreOverrideCursor();
    }
}

void TMainForm::SetNote(const QString& key, const QString& arg) {
    noteKey_ = key;
    noteArg_ = arg;
    ShowNote();
}

void TMainForm::ShowExported(const QString& path) {
    SetNote(QStringLiteral("strExportiert"), QDir::toNativeSeparators(path));
}

// Starts a job that rewrites the table and has to be closed by EndJob, or the grid stays detached.
// The old note is cleared here, so a command may set its own note only after BeginJob.
void TMainForm::BeginJob() {
    SetNote({}, {});
    grid_->DetachTable();
}

void TMainForm::EndJob() {
    // Attached first, because the current row and the counts refer to the new rows.
    grid_->AttachTable();
    grid_->MakeFirstRowCurrent();
    UpdateCommandStates();
}

// The questions come before the first change: dates, link settings, confirmation for a link other
// than TCP, unsaved rows. Leaving at one of them keeps rows and header as they were.
void TMainForm::BitBtnProAuslesenClick() {
    if (!DateRange::Check(this, texts_, QStringLiteral("strCaption_1"), dateEditVon_, dateEditBis_))
        return;
    if (!CheckLinkSettings()) return;
    if (session_.Settings().KomAktiv != QLatin1String("tcp")) {
        if (MessageDialog::ShowKeys(this, texts_, QMessageBox::Question,
                                    QStringLiteral("strCaption_2"), QStringLiteral("strMsg_2"),
                                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (!MayReplaceRows()) return;
    ShowShortHeaderLine();
    BeginJob();
    session_.MemData().Clear();
    {
        // The inner block destroys the progress window, and with it the connection, before the
        // grid is attached.
        TDatenAuslesenProgressForm progress(session_, DatumVon(), DatumBis(), this);
        connect(&progress, &TDatenAuslesenProgressForm::HeaderLineChanged, this,
                &TMainForm::ShowHeaderLine);
        progress.exec();
    }
    // Whatever rows are there count as unsaved, even if the readout ended early; an empty table
    // has nothing to lose.
    session_.SetUnsaved(!session_.MemData().IsEmpty());
    EndJob();
    // In raw mode the recorded traces follow the readout, once the grid is attached again.
    if (session_.RawMode()) {
        TRAWmodeForm raw(session_.RawTraceLines(), session_.RawRecordLines(), this);
        raw.exec();
    }
}

// save outranks several when the mode is chosen. Callers take an empty path as a cancelled dialog.
QString TMainForm::AskFileName(const QString& dialogName, bool save, bool several,
                               const QString& suffix, const QString& offered) {
    FileDialog::Request request;
    request.fileName = offered;
    request.name = dialogName;
    request.mode = save ? FileDialog::Mode::Save
                        : (several ? FileDialog::Mode::OpenSeveral : FileDialog::Mode::Open);
    request.suffix = suffix;
    // Where a file was last opened or saved with success; at the first start, beside the
    // log file opened last in an earlier run.
    if (FileDialog::LastFolder().isEmpty() && !recent_.Paths().isEmpty())
        request.folder = QFileInfo(recent_.Paths().first()).absolutePath();
    // Several files may be chosen; only the first one is used.
    return FileDialog::AskOne(this, texts_, request);
}

// Each branch only collects a reason; an empty one at the end means that no objection was found
// and the readout may go on.
bool TMainForm::CheckLinkSettings() {
    const AppSettings& s = session_.Settings();
    QString reason;
    if (s.KomAktiv == QLatin1String("tcp")) {
        const LinkFailure failure = TcpAddress::Parse(s.IP, s.Port).failure;
        if (failure != LinkFailure::None) {
            // The failure texts come from a table of their own, which needs the session's language
            // set first.
            TranslationTable readoutTexts(QStringLiteral("ReadoutTexts"));
            readoutTexts.SetLanguage(session_.Language());
            reason = LinkFailureText(readoutTexts, failure, s);
        }
    } else if (s.KomAktiv == QLatin1String("com")) {
        // A port name made of blanks counts as missing.
        if (s.ComPort.trimmed().isEmpty())
            reason = texts_.Lookup(QStringLiteral("strGrund_KeinComPort"));
    } else {
        // A value other than tcp and com is refused, and the message quotes it.
        reason = texts_.Lookup(QStringLiteral("strGrund_KomAktiv")).arg(s.KomAktiv);
    }
    if (reason.isEmpty()) return true;
    MessageDialog::Show(
        this, texts_, QMessageBox::Warning, texts_.Lookup(QStringLiteral("strCaption_1")),
        texts_.Lookup(QStringLiteral("strMsgEinstellungen")), QMessageBox::Ok, reason);
    return false;
}

// True means the caller may drop the rows. The flag alone does not raise the question, since an
// empty table has nothing to lose. Save answers true only after a complete save, and Cancel
// answers false. Discard leaves the flag set, so the caller has to set it for the new rows.
bool TMainForm::MayReplaceRows() {
    if (!session_.Unsaved() || session_.MemData().IsEmpty()) return true;
    switch (
        MessageDialog::ShowKeys(this, texts_, QMessageBox::Question, QStringLiteral("strCaption_1"),
                                QStringLiteral("strMsgUngesichert"),
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
        case QMessageBox::Save:
            return AskAndSave();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

void TMainForm::OeffnenClick() {
    const QString path =
        AskFileName(QStringLiteral("OpenDialog"), false, true, QStringLiteral("ov4"));
    if (!path.isEmpty()) LoadFile(path, true);
}

// clearFilter is true for files the user picks or drops, and false for the one from the command
// line.
void TMainForm::LoadFile(const QString& path, bool clearFilter) {
    if (!MayReplaceRows()) return;
    session_.SetLoadFileName(path);
    // Shown again when the file turns out unreadable: the identity read from it showed meanwhile.
    const QString header = labelID_->text();
    const HeaderForm headerForm = headerForm_;
    BeginJob();
    bool unreadable = false;
    {
        TOeffnenProgressForm progress(session_, path, this);
        connect(&progress, &TOeffnenProgressForm::IdentityChanged, this,
                &TMainForm::RebuildHeaderLine);
        progress.exec();
        unreadable = progress.Unreadable();
        // An unreadable file changes neither the filter nor the unsaved flag.
        if (!unreadable) {
            if (clearFilter) grid_->ClearFilter();
            session_.SetUnsaved(false);
        }
        // Only a file that replaced the rows enters the recent list and sets the remembered
        // folder.
        if (progress.Replaced()) {
            recent_.Add(path);
            FileDialog::Remember(path);
        }
    }
    if (unreadable) {
        // Text and form go back together; with the text alone, a change of language would rebuild
        // the line in the wrong form. The note has to come after BeginJob, which clears notes.
        headerForm_ = headerForm;
        labelID_->setText(header);
        SetNote(QStringLiteral("strKeineProtokolldatei"), QFileInfo(path).fileName());
    }
    EndJob();
}

void TMainForm::SpeichernClick() {
    AskAndSave();
}

// False for an empty table, a cancelled dialog and a failed save alike. MayReplaceRows passes this
// on, so rows are not dropped after Save unless they were stored.
bool TMainForm::AskAndSave() {
    if (session_.MemData().IsEmpty()) return false;
    const QString path = AskFileName(
        QStringLiteral("SaveDialog"), true, false, QStringLiteral("ov4"),
        LogFileName::ForRows(session_.Identity(), session_.MemData()) + QStringLiteral(".ov4"));
    return !path.isEmpty() && SaveFile(path);
}

bool TMainForm::SaveFile(const QString& path) {
    if (session_.MemData().IsEmpty()) return false;
    session_.SetSaveFileName(path);
    bool saved = false;
    // Detached directly and not through BeginJob: saving replaces no rows, so the last note stays.
    grid_->DetachTable();
    {
        TSpeichernProgressForm progress(session_, path, this);
        progress.exec();
        // Any outcome but Complete leaves the unsaved flag as it was, so the question can come
        // again later.
        saved = progress.Result().outcome == SaveOutcome::Complete;
    }
    if (saved) {
        FileDialog::Remember(path);
        session_.SetUnsaved(false);
    }
    grid_->AttachTable();
    UpdateCommandStates();
    return saved;
}

void TMainForm::TestdatenLadenClick() {
    // The menu entry is hidden outside raw mode; this check also holds for a call that comes
    // another way.
    if (!session_.RawMode()) return;
    const QString path = AskFileName(QStringLiteral("TestdatenDialog"), false, false, QString());
    if (!path.isEmpty()) LoadTestData(path);
}

void TMainForm::LoadTestData(const QString& path) {
    if (!MayReplaceRows()) return;
    grid_->DetachTable();
    const TestDataImportResult result = TestdatenImporter::Import(session_, path);
    if (result.outcome == TestDataOutcome::Complete) FileDialog::Remember(path);
    // Once the file could be opened, the identity may have changed even if the import did not
    // complete, so the line is rebuilt.
    if (result.outcome != TestDataOutcome::CannotOpen) RebuildHeaderLine();
    session_.SetUnsaved(!session_.MemData().IsEmpty());
    grid_->AttachTable();
    grid_->MakeFirstRowCurrent();
    // The message comes last, when the grid behind it already shows the result.
    TestdatenImporter::ShowOutcome(result, session_.Language(), this);
}

void TMainForm::ZusammenfuegenClick() {
    TOv4ZusammenfuegenForm form(session_, this);
    // The question about unsaved rows is handed to the form and not asked before it opens, so
    // looking in without merging raises none.
    form.SetMayEmpty([this] { return MayReplaceRows(); });
    bool emptied = false;
    // The job begins only when the form announces the emptying. The local flag is captured by
    // reference, which works because the signal arrives during the modal exec, while the flag
    // still exists.
    connect(&form, &TOv4ZusammenfuegenForm::TableEmptying, this, [this, &emptied] {
        emptied = true;
        BeginJob();
    });
    form.exec();
    if (emptied) session_.SetUnsaved(!session_.MemData().IsEmpty());
    EndJob();
    if (!form.Merged()) return;
    RebuildHeaderLine();
    // Set after the job, because BeginJob clears the note.
    SetNote(QStringLiteral("strDuplikate"), Formats::FormatInteger(form.LastMerge().duplicates));
}

void TMainForm::ArchivClick(const QString& location) {
    TArchivForm form(session_, location, this);
    form.SetMayEmpty([this] { return MayReplaceRows(); });
    bool emptied = false;
    connect(&form, &TArchivForm::TableEmptying, this, [this, &emptied] {
        emptied = true;
        BeginJob();
    });
    form.exec();
    // Nothing was emptied, so rows, filter, header line and unsaved flag stay as they are.
    if (!emptied) return;
    // The rows come from the archive, not from a file: they count as unsaved.
    session_.SetUnsaved(!session_.MemData().IsEmpty());
    // An old filter could hide the rows just fetched, so it is cleared before the grid is attached
    // to them.
    grid_->ClearFilter();
    EndJob();
    RebuildHeaderLine();
}

void TMainForm::InfoClick() {
    // The window is titled by its menu entry, without the mnemonic.
    TInfoForm form(actInfo_->iconText(), this);
    form.exec();
}
