/*
 * Checks the serial connection, once with a device that does not exist and once with a simulator
 * on a pseudo-terminal. Configure takes the settings, Open connects, and Write and
 * ReadUntilSemicolon follow in that order. Failures show in the return values and also reach the
 * notification, which is set before anything can fail.
 */
#include <gtest/gtest.h>

#include "core/module/SerialLink.h"
#include "tests/support/SimProcess.h"

namespace {

TEST(SerialLinkTest, LostConnectionIsReportedOnce) {
    SerialLink link;
    QStringList reports;
    link.SetErrorNotification([&](const QString& error) { reports.append(error); });
    // Configure accepts a device that does not exist; only an empty name is refused, and Open is
    // the first to fail.
    ASSERT_TRUE(link.Configure(QStringLiteral("/nonexistent/ttyS9"), 1000));
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.Write(QByteArray("IDCS141\n\r")));
    QByteArray reply;
    EXPECT_EQ(link.ReadUntilSemicolon(reply), SerialLink::ReadStatus::Failed);
    // Three calls have failed by now, but they belong to one lost connection.
    EXPECT_EQ(reports.size(), 1);
    EXPECT_FALSE(link.Configure(QString(), 1000));
}

TEST(SerialLinkTest, ReadsUpToTheSemicolonAndTimesOutPerByte) {
    SimProcess sim({"--pty", "--generate", "2"});
    ASSERT_TRUE(sim.Started());
    SerialLink link;
    int reports = 0;
    link.SetErrorNotification([&](const QString&) { ++reports; });
    ASSERT_TRUE(link.Configure(sim.Device(), 1000));
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Write(QByteArray("IDCS141\n\r")));
    QByteArray reply;
    ASSERT_EQ(link.ReadUntilSemicolon(reply), SerialLink::ReadStatus::Reply);
    EXPECT_TRUE(reply.startsWith("ZM 0815  SO Windpark Nord  SV: "));
    EXPECT_TRUE(reply.endsWith("\r\n;"));
    // Nothing more comes: the read fails after the time-out and reports it once.
    EXPECT_EQ(link.ReadUntilSemicolon(reply), SerialLink::ReadStatus::Failed);
    EXPECT_EQ(reports, 1);
}

}  // namespace
