#include "core/report/LogCsvWriter.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/app/AnsiCodec.h"
#include "core/app/EventCatalogue.h"
#include "core/app/Formats.h"
#include "core/app/SafeFile.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/NumberTextCache.h"

namespace {

constexpr qsizetype FlushSize = qsizetype(1) << 20;

template <typename Out>
void AppendInt(Out& out, qint64 value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, size_t(res.ptr - buf));
}

void AppendTwoDigits(std::string& out, int value) {
    out += char('0' + value / 10);
    out += char('0' + value % 10);
}

// hh:mm:ss as Formats::AppendTime writes it.
void AppendTime(std::string& out, int seconds) {
    AppendTwoDigits(out, seconds / 3600);
    out += ':';
    AppendTwoDigits(out, seconds / 60 % 60);
    out += ':';
    AppendTwoDigits(out, seconds % 60);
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
    PooledBytes(const TextPool& pool, QString (*transform)(const QString&))
        : pool_(pool), transform_(transform), bytes_(pool.Count()), done_(pool.Count()) {}
    const QByteArray& Of(uint32_t id) {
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
    if (seconds < 0) {
        out += '-';
        seconds = -seconds;
    }
    const qint64 hours = seconds / 3600;
    if (hours < 10) out += '0';
    AppendInt(out, hours);
    const int minutes = int(seconds / 60 % 60), rest = int(seconds % 60);
    const char tail[6] = {':', char('0' + minutes / 10), char('0' + minutes % 10),
                          ':', char('0' + rest / 10),    char('0' + rest % 10)};
    out.append(tail, size_t(6));
}

QString WithoutTwoLeading(const QString& text) {
    return text.mid(2);
}

}  // namespace

QByteArray CsvCounterText(qint64 seconds) {
    QByteArray out;
    AppendCounter(out, seconds);
    return out;
}

QString CsvStatusText(const QString& status) {
    const auto value = Formats::ParseInt32(QStringView(status));
    return value ? QString::number(*value) : QString();
}

CsvExportResult WriteLogCsv(const QString& path, const LogTable& table,
                            const CsvExportRequest& request, const TranslationTable& headerTexts) {
    CsvExportResult result;
    std::vector<ReportColumn> columns = request.columns;
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

    SafeFile file(path);
    auto cannotCreate = [&] {
        result.messageKey = QStringLiteral("strMsg_1");
        result.reason = file.ErrorString();
        return result;
    };
    if (!file.Open()) return cannotCreate();
    QByteArray out;
    out.reserve(qsizetype(1) << 16);
    bool ok = true;
    auto flush = [&] {
        ok = ok && file.Write(out);
        out.clear();
    };

    if (!request.filterText.isEmpty()) {
        AnsiCodec::AppendEncoded(out, headerTexts.Lookup(QStringLiteral("strFilter_2")) +
                                          QStringLiteral(": ") + request.filterText);
        out += "\r\n\r\n";
    }
    AnsiCodec::AppendEncoded(out, headerTexts.Lookup(QStringLiteral("strSpalte_0")));
    for (ReportColumn column : columns) {
        const ReportColumnInfo& info = ReportColumnInfoOf(column);
        QString header = headerTexts.Lookup(QString::fromLatin1(info.headerKey));
        if (column == ReportColumn::Ereignis) header = header.trimmed();
        out += ';';
        AnsiCodec::AppendEncoded(out, header + QString::fromUtf8(info.csvUnit));
    }
    out += "\r\n";

    NumberTextCache numbers;
    PooledBytes events(table.Texts(), WithoutTwoLeading);
    PooledBytes states(table.Texts(), CsvStatusText);
    // Rows are built in a std::string (cheap small appends) and added to the block at once.
    std::string line;
    line.reserve(512);
    qint64 lastDay = -1;
    QByteArray dateText;
    const qsizetype count = request.allRows ? table.RowCount() : qsizetype(request.rows.size());
    for (qsizetype i = 0; i < count && ok; ++i) {
        if (request.cancel && request.cancel->IsRequested()) {
            result.cancelled = true;
            return result;
        }
        const qsizetype row = request.allRows ? i : request.rows[size_t(i)];
        if (row < 0 || row >= table.RowCount()) continue;
        line.clear();
        AppendInt(line, table.Position(row));
        for (ReportColumn column : columns) {
            line += ';';
            const LogField field = ReportColumnInfoOf(column).field;
            switch (column) {
                case ReportColumn::Datum:
                    if (auto day = table.DatumJulianDay(row)) {
                        if (*day != lastDay) {  // consecutive rows mostly share their day
                            dateText.clear();
                            Formats::AppendDate(dateText, QDate::fromJulianDay(*day));
                            lastDay = *day;
                        }
                        line.append(dateText.constData(), size_t(dateText.size()));
                    }
                    break;
                case ReportColumn::Uhrzeit:
                    if (auto t = table.Uhrzeit(row)) AppendTime(line, *t);
                    break;
                case ReportColumn::IO:
                case ReportColumn::WEA:
                    if (auto v = table.Int(row, field)) AppendInt(line, *v);
                    break;
                case ReportColumn::Tageszaehler:
                case ReportColumn::Jahreszaehler: {
                    const LogField hidden = column == ReportColumn::Tageszaehler
                                                ? LogField::HiddenTageszaehler
                                                : LogField::HiddenJahreszaehler;
                    if (auto v = table.Int(row, hidden)) AppendCounter(line, *v);
                    break;
                }
                case ReportColumn::Status:
                    if (uint32_t id = table.TextId(row, LogField::StatusWEA)) {
                        const QByteArray& text = states.Of(id);
                        line.append(text.constData(), size_t(text.size()));
                    }
                    break;
                case ReportColumn::Ereignis:
                    if (uint32_t id = table.TextId(row, LogField::Ereignis)) {
                        const QByteArray& text = events.Of(id);
                        line.append(text.constData(), size_t(text.size()));
                    }
                    break;
                default:
                    if (auto v = table.Number(row, field)) line += numbers.Text(*v);
                    break;
            }
        }
        line += "\r\n";
        out.append(line.data(), qsizetype(line.size()));
        if (out.size() >= FlushSize) flush();
    }
    flush();
    if (request.cancel && request.cancel->IsRequested()) {
        result.cancelled = true;
        return result;
    }
    if (!ok || !file.Commit()) return cannotCreate();
    result.ok = true;
    return result;
}
