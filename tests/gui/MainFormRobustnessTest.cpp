// The main window against a hostile Config.ini and a full disk at close.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <functional>

#include "core/app/IniFile.h"
#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "gui/app/MainForm.h"
#include "gui/report/TDruckenForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;
using GuiTest::WriteConfig;

namespace {

QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

}  // namespace

// Stored sizes and places come back where they fit; absurd ones are brought onto the screen.
TEST(MainFormGeometry, StoredGeometryIsClampedToTheScreens) {
    struct Case {
        const char* name;
        QByteArray window;
        QRect expected;  // empty: anywhere on the screen
    };
    const QRect screen = Available();
    const Case cases[] = {
        {"fits", "Left=10\r\nTop=20\r\nWidth=900\r\nHeight=600\r\n", QRect(10, 20, 900, 600)},
        {"huge", "Left=0\r\nTop=0\r\nWidth=999999999\r\nHeight=2147483647\r\n", screen},
        {"far off", "Left=-100000\r\nTop=-100000\r\nWidth=900\r\nHeight=600\r\n",
         QRect(screen.topLeft(), QSize(900, 600))},
        {"half off", "Left=1500\r\nTop=1000\r\nWidth=900\r\nHeight=600\r\n",
         QRect(screen.right() - 899, screen.bottom() - 599, 900, 600)},
        {"negative size", "Left=5\r\nTop=5\r\nWidth=-5\r\nHeight=-7\r\n", QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig("[Window]\r\n" + c.window + "FullScreen=0\r\n");
        TMainForm form({});
        const QRect got(form.pos(), form.size());
        EXPECT_TRUE(screen.contains(got))
            << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
        if (!c.expected.isEmpty()) EXPECT_EQ(got, c.expected);
        form.close();
        // What is stored again is on the screen too.
        const IniFile ini(GuiTest::ConfigPath());
        const QRect stored(int(ini.ReadInteger("Window", "Left", -1)),
                           int(ini.ReadInteger("Window", "Top", -1)),
                           int(ini.ReadInteger("Window", "Width", -1)),
                           int(ini.ReadInteger("Window", "Height", -1)));
        EXPECT_TRUE(screen.contains(stored));
    }
}

// A full disk when a window keeps its settings at close (the main window, the print dialog): the
// message says so and the Config.ini before stays as it was.
TEST(WindowShutdown, ConfigIniOnAFullDiskIsReportedAndKept) {
    const std::function<void()> windows[] = {[] {
                                                 TMainForm form({});
                                                 form.close();
                                             },
                                             [] {
                                                 Session session;
                                                 session.Settings().Sprache = QStringLiteral("uk");
                                                 TDruckenForm form(session, {}, {}, nullptr);
                                                 form.reject();
                                             }};
    for (const auto& openAndClose : windows) {
        FullDisk disk;
        REQUIRE_FULL_DISK(disk);
        const QByteArray home = qgetenv("ORVANE4_HOME");
        qputenv("ORVANE4_HOME", disk.Path().toUtf8());
        const QByteArray old = "[Sprache]\r\nSprache=uk\r\n";
        ASSERT_TRUE(TestSupport::WriteFile(disk.FilePath("Config.ini"), old));
        disk.Fill();
        {
            MessageWatcher watcher;
            openAndClose();
            ASSERT_EQ(watcher.Messages().size(), 1u);
            const auto& message = watcher.Messages()[0];
            EXPECT_EQ(message.icon, QMessageBox::Warning);
            EXPECT_EQ(message.caption, QStringLiteral("Error"));
            EXPECT_TRUE(message.text.startsWith(QStringLiteral("The File could not be created.")));
            EXPECT_TRUE(message.text.contains(QStringLiteral("No space left on device")));
        }
        EXPECT_EQ(TestSupport::ReadFile(disk.FilePath("Config.ini")), old);
        qputenv("ORVANE4_HOME", home);
    }
}

// The flag an update leaves in Config.ini is reset at the next start; on a full disk the window
// tells so in the user's language once it shows, and the file before stays as it was.
TEST(WindowStartup, UpdateFlagResetOnAFullDiskIsReportedAndKept) {
    for (const char* language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language);
        FullDisk disk;
        REQUIRE_FULL_DISK(disk);
        const TestSupport::ScopedEnvironment home("ORVANE4_HOME", disk.Path());
        const QByteArray old =
            QByteArray("[Update]\r\nUpdateInstalliert=1\r\n[Sprache]\r\nSprache=") + language +
            "\r\n";
        ASSERT_TRUE(TestSupport::WriteFile(disk.FilePath("Config.ini"), old));
        disk.Fill();
        TranslationTable texts(QStringLiteral("TSpeichernProgressForm"),
                               {QStringLiteral("SaveTexts")});
        texts.SetLanguage(QString::fromLatin1(language));
        MessageWatcher watcher;
        TMainForm form({QStringLiteral("/debug")});
        EXPECT_TRUE(watcher.Messages().empty());  // not before the window is there
        form.show();
        ASSERT_TRUE(GuiTest::WaitUntil([&] { return !watcher.Messages().empty(); }, 5000));
        const auto& message = watcher.Messages()[0];
        EXPECT_EQ(message.icon, QMessageBox::Warning);
        EXPECT_EQ(message.caption, texts.Lookup(QStringLiteral("strCaption_1")));
        EXPECT_TRUE(message.text.startsWith(texts.Lookup(QStringLiteral("strMsg_1"))));
        EXPECT_TRUE(message.text.contains(disk.FilePath("Config.ini")));
        EXPECT_TRUE(message.text.contains(QStringLiteral("No space left on device")));
        EXPECT_EQ(MainFormProbe(form).Language(), QString::fromLatin1(language));
        form.close();  // the save at close fails too, and says so
        EXPECT_EQ(watcher.Messages().size(), 2u);
        EXPECT_EQ(TestSupport::ReadFile(disk.FilePath("Config.ini")), old);
    }
}
