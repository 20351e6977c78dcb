// swm-sim: a simulated shadow-flicker module. Serves the module side of the TCP or serial
// dialogue with a generated log or the records of a test-data file, and injects faults on
// request. One client at a time; runs until it is stopped.
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

#include "core/help/HelpLanguage.h"
#include "core/help/ProgramHelp.h"
#include "core/module/ModuleIdentification.h"
#include "sim/PtyPort.h"
#include "sim/SimLog.h"
#include "sim/SimModule.h"
#include "sim/SimOptions.h"

namespace {

// Sends the line UTF-8 encoded and flushes at once. Stdout is buffered in full when it goes to a
// pipe, so without the flush a program that waits for the port or device path would see nothing
// while the serving loop runs.
void PrintFirstLine(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Returns only when listening fails; after that the loop runs until the process is stopped.
// options.TcpPort must hold a value, because it is dereferenced without a check. No event loop
// runs here, so all socket work happens inside the blocking waitFor calls.
int ServeTcp(const SimOptions& options, SimModule& module) {
    QTcpServer server;
    if (!server.listen(QHostAddress(options.TcpHost), quint16(*options.TcpPort))) {
        module.Log(QStringLiteral("cannot listen on %1:%2: %3")
                       .arg(options.TcpHost)
                       .arg(*options.TcpPort)
                       .arg(server.errorString()));
        return 2;
    }
    // The port is read back from the server, because with port 0 the system picks one and the
    // option would still say 0.
    PrintFirstLine(QStringLiteral("PORT %1").arg(server.serverPort()));
    while (true) {
        if (!server.waitForNewConnection(-1)) continue;
        // The server is the parent of this socket and would keep it until its own end; the
        // unique_ptr frees it after each client.
        std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
        if (!client) continue;
        // Turns off the collecting of small packets, so a short reply leaves without delay.
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        module.Log(QStringLiteral("-- client connected"));
        module.OnTcpConnect();
        QByteArray buffer;
        bool open = true;
        while (open) {
            qsizetype lf;
            while ((lf = buffer.indexOf('\n')) < 0) {
                // A failed wait ends the session only if nothing is left to read and the socket is
                // no longer connected. Bytes that came in before the client hung up are therefore
                // still handled, and a failed wait on a live connection just goes round again.
                if (client->bytesAvailable() == 0 && !client->waitForReadyRead(-1) &&
                    client->state() != QAbstractSocket::ConnectedState) {
                    open = false;
                    break;
                }
                buffer += client->readAll();
            }
            // A last line without LF is dropped here.
            if (!open) break;
            QByteArray line = buffer.left(lf);
            buffer.remove(0, lf + 1);
            if (line.endsWith('\r')) line.chop(1);
            const SimModule::TcpAnswer answer = module.OnTcpLine(line);
            if (!answer.bytes.isEmpty()) {
                // write only queues the bytes; the loop below pushes them out and gives up when 5
                // seconds pass without progress.
                client->write(answer.bytes);
                while (client->bytesToWrite() > 0 && client->waitForBytesWritten(5000)) {
                }
            }
            // Runs after the answer has gone out, so the client does not wait for this work, and
            // is skipped when the connection is about to close.
            if (!answer.close) module.PrepareNext();
            if (answer.close) open = false;
        }
        client->disconnectFromHost();
        if (client->state() != QAbstractSocket::UnconnectedState) client->waitForDisconnected(1000);
        module.Log(QStringLiteral("-- client gone"));
    }
}

// Returns 2 when the terminal or its link cannot be set up, or when reading or writing fails
// later; otherwise it serves without end.
int ServePty(const SimOptions& options, SimModule& module) {
    PtyPort pty;
    QString error;
    if (!pty.Open(error)) {
        module.Log(error);
        return 2;
    }
    if (!options.PtyLink.isEmpty()) {
        // QFile::link does not overwrite an existing name, so a link left by an earlier run has to
        // go first.
        QFile::remove(options.PtyLink);
        if (!QFile::link(pty.DevicePath(), options.PtyLink)) {
            module.Log(QStringLiteral("cannot create the link %1").arg(options.PtyLink));
            return 2;
        }
    }
    PrintFirstLine(QStringLiteral("PTY %1").arg(pty.DevicePath()));
    QByteArray buffer;
    while (true) {
        if (!pty.Read(buffer, 1000)) {
            module.Log(QStringLiteral("-- the pseudo-terminal broke"));
            return 2;
        }
        // Commands end with LF and CR.
        qsizetype lf;
        while ((lf = buffer.indexOf('\n')) >= 0) {
            QByteArray command = buffer.left(lf);
            buffer.remove(0, lf + 1);
            // The CR after the LF may arrive only with the next read. With "AB", LF in one read
            // and CR, "CD", LF in the next, this line finds nothing and the loop below strips the
            // CR from the front of "CD".
            if (buffer.startsWith('\r')) buffer.remove(0, 1);
            while (command.startsWith('\r')) command.remove(0, 1);
            const QByteArray reply = module.OnSerialCommand(command);
            if (!reply.isEmpty() && !pty.Write(reply)) return 2;
        }
        if (buffer.size() > 65536) buffer.clear();  // no line end in sight: noise
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("swm-sim"));
    SimOptions options;
    QString error;
    const QStringList args = app.arguments().mid(1);
    // The simulator is a tool for developers and trainers: its help is English unless the
    // locale asks for German.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("--version"))) {
        // Checked before the arguments are parsed, so help works even beside an invalid option.
        // With both switches given, the version wins.
        const QString program = QStringLiteral("swm-sim");
        const QString text = args.contains(QStringLiteral("--version"))
                                 ? VersionLine(program)
                                 : ProgramHelp(program, HelpLanguage({}, QStringLiteral("uk")));
        return PrintOnStdout(text);
    }
    if (!ParseSimOptions(args, options, error)) {
        std::fprintf(stderr, "swm-sim: %s\n\n%s", error.toUtf8().constData(),
                     SimUsage().toUtf8().constData());
        return 1;
    }
    // Test data is loaded at once, but a generated log has to wait until the protocol level is
    // known.
    SimLog log;
    if (!options.TestDataFile.isEmpty() &&
        !log.LoadTestData(options.TestDataFile, options, error)) {
        std::fprintf(stderr, "swm-sim: %s\n", error.toUtf8().constData());
        return 2;
    }
    // The record layout follows from the identity, as on a real module.
    const auto decided = DecideProtocolLevel(
        options.Firmware,
        options.SendProtocolField ? std::optional<QString>(options.Protocol) : std::nullopt);
    // The identity decides first. If that gives no known level, options.Level or else 5 is tried,
    // and an unknown options.Level ends at 5 as well.
    ProtocolInfo protocol = ProtocolOf(decided.value_or(0));
    if (!protocol.Known) protocol = ProtocolOf(options.Level.value_or(5));
    if (!protocol.Known) protocol = ProtocolOf(5);
    if (options.TestDataFile.isEmpty()) log.Generate(options, protocol.Level);

    SimModule module(options, log, protocol.Level, protocol.RecordLength);
    module.Log(QStringLiteral("-- %1 records, protocol level %2, %3 fields per record")
                   .arg(log.Count())
                   .arg(protocol.Level)
                   .arg(protocol.RecordLength));
    return options.Pty ? ServePty(options, module) : ServeTcp(options, module);
}
