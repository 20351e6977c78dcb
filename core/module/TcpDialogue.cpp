/*
 * Runs the request and reply exchange over the caller's TcpLink. Identify() connects if needed and
 * sends its own request, while ReadValidReply() only reads, so Send() must come before it. Both
 * pass each completed read to NoteRead(), whose record Failure() uses to explain a lost dialogue.
 */
#include "core/module/TcpDialogue.h"

#include "core/app/Formats.h"
#include "core/module/Delay.h"
#include "core/module/ModuleFraming.h"
#include "core/module/ModuleTrace.h"
#include "core/module/TcpLink.h"

TcpDialogue::TcpDialogue(TcpLink& link, ModuleTrace* trace, std::function<bool()> stopRequested)
    : link_(link), trace_(trace), stopRequested_(std::move(stopRequested)) {}

bool TcpDialogue::Send(QByteArrayView command) {
    if (!link_.WriteLine(command)) return false;
    if (trace_) trace_->TraceBytes(command, TraceDirection::Out);
    return true;
}

void TcpDialogue::TraceIn(QByteArrayView line) {
    if (trace_) trace_->TraceBytes(line, TraceDirection::In);
}

void TcpDialogue::NoteRead(bool timedOut, int attempt, int attempts) {
    // Stored before the early return, because Failure() needs it even without a callback.
    lastTimedOut_ = timedOut;
    if (!onSilence_) return;
    // Announces the coming attempt: a time-out in attempt 1 of 5 reports 2 of 5. The last time-out
    // has no successor and reports nothing. Once a line arrives, 0 ends an announced silence.
    if (timedOut && attempt < attempts) {
        silent_ = true;
        onSilence_(attempt + 1, attempts);
    } else if (!timedOut && silent_) {
        silent_ = false;
        onSilence_(0, attempts);
    }
}

LinkFailure TcpDialogue::Failure() const {
    const LinkFailure own = link_.Failure();
    if (own != LinkFailure::None) return own;
    return lastTimedOut_ ? LinkFailure::NoAnswer : LinkFailure::BadReplies;
}

TcpDialogue::Outcome TcpDialogue::Identify(QStringList& fields) {
    static const QByteArray request = "1#$84";
    for (int attempt = 1; attempt <= IdentifyAttempts; ++attempt) {
        if (Stopped()) return Outcome::Stopped;
        if (link_.IsConnected()) {
            // A write can fail because of a stop, which must not be reported as a lost connection.
            if (!Send(request)) return Stopped() ? Outcome::Stopped : Outcome::Lost;
            QByteArray line;
            const auto status = link_.ReadLine(line);
            if (status == TcpLink::ReadStatus::Stopped) return Outcome::Stopped;
            if (status == TcpLink::ReadStatus::Failed) return Outcome::Lost;
            NoteRead(status == TcpLink::ReadStatus::Timeout, attempt, IdentifyAttempts);
            TraceIn(line);
            std::vector<QByteArrayView> views;
            if (CheckReply(line, views) && Formats::ParseInt32(std::string_view(
                                               views[0].data(), size_t(views[0].size()))) == 1) {
                fields.clear();
                // The texts are copied because the views own no bytes and line ends with this
                // pass.
                for (QByteArrayView v : views) fields.append(QString::fromLatin1(v));
                return Outcome::Ok;
            }
        } else {
            // Connecting uses up an attempt as well; the request goes out in the next pass.
            link_.Disconnect();
            if (!Delay(1000, stopRequested_)) return Outcome::Stopped;
            if (!link_.Connect()) return Stopped() ? Outcome::Stopped : Outcome::Lost;
        }
    }
    return Outcome::Lost;
}

TcpDialogue::Outcome TcpDialogue::ReadValidReply(QByteArray& line,
                                                 std::vector<QByteArrayView>& fields) {
    // Nothing is sent again here: a bad line or a time-out uses up one try, and the next line is
    // read. On success the caller must keep line unchanged while using fields.
    for (int i = 0; i < MaxBadLines; ++i) {
        const auto status = link_.ReadLine(line);
        if (status == TcpLink::ReadStatus::Stopped) return Outcome::Stopped;
        if (status == TcpLink::ReadStatus::Failed) return Outcome::Lost;
        NoteRead(status == TcpLink::ReadStatus::Timeout, i + 1, MaxBadLines);
        TraceIn(line);  // a time-out traces the empty line
        if (CheckReply(line, fields)) return Outcome::Ok;
    }
    return Outcome::Lost;
}
