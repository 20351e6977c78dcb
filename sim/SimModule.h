#pragma once
// The module side of the dialogue: answers commands with the identity, the event log and the
// operating log, and injects the faults the options ask for. Link-independent: it gets each
// command and hands back the bytes to send.
#include <QByteArray>
#include <QDate>
#include <QString>

#include "sim/SimLog.h"
#include "sim/SimOptions.h"

class SimModule {
public:
    SimModule(const SimOptions& options, const SimLog& log, int level, int recordLength);

    // What to do after a TCP command.
    struct TcpAnswer {
        QByteArray bytes;    // lines to send (with CR LF)
        bool close = false;  // close the link after sending
    };
    // One received TCP line (without line end).
    TcpAnswer OnTcpLine(const QByteArray& line);
    // A new TCP connection: the dialogue starts afresh.
    void OnTcpConnect();
    // Encodes the block that follows the one just sent, while the client reads that one.
    void PrepareNext();

    // One serial command (the text before LF CR). Empty: no answer.
    QByteArray OnSerialCommand(const QByteArray& command);

    void Log(const QString& text) const;

private:
    enum class Transfer { None, EventLog, Oplog };
    TcpAnswer NextReply();
    QByteArray EventLogBlock(bool& half);
    QByteArray OplogBlock();
    static QByteArray Line(const QByteArray& payload);  // payload + "$" + checksum + CR LF
    QByteArray SerialDay(const QDate& day);

    const SimOptions& o_;
    const SimLog& log_;
    int level_;
    int L_;

    int identifyAnswers_ = 0;
    Transfer transfer_ = Transfer::None;
    qsizetype pos_ = 0, end_ = 0, lastCount_ = 0;
    qsizetype start_ = 0;  // first record of the range (where an endless log starts over)
    int blocksSent_ = 0;
    int replyCodesLeft_ = 0;
    int emptyBlocksLeft_ = 0;
    bool silent_ = false;
    std::set<QDate> serialBadDaysLeft_;
    qint64 serialLines_ = 0;
    qsizetype preparedPos_ = -1;  // start of the encoded block in prepared_
    QByteArray prepared_;
};
