#pragma once
// Command-line options of swm-sim.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>

struct SimOptions {
    // Links
    QString TcpHost = QStringLiteral("127.0.0.1");
    std::optional<int> TcpPort;  // 0: an ephemeral port
    QString PtyLink;             // symlink to create for the pty ("" = print the path only)
    bool Pty = false;

    // The log
    QString TestDataFile;
    int GenerateDays = 30;
    qsizetype GenerateRecords = 0;  // > 0: exactly this many records instead of whole days
    QDate Start = QDate(2021, 1, 1);
    quint64 Seed = 1;
    int Turbines = 4;
    int Receptors = 6;
    int OplogPerDay = 5;

    // Identity
    QString Name = QStringLiteral("ZM 0815");
    QString Location = QStringLiteral("Windpark Nord");
    QString Firmware = QStringLiteral("3.0.0.17");
    QString Protocol = QStringLiteral("1.5");  // field 4; empty: not sent
    bool SendProtocolField = true;
    std::optional<int> Level;  // record layout when the identity does not give one
    int Block = 50;            // records per block
    int OplogBlock = 20;       // operating-log entries per block

    // Faults (counts of blocks or replies; -1 = off)
    int BadChecksumEvery = -1;  // every n-th data reply is first sent with a wrong checksum
    int GarbageLines = 0;       // invalid lines before every reply to the log request
    int ReplyCode = -1;         // the first ReplyCodeCount replies carry this code
    int ReplyCodeCount = 0;
    int SilenceAfter = -1;        // no reply after this many blocks
    int DisconnectAfter = -1;     // half a block, then the link is closed
    int LongLineAfter = -1;       // an over-long line instead of the next block
    int HalfLineAfter = -1;       // half a block, then silence
    int BadFieldsEvery = -1;      // every n-th record carries letters in its numbers
    int ExtraFields = 0;          // fields after the last whole record of every block
    int EmptyBlocks = 0;          // the first n data blocks hold no record
    int IdentifyCode = 1;         // code of the identification answer
    int IdentifyBadChecksum = 0;  // first n identification answers with a wrong checksum
    bool IdentifySilent = false;
    bool Endless = false;                   // every acknowledgement gets another block, for ever
    std::set<QDate> SerialBadChecksumDays;  // the first answer for the day is wrong
    std::set<QDate> SerialEmptyDays;        // answered with "CS0"
    int SerialCheckZeroEvery = -1;          // every n-th serial line carries "C0"
    bool Verbose = false;
};

// Parses the arguments (without the program name). False with a message on a usage error.
bool ParseSimOptions(const QStringList& args, SimOptions& options, QString& error);
QString SimUsage();
