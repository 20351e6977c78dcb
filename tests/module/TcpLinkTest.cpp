/*
 * Runs a TcpLink against a QTcpServer on the loopback address, so that real socket timing and
 * buffering take part. The reading and writing tests build a Pair, whose constructor connects both
 * ends; the test then writes raw bytes as the peer and checks what the link returns. The
 * configuration test uses a bare link without a server.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "core/module/TcpLink.h"

namespace {

// A link connected to a local server whose side the test writes by hand.
struct Pair {
    QTcpServer server;
    TcpLink link;
    std::unique_ptr<QTcpSocket> peer;

    // The short read timeout keeps the timeout test quick. If connecting fails, peer stays null,
    // so a test has to assert it before calling Send.
    explicit Pair(int readTimeoutMs = 300) {
        server.listen(QHostAddress::LocalHost);
        link.Configure(QStringLiteral("127.000.000.001"), QString::number(server.serverPort()),
                       5000, readTimeoutMs);
        if (link.Connect() && server.waitForNewConnection(5000))
            peer.reset(server.nextPendingConnection());
    }
    void Send(const QByteArray& bytes) {
        peer->write(bytes);
        peer->waitForBytesWritten(5000);
    }
};

TEST(TcpLinkTest, LinesEndAtLfWithoutTheCrBeforeIt) {
    Pair p;
    ASSERT_TRUE(p.peer);
    // In "\r\rx\r\n" only the CR directly before the LF goes. 16384 characters still make a line;
    // 16385 do not.
    p.Send(QByteArray("a#b$1\r\nplain\n\r\rx\r\n") + QByteArray(16384, 'y') + "\r\n" +
           QByteArray(16385, 'z') + "\r\n");
    const QByteArray expected[] = {"a#b$1", "plain", "\r\rx", QByteArray(16384, 'y')};
    QByteArray line;
    for (const QByteArray& e : expected) {
        ASSERT_EQ(p.link.ReadLine(line), TcpLink::ReadStatus::Line);
        EXPECT_EQ(line, e);
    }
    EXPECT_EQ(p.link.ReadLine(line), TcpLink::ReadStatus::Failed);  // one character too long
}

TEST(TcpLinkTest, TimeOutGivesTheEmptyLineAndTheRestArrivesLater) {
    Pair p;
    ASSERT_TRUE(p.peer);
    p.Send("1#half");
    QByteArray line = "old";
    EXPECT_EQ(p.link.ReadLine(line), TcpLink::ReadStatus::Timeout);
    EXPECT_TRUE(line.isEmpty());
    // The part read before the timeout stays with the link, so the next call returns both parts
    // joined.
    p.Send(" line\r\n");
    ASSERT_EQ(p.link.ReadLine(line), TcpLink::ReadStatus::Line);
    EXPECT_EQ(line, QByteArray("1#half line"));
}

TEST(TcpLinkTest, ClosedLinkDeliversWhatCameThenFails) {
    Pair p;
    ASSERT_TRUE(p.peer);
    p.Send("last\r\nhalf");
    p.peer->disconnectFromHost();
    QByteArray line;
    ASSERT_EQ(p.link.ReadLine(line), TcpLink::ReadStatus::Line);
    EXPECT_EQ(line, QByteArray("last"));
    // "half" got no LF before the close, so it is not handed out as a line.
    EXPECT_EQ(p.link.ReadLine(line), TcpLink::ReadStatus::Failed);
}

TEST(TcpLinkTest, WritesCrLfAndStopsAReadOnRequest) {
    Pair p;
    ASSERT_TRUE(p.peer);
    ASSERT_TRUE(p.link.WriteLine("1#$84"));
    p.peer->waitForReadyRead(5000);
    EXPECT_EQ(p.peer->readAll(), QByteArray("1#$84\r\n"));
    p.link.SetStopRequest([] { return true; });
    QByteArray line;
    EXPECT_EQ(p.link.ReadLine(line), TcpLink::ReadStatus::Stopped);
}

TEST(TcpLinkTest, ConfigurationNeedsAnIpv4AddressAndAPortNumber) {
    TcpLink link;
    EXPECT_TRUE(link.Configure("192.168.001.010", "502", 1000, 1000));
    EXPECT_FALSE(link.Configure("module.local", "502", 1000, 1000));
    EXPECT_FALSE(link.Configure("192.168.1.256", "502", 1000, 1000));
    EXPECT_FALSE(link.Configure("192.168.1.1", "port", 1000, 1000));
    EXPECT_FALSE(link.Configure("192.168.1.1", "70000", 1000, 1000));
    EXPECT_FALSE(link.Connect());
}

}  // namespace
