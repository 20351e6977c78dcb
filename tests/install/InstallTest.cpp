// The installed program: `cmake --install` into a scratch root gives programs that start from
// their installed place, the data files beside them, a valid desktop entry, the MIME types of
// the log files and the icon in its sizes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/support/TestSupport.h"

// The steps build on each other: without a successful install there is nothing to start or
// validate, so a failed install ends the test at once. The scratch root is removed with the
// QTemporaryDir when the test ends.
TEST(Install, ScratchRootHoldsAWorkingDesktopProgram) {
    QTemporaryDir root;
    // The directory does not exist yet; the install step has to create it.
    const QString prefix = root.filePath(QStringLiteral("usr"));
    // --prefix replaces the prefix chosen when the build was configured, so relative install
    // destinations land in the scratch root and not in the system.
    const auto install =
        TestSupport::Run(QStringLiteral(ORVANE4_CMAKE_COMMAND),
                         {QStringLiteral("--install"), QStringLiteral(ORVANE4_BUILD_ROOT),
                          QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

    const QDir usr(prefix);
    // The list is checked with EXPECT, so one run names each file that is missing. isFile() also
    // turns down a directory of the same name.
    for (const char* file : {"bin/orvane4",
                             "bin/orvane4-cli",
                             "bin/swm-sim",
                             "share/orvane4/Images/zahnrad.png",
                             "share/orvane4/DevExpress_DE.ini",
                             "share/orvane4/DevExpress_DK.ini",
                             "share/orvane4/Hersteller.ini",
                             "share/orvane4/Images/hersteller.png",
                             "share/orvane4/texts/TMainForm.tsv",
                             "share/applications/orvane4.desktop",
                             "share/mime/packages/orvane4.xml",
                             "share/icons/hicolor/scalable/apps/orvane4.svg",
                             "share/icons/hicolor/16x16/apps/orvane4.png",
                             "share/icons/hicolor/48x48/apps/orvane4.png",
                             "share/icons/hicolor/256x256/apps/orvane4.png",
                             "share/icons/hicolor/48x48/mimetypes/application-x-orvane4-log.png",
                             "share/man/man1/orvane4.1.gz",
                             "share/man/man1/orvane4-cli.1.gz",
                             "share/man/man1/swm-sim.1.gz",
                             "share/man/de/man1/orvane4.1.gz",
                             "share/man/de/man1/orvane4-cli.1.gz",
                             "share/man/de/man1/swm-sim.1.gz",
                             "share/bash-completion/completions/orvane4-cli",
                             "share/metainfo/de.orvane.orvane4.metainfo.xml",
                             "share/doc/orvane4/copyright",
                             "share/doc/orvane4/changelog.gz",
                             "share/doc/orvane4/guide/de.md",
                             "share/doc/orvane4/guide/en.md",
                             "share/doc/orvane4/screenshot-de.png"})
        EXPECT_TRUE(QFileInfo(usr.filePath(QString::fromLatin1(file))).isFile()) << file;

    // The program is started by its full path in the scratch root, not through PATH, so a copy
    // installed elsewhere cannot stand in for it.
    const auto help = TestSupport::Run(usr.filePath(QStringLiteral("bin/orvane4-cli")),
                                       {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("merge")) << help.out.toStdString();
    const auto version = TestSupport::Run(usr.filePath(QStringLiteral("bin/orvane4")),
                                          {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, line end included: one more line on stdout fails here, and so
    // does a new version number until this text follows it.
    EXPECT_EQ(version.out, "orvane4 4.1.5.11\n");

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test and does not skip it, so the machine running the tests
    // needs desktop-file-utils.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils missing";
    const QString desktop = usr.filePath(QStringLiteral("share/applications/orvane4.desktop"));
    const auto valid = TestSupport::Run(validator, {desktop});
    EXPECT_EQ(valid.exitCode, 0) << valid.out.toStdString() << valid.err.toStdString();
    const QByteArray entry = TestSupport::ReadFile(desktop);
    // The line ends on both sides make this a match of the complete line. A TryExec line or
    // further arguments would not match. %f stands for a single file handed to the program.
    EXPECT_TRUE(entry.contains("\nExec=orvane4 %f\n"));
    // The semicolon closes an entry of a desktop file list, so a longer type name with the same
    // beginning does not match.
    EXPECT_TRUE(entry.contains("application/x-orvane4-log;"));

    // Software centres read the metainfo; it must validate without errors or warnings.
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    ASSERT_FALSE(appstream.isEmpty()) << "appstream missing";
    // --no-net keeps the check from looking up web addresses, so the result does not depend on a
    // connection.
    const auto metainfo = TestSupport::Run(
        appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                    usr.filePath(QStringLiteral("share/metainfo/de.orvane.orvane4.metainfo.xml"))});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.toStdString() << metainfo.err.toStdString();
    // Warnings are looked for in the output as well, so the test does not rely on the exit code to
    // report them.
    EXPECT_FALSE(metainfo.out.contains("W:")) << metainfo.out.toStdString();

    const QByteArray mime =
        TestSupport::ReadFile(usr.filePath(QStringLiteral("share/mime/packages/orvane4.xml")));
    // The comparison is byte for byte: for "*.ov4" it looks for <glob pattern="*.ov4"/>, so an
    // added attribute or a blank before the slash would fail although the XML means the same.
    for (const char* glob : {"*.ov4", "*.ov3", "*.ov2"})
        EXPECT_TRUE(mime.contains(QByteArray("<glob pattern=\"") + glob + "\"/>")) << glob;
}
