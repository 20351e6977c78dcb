/*
 * Runs real HTTP and FTP servers on loopback for the update tests and removes them afterwards.
 * Shared() checks root rights and tools, then Start() makes the folders, the first certificate,
 * the signing keys, the system account and the HTTP server in that order; an FTP server waits
 * until FtpPort() first asks for it. The steps share state through files with agreed names below
 * the temporary folder dir_. The instance and the skip reason live in function-local statics, and
 * a filled skip reason ends further attempts. The destructor stops the processes before it deletes
 * the account.
 */
#include "tests/update/TestUpdateServer.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

std::unique_ptr<TestUpdateServer>& SharedSlot() {
    static std::unique_ptr<TestUpdateServer> server;
    return server;
}

// Empty means that no attempt has failed so far; Shared() takes any other text as its final
// answer.
QString& SkipText() {
    static QString text;
    return text;
}

// Characters may repeat. The alphabet must not be empty: bounded(n) yields 0 to n-1, so 36
// characters give the indexes 0 to 35.
QString RandomText(const char* alphabet, int length) {
    const QByteArray chars(alphabet);
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar::fromLatin1(chars[QRandomGenerator::global()->bounded(int(chars.size()))]);
    return text;
}

// Runs a tool; false with its error output in `error`.
bool Tool(const QString& program, const QStringList& args, QString& error,
          const QByteArray& input = {}) {
    const TestSupport::ProcessResult r = TestSupport::Run(program, args, 30000, input);
    // Success leaves `error` untouched, so after a chain of && it holds the message of the step
    // that failed.
    if (r.exitCode == 0) return true;
    // The message names the program and its first argument, as in "openssl req: ...", which leaves
    // the long list of paths out.
    error = program + u' ' + args.value(0) + QStringLiteral(": ") + QString::fromLocal8Bit(r.err);
    return false;
}

// Polls for up to 10 seconds, since a started process needs a moment before it listens. A round
// waits at most 200 ms for the connection and then pauses 50 ms.
bool WaitForPort(int port, const QProcess& process) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (process.state() == QProcess::NotRunning) return false;
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (socket.waitForConnected(200)) return true;
        QThread::msleep(50);
    }
    return false;
}

// Asks with SIGTERM first and kills after 3 seconds, so a hanging server delays the teardown by
// about 6 seconds at worst. The caller keeps the QProcess.
void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The result becomes part of file names, such as server-good.crt and good.conf, so it must differ
// for each certificate. WrongHost leaves through the last return, which gives the function a value
// on every path; an enumerator added without a case would end there too and share its files.
const char* CertificateName(TestUpdateServer::Certificate c) {
    switch (c) {
        case TestUpdateServer::Certificate::Good:
            return "good";
        case TestUpdateServer::Certificate::OtherCa:
            return "otherca";
        case TestUpdateServer::Certificate::WrongHost:
            break;
    }
    return "wronghost";
}

}  // namespace

// The first call decides: later calls return the same server, or null without a new attempt. After
// StopShared() the slot is empty again, and a call would build a new server.
TestUpdateServer* TestUpdateServer::Shared() {
    if (SharedSlot() || !SkipText().isEmpty()) return SharedSlot().get();
    if (geteuid() != 0) {
        SkipText() = QStringLiteral("the FTP test account needs root rights");
        return nullptr;
    }
    // A tool counts as missing when neither PATH nor /usr/sbin has it, because the account tools
    // often sit in a folder that PATH leaves out.
    for (const char* tool : {"openssl", "minisign", "useradd", "userdel", "chpasswd", "python3"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() &&
            QStandardPaths::findExecutable(QString::fromLatin1(tool), {QStringLiteral("/usr/sbin")})
                .isEmpty()) {
            SkipText() = QStringLiteral("missing tool: ") + QString::fromLatin1(tool);
            return nullptr;
        }
    // Checked by full path because StartFtp() runs vsftpd by this same path.
    if (!QFile::exists(QStringLiteral("/usr/sbin/vsftpd"))) {
        SkipText() = QStringLiteral("missing tool: vsftpd (scripts/setup.sh installs it)");
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<TestUpdateServer> server(new TestUpdateServer);
    QString error;
    // A missing tool just skips the tests, but a failed start with all tools present is also
    // recorded as a test failure. Leaving the block destroys the local server, and its destructor
    // undoes the steps already done.
    if (!server->Start(error)) {
        SkipText() = QStringLiteral("test update server failed: ") + error;
        ADD_FAILURE() << SkipText().toStdString();
        return nullptr;
    }
    SharedSlot() = std::move(server);
    return SharedSlot().get();
}

QString TestUpdateServer::SkipReason() {
    return SkipText();
}

// Pointers handed out by Shared() dangle after this call, so it belongs after the last test.
void TestUpdateServer::StopShared() {
    SharedSlot().reset();
}

// The body runs before the members are destroyed, so the temporary folder still exists while the
// servers stop. dir_ is declared first and therefore goes last, taking home, keys and
// configurations with it.
TestUpdateServer::~TestUpdateServer() {
    for (auto& [certificate, server] : ftp_) Stop(*server.first);
    if (http_) Stop(*http_);
    // Set once useradd has succeeded, so an account that was not made here is left alone. -f
    // removes the account even if a session still counts as logged in.
    if (accountMade_) {
        QString error;
        Tool(QStringLiteral("userdel"), {QStringLiteral("-f"), user_}, error);
    }
}

// The && chain stops at the first failure and keeps its message. The Good certificate is made here
// rather than on demand because it brings the CA file along, which Settings() hands out.
bool TestUpdateServer::Start(QString& error) {
    if (!dir_.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    QDir base(dir_.path());
    // The account's home must be readable by it; keys stay in a private folder.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ExeGroup | QFile::ExeOther);
    for (const char* folder : {"keys", "home/Orvane 4", "www/UpdateServer", "empty"})
        base.mkpath(QString::fromLatin1(folder));
    // Mode 0755: the owner may write, everyone else may list and enter.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    // Set explicitly because the rights mkpath gives depend on the umask of the process. The keys
    // folder is left out on purpose.
    for (const char* folder : {"home", "home/Orvane 4", "www", "www/UpdateServer", "empty"})
        QFile::setPermissions(base.filePath(QString::fromLatin1(folder)), open);
    return MakeCertificate(Certificate::Good, error) && MakeKeys(error) && MakeAccount(error) &&
           StartHttp(error);
}

// This is the home given to useradd, and vsftpd confines logins to it, so a path relative to it
// names the same file for the tests and for the FTP client.
QString TestUpdateServer::Home() const {
    return QDir(dir_.path()).filePath(QStringLiteral("home"));
}

// Certificates are made on first use: each test runs in a process of its own.
bool TestUpdateServer::MakeCertificate(Certificate certificate, QString& error) {
    const QDir keys(QDir(dir_.path()).filePath(QStringLiteral("keys")));
    const QString openssl = QStringLiteral("openssl");
    // -nodes leaves the private key without a passphrase, so neither openssl nor vsftpd stops to
    // ask for one.
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                               QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes")};
    // WrongHost is signed by the same CA as Good, so a client that refuses it does so because of
    // the host name.
    const QString ca =
        certificate == Certificate::OtherCa ? QStringLiteral("otherca") : QStringLiteral("ca");
    // An existing CA is reused: a new one would no longer match the server certificates signed
    // before.
    if (!QFile::exists(keys.filePath(ca + ".crt")) &&
        !Tool(openssl,
              QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                  QStringList{QStringLiteral("-keyout"), keys.filePath(ca + ".key"),
                              QStringLiteral("-out"), keys.filePath(ca + ".crt"),
                              QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                              QStringLiteral("/CN=Orvane Test ") + ca},
              error))
        return false;
    const QString name =
        QStringLiteral("server-") + QString::fromLatin1(CertificateName(certificate));
    if (QFile::exists(keys.filePath(name + ".crt"))) return true;
    const QString ext = keys.filePath(name + ".ext");
    // The Good certificate covers both names the tests connect to, localhost and 127.0.0.1. The
    // WrongHost one keeps CN=localhost in its subject, but a client that finds a DNS name in
    // subjectAltName goes by that one.
    TestSupport::WriteFile(ext, certificate == Certificate::WrongHost
                                    ? QByteArray("subjectAltName=DNS:elsewhere.example\n")
                                    : QByteArray("subjectAltName=DNS:localhost,IP:127.0.0.1\n"));
    // Two steps: a new key with a request, then the CA's signature on it. The names come in
    // through -extfile at signing, as the request does not carry them. The serial is a random
    // number from 1 to 2^30-1, given directly so that no serial file is needed.
    return Tool(openssl,
                QStringList{QStringLiteral("req")} + ecKey +
                    QStringList{QStringLiteral("-keyout"), keys.filePath(name + ".key"),
                                QStringLiteral("-out"), keys.filePath(name + ".csr"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
                error) &&
           Tool(
               openssl,
               {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                keys.filePath(name + ".csr"), QStringLiteral("-CA"), keys.filePath(ca + ".crt"),
                QStringLiteral("-CAkey"), keys.filePath(ca + ".key"), QStringLiteral("-set_serial"),
                QString::number(QRandomGenerator::global()->bounded(1, 1 << 30)),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext,
                QStringLiteral("-out"), keys.filePath(name + ".crt")},
               error);
}

// Makes two key pairs without a password (-W), so Sign() can run unattended: "maker" is the one
// Settings() announces, "other" serves for signatures that must be refused.
bool TestUpdateServer::MakeKeys(QString& error) {
    const QDir keys(QDir(dir_.path()).filePath(QStringLiteral("keys")));
    for (const char* key : {"maker", "other"}) {
        const QString name = QString::fromLatin1(key);
        if (!Tool(QStringLiteral("minisign"),
                  {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-f"),
                   QStringLiteral("-p"), keys.filePath(name + ".pub"), QStringLiteral("-s"),
                   keys.filePath(name + ".key")},
                  error))
            return false;
    }
    // The public key file holds a comment line and then the key, hence index 1. value() returns an
    // empty array if that line is missing, which ends as an error below.
    const QList<QByteArray> lines =
        TestSupport::ReadFile(keys.filePath(QStringLiteral("maker.pub"))).split('\n');
    makerPublicKey_ = QString::fromLatin1(lines.value(1).trimmed());
    if (makerPublicKey_.isEmpty()) error = QStringLiteral("minisign wrote no public key");
    return !makerPublicKey_.isEmpty();
}

// Uses the home that Start() has already made (-M keeps useradd from creating one). The password
// goes to chpasswd on standard input, so it does not show up among the arguments of a process.
bool TestUpdateServer::MakeAccount(QString& error) {
    // Names and passwords of the form the maker hands out: 11 characters each.
    user_ = QStringLiteral("ov4") + RandomText("abcdefghijklmnopqrstuvwxyz0123456789", 8);
    // The alphabet leaves out the look-alikes I, O, l, 0 and 1. It has no colon either, which
    // separates name and password in the chpasswd line.
    password_ = RandomText("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789", 11);
    // vsftpd's PAM rules want a shell from /etc/shells.
    if (!Tool(QStringLiteral("useradd"),
              {QStringLiteral("-M"), QStringLiteral("-d"), Home(), QStringLiteral("-s"),
               QStringLiteral("/bin/sh"), QStringLiteral("-c"),
               QStringLiteral("Orvane 4 update test"), user_},
              error))
        return false;
    // Set before the password step, so the destructor deletes the account even if chpasswd fails.
    accountMade_ = true;
    // A cheap hash: every login of the tests checks it, and the account lives only for the run.
    return Tool(QStringLiteral("chpasswd"),
                {QStringLiteral("-c"), QStringLiteral("SHA512"), QStringLiteral("-s"),
                 QStringLiteral("1000")},
                error, (user_ + u':' + password_ + u'\n').toUtf8());
}

// Listening on port 0 lets the system pick a free port, which is then released. Nothing reserves
// it afterwards, so the servers are started on it right away.
int TestUpdateServer::ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since a server that is not listening reports port 0.
    const int port = probe.serverPort();
    probe.close();
    return port;
}

bool TestUpdateServer::StartHttp(QString& error) {
    httpPort_ = ClosedPort();
    // Kept in the member before the wait, so the destructor also stops a server that never
    // answered.
    http_ = std::make_unique<QProcess>();
    http_->setStandardOutputFile(QProcess::nullDevice());
    http_->setStandardErrorFile(QProcess::nullDevice());
    http_->start(
        QStringLiteral("python3"),
        {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(httpPort_),
         QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
         QDir(dir_.path()).filePath(QStringLiteral("www"))});
    if (WaitForPort(httpPort_, *http_)) return true;
    error = QStringLiteral("python3 -m http.server did not start");
    return false;
}

// Starts one vsftpd per certificate; they share account and home and differ in port, certificate
// and configuration file.
bool TestUpdateServer::StartFtp(Certificate certificate, QString& error) {
    const QDir base(dir_.path());
    const QString name = QString::fromLatin1(CertificateName(certificate));
    if (!MakeCertificate(certificate, error)) return false;
    const int port = ClosedPort();
    const QString conf = base.filePath(name + QStringLiteral(".conf"));
    const QString keys = base.filePath(QStringLiteral("keys"));
    // background=NO keeps vsftpd a child of this process, so Stop() can end it. write_enable=NO is
    // enough because the tests place files directly on disk, and delay_failed_login=0 spares the
    // wrong-password test a wait. The first arg() fills %1, the second fills %2 to %4; for Good,
    // %3/server-%4.crt becomes server-good.crt in the keys folder.
    const QByteArray text =
        QStringLiteral(
            "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
            "listen_port=%1\nbackground=NO\nanonymous_enable=NO\n"
            "local_enable=YES\nwrite_enable=NO\nchroot_local_user=YES\n"
            "allow_writeable_chroot=YES\npam_service_name=vsftpd\n"
            "secure_chroot_dir=%2\nssl_enable=YES\nallow_anon_ssl=NO\n"
            "force_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
            "ssl_tlsv1=YES\nssl_sslv2=NO\nssl_sslv3=NO\nssl_ciphers=HIGH\n"
            "rsa_cert_file=%3/server-%4.crt\nrsa_private_key_file=%3/server-%4.key\n"
            "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
            "xferlog_enable=NO\nuserlist_enable=NO\ndelay_failed_login=0\n")
            .arg(port)
            .arg(base.filePath(QStringLiteral("empty")), keys, name)
            .toUtf8();
    TestSupport::WriteFile(conf, text);
    // vsftpd reports errors in its configuration on its standard input: give it a file there.
    const QString errors = base.filePath(name + QStringLiteral(".errors"));
    TestSupport::WriteFile(errors, {});
    // Standard error is not redirected, so the failure message below can include it.
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    // exec replaces the shell, so the signals of Stop() reach vsftpd itself. The paths arrive as
    // $1 and $2 and need no quoting of their own; the extra "sh" fills $0. 0<> opens standard
    // input for writing as well, which a plain < would not.
    process->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("exec /usr/sbin/vsftpd \"$1\" 0<>\"$2\""),
                    QStringLiteral("sh"), conf, errors});
    if (!WaitForPort(port, *process)) {
        error =
            QStringLiteral("vsftpd did not start: ") +
            QString::fromLocal8Bit(TestSupport::ReadFile(errors) + process->readAllStandardError());
        // The local QProcess is destroyed on return, so its process has to end first.
        Stop(*process);
        return false;
    }
    // Stored after the port has answered, so an entry in ftp_ stands for a server that came up.
    ftp_[certificate] = {std::move(process), port};
    return true;
}

// A failed start is recorded as a test failure and yields a closed port, so the caller runs into a
// refused connection. It is not remembered: the next call tries again.
int TestUpdateServer::FtpPort(Certificate certificate) {
    auto it = ftp_.find(certificate);
    if (it != ftp_.end()) return it->second.second;
    QString error;
    if (!StartFtp(certificate, error)) {
        ADD_FAILURE() << error.toStdString();
        return ClosedPort();
    }
    return ftp_[certificate].second;
}

// No path, so the tests also cover the look-up finding UpdateServer/Serverinfo.dat by itself. The
// scheme is written out because this server speaks no TLS.
QString TestUpdateServer::LookupUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(httpPort_);
}

// Writes straight into the account's home, not over FTP. Mode 0644 lets the account read a file
// that belongs to root.
bool TestUpdateServer::PutFtpFile(const QString& path, const QByteArray& bytes) {
    const QString file = QDir(Home()).filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    if (!TestSupport::WriteFile(file, bytes)) return false;
    return QFile::setPermissions(
        file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A file that is already gone counts as success.
bool TestUpdateServer::RemoveFtpFile(const QString& path) {
    const QString file = QDir(Home()).filePath(path);
    return !QFile::exists(file) || QFile::remove(file);
}

// Makes no folders: Start() has created www/UpdateServer, and other folders must exist beforehand.
bool TestUpdateServer::PutHttpFile(const QString& path, const QByteArray& bytes) {
    return TestSupport::WriteFile(QDir(dir_.path()).filePath(QStringLiteral("www/") + path), bytes);
}

// Both values go into the XML as they are, so they must not contain characters such as & or <.
// `path` is relative to the account's home.
bool TestUpdateServer::PutUpdateInfo(const QString& version, const QString& path) {
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Updates>\n  <Programme>\n"
        "    <Orvane4>\n      <Version>" +
        version.toUtf8() + "</Version>\n      <Pfad>" + path.toUtf8() +
        "</Pfad>\n    </Orvane4>\n  </Programme>\n</Updates>\n";
    return PutFtpFile(QStringLiteral("Orvane 4/UpdateInfos.xml"), xml);
}

// Signs the bytes on disk at this moment, so the file must be put there first, and a later change
// makes the signature wrong. legacy selects minisign's older format, which signs the content
// itself instead of its hash.
bool TestUpdateServer::Sign(const QString& path, bool makerKey, bool legacy) {
    const QDir keys(QDir(dir_.path()).filePath(QStringLiteral("keys")));
    const QString file = QDir(Home()).filePath(path);
    QStringList args = {
        QStringLiteral("-S"),
        QStringLiteral("-s"),
        keys.filePath(makerKey ? QStringLiteral("maker.key") : QStringLiteral("other.key")),
        QStringLiteral("-m"),
        file,
        QStringLiteral("-x"),
        file + QStringLiteral(".minisig")};
    if (legacy) args << QStringLiteral("-l");
    QString error;
    if (!Tool(QStringLiteral("minisign"), args, error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    // The FTP account has to read the signature too, whatever umask minisign ran with.
    return QFile::setPermissions(
        file + QStringLiteral(".minisig"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Returns a copy, so a test can spoil one value, such as the password or the CA, without touching
// the shared server.
UpdateSettings TestUpdateServer::Settings() const {
    UpdateSettings s;
    s.LookupUrl = LookupUrl();
    s.Benutzer = user_;
    s.Passwort = password_;
    s.CaDatei = CaFile();
    s.Signaturschluessel = makerPublicKey_;
    return s;
}

QString TestUpdateServer::CaFile() const {
    return QDir(dir_.path()).filePath(QStringLiteral("keys/ca.crt"));
}

// Making this CA also makes the server certificate signed by it, which FtpPort(OtherCa) then
// reuses. On failure the path is still returned, next to a recorded test failure.
QString TestUpdateServer::OtherCaFile() {
    QString error;
    if (!MakeCertificate(Certificate::OtherCa, error)) ADD_FAILURE() << error.toStdString();
    return QDir(dir_.path()).filePath(QStringLiteral("keys/otherca.crt"));
}
