/*
 * Plays the module's part in both dialogues. On TCP, OnTcpLine checks a line and either answers at
 * once or starts a transfer over a record range; NextReply then picks each following answer,
 * including the injected faults. The position moves on only when the client acknowledges, so a
 * block can be repeated. PrepareNext encodes the following block ahead of time, and EventLogBlock
 * uses it if the position matches. On the serial link OnSerialCommand answers a whole day in one
 * piece and keeps no position.
 */
#include "sim/SimModule.h"

#include <cstdio>

#include "core/app/Formats.h"
#include "core/log/SixDigitFields.h"
#include "core/module/ModuleFraming.h"

// Options and log are held by reference and must outlive the module.
SimModule::SimModule(const SimOptions& options, const SimLog& log, int level, int recordLength)
    : o_(options), log_(log), level_(level), L_(recordLength) {
    // A copy of its own, because SerialDay removes each day once its wrong checksum has been sent.
    serialBadDaysLeft_ = o_.SerialBadChecksumDays;
}

void SimModule::Log(const QString& text) const {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QByteArray SimModule::Line(const QByteArray& payload) {
    QByteArray out = AppendChecksumBytes(payload);
    out += "\r\n";
    return out;
}

// Drops the transfer and any block prepared for the previous client. identifyAnswers_ keeps
// counting, so the faulty identity answers are spread over all connections.
void SimModule::OnTcpConnect() {
    transfer_ = Transfer::None;
    silent_ = false;
    preparedPos_ = -1;
}

SimModule::TcpAnswer SimModule::OnTcpLine(const QByteArray& line) {
    std::vector<QByteArrayView> f;
    if (!CheckReply(line, f)) {
        Log(QStringLiteral("<< (bad checksum) ") + QString::fromLatin1(line));
        // "0#" is the refusal for a bad checksum, an unreadable date and an unknown command alike.
        return {Line("0#"), false};
    }
    const QByteArrayView code = f[0];
    // Acknowledgements arrive once per block and would flood the log, so they appear only in
    // verbose mode.
    const bool quietAck = code == QByteArrayView("101") && !o_.Verbose;
    if (!quietAck) Log(QStringLiteral("<< ") + QString::fromLatin1(line));

    if (code == QByteArrayView("1")) {
        ++identifyAnswers_;
        if (o_.IdentifySilent) return {};
        QByteArray payload = QByteArray::number(o_.IdentifyCode) + '#' + o_.Name.toLatin1() + '#' +
                             o_.Location.toLatin1() + '#' + o_.Firmware.toLatin1() + '#';
        if (o_.SendProtocolField) payload += o_.Protocol.toLatin1() + '#';
        QByteArray reply = Line(payload);
        // An extra digit behind the "$" spoils the checksum of the first IdentifyBadChecksum
        // answers: "$123" becomes "$9123".
        if (identifyAnswers_ <= o_.IdentifyBadChecksum) reply.insert(reply.indexOf('$') + 1, '9');
        return {reply, false};
    }
    // Codes 2 and 4 both request the event log, 3 the operating log. Each starts a new transfer
    // and replaces one that is still running.
    if (code == QByteArrayView("2") || code == QByteArrayView("4") || code == QByteArrayView("3")) {
        const auto from = f.size() > 1 ? SixDigitFields::DateOf(f[1]) : std::nullopt;
        const auto to = f.size() > 2 ? SixDigitFields::DateOf(f[2]) : std::nullopt;
        if (!from || !to) return {Line("0#"), false};
        if (code == QByteArrayView("3")) {
            transfer_ = Transfer::Oplog;
            std::tie(pos_, end_) = log_.OplogRange(*from, *to);
            start_ = pos_;
        } else {
            transfer_ = Transfer::EventLog;
            std::tie(pos_, end_) = log_.Range(*from, *to);
            start_ = pos_;
        }
        // With nothing sent yet, an early acknowledgement must not skip records. The fault
        // counters also start afresh with each request.
        lastCount_ = 0;
        blocksSent_ = 0;
        preparedPos_ = -1;
        // A negative ReplyCode switches this fault off.
        replyCodesLeft_ = o_.ReplyCode >= 0 ? o_.ReplyCodeCount : 0;
        emptyBlocksLeft_ = o_.EmptyBlocks;
        silent_ = false;
        Log(QStringLiteral("-- %1 records in the range").arg(end_ - pos_));
        return NextReply();
    }
    if (code == QByteArrayView("101")) {
        // Moves past the block just confirmed. Clearing the count means that a reply without
        // records, once acknowledged, moves nothing: after a block of 20, the first 101 adds 20
        // and a further one adds 0 unless another block went out.
        pos_ += lastCount_;
        lastCount_ = 0;
        return NextReply();
    }
    if (code == QByteArrayView("100")) {
        // pos_ stays where it is, so the block is encoded again; it still counts as a further one
        // in blocksSent_.
        lastCount_ = 0;
        return NextReply();  // the same block again
    }
    if (code == QByteArrayView("102")) {
        Log(QStringLiteral("-- abort received"));
        transfer_ = Transfer::None;
        return {{}, true};
    }
    return {Line("0#"), false};
}

// The order of the checks sets the priority of the faults: reply codes come first, then empty
// blocks, the end of the range, and last the faults tied to blocksSent_. Without a transfer, or
// once silent, the answer is empty.
SimModule::TcpAnswer SimModule::NextReply() {
    if (transfer_ == Transfer::None || silent_) return {};
    TcpAnswer answer;
    // Garbage precedes every answer of an event log transfer, even the closing "3#".
    if (transfer_ == Transfer::EventLog)
        for (int i = 0; i < o_.GarbageLines; ++i) answer.bytes += "garbage#line#$1\r\n";
    if (replyCodesLeft_ > 0) {
        --replyCodesLeft_;
        answer.bytes += Line(QByteArray::number(o_.ReplyCode) + '#');
        return answer;
    }
    if (emptyBlocksLeft_ > 0 && transfer_ == Transfer::EventLog) {
        --emptyBlocksLeft_;
        lastCount_ = 0;
        answer.bytes += Line("1#");
        return answer;
    }
    // Starts over at the first record of the range; an empty range still ends normally.
    if (pos_ >= end_ && o_.Endless && end_ > start_) pos_ = start_;
    if (pos_ >= end_) {
        // After the end, further acknowledgements get no answer.
        transfer_ = Transfer::None;
        answer.bytes += Line("3#");
        return answer;
    }
    if (transfer_ == Transfer::Oplog) {
        answer.bytes += OplogBlock();
        return answer;
    }
    // blocksSent_ holds the blocks already delivered, so a value of 2 lets two through and
    // withholds the third. Negative values never match, which disables the fault; the same holds
    // for the comparisons below.
    if (blocksSent_ == o_.SilenceAfter) {
        silent_ = true;
        Log(QStringLiteral("-- silent now"));
        return answer;
    }
    bool half = false;
    const QByteArray block = EventLogBlock(half);
    if (blocksSent_ == o_.LongLineAfter) {
        answer.bytes += "1#" + QByteArray(20000, '7') + "\r\n";
        silent_ = true;
        return answer;
    }
    // Both faults send the first half of the block; only the disconnect also closes the link.
    if (blocksSent_ == o_.DisconnectAfter || blocksSent_ == o_.HalfLineAfter) {
        answer.bytes += block.left(block.size() / 2);
        answer.close = blocksSent_ == o_.DisconnectAfter;
        silent_ = true;
        Log(answer.close ? QStringLiteral("-- closing in the middle of a block")
                         : QStringLiteral("-- half a line, then silence"));
        return answer;
    }
    ++blocksSent_;
    // With a value of 3, blocks 3, 6 and so on are preceded by a copy with an extra checksum
    // digit. The correct block follows in the same answer.
    if (o_.BadChecksumEvery > 0 && blocksSent_ % o_.BadChecksumEvery == 0) {
        QByteArray bad = block;
        bad.insert(bad.lastIndexOf('$') + 1, '1');
        answer.bytes += bad;
    }
    answer.bytes += block;
    return answer;
}

void SimModule::PrepareNext() {
    // Without records awaiting acknowledgement there is no known next position.
    if (transfer_ != Transfer::EventLog || silent_ || lastCount_ == 0) return;
    const qsizetype next = pos_ + lastCount_;
    if (next >= end_ || preparedPos_ == next) return;
    // EventLogBlock reads pos_ and overwrites lastCount_. Both must be restored, or the next
    // acknowledgement would move by the wrong amount.
    const qsizetype savedPos = pos_, savedCount = lastCount_;
    pos_ = next;
    bool half = false;
    prepared_ = EventLogBlock(half);
    preparedPos_ = next;
    pos_ = savedPos;
    lastCount_ = savedCount;
}

QByteArray SimModule::EventLogBlock(bool& half) {
    half = false;
    const qsizetype count = std::min<qsizetype>(o_.Block, end_ - pos_);
    // A prepared block fits only if it starts at pos_. After a repeat request it does not, and is
    // kept for the acknowledgement that follows.
    if (preparedPos_ == pos_ && !prepared_.isEmpty()) {
        preparedPos_ = -1;
        lastCount_ = count;
        return std::move(prepared_);
    }
    QByteArray payload = "1#";
    payload.reserve(count * L_ * 6 + 16);
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = pos_ + k;
        // Counts by position in the whole log, not in the block, so a repeated block is garbled in
        // the same records. With 10, the indices 9, 19 and so on are hit.
        const bool garbled = o_.BadFieldsEvery > 0 && (i + 1) % o_.BadFieldsEvery == 0;
        log_.AppendTcpRecord(payload, i, level_, L_, garbled);
    }
    for (int k = 0; k < o_.ExtraFields; ++k) payload += "9#";
    lastCount_ = count;
    return Line(payload);
}

// Each entry takes three fields: date, time as HHMMSS and code. Here pos_ is an index into the
// operating log.
QByteArray SimModule::OplogBlock() {
    const auto& entries = log_.Oplog();
    const qsizetype count = std::min<qsizetype>(o_.OplogBlock, end_ - pos_);
    QByteArray payload = "1#";
    for (qsizetype k = 0; k < count; ++k) {
        const auto& e = entries[size_t(pos_ + k)];
        payload += Yymmdd(e.date) + '#';
        const int s = e.seconds;
        payload += QByteArray::number(s / 3600).rightJustified(2, '0') +
                   QByteArray::number(s / 60 % 60).rightJustified(2, '0') +
                   QByteArray::number(s % 60).rightJustified(2, '0') + '#';
        payload += QByteArray::number(e.code) + '#';
    }
    lastCount_ = count;
    return Line(payload);
}

QByteArray SimModule::OnSerialCommand(const QByteArray& command) {
    Log(QStringLiteral("<< ") + QString::fromLatin1(command));
    // The last "CS" separates the checksum, so the same letters inside the command do no harm. The
    // digits are compared as text, and a mismatch gets no answer, unlike on TCP.
    const qsizetype cs = command.lastIndexOf("CS");
    if (cs < 0 || QByteArray::number(ChecksumValue(command.left(cs))) != command.mid(cs + 2)) {
        Log(QStringLiteral("-- bad command checksum"));
        return {};
    }
    const QByteArray payload = command.left(cs);
    if (payload == "ID") {
        ++identifyAnswers_;
        if (o_.IdentifySilent) return {};
        QByteArray name = o_.Name.toLatin1();
        if (!name.startsWith("ZM")) name.prepend("ZM ");
        QByteArray text =
            name + "  SO " + o_.Location.toLatin1() + "  SV: " + o_.Firmware.toLatin1() + "  ";
        qint64 sum = ChecksumValue(text);
        if (identifyAnswers_ <= o_.IdentifyBadChecksum) sum += 1;  // the right one must not occur
        return text + "CS" + QByteArray::number(sum) + "\r\n;";
    }
    if (payload.startsWith("DATEN")) {
        const auto day = SixDigitFields::DateOf(QByteArrayView(payload).sliced(5));
        if (!day) return {};
        return SerialDay(*day);
    }
    return {};
}

QByteArray SimModule::SerialDay(const QDate& day) {
    const auto [begin, end] = log_.Range(day, day);
    // A day without records and one listed as empty look the same to the client.
    if (begin == end || o_.SerialEmptyDays.count(day)) return "CS0\r\n;";
    QByteArray text;
    for (qsizetype i = begin; i < end; ++i) {
        // Line ends stand only between records, and they are part of the checksum.
        if (i > begin) text += "\r\n";
        // Runs on across days, so SerialCheckZeroEvery counts all lines sent.
        ++serialLines_;
        const bool checkZero =
            o_.SerialCheckZeroEvery > 0 && serialLines_ % o_.SerialCheckZeroEvery == 0;
        text += log_.SerialLine(i, checkZero);
    }
    qint64 sum = ChecksumValue(text);
    // erase reports 1 only the first time, so a repeated request for the day gets the right
    // checksum.
    if (serialBadDaysLeft_.erase(day)) {
        ++sum;
        Log(QStringLiteral("-- wrong checksum for %1").arg(Formats::FormatDate(day)));
    }
    return text + "CS" + QByteArray::number(sum) + "\r\n;";
}
