#pragma once
// Starts swm-sim as a separate process for a test and stops it at the end. It listens on
// loopback only (its default host), on the port it reports.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "tests/support/TestSupport.h"

class SimProcess {
public:
    explicit SimProcess(const QStringList& args) {
        process_.start(TestSupport::BinaryPath(QStringLiteral("swm-sim")), args);
        if (!process_.waitForStarted(10000)) return;
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine() && timer.elapsed() < 30000)
            if (!process_.waitForReadyRead(1000) && process_.state() != QProcess::Running) return;
        const QString first = QString::fromUtf8(process_.readLine()).trimmed();
        const qsizetype blank = first.indexOf(u' ');
        if (first.startsWith(QLatin1String("PORT "))) port_ = first.mid(blank + 1).toInt();
        if (first.startsWith(QLatin1String("PTY "))) device_ = first.mid(blank + 1);
    }
    ~SimProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    static SimProcess Tcp(const QStringList& extra) {
        return SimProcess(QStringList{QStringLiteral("--tcp"), QStringLiteral("0")} + extra);
    }

    bool Started() const { return port_ > 0 || !device_.isEmpty(); }
    int Port() const { return port_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString Device() const { return device_; }
    // Config.ini lines pointing the program at this simulator over TCP.
    QByteArray ConfigLines() const {
        return "[Kommunikation]\r\nIP=127.0.0.1\r\nPort=" + QByteArray::number(port_) +
               "\r\nKomAktiv=tcp\r\n";
    }

    // Everything the simulator has logged so far; waits up to waitMs for `expected` to appear.
    QString Log(const QString& expected = {}, int waitMs = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            log_ += QString::fromUtf8(process_.readAllStandardError());
            if (expected.isEmpty() || log_.contains(expected) || timer.elapsed() > waitMs)
                return log_;
            process_.waitForReadyRead(100);
        }
    }

private:
    QProcess process_;
    int port_ = 0;
    QString device_;
    QString log_;
};
