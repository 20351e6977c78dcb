/*
 * Takes log files and readouts into the archive database and turns stored records back into a
 * table. Both ways in feed one ArchiveWriter: Begin, an Add per dated record, then Commit with the
 * days covered, so a failure or stop on the way leaves before Commit. The module queries share
 * ReadModules, which adds the gap days from Coverage. Export reads inside one transaction and has
 * ExportRows pass the lines through an ArchiveLineBatch, converting on several threads where the
 * row count is known beforehand. Open must have returned Ready before the rest is used, as it all
 * runs on connection_.
 */
#include "core/archive/Archive.h"

#include <QFileInfo>
#include <QThread>
#include <QVariant>
#include <vector>

#include "core/app/Formats.h"
#include "core/archive/ArchiveCoverage.h"
#include "core/archive/ArchiveLineBatch.h"
#include "core/archive/ArchiveLineReader.h"
#include "core/archive/ArchiveSchema.h"
#include "core/archive/ArchiveWriter.h"
#include "core/files/ParallelRun.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogFileMerge.h"
#include "core/logfile/LogRecordLines.h"
#include "core/logfile/RecordLineFormatter.h"

namespace {

// Gives the result its outcome. A failed one reports nothing added and no duplicates, while
// records and errors still show how far the reading came.
ArchiveAddResult Ended(ArchiveAddResult result, ArchiveAddOutcome outcome,
                       const QString& reason = {}) {
    result.outcome = outcome;
    result.reason = reason;
    if (result.Failed()) result.added = result.duplicates = 0;
    return result;
}

// Duplicates are the records the writer received but did not add: 100 received and 30 added give
// 70. Undated records never reach the writer, so they are in neither number.
ArchiveAddResult Written(ArchiveAddResult result, const ArchiveWriter& writer) {
    result.added = writer.Added();
    result.duplicates = writer.Received() - writer.Added();
    return Ended(result,
                 result.added > 0 ? ArchiveAddOutcome::Added : ArchiveAddOutcome::Unchanged);
}

// A NULL day column becomes nullopt instead of Julian day 0, which would pass for a real date.
std::optional<QDate> DayOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return QDate::fromJulianDay(value.toLongLong());
}

}  // namespace

Archive::Archive(const ArchiveLocation& location) : connection_(location) {}

Archive::OpenState Archive::Open() {
    if (!connection_.Open()) return OpenState::CannotOpen;
    switch (ArchiveSchema::Prepare(connection_, &foundVersion_)) {
        case ArchiveSchema::State::Ready:
            return connection_.UseWal() ? OpenState::Ready : OpenState::CannotOpen;
        case ArchiveSchema::State::Newer:
            return OpenState::Newer;
        case ArchiveSchema::State::Failed:
            break;
    }
    return OpenState::CannotOpen;
}

// The checksum can be judged only after the last line, so records go to the writer while the file
// is still unproven, and Commit comes after all the checks.
ArchiveAddResult Archive::AddFile(const QString& path, const ArchiveAddOptions& options) {
    ArchiveAddResult result;
    const LogFileKind kind = LogFileKindOf(path);
    // The identity line read as the merge reads it (name and location unescaped).
    MergeCheck check;
    CheckMergeFile(check, path);
    const MergeFileInfo& info = check.files.first();
    result.identity.ModuleName = info.moduleName;
    result.identity.Location = info.location;
    result.identity.FirmwareVersion = info.version;
    result.identity.ProgramVersion = info.ovVersion;
    result.identity.ProtocolVersion = info.protocol;
    if (info.state == MergeFileState::Faulty) {
        // Only these two fault keys count as an unreadable file; any other fault makes it no log
        // file.
        const bool unreadable = info.faultKey == QLatin1String("strFehlerFehlt") ||
                                info.faultKey == QLatin1String("strMsg_1");
        return Ended(result,
                     unreadable ? ArchiveAddOutcome::CannotOpen : ArchiveAddOutcome::NotALogFile);
    }
    // Asked after the fault, so an unreadable file of unknown kind reports CannotOpen rather than
    // NotALogFile.
    if (kind == LogFileKind::Unknown) return Ended(result, ArchiveAddOutcome::NotALogFile);

    LogRecordLines lines;
    if (!lines.Open(path)) return Ended(result, ArchiveAddOutcome::CannotOpen);
    const qint64 count = lines.Announced().value_or(0);
    lines.Next();  // identity line: read above

    ArchiveWriter writer(connection_);
    if (!writer.Begin(result.identity))
        return Ended(result, ArchiveAddOutcome::ArchiveFailed, writer.Error());
    Progress progress;
    progress.announced = count;
    progress.fileName = QFileInfo(path).fileName();
    const qint64 step = LogFileProgressStep(count);
    std::optional<qint64> firstDay;
    std::optional<qint64> lastDay;
    for (qint64 k = 1; k <= count; ++k) {
        if (options.stop && options.stop->IsRequested())
            return Ended(result, ArchiveAddOutcome::Cancelled);
        const LogRecordLines::Record record = lines.NextRecord();
        // A missing or cut line: the file is no complete log (the merge refuses it as well).
        if (record == LogRecordLines::Record::Cut)
            return Ended(result, ArchiveAddOutcome::NotALogFile);
        ++result.records;
        // An undated record counts in records and errors but is not stored, and it moves neither
        // firstDay nor lastDay.
        if (record == LogRecordLines::Record::Undated) {
            ++result.errors;
            continue;
        }
        const qint64 day = lines.Day();
        if (!firstDay || day < *firstDay) firstDay = day;
        if (!lastDay || day > *lastDay) lastDay = day;
        if (!writer.Add(day, lines.Seconds(), lines.Text(), kind))
            return Ended(result, ArchiveAddOutcome::ArchiveFailed, writer.Error());
        // Reports the first record and then one per step: with a step of 100 at k = 1, 101, 201.
        // An undated record at such a k was skipped above, so its report drops out.
        if (options.progress && (k - 1) % step == 0) {
            progress.rowsDone = k;
            progress.dateText = Formats::FormatDate(lines.Date());
            options.progress(progress);
        }
    }
    // Asked before the checksum, so that a read failure is reported as CannotOpen and not as a
    // wrong checksum.
    if (lines.Failed()) return Ended(result, ArchiveAddOutcome::CannotOpen);
    if (!lines.ChecksumMatches()) return Ended(result, ArchiveAddOutcome::ChecksumError);
    if (options.stop && options.stop->IsRequested())
        return Ended(result, ArchiveAddOutcome::Cancelled);
    if (firstDay) {
        result.from = QDate::fromJulianDay(*firstDay);
        result.to = QDate::fromJulianDay(*lastDay);
    }
    if (!writer.Commit(firstDay, lastDay))
        return Ended(result, ArchiveAddOutcome::ArchiveFailed, writer.Error());
    return Written(result, writer);
}

// Rows are formatted back into lines and stored with kind Ov4, so they pass through the same
// writer as those of a file. The result's from and to are the days of the records; the days given
// to Commit can reach further.
ArchiveAddResult Archive::AddReadout(const LogTable& table, const ModuleIdentity& identity,
                                     const QDate& from, const QDate& to, bool finished,
                                     const QString& address) {
    ArchiveAddResult result;
    result.identity = identity;
    ArchiveWriter writer(connection_);
    if (!writer.Begin(identity))
        return Ended(result, ArchiveAddOutcome::ArchiveFailed, writer.Error());
    RecordLineFormatter formatter(table);
    std::optional<qint64> firstDay;
    std::optional<qint64> lastDay;
    for (qsizetype row = 0; row < table.RowCount(); ++row) {
        ++result.records;
        const auto day = table.DatumJulianDay(row);
        const auto time = table.Uhrzeit(row);
        if (!day || !time) {
            ++result.errors;
            continue;
        }
        if (!firstDay || *day < *firstDay) firstDay = *day;
        if (!lastDay || *day > *lastDay) lastDay = *day;
        if (!writer.Add(*day, *time, formatter.Line(row), LogFileKind::Ov4))
            return Ended(result, ArchiveAddOutcome::ArchiveFailed, writer.Error());
    }
    if (firstDay) {
        result.from = QDate::fromJulianDay(*firstDay);
        result.to = QDate::fromJulianDay(*lastDay);
    }
    // A finished readout covers the days asked for, also those without records; one that
    // ended early covers up to its last record.
    std::optional<qint64> coverFrom = from.toJulianDay();
    // Asked for days 100 to 130, a finished readout gives 100..130, and one that ended early with
    // its last record on 110 gives 100..110. If it ended early without a dated row, or with its
    // last one before 100, no days are covered.
    std::optional<qint64> coverTo = finished ? std::optional<qint64>(to.toJulianDay()) : lastDay;
    if (!coverTo || *coverTo < *coverFrom) coverFrom = coverTo = std::nullopt;
    if (!writer.Commit(coverFrom, coverTo, address))
        return Ended(result, ArchiveAddOutcome::ArchiveFailed, writer.Error());
    return Written(result, writer);
}

// `where` goes into the statement as it stands, so it must be fixed SQL text with one ? for each
// entry of `values`, bound in order. An empty `where` lists all modules.
bool Archive::ReadModules(const QString& where, const QVariantList& values,
                          QList<ArchiveModule>& modules) {
    modules.clear();
    QSqlQuery query = connection_.Prepare(
        QStringLiteral("SELECT id, name, location, firmware, program, protocol, records, "
                       "first_day, last_day FROM modules ") +
        where + QStringLiteral(" ORDER BY name, location"));
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) return connection_.Fail(query);
    while (query.next()) {
        ArchiveModule m;
        m.id = query.value(0).toLongLong();
        m.identity.ModuleName = query.value(1).toString();
        m.identity.Location = query.value(2).toString();
        m.identity.FirmwareVersion = query.value(3).toString();
        m.identity.ProgramVersion = query.value(4).toString();
        m.identity.ProtocolVersion = query.value(5).toString();
        m.records = query.value(6).toLongLong();
        m.first = DayOf(query.value(7));
        m.last = DayOf(query.value(8));
        modules.append(m);
    }
    // The gaps follow in a second pass because Coverage runs a query of its own on the same
    // connection; by now the rows of the first are all read. If it fails, the list stays filled
    // but incomplete.
    for (ArchiveModule& m : modules) {
        QList<ArchiveDayRun> runs;
        if (!Coverage(m, runs)) return false;
        m.gaps = ArchiveCoverage::GapDays(runs);
    }
    return true;
}

bool Archive::Modules(QList<ArchiveModule>& modules) {
    return ReadModules(QString(), {}, modules);
}

bool Archive::FindModules(const QString& name, const std::optional<QString>& location,
                          QList<ArchiveModule>& modules) {
    if (location)
        return ReadModules(QStringLiteral("WHERE name = ? AND location = ?"), {name, *location},
                           modules);
    return ReadModules(QStringLiteral("WHERE name = ?"), {name}, modules);
}

// nullopt stands for a failed query as well as for an unknown address, whose subquery gives NULL
// and so matches no id.
std::optional<ArchiveModule> Archive::ModuleAt(const QString& address) {
    QList<ArchiveModule> modules;
    if (!ReadModules(QStringLiteral("WHERE id = (SELECT module FROM addresses WHERE address = ?)"),
                     {address}, modules) ||
        modules.isEmpty())
        return std::nullopt;
    return modules.first();
}

// A module without a first or last day has no runs, which is a success and gives 0 gap days. The
// query needs no ORDER BY, since Runs sorts the ranges.
bool Archive::Coverage(const ArchiveModule& module, QList<ArchiveDayRun>& runs) {
    runs.clear();
    if (!module.first || !module.last) return true;
    QSqlQuery query = connection_.Prepare(
        QStringLiteral("SELECT first_day, last_day FROM coverage WHERE module = ?"));
    query.addBindValue(module.id);
    if (!query.exec()) return connection_.Fail(query);
    QList<std::pair<qint64, qint64>> ranges;
    while (query.next()) ranges.append({query.value(0).toLongLong(), query.value(1).toLongLong()});
    runs = ArchiveCoverage::Runs(ranges, module.first->toJulianDay(), module.last->toJulianDay());
    return true;
}

bool Archive::Export(const ArchiveModule& module, const std::optional<QDate>& from,
                     const std::optional<QDate>& to, LogTable& table, ModuleIdentity& identity,
                     const TranslationTable& logTexts, const StopRequest* stop,
                     const ProgressCallback& progress) {
    table.Clear();
    identity = module.identity;
    // One snapshot for the count and the rows, whatever other adders do meanwhile.
    if (!connection_.Exec(connection_.IsPostgres()
                              ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")
                              : QStringLiteral("BEGIN")))
        return false;
    const bool done = ExportRows(module, from, to, table, identity, logTexts, stop, progress);
    // Nothing was written, so a rollback ends the snapshot as well as a commit would, and it keeps
    // the error text of a failed ExportRows. After a failure or stop the table is empty, though
    // identity stays filled.
    connection_.Rollback();
    if (!done) table.Clear();
    return done;
}

bool Archive::ExportRows(const ArchiveModule& module, const std::optional<QDate>& from,
                         const std::optional<QDate>& to, LogTable& table, ModuleIdentity& identity,
                         const TranslationTable& logTexts, const StopRequest* stop,
                         const ProgressCallback& progress) {
    const qint64 firstDay = from ? from->toJulianDay() : qint64(INT32_MIN);
    const qint64 lastDay = to ? to->toJulianDay() : qint64(INT32_MAX);
    // The protocol level as the merge chooses it: from the merged protocol version, else from
    // the first line's field count.
    bool failed = false;
    // A level of 0 leaves the choice to the batch, which counts the fields of the first line.
    const int level = LogFileFormat::ProtocolLevelFromVersion(identity.ProtocolVersion, &failed);
    // The whole module: its count in this snapshot is known, so its rows are converted while
    // later ones are still read. Should more come than counted, they are read again.
    const int threads = std::max(1, QThread::idealThreadCount());
    // The stored count is for the whole module, so a date range cannot use it; with one thread
    // nothing could convert while worker 0 reads.
    const bool whole = !from && !to && threads > 1;
    // Each attempt has a fresh batch. The second, not pipelined, is reached only when the first
    // was pipelined and ended with Again.
    for (const bool pipelined : {whole, false}) {
        ArchiveLineBatch batch;
        if (pipelined) {
            // Counted inside the transaction, as module.records may be older than this snapshot.
            QSqlQuery count =
                connection_.Prepare(QStringLiteral("SELECT records FROM modules WHERE id = ?"));
            count.addBindValue(module.id);
            if (!count.exec() || !count.next()) return connection_.Fail(count);
            batch.Start(count.value(0).toLongLong(), level, logTexts, table, stop);
        }
        bool read = false;
        RunParallel(pipelined ? threads : 1, [&](int worker) {
            // Only worker 0 uses the connection. It calls EndOfLines even after a failed read,
            // because the others wait in ConvertPieces until then; afterwards it converts too.
            // Without pipelining it is the one worker, ConvertPieces returns at once and the lines
            // wait for Finish.
            if (worker == 0) {
                read =
                    ArchiveLineReader(connection_).Read(module.id, firstDay, lastDay, batch, stop);
                batch.EndOfLines();
            }
            batch.ConvertPieces();
        });
        if (!read) return false;
        // Reading and converting take about the same time: each is half of the bar.
        const qint64 count = batch.Count();
        if (progress) progress({count, 2 * count, {}, {}});
        const ArchiveLineBatch::Result result = batch.Finish(level, logTexts, table, stop);
        if (result == ArchiveLineBatch::Result::Again && pipelined) continue;
        if (result != ArchiveLineBatch::Result::Done) return false;
        if (progress) progress({2 * count, 2 * count, {}, {}});
        identity.ProtocolLevel = batch.Level();
        return true;
    }
    return false;
}
