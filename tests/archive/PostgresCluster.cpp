/*
 * Builds a throwaway database server inside the constructor, where each failed step stores its
 * reason in unavailable_ and returns early. The constructor, NewDatabase, Sql and the destructor
 * run the PostgreSQL tools through AsPostgres, which switches user when the caller is root. The
 * tools reach the server by the Unix socket in folder_, where no password is asked, while the URLs
 * handed out lead over TCP, where one is.
 */
#include "tests/archive/PostgresCluster.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <cstdlib>

namespace {

const QString Bin = QStringLiteral("/usr/lib/postgresql/15/bin/");

}  // namespace

PostgresCluster& PostgresCluster::Instance() {
    // A function-local static is built once, on the first call, and destroyed at normal program
    // exit, which is what stops the server.
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    const passwd* postgres = getpwnam("postgres");
    if (!postgres) {
        unavailable_ = QStringLiteral("no postgres user (install postgresql-15)");
        return;
    }
    if (geteuid() != 0 && geteuid() != postgres->pw_uid) {
        unavailable_ = QStringLiteral("needs root or the postgres user to run initdb and pg_ctl");
        return;
    }
    if (!QFile::exists(Bin + QStringLiteral("initdb"))) {
        unavailable_ = QStringLiteral("no PostgreSQL 15 binaries in ") + Bin;
        return;
    }
    // mkdtemp replaces the X's in this buffer, so the real path exists only after the call. The
    // folder goes to postgres because initdb and the server write in it.
    QByteArray folder = "/tmp/orvane4-pg-XXXXXX";
    if (!mkdtemp(folder.data()) ||
        chown(folder.constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
        unavailable_ = QStringLiteral("cannot make a scratch folder for the cluster");
        return;
    }
    folder_ = QString::fromLocal8Bit(folder);
    password_ = QStringLiteral("pw-%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    const QString pwfile = folder_ + QStringLiteral("/pw");
    {
        // The inner scope closes the file, flushing the password to disk before initdb reads it.
        QFile file(pwfile);
        file.open(QIODevice::WriteOnly);
        file.write(password_.toUtf8() + '\n');
    }
    chown(pwfile.toLocal8Bit().constData(), postgres->pw_uid, postgres->pw_gid);
    chmod(pwfile.toLocal8Bit().constData(), 0600);
    // Listening without a port number lets the system pick a free one; the probe must close before
    // the server can bind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    port_ = probe.serverPort();
    probe.close();
    const QString data = folder_ + QStringLiteral("/data");
    if (!AsPostgres(
            {Bin + QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"),
             QStringLiteral("postgres"), QStringLiteral("--auth-local=trust"),
             QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--pwfile=") + pwfile,
             QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")})) {
        unavailable_ = QStringLiteral("initdb failed");
        return;
    }
    // initdb has stored the password in the cluster by now, so the plain-text copy can go.
    QFile::remove(pwfile);
    if (!AsPostgres({Bin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), data,
                     QStringLiteral("-l"), folder_ + QStringLiteral("/log"), QStringLiteral("-w"),
                     QStringLiteral("-o"),
                     QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                         .arg(folder_)
                         .arg(port_),
                     QStringLiteral("start")})) {
        unavailable_ = QStringLiteral("pg_ctl start failed");
        return;
    }
    // Set only after pg_ctl -w has waited for startup, so the destructor stops only a server that
    // came up.
    running_ = true;
}

PostgresCluster::~PostgresCluster() {
    if (running_)
        AsPostgres({Bin + QStringLiteral("pg_ctl"), QStringLiteral("-D"),
                    folder_ + QStringLiteral("/data"), QStringLiteral("-m"),
                    QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    // folder_ is empty when setup ended before the scratch folder was ready; QDir would take an
    // empty path as the current directory and delete that.
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
}

bool PostgresCluster::AsPostgres(const QStringList& command, QByteArray* output) {
    QProcess process;
    QStringList args = command;
    QString program = args.takeFirst();
    // initdb and pg_ctl refuse to run as root, so psql -X, for example, becomes runuser -u
    // postgres -- psql -X.
    if (geteuid() == 0) {
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                           program} +
               args;
        program = QStringLiteral("runuser");
    }
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, args);
    // False after two minutes or when the program could not start; output is then left untouched.
    if (!process.waitForFinished(120000)) return false;
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString PostgresCluster::NewDatabase() {
    // Counting up before use gives archive_1, archive_2 and so on, unique within the cluster.
    const QString name = QStringLiteral("archive_%1").arg(++databases_);
    AsPostgres({QStringLiteral("psql"), QStringLiteral("-X"), QStringLiteral("-q"),
                QStringLiteral("-h"), folder_, QStringLiteral("-p"), QString::number(port_),
                QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"),
                QStringLiteral("CREATE DATABASE ") + name});
    return QStringLiteral("postgresql://postgres@127.0.0.1:%1/%2").arg(port_).arg(name);
}

QByteArray PostgresCluster::Sql(const QString& url, const QString& statement) {
    QByteArray output;
    AsPostgres(
        {QStringLiteral("psql"), QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
         QStringLiteral("-h"), folder_, QStringLiteral("-p"), QString::number(port_),
         QStringLiteral("-d"), url.section(u'/', -1), QStringLiteral("-c"), statement},
        &output);
    // Only the part of the URL after its last slash picks the database, so .../archive_2 connects
    // to archive_2. Trimming drops psql's final newline.
    return output.trimmed();
}
