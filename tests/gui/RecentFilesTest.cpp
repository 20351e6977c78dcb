#include <gtest/gtest.h>

#include <QDir>

#include "core/app/IniFile.h"
#include "gui/app/RecentFiles.h"

TEST(RecentFiles, NewestFirstEachOnceAtMostTenAndKeptInConfig) {
    RecentFiles recent;
    for (int i = 0; i < 12; ++i) recent.Add(QStringLiteral("/logs/%1.ov4").arg(i));
    recent.Add(QStringLiteral("/logs/5.ov4"));
    recent.Add(QStringLiteral("/logs/../logs/9.ov4"));  // the same file, spelled otherwise
    ASSERT_EQ(recent.Paths().size(), RecentFiles::MaxCount);
    EXPECT_EQ(recent.Paths().mid(0, 3),
              (QStringList{"/logs/9.ov4", "/logs/5.ov4", "/logs/11.ov4"}));
    EXPECT_FALSE(recent.Paths().contains(QStringLiteral("/logs/1.ov4")));

    IniFile ini;
    recent.Write(ini);
    RecentFiles read;
    read.Read(ini);
    EXPECT_EQ(read.Paths(), recent.Paths());

    // A shorter list empties the keys of the longer one.
    RecentFiles shorter;
    shorter.Add(QStringLiteral("/logs/x.ov4"));
    shorter.Write(ini);
    read.Read(ini);
    EXPECT_EQ(read.Paths(), QStringList{QStringLiteral("/logs/x.ov4")});

    // An empty list adds nothing to a file that never had one.
    IniFile fresh;
    RecentFiles().Write(fresh);
    EXPECT_TRUE(fresh.Sections().isEmpty());
}
