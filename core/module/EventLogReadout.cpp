/*
 * Reads a module's log for a range of days into the table, over TCP or a serial port, on the
 * thread that calls Run(). Run() resets the results and hands the work to a Worker on its stack,
 * which identifies the module first because the TCP record layout depends on the protocol found
 * there. TCP then fetches blocks and acknowledges them, while serial asks for one day at a time.
 * Steps that fail or notice a stop leave through Ended(), which decides between Cancelled and the
 * failure. Abort() and Stop() only set a request that the worker polls.
 */
#include "core/module/EventLogReadout.h"

#include <QDir>

#include "core/app/Formats.h"
#include "core/app/ProgramDir.h"
#include "core/app/TranslationTable.h"
#include "core/module/Delay.h"
#include "core/module/ModuleFraming.h"
#include "core/module/ModuleIdentification.h"
#include "core/module/ModuleTrace.h"
#include "core/module/RecordConversion.h"
#include "core/module/SerialDayReply.h"
#include "core/module/SerialLink.h"
#include "core/module/TcpDialogue.h"
#include "core/module/TcpLink.h"

namespace {
const QByteArray Ack = "101#$181";
const QByteArray Nak = "100#$180";
const QByteArray AbortCommand = "102#$182";
}  // namespace

// One run of the readout; lives on the stack of Run().
class EventLogReadout::Worker {
public:
    explicit Worker(EventLogReadout& owner)
        : o_(owner),
          logTexts_(QStringLiteral("LogTexts")),
          trace_(owner.options_.RawMode, &owner.rawTraceLines_, owner.options_.DebugMode,
                 owner.options_.DebugMode ? DebugFilePath(owner.options_) : QString()),
          texts_(logTexts_) {
        logTexts_.SetLanguage(owner.options_.Language);
        stop_ = [this] { return o_.IsStopRequested(); };
    }

    ReadoutResult Run() {
        if (o_.IsStopRequested()) return ReadoutResult::Cancelled;
        const AppSettings& s = o_.options_.Settings;
        if (s.KomAktiv == QLatin1String("tcp")) return RunTcp();
        if (s.KomAktiv == QLatin1String("com")) return RunSerial();
        return ReadoutResult::Finished;
    }

private:
    static QString DebugFilePath(const ReadoutOptions& options) {
        if (!options.DebugFilePath.isEmpty()) return options.DebugFilePath;
        return QDir(ProgramDir()).filePath(QStringLiteral("DebugFile.txt"));
    }

    // How a step that ended early ends the readout: a stop request wins over a failure.
    ReadoutResult Ended(ReadoutResult failure) {
        // A reason already set, such as BadReplies, is kept. Before a dialogue exists only the
        // link can give the reason, as after a failed connect.
        if (!o_.IsStopRequested()) {
            if (failure == ReadoutResult::ConnectionLost && tcp_ &&
                o_.failure_ == LinkFailure::None)
                o_.failure_ = dialogue_ ? dialogue_->Failure() : tcp_->Failure();
            return failure;
        }
        // Only Abort tells the module; Stop() closes the link without a word. The send comes
        // before Disconnect(), which would leave nothing to send on.
        if (tcp_ && o_.stop_.Requested() == StopRequest::Kind::Abort && tcp_->IsConnected())
            tcp_->WriteLine(AbortCommand);  // not traced; failure ignored
        if (tcp_) tcp_->Disconnect();
        if (serial_) serial_->Close();
        return ReadoutResult::Cancelled;
    }

    void AppendRow(LogRecord& record) { o_.table_.Append(record); }

    // A module that never stops sending is stopped here; the trace notes why.
    bool AtRowLimit() {
        // Checked after a whole block or day, so the table can pass the limit: with a limit of
        // 1000 and 990 rows, a block of 30 leaves 1020.
        if (o_.table_.RowCount() < o_.options_.Settings.ReadoutRowLimit) return false;
        trace_.Trace(
            QStringLiteral("row limit %1 reached").arg(o_.options_.Settings.ReadoutRowLimit),
            TraceDirection::Note);
        return true;
    }

    ReadoutResult RunTcp() {
        const AppSettings& s = o_.options_.Settings;
        TcpLink link;
        // tcp_ and dialogue_ point to locals of this method so that Ended() can reach them; they
        // must not be used once RunTcp() has returned.
        tcp_ = &link;
        link.SetStopRequest(stop_);
        const int timeoutMs = TcpLink::Milliseconds(s.TimeOutTCP);
        if (!link.Configure(s.IP, s.Port, timeoutMs, timeoutMs))
            Q_EMIT o_.LinkInitFailed(QStringLiteral("error init tcp/ip"), link.Failure());
        if (!link.Connect()) return Ended(ReadoutResult::ConnectionLost);

        TcpDialogue dialogue(link, &trace_, stop_);
        dialogue_ = &dialogue;
        dialogue.SetSilenceCallback(
            [this](int attempt, int attempts) { Q_EMIT o_.SilenceReported(attempt, attempts); });
        QStringList fields;
        const auto identified = dialogue.Identify(fields);
        if (identified != TcpDialogue::Outcome::Ok) return Ended(ReadoutResult::ConnectionLost);
        const TcpIdentification id = InterpretTcpIdentity(fields, texts_);
        Q_EMIT o_.HeaderLineChanged(id.HeaderLine);
        // Stored before the protocol check, so an unknown protocol still leaves the module's
        // identity with the caller, while recordLength_ stays 0.
        o_.identity_ = id.Identity;
        if (!id.Protocol.Known) return Ended(ReadoutResult::UnknownProtocol);
        o_.recordLength_ = id.Protocol.RecordLength;
        return ReadLogTcp(link, dialogue, id.Protocol);
    }

    ReadoutResult ReadLogTcp(TcpLink& link, TcpDialogue& dialogue, const ProtocolInfo& protocol) {
        const int level = protocol.Level;
        const int L = protocol.RecordLength;
        QByteArray request = level >= 5 ? "4#" : "2#";
        request += Yymmdd(o_.options_.From) + '#' + Yymmdd(o_.options_.To) + '#';
        if (o_.IsStopRequested()) return Ended(ReadoutResult::Cancelled);
        if (!dialogue.Send(AppendChecksumBytes(request)))
            return Ended(ReadoutResult::ConnectionLost);

        EventTextCache texts(texts_);
        const bool raw = o_.options_.RawMode;
        int failures = 0;
        int counter = 0;
        QByteArray progressDate;
        QByteArray line;
        std::vector<QByteArrayView> f;
        LogRecord record;
        // Counts bad replies in a row, as a data block sets the count back to 0: four bad, one
        // good and four bad go on, a fifth in a row ends the readout.
        while (failures < 5) {
            if (o_.IsStopRequested()) return Ended(ReadoutResult::Cancelled);
            if (dialogue.ReadValidReply(line, f) != TcpDialogue::Outcome::Ok)
                return Ended(ReadoutResult::ConnectionLost);
            // A code that is not a number compares unequal to 1 and 3 and so counts as a bad
            // reply.
            const auto code =
                Formats::ParseInt32(std::string_view(f[0].data(), size_t(f[0].size())));
            if (code == 1) {
                failures = 0;
                // Two fields are not record data: the code in front and one at the end. With L =
                // 10, 32 fields give 3 records starting at f[1], f[11] and f[21]; an incomplete
                // record at the end is dropped by the division.
                const qsizetype records = (qsizetype(f.size()) - 2) / L;
                const QByteArrayView* lastDated = nullptr;
                for (qsizetype k = 0; k < records; ++k) {
                    const QByteArrayView* r = f.data() + 1 + k * L;
                    if (raw)
                        o_.rawRecordLines_.append(
                            ModuleTrace::Visible(RawTcpRecordLine(counter + 1, r, L, level)));
                    record.Position = ++counter;
                    // Remembers the last record with a date, so one without it cannot blank the
                    // progress text. The pointer leads into f and is used before the next read
                    // refills it.
                    if (ConvertTcpRecord(r, L, level, texts, record) && record.Datum) lastDated = r;
                    AppendRow(record);
                }
                if (lastDated) progressDate = DateTextFromYymmdd(lastDated[0]);
                if (o_.IsStopRequested()) return Ended(ReadoutResult::Cancelled);
                // Comes before the Ack, so the module is not asked for another block; the rows
                // already read stay in the table.
                if (AtRowLimit()) {
                    dialogue.Send(AbortCommand);
                    link.Disconnect();
                    return ReadoutResult::RowLimit;
                }
                if (!dialogue.Send(Ack)) return Ended(ReadoutResult::ConnectionLost);
                Q_EMIT o_.ProgressReported(
                    {o_.table_.RowCount(), 0, QString::fromLatin1(progressDate)});
            } else if (code == 3) {
                return ReadoutResult::Finished;
            } else {
                ++failures;
                // A failure to send is noticed by the next read.
                dialogue.Send(Nak);
            }
        }
        dialogue.Send(AbortCommand);
        link.Disconnect();
        // Set before Ended(), which would otherwise ask the dialogue for the reason.
        o_.failure_ = LinkFailure::BadReplies;
        return Ended(ReadoutResult::ConnectionLost);
    }

    ReadoutResult RunSerial() {
        const AppSettings& s = o_.options_.Settings;
        SerialLink link;
        serial_ = &link;
        link.SetStopRequest(stop_);
        // A timeout of 0 or less becomes one second, 1000 ms.
        const int timeoutMs = std::max(1, s.TimeOutCOM) * 1000;
        if (!link.Configure(s.ComPort, timeoutMs))
            Q_EMIT o_.LinkInitFailed(QStringLiteral("error init com port"), LinkFailure::None);
        // False stands for a stop as well as a lost link; Ended() tells them apart.
        if (!IdentifySerial(link)) return Ended(ReadoutResult::ConnectionLost);
        EventTextCache texts(texts_);
        int counter = 0;
        // The day moves on only after Done, so Again asks for the same day once more. If From is
        // after To, no day is requested and the result is Finished.
        for (QDate day = o_.options_.From; day <= o_.options_.To;) {
            if (o_.IsStopRequested()) return Ended(ReadoutResult::Cancelled);
            const auto outcome = ReadDaySerial(link, day, texts, counter);
            if (outcome == DayOutcome::Lost) return Ended(ReadoutResult::ConnectionLost);
            if (outcome == DayOutcome::Done) day = day.addDays(1);
            if (AtRowLimit()) return ReadoutResult::RowLimit;
        }
        return ReadoutResult::Finished;
    }

    bool IdentifySerial(SerialLink& link) {
        // Repeats only for a reply with a wrong checksum, after closing the port and waiting a
        // second; a stop, a failed open or write, or a missing reply ends it.
        while (true) {
            if (o_.IsStopRequested()) return false;
            if (!link.Open()) return false;
            if (!link.Write(QByteArray("IDCS141\n\r"))) return false;
            trace_.Trace(QStringLiteral("IDCS141"), TraceDirection::Out);
            if (!Delay(30, stop_)) return false;
            QByteArray reply;
            if (link.ReadUntilSemicolon(reply) != SerialLink::ReadStatus::Reply) return false;
            trace_.TraceBytes(reply, TraceDirection::In);
            const QString text = QString::fromLatin1(reply);
            const TIDRec id = ParseIdentity(text, texts_);
            if (SerialIdentityChecksumOk(text)) {
                Q_EMIT o_.HeaderLineChanged(SerialHeaderLine(id, texts_));
                o_.identity_.ModuleName = id.ModuleName;
                o_.identity_.Location = id.Location;
                o_.identity_.FirmwareVersion = id.FirmwareVersion;
                o_.identity_.ProgramVersion = QString::fromLatin1(ProgramOwnVersion);
                return true;
            }
            link.Close();
            if (!Delay(1000, stop_)) return false;
        }
    }

    // Done covers a day without records, Again means that nothing was appended, and Lost also
    // stands for a stop during a wait.
    enum class DayOutcome { Done, Again, Lost };

    DayOutcome ReadDaySerial(SerialLink& link, const QDate& day, EventTextCache& texts,
                             int& counter) {
        const QString payload = QStringLiteral("DATEN") + QString::fromLatin1(Yymmdd(day));
        const QByteArray frame = SerialCommandFrame(payload);
        if (!link.Write(frame)) return DayOutcome::Lost;
        trace_.TraceBytes(QByteArrayView(frame).chopped(2), TraceDirection::Out);
        const QString dayText = Formats::FormatDate(day);
        if (!Delay(1, stop_)) return DayOutcome::Lost;
        Q_EMIT o_.ProgressReported({counter, 0, dayText});
        QByteArray reply;
        if (link.ReadUntilSemicolon(reply) != SerialLink::ReadStatus::Reply)
            return DayOutcome::Lost;
        if (!Delay(1, stop_)) return DayOutcome::Lost;
        trace_.TraceBytes(reply, TraceDirection::In);

        const SerialDayReply parsed = ParseSerialDayReply(reply);
        if (parsed.Empty) return DayOutcome::Done;
        // Tested before rows are appended, so asking for the day again cannot leave duplicates.
        if (!parsed.ChecksumOk) {
            trace_.Trace(QStringLiteral("Checksumme falsch - empfangen : ") +
                             QString::fromLatin1(parsed.Received) +
                             QStringLiteral("  berechnet : ") +
                             QString::fromLatin1(parsed.Computed),
                         TraceDirection::Note);
            return DayOutcome::Again;
        }
        LogRecord record;
        for (QByteArrayView line : parsed.Lines) {
            if (o_.options_.RawMode)
                o_.rawRecordLines_.append(ModuleTrace::Visible(QString::number(counter + 1) +
                                                               QStringLiteral(": ") +
                                                               QString::fromLatin1(line)));
            const TDatenRec rec = ParseSerialRecordLine(line);
            // The counter belongs to RunSerial() and runs on across days: after 3 rows on the
            // first day, the next day starts at Position 4.
            record.Position = ++counter;
            ConvertSerialRecord(rec, texts, record);
            AppendRow(record);
        }
        Q_EMIT o_.ProgressReported({counter, 0, dayText});
        return DayOutcome::Done;
    }

    EventLogReadout& o_;
    TranslationTable logTexts_;
    ModuleTrace trace_;
    const TranslationTable& texts_;
    std::function<bool()> stop_;
    TcpLink* tcp_ = nullptr;
    TcpDialogue* dialogue_ = nullptr;
    SerialLink* serial_ = nullptr;
};

EventLogReadout::EventLogReadout(const ReadoutOptions& options, LogTable& table,
                                 ModuleIdentity& identity, QObject* parent)
    : QObject(parent), options_(options), table_(table), identity_(identity), stop_(options.Stop) {}

EventLogReadout::~EventLogReadout() = default;

void EventLogReadout::Abort() {
    stop_.Request(StopRequest::Kind::Abort);
}

void EventLogReadout::Stop() {
    stop_.Request(StopRequest::Kind::Quiet);
}

bool EventLogReadout::IsStopRequested() const {
    return stop_.IsRequested();
}

ReadoutResult EventLogReadout::Run() {
    // Clears what an earlier run left here, but not the table, to which a second run would append,
    // nor a stop request.
    rawRecordLines_.clear();
    rawTraceLines_.clear();
    recordLength_ = 0;
    failure_ = LinkFailure::None;
    {
        // The block ends the worker, and its trace, before Finished is emitted, so receivers find
        // no worker still writing to the raw lines.
        Worker worker(*this);
        result_ = worker.Run();
    }
    // Drops a BadReplies reason when a stop turned the same end into Cancelled.
    if (result_ != ReadoutResult::ConnectionLost) failure_ = LinkFailure::None;
    Q_EMIT Finished(result_);
    return result_;
}
