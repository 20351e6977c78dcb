#pragma once
// The steps that both TCP readouts share: sending a command, the identification exchange
// with its five attempts, and reading until a reply passes the checksum test.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/module/LinkFailure.h"

class TcpLink;
class ModuleTrace;

class TcpDialogue {
public:
    enum class Outcome { Ok, Lost, Stopped };
    static constexpr int MaxBadLines = 5;
    static constexpr int IdentifyAttempts = 5;

    // Told while the module is silent: after a read time-out that another attempt follows,
    // `attempt` of `attempts` is the read that starts now; 0 once the module answers again.
    using SilenceCallback = std::function<void(int attempt, int attempts)>;

    // trace may be null (the operating-log readout traces nothing).
    TcpDialogue(TcpLink& link, ModuleTrace* trace, std::function<bool()> stopRequested);
    void SetSilenceCallback(SilenceCallback callback) { onSilence_ = std::move(callback); }
    // Why the last step ended with Lost: the link's own failure, else no answer (the last
    // read timed out) or unusable replies.
    LinkFailure Failure() const;

    // Sends one command line (and traces it). False when the link fails.
    bool Send(QByteArrayView command);
    // Up to five attempts of "1#$84"; on Ok `fields` holds the valid code-1 answer.
    Outcome Identify(QStringList& fields);
    // Reads lines until one passes CheckReply (at most five); `fields` views point into `line`.
    Outcome ReadValidReply(QByteArray& line, std::vector<QByteArrayView>& fields);

private:
    bool Stopped() const { return stopRequested_ && stopRequested_(); }
    void TraceIn(QByteArrayView line);
    // Tells the silence callback how a read ended; `attempt` is its number (from 1).
    void NoteRead(bool timedOut, int attempt, int attempts);

    TcpLink& link_;
    ModuleTrace* trace_;
    std::function<bool()> stopRequested_;
    SilenceCallback onSilence_;
    bool silent_ = false;        // the silence callback was told of a time-out
    bool lastTimedOut_ = false;  // the last read ended with a time-out
};
