#pragma once
// Real update servers on loopback for the tests, made and started by the fixture: a test CA
// (and a second, untrusted one) with server certificates made by openssl, a local FTP account
// made with useradd, vsftpd with explicit TLS forced on control and data connections, Python's
// HTTP server for Serverinfo.dat, and minisign keys. Everything is removed at the end.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "core/update/UpdateSettings.h"

class TestUpdateServer {
public:
    // Certificates the FTP servers present.
    enum class Certificate { Good, OtherCa, WrongHost };

    // Shared by all tests of the program; null (with the reason in SkipReason) when the machine
    // lacks root rights or a tool.
    static TestUpdateServer* Shared();
    static QString SkipReason();
    static void StopShared();

    // Port of a running vsftpd that presents `certificate` (started on first use).
    int FtpPort(Certificate certificate);
    // A loopback port that nothing listens on.
    static int ClosedPort();
    int HttpPort() const { return httpPort_; }
    QString LookupUrl() const;

    // Files in the FTP account's home ("Orvane 4/UpdateInfos.xml", installers) and below the
    // HTTP server's root ("UpdateServer/Serverinfo.dat").
    bool PutFtpFile(const QString& path, const QByteArray& bytes);
    bool RemoveFtpFile(const QString& path);
    bool PutHttpFile(const QString& path, const QByteArray& bytes);
    // UpdateInfos.xml offering `version` at `path`.
    bool PutUpdateInfo(const QString& version, const QString& path);
    // Signs an FTP file with the maker's (true) or another (false) test key into path.minisig.
    bool Sign(const QString& path, bool makerKey, bool legacy = false);

    // Settings pointing at these servers: the account, the test CA, the test maker key.
    UpdateSettings Settings() const;
    QString CaFile() const;
    QString OtherCaFile();
    QString MakerPublicKey() const { return makerPublicKey_; }
    QString User() const { return user_; }
    QString Password() const { return password_; }
    QString WorkDir() const { return dir_.path(); }

    ~TestUpdateServer();

private:
    TestUpdateServer() = default;
    bool Start(QString& error);
    bool MakeCertificate(Certificate certificate, QString& error);
    bool MakeAccount(QString& error);
    bool MakeKeys(QString& error);
    bool StartHttp(QString& error);
    bool StartFtp(Certificate certificate, QString& error);
    QString Home() const;

    QTemporaryDir dir_;
    QString user_;
    QString password_;
    bool accountMade_ = false;
    QString makerPublicKey_;
    int httpPort_ = 0;
    std::unique_ptr<QProcess> http_;
    std::map<Certificate, std::pair<std::unique_ptr<QProcess>, int>> ftp_;
};
