// TCP line reader fuzz target: the input is sent over a real loopback connection in pieces
// (a 0xFF byte ends a piece) and read back line by line as the readouts read it. Every line
// handed out must be a piece of the input without its line end and within the length limit.
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdlib>
#include <memory>

#include "core/module/TcpLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_tcp_lines";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTcpServer server;
    if (!server.isListening() && !server.listen(QHostAddress::LocalHost)) std::abort();

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TcpLink link;
    if (!link.Configure(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()), 2000, 1))
        std::abort();
    if (!link.Connect()) return 0;
    if (!server.waitForNewConnection(2000)) return 0;
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    if (!peer) return 0;

    QByteArray sent;  // what went out, pieces joined
    const QList<QByteArray> pieces = input.split('\xff');
    QByteArray line;
    auto check = [&] {
        if (line.size() > TcpLink::MaxLineLength || line.contains('\n')) std::abort();
        if (!sent.contains(line)) std::abort();
    };
    for (const QByteArray& piece : pieces) {
        peer->write(piece);
        peer->waitForBytesWritten(1000);
        sent += piece;
        for (;;) {
            const TcpLink::ReadStatus status = link.ReadLine(line);
            if (status == TcpLink::ReadStatus::Line) {
                check();
                continue;
            }
            if (status == TcpLink::ReadStatus::Failed) return 0;
            break;  // time-out: the next piece
        }
    }
    peer->disconnectFromHost();
    while (link.ReadLine(line) == TcpLink::ReadStatus::Line) check();
    return 0;
}
