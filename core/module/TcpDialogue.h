#pragma once
// The steps that both TCP readouts share: sending a command, the identification exchange
// with its five attempts, and reading until a reply passes the checksum test.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <functional>
#include <vector>

class TcpLink;
class ModuleTrace;

class TcpDialogue {
public:
    enum class Outcome { Ok, Lost, Stopped };
    static constexpr int MaxBadLines = 5;
    static constexpr int IdentifyAttempts = 5;

    // trace may be null (the operating-log readout traces nothing).
    TcpDialogue(TcpLink& link, ModuleTrace* trace, std::function<bool()> stopRequested);

    // Sends one command line (and traces it). False when the link fails.
    bool Send(QByteArrayView command);
    // Up to five attempts of "1#$84"; on Ok `fields` holds the valid code-1 answer.
    Outcome Identify(QStringList& fields);
    // Reads lines until one passes CheckReply (at most five); `fields` views point into `line`.
    Outcome ReadValidReply(QByteArray& line, std::vector<QByteArrayView>& fields);

private:
    bool Stopped() const { return stopRequested_ && stopRequested_(); }
    void TraceIn(QByteArrayView line);

    TcpLink& link_;
    ModuleTrace* trace_;
    std::function<bool()> stopRequested_;
};
