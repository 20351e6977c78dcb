/*
 * Builds the printed table of the log. Make first has Variables look up the texts and work out the
 * date range, then lays out the head and the columns and hands both to a TableReport together with
 * a Rows object. The report fetches its cells through Rows, which asks CellText for one value at a
 * time, so the rows are not formatted in advance. The table is referenced, not copied, along the
 * whole way and must outlive the report.
 */
#include "core/report/LogReport.h"

#include <QThread>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/files/ParallelRun.h"
#include "core/log/LogTable.h"
#include "core/report/TableReport.h"

namespace {

// Both the width of the labels in the head and the left edge of their values, so the two meet.
constexpr double ValueColumnX = 63.5;
constexpr double FilterWidth = 975;

// Variable names of the columns, in page order after the position ("eintrag").
const char* const ColumnNames[ReportColumnCount] = {
    "datum",         "uhrzeit",        "io",
    "wea",           "tageszaehler",   "jahreszaehler",
    "niederschlag",  "luftfeuchte",    "windgeschwindigkeit",
    "rotordrehzahl", "gondelposition", "leistung",
    "temp",          "status",         "ereignis"};

// Owns its row list and columns but refers to the table.
class Rows : public TableReportRows {
public:
    Rows(const LogTable& table, std::vector<qsizetype> rows, std::vector<ReportColumn> columns)
        : table_(table), rows_(std::move(rows)), columns_(std::move(columns)) {}
    qsizetype Count() const override { return qsizetype(rows_.size()); }
    // Assigns by index, so `cells` must already hold one entry more than there are columns; the
    // extra one, at the front, is the position. Every entry is overwritten, with an empty text for
    // a missing value, so nothing of a previous row remains.
    void Cells(qsizetype i, std::vector<QString>& cells) const override {
        // `i` counts printed rows; the table row comes from the list.
        const qsizetype row = rows_[size_t(i)];
        cells[0] = QString::number(table_.Position(row));
        for (size_t c = 0; c < columns_.size(); ++c)
            cells[c + 1] = LogReport::CellText(table_, row, columns_[c]);
    }

private:
    const LogTable& table_;
    std::vector<qsizetype> rows_;
    std::vector<ReportColumn> columns_;
};

}  // namespace

namespace LogReport {

// Finds the smallest and largest day whatever order the rows are in. The indices are used
// unchecked, so each must be a row of the table.
std::pair<QString, QString> DateRange(const LogTable& table, const std::vector<qsizetype>& rows) {
    // One pass over every printed row before the first page can show: the rows are read in place,
    // a large set in one piece per core (the pass waits on memory, not on arithmetic).
    struct Range {
        // Starts inverted, so a piece without a dated row changes nothing when the pieces are
        // merged, and first > last afterwards means that no date was found.
        qint64 first = std::numeric_limits<qint64>::max();
        qint64 last = std::numeric_limits<qint64>::min();
    };
    const int pieces = rows.size() < 200000 ? 1 : std::max(1, QThread::idealThreadCount());
    std::vector<Range> ranges(static_cast<size_t>(pieces));
    RunParallel(pieces, [&](int piece) {
        // Collected in a local and stored once at the end, so the threads need no lock and do not
        // keep writing to neighbouring entries.
        Range range;
        // Multiplying before dividing makes each piece end where the next begins: 10 rows in 3
        // pieces give 0 to 3, 3 to 6 and 6 to 10, the end excluded.
        const size_t begin = rows.size() * size_t(piece) / size_t(pieces);
        const size_t end = rows.size() * size_t(piece + 1) / size_t(pieces);
        for (size_t i = begin; i < end; ++i) {
            const LogRow& r = table.Row(rows[i]);
            if (r.timeAndNulls & LogRow::NullDatum) continue;
            range.first = std::min<qint64>(range.first, r.julianDay);
            range.last = std::max<qint64>(range.last, r.julianDay);
        }
        ranges[size_t(piece)] = range;
    });
    Range all;
    for (const Range& range : ranges) {
        all.first = std::min(all.first, range.first);
        all.last = std::max(all.last, range.last);
    }
    // Reached with no rows at all as well as with rows that all lack a date.
    if (all.first > all.last) return {QStringLiteral("00.00.0000"), QStringLiteral("00.00.0000")};
    return {Formats::FormatDate(QDate::fromJulianDay(all.first)),
            Formats::FormatDate(QDate::fromJulianDay(all.last))};
}

// Differs from the CSV in two ways: numbers carry their unit in the cell, and the status is taken
// as the table's text without being parsed as a whole number. A missing value gives an empty text.
QString CellText(const LogTable& table, qsizetype row, ReportColumn column) {
    const ReportColumnInfo& info = ReportColumnInfoOf(column);
    switch (column) {
        case ReportColumn::Datum: {
            const auto date = table.Datum(row);
            return date ? Formats::FormatDate(*date) : QString();
        }
        case ReportColumn::Uhrzeit: {
            const auto time = table.Uhrzeit(row);
            return time ? Formats::FormatTime(*time) : QString();
        }
        case ReportColumn::IO:
        case ReportColumn::WEA: {
            const auto value = table.Int(row, info.field);
            return value ? QString::number(*value) : QString();
        }
        case ReportColumn::Tageszaehler:
        case ReportColumn::Jahreszaehler:
        case ReportColumn::Status:
        case ReportColumn::Ereignis:
            return table.Text(row, info.field).value_or(QString());
        default: {
            const auto value = table.Number(row, info.field);
            // The unit is added to an existing value only, so an empty cell does not show a lone
            // unit.
            return value ? Formats::FormatNumber(*value) + QString::fromUtf8(info.printUnit)
                         : QString();
        }
    }
}

// Needs request.rows still filled, as the date range is read from them.
ReportVariables Variables(const LogTable& table, const ModuleIdentity& identity,
                          const LogReportRequest& request) {
    const TranslationTable logTexts = ReportTexts("LogTexts", request.language);
    const TranslationTable report = ReportTexts("ReportTexts", request.language);
    const TranslationTable headers = ReportTexts("ReportColumns", request.language);
    // Joins label and value with a blank; an empty value still leaves the label.
    auto id = [&](const char* key, const QString& value) {
        return logTexts.Lookup(QString::fromLatin1(key)) + u' ' + value;
    };
    ReportVariables v;
    v.Set(QStringLiteral("zm"), id("strID_1", identity.ModuleName));
    v.Set(QStringLiteral("so"), id("strID_2", identity.Location));
    v.Set(QStringLiteral("ver"), id("strID_3", identity.FirmwareVersion));
    v.Set(QStringLiteral("ovver"), id("strID_5", identity.ProgramVersion));
    v.Set(QStringLiteral("protokoll"), id("strID_6", identity.ProtocolVersion));
    v.Set(QStringLiteral("dat"), report.Lookup(QStringLiteral("strDatum_1")));
    const auto [from, to] = DateRange(table, request.rows);
    v.Set(QStringLiteral("vonDatum"), from);
    v.Set(QStringLiteral("bis"), report.Lookup(QStringLiteral("strBis_1")));
    v.Set(QStringLiteral("bisDatum"), to);
    v.Set(QStringLiteral("filter"), request.filterText.isEmpty()
                                        ? report.Lookup(QStringLiteral("strFilter_1"))
                                        : request.filterText);
    v.Set(QStringLiteral("eintrag_"), headers.Lookup(QStringLiteral("strSpalte_0")));
    // Sets the heading of every column, checked or not, under its name with "_" appended; Make
    // builds the same key to read it. ColumnNames is indexed by the enum value, so its order must
    // follow ReportColumn.
    for (const ReportColumnInfo& info : ReportColumns())
        v.Set(QString::fromLatin1(ColumnNames[size_t(info.column)]) + u'_',
              headers.Lookup(QString::fromLatin1(info.headerKey)));
    return v;
}

// Takes the request by value so that the row list, which can be long, can be moved into Rows at
// the end.
std::unique_ptr<TableReport> Make(const LogTable& table, const ModuleIdentity& identity,
                                  LogReportRequest request) {
    // Must stay ahead of the move of request.rows below; afterwards the date range would find no
    // rows.
    const ReportVariables v = Variables(table, identity, request);
    TableReportFrame frame;
    frame.landscape = true;
    frame.ruleAboveColumns = true;
    frame.companyLine = request.settings.Firmenzeile;
    const int left = Qt::AlignLeft | Qt::AlignTop;
    // Two cells share this line, one aligned left and one right. Expand replaces each name in
    // brackets by its variable.
    frame.header.push_back(
        {{0, 0, v.Expand(QStringLiteral("[zm]    [so]    [ver]    [ovver]    [protokoll]")),
          ReportFont::Bold, left},
         {0, 0, Formats::FormatDate(request.printDate), ReportFont::Bold,
          Qt::AlignRight | Qt::AlignTop}});
    frame.header.push_back(
        {{0, ValueColumnX, v.Value(QStringLiteral("dat")), ReportFont::Text, left},
         {ValueColumnX, 0, v.Expand(QStringLiteral("[vonDatum] [bis] [bisDatum]")),
          ReportFont::Text, left}});
    // The filter can be long, so its cell is given a width and wraps.
    frame.header.push_back({{0, ValueColumnX, QStringLiteral("Filter:"), ReportFont::Text, left},
                            {ValueColumnX, FilterWidth, v.Value(QStringLiteral("filter")),
                             ReportFont::Text, left | Qt::TextWordWrap}});

    // Pushed first to match cells[0] in Rows.
    frame.columns.push_back({v.Value(QStringLiteral("eintrag_")),
                             double(PageWidthRule::PositionWidth), Qt::AlignHCenter});
    // The same list makes the frame's columns and goes to Rows, which keeps headings and cells in
    // step.
    const std::vector<ReportColumn> columns = PageWidthRule::Checked(request.columns);
    for (ReportColumn column : columns) {
        const ReportColumnInfo& info = ReportColumnInfoOf(column);
        // The event column gets a width worked out from the requested columns and is aligned left;
        // the others have their fixed width and are centred.
        const bool event = column == ReportColumn::Ereignis;
        frame.columns.push_back(
            {v.Value(QString::fromLatin1(ColumnNames[size_t(column)]) + u'_'),
             double(event ? PageWidthRule::EventColumnWidth(request.columns) : info.width),
             event ? int(Qt::AlignLeft) : int(Qt::AlignHCenter)});
    }
    return std::make_unique<TableReport>(
        std::move(frame), std::make_unique<Rows>(table, std::move(request.rows), columns));
}

ReportDocumentInfo DocumentInfo(const LogReportRequest& request) {
    const TranslationTable report = ReportTexts("ReportTexts", request.language);
    return {report.Lookup(QStringLiteral("strTitel_1")), request.settings.Autor, ReportCreator(),
            report.Lookup(QStringLiteral("strTitel_1"))};
}

}  // namespace LogReport
