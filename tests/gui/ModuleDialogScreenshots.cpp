// Pictures of the communication dialogs for the documentation, not a check: run under a
// display with
//   test_gui --gtest_also_run_disabled_tests --gtest_filter='ModuleDialogScreenshots.*'
// It writes docs/kommunikation-*.png, docs/adressliste-de.png and docs/alle-auslesen-de.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/app/Session.h"
#include "gui/module/TAlleAuslesenForm.h"
#include "gui/module/TIPAdresslisteForm.h"
#include "gui/module/TKommunikationForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/SimProcess.h"

namespace {

// Joined at compile time, so the build must define the macro as a string literal. The pictures
// land in the source tree whatever the working directory is.
const QString Docs = QStringLiteral(ORVANE4_SOURCE_DIR "/docs/");

// Handling one event can post further ones, such as layout and repaint, so a single pass may not
// be enough before a picture is taken. The passes are bounded and do not wait for timers.
void Settle() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

TEST(ModuleDialogScreenshots, DISABLED_WriteDocsPictures) {
    QTemporaryDir dir;
    const QString list = dir.filePath("Adressliste.xml");
    // The quotes, the ampersand and the umlauts also go through the XML file that the dialogs are
    // given.
    const QList<TIPAdressen> entries = {
        {"192.168.001.005", "8000", QStringLiteral("Windpark Süd, Modul 1")},
        {"192.168.001.006", "8000", QStringLiteral("Windpark Süd, Modul 2")},
        {"010.020.000.017", "502", QStringLiteral("Bürgerwindpark Ost")},
        {"172.016.004.002", "8000", QStringLiteral("Halle \"Nord\" & Lager")},
    };
    ASSERT_TRUE(AddressList::Write(list, entries));
    for (const char* language : {"de", "uk"}) {
        // A new session for each language, so the dialog is built with that language from the
        // start.
        Session session;
        session.Settings().Sprache = QString::fromLatin1(language);
        session.Settings().IP = "192.168.1.5";
        session.Settings().Port = "0";
        session.Settings().TimeOutTCP = 30;
        TKommunikationForm form(session, list, QDate(2021, 1, 1), QDate(2021, 1, 31));
        form.show();
        // One field left with a value that cannot be read, to show the red.
        auto* com = form.findChild<QLineEdit*>("EditTimeOutCOM");
        com->setText("2x");
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // Sending the event directly makes the field check its text without depending on the
        // display giving the window real focus.
        QCoreApplication::sendEvent(com, &out);
        Settle();
        ASSERT_TRUE(form.grab().save(Docs + QStringLiteral("kommunikation-%1.png").arg(language)));
    }
    Session session;
    TIPAdresslisteForm form(session, list, QDate(2021, 1, 1), QDate(2021, 1, 31));
    form.show();
    form.ColumnClick(2);
    // Selected after the column click, so the index refers to the order the table has by then.
    form.findChild<QTableWidget*>("ListViewIPAdressen")->selectRow(1);
    Settle();
    ASSERT_TRUE(form.grab().save(Docs + QStringLiteral("adressliste-de.png")));

    // The progress list after a run against three simulated modules, one of them silent.
    SimProcess a =
        SimProcess::Tcp({"--generate", "20", "--location", "Windpark Süd", "--name", "SM 1"});
    SimProcess b = SimProcess::Tcp({"--generate", "20", "--identify-silent"});
    SimProcess c = SimProcess::Tcp({"--generate", "20", "--location", "Ost", "--name", "SM 7"});
    QList<TIPAdressen> modules;
    // The size is read before the entry is appended, so the three modules take descriptions 0, 1
    // and 2. Each simulator has its own port on the loopback address.
    for (const SimProcess* sim : {&a, &b, &c})
        modules.append({"127.000.000.001", QString::number(sim->Port()),
                        entries[modules.size()].Beschreibung});
    // A short timeout, so the silent module does not hold up the run for long.
    session.Settings().TimeOutTCP = 1;
    TAlleAuslesenForm fleet(session, modules, QDate(2021, 1, 1), QDate(2021, 1, 20));
    // The run writes its files into the temporary folder, so this must be set before the start.
    fleet.SetFolder(dir.filePath("out"));
    fleet.show();
    ASSERT_TRUE(fleet.BitBtnAuslesenClick());
    // The click only starts the run; the picture needs its finished state.
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return !fleet.IsRunning(); }, 60000));
    // Changed only for the picture, and only after the run has ended, so nothing is read out into
    // this path.
    fleet.SetFolder(QStringLiteral("/home/service/Auslesungen"));
    Settle();
    ASSERT_TRUE(fleet.grab().save(Docs + QStringLiteral("alle-auslesen-de.png")));
}

}  // namespace
