#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/app/ProgramDir.h"
#include "tests/support/TestSupport.h"

// A data file in the settings folder wins over the one shipped beside the program; the build
// tree is no installation, so its settings may live beside the program.
TEST(ProgramDir, DataFilesAreLookedUpInTheSettingsFolderFirst) {
    EXPECT_FALSE(IsInstalled());
    const QStringList dirs = DataDirs();
    ASSERT_EQ(dirs.size(), 3);
    EXPECT_EQ(dirs[0], ProgramDir());
    EXPECT_EQ(dirs[1], ProgramFileDir());
    EXPECT_EQ(dirs[2], QDir::cleanPath(ProgramFileDir() + QStringLiteral("/../share/orvane4")));

    const QString name =
        QStringLiteral("Images/probe-%1.txt").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(FindDataFile(name).isEmpty());
    const QString shipped = QDir(ProgramFileDir()).filePath(name);
    const QString own = QDir(ProgramDir()).filePath(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(shipped).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    ASSERT_TRUE(TestSupport::WriteFile(shipped, "shipped"));
    EXPECT_EQ(FindDataFile(name), shipped);
    ASSERT_TRUE(TestSupport::WriteFile(own, "own"));
    EXPECT_EQ(FindDataFile(name), own);
    QFile::remove(shipped);
    QFile::remove(own);
    EXPECT_TRUE(UserSettingsDir().endsWith(QStringLiteral("/orvane4")));
}
