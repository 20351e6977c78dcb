/*
 * Turns log rows into lines of ";"-separated fields and writes them through a SafeFile.
 * WriteLogCsv puts the columns in order, writes the head and then lets RunInOrder work block by
 * block: `build` fills a string with the lines of one block, `take` writes it. Formatting happens
 * in CsvLines, one object per worker, so its caches need no lock. The target is replaced by
 * Commit, which is reached after a last look at the stop request and with every write done.
 */
#include "core/report/LogCsvWriter.h"

#include <QThread>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/files/ParallelRun.h"
#include "core/files/PosixFile.h"
#include "core/files/SafeFile.h"
#include "core/log/EventCatalogue.h"
#include "core/logfile/NumberTextCache.h"

namespace {

// Rows formatted at once by one thread.
constexpr qint64 BlockRows = 8192;

// Serves std::string and QByteArray alike, as both append a pointer with a length. The buffer
// suffices: the longest qint64 takes 20 characters with its sign. to_chars writes no terminating
// zero, so the length comes from res.ptr.
template <typename Out>
void AppendInt(Out& out, qint64 value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, size_t(res.ptr - buf));
}

// Line ends inside a text would break the line apart: a blank instead.
QByteArray OneLine(QByteArray bytes) {
    std::replace(bytes.begin(), bytes.end(), '\r', ' ');
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    return bytes;
}

// Encoded field texts per pooled text id, built on first use.
class PooledBytes {
public:
    // The slots are sized once from the pool, so an id handed out by the pool later has none. The
    // pool is kept by reference and must outlive this object.
    PooledBytes(const TextPool& pool, QString (*transform)(const QString&))
        : pool_(pool), transform_(transform), bytes_(pool.Count()), done_(pool.Count()) {}
    // Not for sharing between threads: a first use writes both vectors, and vector<bool> packs
    // several flags into one word. The returned reference stays good because bytes_ is not
    // resized.
    const QByteArray& Of(uint32_t id) {
        // A separate flag, since an empty result is valid too: a status such as "abc" gives no
        // bytes and would otherwise be transformed again for each row.
        if (!done_[id]) {
            bytes_[id] = OneLine(AnsiCodec::Encode(transform_(pool_.Text(id))));
            done_[id] = true;
        }
        return bytes_[id];
    }

private:
    const TextPool& pool_;
    QString (*transform_)(const QString&);
    std::vector<QByteArray> bytes_;
    std::vector<bool> done_;
};

// The counter as FormatCounter writes it: hours (at least two digits), minutes, seconds.
template <typename Out>
void AppendCounter(Out& out, qint64 seconds) {
    // The sign goes out first so that the divisions below work on a positive number: -3661 gives
    // "-01:01:01".
    if (seconds < 0) {
        out += '-';
        seconds = -seconds;
    }
    // Hours are not wrapped into days: 3725 gives "01:02:05", 360000 gives "100:00:00".
    const qint64 hours = seconds / 3600;
    if (hours < 10) out += '0';
    AppendInt(out, hours);
    const int minutes = int(seconds / 60 % 60), rest = int(seconds % 60);
    const char tail[6] = {':', char('0' + minutes / 10), char('0' + minutes % 10),
                          ':', char('0' + rest / 10),    char('0' + rest % 10)};
    out.append(tail, size_t(6));
}

// A text of two characters or fewer becomes empty.
QString WithoutTwoLeading(const QString& text) {
    return text.mid(2);
}

// The lines of one formatting thread, each followed by CR LF; its caches are its own.
class CsvLines {
public:
    // Table and columns are held by reference and must outlive the object. slots_ runs parallel to
    // the columns, so Append can use one index for both.
    CsvLines(const LogTable& table, const std::vector<ReportColumn>& columns)
        : table_(table),
          columns_(columns),
          events_(table.Texts(), WithoutTwoLeading),
          states_(table.Texts(), CsvStatusText) {
        for (ReportColumn column : columns)
            slots_.push_back(LogRow::SlotOf(ReportColumnInfoOf(column).field));
    }

    // The row must exist in the table; WriteLogCsv checks that before the call. The position opens
    // the line, and each column puts its ";" before its value, so a missing value leaves an empty
    // field and later fields keep their place.
    void Append(std::string& out, qsizetype row) {
        const LogRow& r = table_.Row(row);
        // One word holds the time of day, under TimeMask, and the null flags.
        const uint32_t flags = r.timeAndNulls;
        auto integer = [&](int32_t value, uint32_t nullFlag) {
            if (!(flags & nullFlag)) AppendInt(out, value);
        };
        // The value widens to qint64 in the call, so even the smallest int32 can be negated in
        // AppendCounter.
        auto counter = [&](int32_t value, uint32_t nullFlag) {
            if (!(flags & nullFlag)) AppendCounter(out, value);
        };
        AppendInt(out, r.position);
        for (size_t i = 0; i < columns_.size(); ++i) {
            out += ';';
            switch (columns_[i]) {
                case ReportColumn::Datum:
                    if (!(flags & LogRow::NullDatum)) {
                        if (r.julianDay != lastDay_) {  // consecutive rows mostly share their day
                            dateText_.clear();
                            Formats::AppendDate(dateText_, QDate::fromJulianDay(r.julianDay));
                            lastDay_ = r.julianDay;
                        }
                        out += dateText_;
                    }
                    break;
                case ReportColumn::Uhrzeit:
                    if (!(flags & LogRow::NullUhrzeit))
                        Formats::AppendTime(out, int(flags & LogRow::TimeMask));
                    break;
                case ReportColumn::IO:
                    integer(r.io, LogRow::NullIO);
                    break;
                case ReportColumn::WEA:
                    integer(r.wea, LogRow::NullWEA);
                    break;
                case ReportColumn::Tageszaehler:
                    counter(r.hiddenTageszaehler, LogRow::NullTages);
                    break;
                case ReportColumn::Jahreszaehler:
                    counter(r.hiddenJahreszaehler, LogRow::NullJahres);
                    break;
                case ReportColumn::Status:
                    // Id 0 stands for no text and leaves the field empty.
                    if (r.statusId) {
                        const QByteArray& text = states_.Of(r.statusId);
                        out.append(text.constData(), size_t(text.size()));
                    }
                    break;
                case ReportColumn::Ereignis:
                    if (r.ereignisId) {
                        const QByteArray& text = events_.Of(r.ereignisId);
                        out.append(text.constData(), size_t(text.size()));
                    }
                    break;
                default:
                    if (const int slot = slots_[i]; slot >= 0 && !std::isnan(r.numbers[slot]))
                        out += numbers_.Text(r.numbers[slot]);
                    break;
            }
        }
        out += "\r\n";
    }

private:
    const LogTable& table_;
    const std::vector<ReportColumn>& columns_;
    NumberTextCache numbers_;
    PooledBytes events_;
    PooledBytes states_;
    std::vector<int> slots_;  // per column: the number slot of its field, -1 for none
    // Starts at INT64_MIN so that the first dated row builds dateText_.
    int64_t lastDay_ = INT64_MIN;
    std::string dateText_;
};

}  // namespace

QByteArray CsvCounterText(qint64 seconds) {
    QByteArray out;
    AppendCounter(out, seconds);
    return out;
}

// Runs on several formatting threads at once through PooledBytes, so it must stay free of shared
// state.
QString CsvStatusText(const QString& status) {
    const auto value = Formats::ParseInt32(QStringView(status));
    return value ? QString::number(*value) : QString();
}

CsvExportResult WriteLogCsv(const QString& path, const LogTable& table,
                            const CsvExportRequest& request, const TranslationTable& headerTexts) {
    CsvExportResult result;
    std::vector<ReportColumn> columns = request.columns;
    // Sorting must come before unique, which removes equal neighbours only: Status, Datum, Status
    // becomes Datum, Status.
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    auto cancelled = [&] { return request.stop && request.stop->IsRequested(); };
    auto stopped = [&] {
        result.cancelled = true;
        return result;
    };

    SafeFile file(path);
    auto cannotCreate = [&](const QString& reason) {
        result.messageKey = QStringLiteral("strMsg_1");
        result.reason = reason;
        return result;
    };
    if (!file.Open()) return cannotCreate(file.ErrorString());

    QByteArray head;
    if (!request.filterText.isEmpty()) {
        AnsiCodec::AppendEncoded(head, headerTexts.Lookup(QStringLiteral("strFilter_2")) +
                                           QStringLiteral(": ") + request.filterText);
        head += "\r\n\r\n";
    }
    AnsiCodec::AppendEncoded(head, headerTexts.Lookup(QStringLiteral("strSpalte_0")));
    for (ReportColumn column : columns) {
        const ReportColumnInfo& info = ReportColumnInfoOf(column);
        QString header = headerTexts.Lookup(QString::fromLatin1(info.headerKey));
        if (column == ReportColumn::Ereignis) header = header.trimmed();
        head += ';';
        AnsiCodec::AppendEncoded(head, header + QString::fromUtf8(info.csvUnit));
    }
    head += "\r\n";
    bool ok = file.Write(head);

    const qsizetype count = request.allRows ? table.RowCount() : qsizetype(request.rows.size());
    // Rounded up: 8193 rows make 2 blocks, no rows make 0 and leave just the head in the file.
    const qint64 blocks = (count + BlockRows - 1) / BlockRows;
    // No more threads than blocks: 20000 rows make 3 blocks, so 8 cores still give 3 threads.
    const int threads = int(std::min<qint64>(
        request.threads > 0 ? request.threads : QThread::idealThreadCount(), blocks));
    std::vector<std::unique_ptr<CsvLines>> lines(size_t(std::max(threads, 1)));
    // The worker number picks the CsvLines, created at that worker's first block and kept for its
    // later ones so the caches carry over. A row index outside the table is skipped without an
    // error.
    auto build = [&](qint64 block, int worker, std::string& out) {
        auto& own = lines[size_t(worker)];
        if (!own) own = std::make_unique<CsvLines>(table, columns);
        const qsizetype last = std::min<qsizetype>(count, (block + 1) * BlockRows);
        for (qsizetype i = block * BlockRows; i < last && !cancelled(); ++i) {
            const qsizetype row = request.allRows ? i : request.rows[size_t(i)];
            if (row >= 0 && row < table.RowCount()) own->Append(out, row);
        }
    };
    // Asks about the stop again because `build` may have left its block incomplete; such a block
    // must not reach the file. A failed write is kept in `ok` for the check after the run.
    auto take = [&](qint64, std::string& out) {
        if (cancelled()) return false;
        ok = file.Write(QByteArrayView(out.data(), qsizetype(out.size())));
        return ok;
    };
    try {
        if (ok) RunInOrder(blocks, threads, build, take);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a file error, with the system's text for ENOMEM,
        // and returns before Commit.
        return cannotCreate(PosixFile::ErrorText(ENOMEM));
    }
    // Comes before the error check, so a stopped export counts as cancelled even if a write failed
    // as well. It also catches a stop that arrives after the last block.
    if (cancelled()) return stopped();
    if (!ok || !file.Commit()) return cannotCreate(file.ErrorString());
    result.ok = true;
    return result;
}
