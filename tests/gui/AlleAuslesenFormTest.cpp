// "Alle auslesen": several simulated modules, one absent, one that hangs up and one silent, read
// from the address list window's progress list.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include "core/app/Session.h"
#include "gui/module/TAlleAuslesenForm.h"
#include "gui/module/TIPAdresslisteForm.h"
#include "gui/widgets/DateEdit.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;

namespace {

TEST(AlleAuslesenForm, EveryModuleGetsItsRowWithWhatWasReadAndWhyItFailed) {
    SimProcess good = SimProcess::Tcp({"--generate", "5", "--location", "Nord", "--name", "A"});
    SimProcess hangsUp = SimProcess::Tcp({"--generate", "5", "--disconnect-after", "3"});
    SimProcess silent = SimProcess::Tcp({"--generate", "5", "--identify-silent"});
    ASSERT_TRUE(good.Started() && hangsUp.Started() && silent.Started());
    // Nothing listens on the first address.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int deadPort = probe.serverPort();
    probe.close();
    QList<TIPAdressen> modules = {{"127.000.000.001", QString::number(deadPort), "Modul 1"}};
    for (const SimProcess* sim : {&good, &hangsUp, &silent})
        modules.append({"127.000.000.001", QString::number(sim->Port()),
                        QStringLiteral("Modul %1").arg(modules.size() + 1)});
    Session session;
    session.Settings().TimeOutTCP = 1;
    QTemporaryDir dir;
    TAlleAuslesenForm form(session, modules, QDate(2020, 6, 1), QDate(2020, 6, 1));
    form.SetFolder(dir.filePath("out"));
    form.show();
    // The range as a user enters it (the file names below carry it): typed and pasted.
    GuiTest::SelectAllAndType(*form.findChild<DateEdit*>("DateEditVon"), "02.01.2021");
    GuiTest::SelectAllAndPaste(*form.findChild<DateEdit*>("DateEditBis"), "2021-01-03");
    ASSERT_TRUE(form.BitBtnAuslesenClick());
    EXPECT_TRUE(form.IsRunning());
    // The silent module's row counts its attempts as the readout window does.
    QStringList silentStates;
    ASSERT_TRUE(GuiTest::WaitUntil(
        [&] {
            const QString state = form.CellText(3, 3);
            if (silentStates.isEmpty() || silentStates.last() != state) silentStates << state;
            return !form.IsRunning();
        },
        60000));
    EXPECT_TRUE(silentStates.contains(QStringLiteral("keine Antwort — Versuch 2 von 5")))
        << silentStates.join(u'|').toStdString();
    EXPECT_TRUE(silentStates.contains(QStringLiteral("keine Antwort — Versuch 5 von 5")))
        << silentStates.join(u'|').toStdString();

    // Columns: Nr., description, address, state, records, time, file.
    EXPECT_EQ(form.CellText(0, 3), "keine Verbindung");
    EXPECT_EQ(form.CellText(0, 4), "0");
    EXPECT_EQ(form.CellText(0, 6), "");
    EXPECT_EQ(form.CellText(1, 3), "fertig");
    EXPECT_GT(form.CellText(1, 4).toInt(), 100);
    EXPECT_EQ(form.CellText(1, 6), "Nord_A_2021-01-02_2021-01-03.ov4");
    // What was read before the link was lost is kept, under a name that says so.
    const QString partial = "Windpark Nord_ZM 0815_2021-01-02_2021-01-03_unvollstaendig.ov4";
    EXPECT_EQ(form.CellText(2, 3), "Verbindung verloren");
    EXPECT_EQ(form.CellText(2, 4), "150");
    EXPECT_EQ(form.CellText(2, 6), partial);
    EXPECT_EQ(form.CellText(2, 2), QStringLiteral("127.000.000.001:%1").arg(hangsUp.Port()));
    EXPECT_EQ(form.CellText(3, 3), "Verbindung verloren");
    EXPECT_TRUE(form.CellText(0, 5).startsWith("00:00:"));
    EXPECT_EQ(form.ResultText(), "1 von 4 Modulen ausgelesen, 3 fehlgeschlagen.");
    QStringList files = QDir(dir.filePath("out")).entryList(QDir::Files);
    EXPECT_EQ(files, (QStringList{"Nord_A_2021-01-02_2021-01-03.ov4", partial}));
}

TEST(AlleAuslesenForm, RefusesAReversedRangeAndAbortsOnClose) {
    SimProcess stalls =
        SimProcess::Tcp({"--generate", "5", "--block", "30", "--silence-after", "1"});
    ASSERT_TRUE(stalls.Started());
    Session session;
    session.Settings().TimeOutTCP = 600;
    QTemporaryDir dir;
    const QList<TIPAdressen> modules = {{"127.0.0.1", QString::number(stalls.Port()), "x"}};
    {
        TAlleAuslesenForm form(session, modules, QDate(2021, 1, 3), QDate(2021, 1, 2));
        form.SetFolder(dir.path());
        MessageWatcher watcher;
        EXPECT_FALSE(form.BitBtnAuslesenClick());
        ASSERT_EQ(watcher.Messages().size(), 1u);
        EXPECT_EQ(watcher.Messages()[0].text, "Datum 'Vom' muss kleiner sein als Datum 'Bis zum'.");
    }
    TAlleAuslesenForm form(session, modules, QDate(2021, 1, 2), QDate(2021, 1, 3));
    form.SetFolder(dir.path());
    form.show();
    ASSERT_TRUE(form.BitBtnAuslesenClick());
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return form.CellText(0, 4) == "30"; }));
    form.close();  // the close box: every module is aborted, then the window closes
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return !form.isVisible(); }, 10000));
    EXPECT_EQ(form.CellText(0, 3), "abgebrochen");
    EXPECT_TRUE(GuiTest::WaitUntil([&] { return stalls.Log().contains("abort received"); }, 5000));
    // The 30 records read before the abort are kept.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{"Windpark Nord_ZM 0815_2021-01-02_2021-01-03_unvollstaendig.ov4"});
}

TEST(AlleAuslesenForm, RemembersItsTargetFolderAcrossStarts) {
    GuiTest::WriteConfig({});
    Session session;
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Park Nord"));
    {
        TAlleAuslesenForm form(session, {}, QDate(2021, 1, 2), QDate(2021, 1, 3));
        EXPECT_EQ(form.Folder(), QDir::homePath());  // nothing remembered yet
        form.SetFolder(folder);
        ASSERT_TRUE(form.BitBtnAuslesenClick());
        ASSERT_TRUE(GuiTest::WaitUntil([&] { return !form.IsRunning(); }));
    }
    EXPECT_TRUE(GuiTest::ReadConfig().contains(QStringLiteral("[AlleAuslesen]")));
    // A new window, as after a restart of the program, starts there.
    Session later;
    TAlleAuslesenForm form(later, {}, QDate(2021, 1, 2), QDate(2021, 1, 3));
    EXPECT_EQ(form.Folder(), folder);
}

}  // namespace
