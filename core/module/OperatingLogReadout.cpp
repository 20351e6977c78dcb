/*
 * Reads a module's operating log over TCP: connect, identify, request a date range, then take
 * blocks of entries and acknowledge each until the module reports the end. Details and entries are
 * written into the caller's objects as they arrive, so they keep what was read when a run fails or
 * is cancelled. A shared stop request is checked between the steps and takes precedence over a
 * connection error. Run announces its result by signal and also returns it.
 */
#include "core/module/OperatingLogReadout.h"

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/module/ModuleFraming.h"
#include "core/module/RecordConversion.h"
#include "core/module/TcpDialogue.h"
#include "core/module/TcpLink.h"

namespace {
// Ready-made frames with the checksum already in them: for "101#" it is 49 + 48 + 49 + 35 = 181.
const QByteArray Ack = "101#$181";
const QByteArray Nak = "100#$180";
const QByteArray AbortCommand = "102#$182";
constexpr int ConnectTimeoutMs = 20000;
}  // namespace

class OperatingLogReadout::Worker {
public:
    explicit Worker(OperatingLogReadout& owner) : o_(owner) {
        // Link and dialogue get this same test, so all of them react to one stop request.
        stop_ = [this] { return Stopped(); };
    }

    bool Stopped() const { return o_.stop_.IsRequested(); }

    // Chooses the result where a step has failed or a stop was seen. A requested stop wins over
    // `failure`, because an interrupted call can look like a lost connection. Only an Abort tells
    // the module to end; a quiet stop just closes the link.
    ReadoutResult Ended(TcpLink& link, ReadoutResult failure) {
        if (!Stopped()) return failure;
        if (o_.stop_.Requested() == StopRequest::Kind::Abort && link.IsConnected())
            link.WriteLine(AbortCommand);
        link.Disconnect();
        return ReadoutResult::Cancelled;
    }

    ReadoutResult Run() {
        if (Stopped()) return ReadoutResult::Cancelled;
        const AppSettings& s = o_.options_.Settings;
        TcpLink link;
        link.SetStopRequest(stop_);
        // Rejected settings are only reported here; the result of the run is decided by Connect.
        if (!link.Configure(s.IP, s.Port, ConnectTimeoutMs, TcpLink::Milliseconds(s.TimeOutTCP)))
            Q_EMIT o_.LinkInitFailed(QStringLiteral("error init tcp/ip"));
        if (!link.Connect()) return Ended(link, ReadoutResult::ConnectionLost);

        TcpDialogue dialogue(link, nullptr, stop_);
        QStringList fields;
        if (dialogue.Identify(fields) != TcpDialogue::Outcome::Ok)
            return Ended(link, ReadoutResult::ConnectionLost);
        TranslationTable logTexts(QStringLiteral("LogTexts"));
        logTexts.SetLanguage(o_.options_.Language);
        const QString unknown = logTexts.Lookup(QStringLiteral("strID_4"));
        auto field = [&](qsizetype i) {
            // The last field is the checksum and must not pass for data; in a short answer the
            // missing texts become unknown.
            const QString value = i < fields.size() - 1 ? fields[i] : QString();
            return value.isEmpty() || value == QStringLiteral(" ") ? unknown : value;
        };
        o_.details_.ModuleName = field(1);
        o_.details_.Location = field(2);
        o_.details_.FirmwareVersion = field(3);
        o_.details_.ProgramVersion = QString::fromLatin1(ProgramOwnVersion);

        QByteArray request = "3#";
        // For 2 to 3 January 2021 the request is "3#210102#210103#", sent with "$745" behind it.
        request += Yymmdd(o_.options_.From) + '#' + Yymmdd(o_.options_.To) + '#';
        if (Stopped()) return Ended(link, ReadoutResult::Cancelled);
        if (!dialogue.Send(AppendChecksumBytes(request)))
            return Ended(link, ReadoutResult::ConnectionLost);

        // Counts replies in a row that brought no entry block and no end.
        int failures = 0;
        QByteArray line;
        std::vector<QByteArrayView> f;
        while (failures < 5) {
            if (Stopped()) return Ended(link, ReadoutResult::Cancelled);
            if (dialogue.ReadValidReply(line, f) != TcpDialogue::Outcome::Ok)
                return Ended(link, ReadoutResult::ConnectionLost);
            const auto code =
                Formats::ParseInt32(std::string_view(f[0].data(), size_t(f[0].size())));
            // Counted before the code is judged; only a block that has been stored and
            // acknowledged sets the counter back to 0. The fifth unusable reply in a row ends the
            // loop.
            ++failures;
            if (code == 1) {
                // Code and checksum are taken off, and the rest are triples of date, time and
                // event. 8 fields give 2 entries; 10 also give 2, since an incomplete triple is
                // dropped. A line with fewer than 5 fields gives 0.
                const qsizetype count = (qsizetype(f.size()) - 2) / 3;
                for (qsizetype j = 0; j < count; ++j) {
                    TBetriebsprotokoll entry;
                    entry.Datum = QString::fromLatin1(DateTextFromYymmdd(f[size_t(3 * j + 1)]));
                    entry.Uhrzeit = QString::fromLatin1(TimeTextFromHhmmss(f[size_t(3 * j + 2)]));
                    entry.Ereignis = QString::fromLatin1(f[size_t(3 * j + 3)]);
                    o_.entries_.append(entry);
                    Q_EMIT o_.EntryCountChanged(int(o_.entries_.size()));
                }
                if (Stopped()) return Ended(link, ReadoutResult::Cancelled);
                // A module that never stops sending is stopped at the readout's row limit.
                if (o_.entries_.size() >= o_.options_.Settings.ReadoutRowLimit) {
                    // The limit is tested once per block, so the list can end above it: 95 entries
                    // and a block of 10 make 105 at a limit of 100. The abort takes the place of
                    // the acknowledgement.
                    dialogue.Send(AbortCommand);
                    link.Disconnect();
                    return ReadoutResult::RowLimit;
                }
                // Sent only after the entries are stored, so the module is not told of a block
                // that is not yet in the list.
                if (!dialogue.Send(Ack)) return Ended(link, ReadoutResult::ConnectionLost);
                // A block without entries can come first, and last() needs a list that is not
                // empty.
                const QString date = o_.entries_.isEmpty() ? QString() : o_.entries_.last().Datum;
                Q_EMIT o_.ProgressReported({o_.entries_.size(), 0, date});
                failures = 0;
            } else if (code == 3) {
                return ReadoutResult::Finished;
            } else {
                dialogue.Send(Nak);  // a failure shows at the next read
            }
        }
        dialogue.Send(AbortCommand);
        link.Disconnect();
        // The link is closed by now; Ended only turns the result into Cancelled if a stop came in
        // meanwhile.
        return Ended(link, ReadoutResult::ConnectionLost);
    }

private:
    OperatingLogReadout& o_;
    std::function<bool()> stop_;
};

// The list is not cleared here or in Run: entries already in it count towards the row limit and
// the reported number.
OperatingLogReadout::OperatingLogReadout(const ReadoutOptions& options,
                                         QList<TBetriebsprotokoll>& entries,
                                         OperatingLogModuleDetails& details, QObject* parent)
    : QObject(parent),
      options_(options),
      entries_(entries),
      details_(details),
      stop_(options.Stop) {}

OperatingLogReadout::~OperatingLogReadout() = default;

// Abort and Stop only leave a request and return; the run ends when the worker next tests for it.
void OperatingLogReadout::Abort() {
    stop_.Request(StopRequest::Kind::Abort);
}

void OperatingLogReadout::Stop() {
    stop_.Request(StopRequest::Kind::Quiet);
}

ReadoutResult OperatingLogReadout::Run() {
    ReadoutResult result;
    {
        // The block ends the worker, and with it the link local to its Run, before Finished is
        // emitted, so receivers of the signal find the connection object gone.
        Worker worker(*this);
        result = worker.Run();
    }
    Q_EMIT Finished(result);
    return result;
}
