#include "tests/gui/WindowWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <numeric>

#include "core/app/EventText.h"
#include "core/app/Session.h"
#include "core/module/AddressList.h"
#include "core/report/TableReport.h"
#include "gui/about/TInfoForm.h"
#include "gui/app/MainForm.h"
#include "gui/archive/TArchivForm.h"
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
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"

namespace GuiTest {

namespace {

void AddRows(Session& session) {
    if (session.MemData().RowCount() > 0) return;
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(session.Language());
    const int codes[] = {1, 2, 1, 3};
    int position = 0;
    for (int code : codes) {
        LogRecord record;
        record.Position = ++position;
        record.Datum = QDate(2021, 6, 4);
        record.Uhrzeit = 3600 * 10 + 600 * position;
        record.IO = 1;
        record.WEA = 2;
        record.HiddenEreignis = code;
        record.HiddenJahreszaehler = position;
        record.HiddenTageszaehler = position;
        record.Ereignis = FormatEventText(code, texts);
        session.MemData().Append(record);
    }
}

std::vector<qsizetype> AllRows(const Session& session) {
    std::vector<qsizetype> rows(size_t(session.MemData().RowCount()));
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    return rows;
}

// The progress windows share one frame; each is built with its own name, layout and texts.
std::unique_ptr<QWidget> Progress(const char* name, const QString& language,
                                  const ProgressFormBase::Layout& layout) {
    return std::make_unique<ProgressFormBase>(QString::fromLatin1(name), language, layout, nullptr);
}

}  // namespace

std::vector<WalkedWindow> OpenEveryWindow(Session& session, const QString& language,
                                          const QString& dir) {
    session.Settings().Sprache = language;
    AddRows(session);
    const QDate von(2021, 6, 1);
    const QDate bis(2021, 6, 30);
    const QString list = dir + QStringLiteral("/Adressliste.xml");
    const QList<TIPAdressen> modules = {{"192.168.001.005", "8000", QStringLiteral("Nord")}};
    AddressList::Write(list, modules);

    std::vector<WalkedWindow> windows;
    auto add = [&](std::unique_ptr<QWidget> window) {
        TranslationTable texts(window->objectName());
        texts.SetLanguage(language);
        windows.push_back({window->objectName(), std::move(window), texts});
    };
    add(std::make_unique<TKommunikationForm>(session, list, von, bis));
    add(std::make_unique<TIPAdresslisteForm>(session, list, von, bis));
    add(std::make_unique<TAlleAuslesenForm>(session, modules, von, bis));
    auto operatingLog = std::make_unique<TBetriebsprotokollForm>(session, von, bis, nullptr);
    add(std::make_unique<TBetriebsprotokollDruckenForm>(session, operatingLog->Entries(),
                                                        operatingLog->Details(), nullptr));
    add(std::move(operatingLog));
    auto print = std::make_unique<TDruckenForm>(session, AllRows(session), QString(), nullptr);
    add(std::make_unique<TVorschauForm>(language, print->MakeReport(), TVorschauForm::Actions{},
                                        nullptr));
    add(std::move(print));
    add(std::make_unique<TOv4ZusammenfuegenForm>(session, nullptr));
    add(std::make_unique<TOv4ZusammenfuegenFehlerBerichtForm>(session, QList<MergeFileReport>{},
                                                              nullptr));
    add(std::make_unique<TInfoForm>(QStringLiteral("Info"), nullptr));
    add(std::make_unique<TUpdatesVorhandenForm>(session, TUpdatesVorhandenForm::KindUpdateGefunden,
                                                QStringLiteral("4.2.0.0"), nullptr));
    add(std::make_unique<TStatistikSchattenwurfForm>(session, AllRows(session), nullptr));
    add(std::make_unique<TStatistikStandzeitenForm>(session, AllRows(session), nullptr));
    add(std::make_unique<TStatistikSchattenwurfEreignislistenForm>(language, nullptr));
    add(std::make_unique<TStatistikStandzeitenEreignislistenForm>(language, nullptr));
    add(std::make_unique<TArchivForm>(session, dir + QStringLiteral("/archive.sqlite")));
    add(std::make_unique<TRAWmodeForm>(QStringList{"trace"}, QStringList{"record"}));
    add(Progress("TDatenAuslesenProgressForm", language, {true, false, "BitBtnAbbrechen", true}));
    add(Progress("TBetriebsprotokollDatenAuslesenProgressForm", language,
                 {true, false, "BitBtnAbbrechen", true}));
    add(Progress("TOeffnenProgressForm", language, {false, true, "cxButtonAbbrechen"}));
    add(Progress("TSpeichernProgressForm", language, {false, true, "cxButtonAbbrechen"}));
    add(Progress("TBerichtProgressForm", language, {true, true, "BitBtnAbbrechen"}));
    for (WalkedWindow& walked : windows) walked.window->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return windows;
}

QStringList FaultsOfEveryPage(const QString& language,
                              const std::function<QStringList(WalkedWindow& walked)>& faultsOf) {
    QTemporaryDir dir;
    MessageWatcher watcher;
    Session session;
    QStringList faults;
    for (WalkedWindow& walked : OpenEveryWindow(session, language, dir.path()))
        ForEachPage(walked.window.get(), [&](const QString&) { faults << faultsOf(walked); });
    return faults;
}

std::unique_ptr<TMainForm> OpenMainWindow(const QString& language) {
    WriteConfig({});
    auto form = std::make_unique<TMainForm>(QStringList{});
    form->show();
    QApplication::processEvents();
    MainFormProbe(*form).SwitchLanguage(language == QLatin1String("uk") ? QStringLiteral("dk")
                                                                        : QStringLiteral("uk"));
    MainFormProbe(*form).SwitchLanguage(language);
    QApplication::processEvents();
    return form;
}

QList<QWidget*> InteractiveControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window) continue;
        // The parts Qt builds inside a control (a spin box's field, a view's scroll bars) are
        // the control's own business.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // A view's header and a field's clear button are read as parts of their control.
        if (qobject_cast<QHeaderView*>(w) || qobject_cast<QLineEdit*>(w->parentWidget())) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || qobject_cast<QSlider*>(w) ||
            qobject_cast<QTabBar*>(w) || qobject_cast<QGraphicsView*>(w))
            controls.append(w);
    }
    return controls;
}

void ForEachPage(QWidget* window, const std::function<void(const QString& page)>& look) {
    look(window->objectName());
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown) continue;
            tabs->setCurrentIndex(i);
            look(window->objectName() + QStringLiteral(" page %1").arg(i));
        }
        tabs->setCurrentIndex(shown);
    }
}

QString Describe(const QWidget* control) {
    QString path;
    for (const QObject* o = control; o; o = o->parent()) {
        if (!o->objectName().isEmpty()) {
            path = o->objectName() + (path.isEmpty() ? QString() : QStringLiteral("/") + path);
            if (qobject_cast<const QWidget*>(o) && static_cast<const QWidget*>(o)->isWindow())
                break;
        }
    }
    return QString::fromLatin1(control->metaObject()->className()) + u' ' + path;
}

}  // namespace GuiTest
