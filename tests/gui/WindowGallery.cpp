/*
 * Keeps a table of named windows, each paired with a closure that builds the window, fills it with
 * sample content and shows it. The constructor prepares what the closures draw on: one session
 * with generated log rows, plus an address list and a log file in a temporary folder. Opening a
 * name runs its closure, so building a gallery opens nothing by itself. The closures hold pointers
 * into the gallery, which therefore has to outlive the windows it opens. A window that shows data
 * owned by another one has that owner parked in a single shared slot, so such windows are opened
 * one after the other.
 */
#include "tests/gui/WindowGallery.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <numeric>

#include "core/archive/Archive.h"
#include "core/module/AddressList.h"
#include "core/report/TableReport.h"
#include "gui/about/TInfoForm.h"
#include "gui/app/MainForm.h"
#include "gui/archive/TArchivForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/RowMarking.h"
#include "gui/logfile/TOv4ZusammenfuegenFehlerBerichtForm.h"
#include "gui/logfile/TOv4ZusammenfuegenForm.h"
#include "gui/module/TAlleAuslesenForm.h"
#include "gui/module/TBetriebsprotokollDruckenForm.h"
#include "gui/module/TBetriebsprotokollForm.h"
#include "gui/module/TIPAdresslisteForm.h"
#include "gui/module/TKommunikationForm.h"
#include "gui/module/TRAWmodeForm.h"
#include "gui/report/TDruckenForm.h"
#include "gui/report/TVorschauForm.h"
#include "gui/statistics/TStatistikSchattenwurfEreignislistenForm.h"
#include "gui/statistics/TStatistikSchattenwurfForm.h"
#include "gui/statistics/TStatistikStandzeitenEreignislistenForm.h"
#include "gui/statistics/TStatistikStandzeitenForm.h"
#include "gui/update/TUpdatesVorhandenForm.h"
#include "gui/widgets/ProgressFormBase.h"
#include "testlog/LogGenerator.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/LogFileTestFiles.h"

namespace {

// Row indices in log order, from 0 to the row count minus one: three rows give 0, 1, 2, and a
// session without rows gives an empty list.
std::vector<qsizetype> AllRows(const Session& session) {
    std::vector<qsizetype> rows(size_t(session.MemData().RowCount()));
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    return rows;
}

// Leaves a field as the user would, so that it is checked and coloured.
void Leave(QLineEdit* edit, const QString& text) {
    // The focus events are sent to the field directly, so this works whichever widget holds the
    // real focus. sendEvent delivers at once: the field's handlers have run when Leave returns.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    edit->setText(text);
    // Sent after the text is set, so that a check made on leaving sees the new text.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

// Takes the window over and hands it back as a plain QWidget, the type the table's closures
// return. Calling it for a window that is already visible does no harm. The result of the wait is
// not looked at, so a window that is not exposed in time is returned all the same.
template <typename T>
std::unique_ptr<QWidget> Shown(std::unique_ptr<T> window) {
    window->show();
    QTest::qWaitForWindowExposed(window.get());
    return window;
}

// A statistics window over all rows, its calculation finished, on the tab `tab`.
template <typename T>
std::unique_ptr<QWidget> Statistics(Session& session, int tab) {
    auto form = std::make_unique<T>(session, AllRows(session), nullptr);
    form->show();
    // The tab is chosen only after the calculation has finished, so the page comes up with its
    // results.
    GuiTest::WaitUntil([&] { return form->Finished(); });
    form->Tabs()->setCurrentIndex(tab);
    return Shown(std::move(form));
}

// A progress window, built through the frame all of them share.
std::unique_ptr<QWidget> ProgressWindow(Session& session, const char* name,
                                        const ProgressFormBase::Layout& layout) {
    return Shown(std::make_unique<ProgressFormBase>(QString::fromLatin1(name), session.Language(),
                                                    layout, nullptr));
}

// The event list of a statistics window's first list. The statistics window lends its events to
// the list: it stays (hidden, in `lender`) while the list is up.
template <typename Statistics, typename List>
std::unique_ptr<QWidget> EventList(Session& session, std::unique_ptr<QWidget>& lender) {
    // The list takes its heading and its events from the statistics window, so that window has to
    // finish calculating first.
    auto statistics = std::make_unique<Statistics>(session, AllRows(session), nullptr);
    statistics->show();
    GuiTest::WaitUntil([&] { return statistics->Finished(); });
    auto list = std::make_unique<List>(session.Language(), nullptr);
    // Chooser item 0 and list 0 below belong together: the heading has to name the list whose
    // events are shown.
    list->SetChooserText(statistics->Chooser()->itemText(0));
    // Without any list the window still opens, just with no events set.
    if (!statistics->Result().Lists.empty()) list->SetEvents(statistics->Result().Lists[0].Events);
    statistics->hide();
    // Moving the pointer leaves the statistics window at its address, so what the list refers to
    // stays valid. The assignment destroys the window parked there before, so an earlier list
    // window has to be closed by then.
    lender = std::move(statistics);
    return Shown(std::move(list));
}

}  // namespace

// Settings, identity and rows are put into the session before the table is made, and every closure
// that needs the session works on this same one.
WindowGallery::WindowGallery(const QString& language) {
    session_.Settings().Sprache = language;
    session_.Identity().ModuleName = QStringLiteral("SWM 4711");
    session_.Identity().Location = QStringLiteral("Nordfeld");
    LogGeneratorOptions options;
    options.StartDate = QDate(2024, 1, 1);
    options.Days = 90;
    LogGenerator::FillDays(session_.MemData(), options);
    // Written once, here. Two of the windows are given the path, while the window that reads out
    // all modules gets the entries read back from the file.
    const QString list = dir_.filePath(QStringLiteral("Adressliste.xml"));
    AddressList::Write(list, {{"192.168.001.005", "8000", QStringLiteral("Windpark Süd, Modul 1")},
                              {"010.020.000.017", "502", QStringLiteral("Bürgerwindpark Ost")}});
    // Covers 20 days starting with 1 May. The main window and the merge window both load it.
    const QString mayLog =
        LogFileTestFiles::WriteMayLog(dir_.filePath(QStringLiteral("WP Nordfeld 2024-05.ov4")),
                                      "SWM 1042;Nordfeld;2.3.9.5;4.1.5.11;1.5", 1, 20);
    // The closures copy this pointer, not the session. It stays right because a gallery can be
    // neither copied nor moved.
    Session* s = &session_;
    // The same 20 days as the May log: 1 to 20 May, both included.
    const QDate from(2024, 5, 1);
    const QDate to(2024, 5, 20);

    // The order counts: Names() returns it, and an entry marked with a final true has to follow
    // the entry whose window it shows on another tab. Leaving the mark out means false.
    windows_ = {
        {QStringLiteral("main"),
         [mayLog] {
             // Written before the window is constructed, so that it starts from this
             // configuration. Neither the gallery's session nor its language reaches the main
             // window.
             GuiTest::WriteConfig({});
             auto main = std::make_unique<TMainForm>(QStringList{QStringLiteral("/debug")});
             main->resize(1000, 640);
             main->show();
             // Stays alive until the closure returns, so message boxes that come up while the file
             // loads are answered instead of stopping the run.
             GuiTest::MessageWatcher watcher;
             MainFormProbe(*main).LoadFile(mayLog, true);
             // All columns and then all row markings are switched on, whatever the window starts
             // with, so that each of them can be seen.
             for (int c = 0; c < GridColumnCount; ++c)
                 MainFormProbe(*main).Grid()->SetColumnVisible(c, true);
             for (int i = 0; i < RowMarkingCount; ++i)
                 MainFormProbe(*main).Grid()->SetMarkingEnabled(i, true);
             // An impossible date left in the range: the field turns light red.
             auto* bis = main->findChild<QLineEdit*>(QStringLiteral("DateEditBis"));
             bis->setFocus();
             // With everything selected, the typed text replaces the date in the field instead of
             // being inserted into it.
             bis->selectAll();
             QTest::keyClicks(bis, QStringLiteral("31.02.2024"));
             // Moving on to the other date field is what leaves this one. February 2024 has 29
             // days, so the 31st is no date.
             main->findChild<QLineEdit*>(QStringLiteral("DateEditVon"))->setFocus();
             return Shown(std::move(main));
         }},
        {QStringLiteral("info"),
         [] { return Shown(std::make_unique<TInfoForm>(QStringLiteral("Info"), nullptr)); }},
        {QStringLiteral("updates"),
         [s] {
             return Shown(std::make_unique<TUpdatesVorhandenForm>(
                 *s, TUpdatesVorhandenForm::KindUpdateGefunden, QStringLiteral("4.2.0.0"),
                 nullptr));
         }},
        {QStringLiteral("kommunikation"),
         [s, list, from, to] {
             auto form = std::make_unique<TKommunikationForm>(*s, list, from, to);
             form->show();
             QTest::qWaitForWindowExposed(form.get());
             // One field valid, one not: both field colours are shown.
             Leave(form->findChild<QLineEdit*>(QStringLiteral("EditTimeOutCOM")),
                   QStringLiteral("2x"));
             Leave(form->findChild<QLineEdit*>(QStringLiteral("EditPort")), QStringLiteral("8000"));
             // Shown and exposed above, before its fields were touched, so it does not go through
             // Shown again.
             return std::unique_ptr<QWidget>(std::move(form));
         }},
        {QStringLiteral("adressliste"),
         [s, list, from, to] {
             auto form = std::make_unique<TIPAdresslisteForm>(*s, list, from, to);
             // An address that cannot be added: the field turns light red.
             form->findChild<QLineEdit*>(QStringLiteral("EditIPAdresse"))
                 ->setText(QStringLiteral("300.1.1"));
             // The button's handler is called directly. The text has three numbers instead of
             // four, and the first is above 255, so it is no IPv4 address.
             form->BitBtnHinzufuegenClick();
             return Shown(std::move(form));
         }},
        {QStringLiteral("alle-auslesen"),
         [s, list, from, to] {
             QList<TIPAdressen> modules;
             AddressList::Read(list, modules);
             return Shown(std::make_unique<TAlleAuslesenForm>(*s, modules, from, to));
         }},
        {QStringLiteral("raw"),
         [] {
             return Shown(std::make_unique<TRAWmodeForm>(
                 QStringList{QStringLiteral("-> #ID"), QStringLiteral("<- SWM 4711;Nordfeld")},
                 QStringList{QStringLiteral("1;01.05.2024;06:12:00;Start WEA")}));
         }},
        {QStringLiteral("betriebsprotokoll"),
         [s, from, to] {
             return Shown(std::make_unique<TBetriebsprotokollForm>(*s, from, to, nullptr));
         }},
        {QStringLiteral("zusammenfuegen"),
         [s, mayLog] {
             auto form = std::make_unique<TOv4ZusammenfuegenForm>(*s, nullptr);
             // Set before any file is added, so that the steps of adding do not wait for each
             // other.
             form->SetStepPause(0);
             form->show();
             form->AddFiles({mayLog});
             return Shown(std::move(form));
         }},
        {QStringLiteral("zusammenfuegen-fehler"),
         [s] {
             return Shown(std::make_unique<TOv4ZusammenfuegenFehlerBerichtForm>(
                 *s,
                 QList<MergeFileReport>{{QStringLiteral("WP Nordfeld a.ov4"), 10, 0},
                                        {QStringLiteral("WP Nordfeld b.ov4"), 14, 2}},
                 nullptr));
         }},
        {QStringLiteral("archiv"),
         [this, s] {
             // Two files of one module with a gap between them: the strip shows both colours.
             const QString db = dir_.filePath(QStringLiteral("archive.sqlite"));
             // Parse must yield a location here, as its result is dereferenced unchecked; the path
             // lies in the gallery's own folder.
             Archive archive(*ArchiveLocation::Parse(db, nullptr));
             // If the archive is not ready, the window opens without the two files.
             if (archive.Open() == Archive::OpenState::Ready) {
                 // The numbers are the first day in May and the count of days: 1 to 10 May and 15
                 // to 20 May, which leaves 11 to 14 May as the gap.
                 for (const auto& [name, first, days] :
                      {std::tuple("early.ov4", 1, 10), std::tuple("late.ov4", 15, 6)})
                     archive.AddFile(
                         LogFileTestFiles::WriteMayLog(dir_.filePath(QString::fromLatin1(name)),
                                                       "SWM 7;Nord;1.0;4.1.5.11;1.5", first, days));
             }
             return Shown(std::make_unique<TArchivForm>(*s, db));
         }},
        {QStringLiteral("drucken"),
         [s] {
             return Shown(std::make_unique<TDruckenForm>(*s, AllRows(*s), QString(), nullptr));
         }},
        {QStringLiteral("vorschau"),
         [s] {
             // This print window is never shown. It only builds the report for the preview and is
             // destroyed when the closure returns.
             TDruckenForm form(*s, AllRows(*s), QString(), nullptr);
             return Shown(std::make_unique<TVorschauForm>(s->Language(), form.MakeReport(),
                                                          TVorschauForm::Actions{}, nullptr));
         }},
        {QStringLiteral("statistik-schattenwurf"),
         [s] { return Statistics<TStatistikSchattenwurfForm>(*s, 0); }},
        {QStringLiteral("statistik-schattenwurf-grenzwerte"),
         [s] { return Statistics<TStatistikSchattenwurfForm>(*s, 1); }, true},
        {QStringLiteral("statistik-standzeiten"),
         [s] { return Statistics<TStatistikStandzeitenForm>(*s, 0); }},
        {QStringLiteral("statistik-standzeiten-diagramme"),
         [s] { return Statistics<TStatistikStandzeitenForm>(*s, 1); }, true},
        {QStringLiteral("ereignisliste-standzeiten"),
         [this, s] {
             return EventList<TStatistikStandzeitenForm, TStatistikStandzeitenEreignislistenForm>(
                 *s, lender_);
         }},
        {QStringLiteral("ereignisliste-schattenwurf"),
         [this, s] {
             return EventList<TStatistikSchattenwurfForm, TStatistikSchattenwurfEreignislistenForm>(
                 *s, lender_);
         }},
        {QStringLiteral("betriebsprotokoll-drucken"),
         [this, s, from, to] {
             // The operating log lends its entries to the print window.
             auto log = std::make_unique<TBetriebsprotokollForm>(*s, from, to, nullptr);
             // Built while `log` still owns the operating log window; after the move below, `log`
             // is null and could not be asked for its entries.
             auto print = std::make_unique<TBetriebsprotokollDruckenForm>(*s, log->Entries(),
                                                                          log->Details(), nullptr);
             // The log window lives on in the slot, never shown, for as long as the print window
             // needs its entries.
             lender_ = std::move(log);
             return Shown(std::move(print));
         }},
        // The progress windows share one frame; each has its own name, layout and texts.
        {QStringLiteral("fortschritt-auslesen"),
         [s] {
             return ProgressWindow(*s, "TDatenAuslesenProgressForm",
                                   {true, false, "BitBtnAbbrechen", true});
         }},
        {QStringLiteral("fortschritt-betriebsprotokoll"),
         [s] {
             return ProgressWindow(*s, "TBetriebsprotokollDatenAuslesenProgressForm",
                                   {true, false, "BitBtnAbbrechen", true});
         }},
        {QStringLiteral("fortschritt-oeffnen"),
         [s] {
             // The fourth value is left out here, so the layout keeps its default for it.
             return ProgressWindow(*s, "TOeffnenProgressForm", {false, true, "cxButtonAbbrechen"});
         }},
        {QStringLiteral("fortschritt-speichern"),
         [s] {
             return ProgressWindow(*s, "TSpeichernProgressForm",
                                   {false, true, "cxButtonAbbrechen"});
         }},
        {QStringLiteral("fortschritt-bericht"),
         [s] {
             // The only one of these layouts with both leading flags set.
             return ProgressWindow(*s, "TBerichtProgressForm", {true, true, "BitBtnAbbrechen"});
         }},
    };
}

// Defined here because the header only forward-declares QWidget, and deleting the lender needs the
// full type. Members go in reverse order of declaration: the table, the lender, the session, and
// the temporary folder last.
WindowGallery::~WindowGallery() = default;

// In table order, including the entries that show another tab of the window before them.
std::vector<QString> WindowGallery::Names() const {
    std::vector<QString> names;
    for (const Entry& entry : windows_) names.push_back(entry.name);
    return names;
}

// For callers that turn the tabs themselves: "statistik-schattenwurf" is listed,
// "statistik-schattenwurf-grenzwerte" is not.
std::vector<QString> WindowGallery::WindowNames() const {
    std::vector<QString> names;
    for (const Entry& entry : windows_)
        if (!entry.otherTab) names.push_back(entry.name);
    return names;
}

// Builds a new window on each call and gives it to the caller. The name has to match exactly,
// including case.
std::unique_ptr<QWidget> WindowGallery::Open(const QString& name) {
    for (const Entry& entry : windows_) {
        if (entry.name != name) continue;
        std::unique_ptr<QWidget> window = entry.open();
        // Runs the event loop for another 100 ms, so that painting and other pending events are
        // dealt with before a test looks.
        QTest::qWait(100);
        return window;
    }
    // An unknown name is not an error here; the caller has to check for null.
    return nullptr;
}
