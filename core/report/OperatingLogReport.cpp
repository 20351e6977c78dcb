/*
 * Turns a list of operating-log entries into a table report with a frame, a two-line header and a
 * row source. The header texts are collected as named variables first and then expanded into the
 * header lines and column captions. The entries themselves move into the row source, which
 * produces cell texts on demand, so the finished report no longer needs the request.
 */
#include "core/report/OperatingLogReport.h"

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/module/OperatingEventCatalogue.h"
#include "core/report/TableReport.h"

namespace {

// Owns both the entries and the event catalogue, because the report asks for cells after Make has
// returned and its request is gone.
class Rows : public TableReportRows {
public:
    Rows(QList<TBetriebsprotokoll> entries, const QString& language)
        : entries_(std::move(entries)),
          catalogue_(ReportTexts(OperatingEventCatalogue::TableName, language)) {}
    qsizetype Count() const override { return entries_.size(); }
    // Expects i within Count() and at least four cells in the vector, in the order of
    // frame.columns; the vector is overwritten in place, not resized.
    void Cells(qsizetype i, std::vector<QString>& cells) const override {
        const TBetriebsprotokoll& e = entries_[i];
        cells[0] = QString::number(i + 1);
        cells[1] = e.Datum;
        cells[2] = e.Uhrzeit;
        cells[3] = OperatingLogReport::PrintedEvent(e, catalogue_);
    }

private:
    QList<TBetriebsprotokoll> entries_;
    TranslationTable catalogue_;
};

}  // namespace

namespace OperatingLogReport {

ReportVariables Variables(const OperatingLogReportRequest& request) {
    const TranslationTable logTexts = ReportTexts("LogTexts", request.language);
    const TranslationTable texts = ReportTexts("OperatingLogTexts", request.language);
    // The captions for the module details come from the "LogTexts" table, while all other texts
    // here come from "OperatingLogTexts". Each value follows its caption after one blank.
    auto id = [&](const char* key, const QString& value) {
        return logTexts.Lookup(QString::fromLatin1(key)) + u' ' + value;
    };
    const OperatingLogModuleDetails& d = request.details;
    ReportVariables v;
    v.Set(QStringLiteral("zm"), id("strID_1", d.ModuleName));
    v.Set(QStringLiteral("so"), id("strID_2", d.Location));
    v.Set(QStringLiteral("ver"), id("strID_3", d.FirmwareVersion));
    v.Set(QStringLiteral("ovver"), id("strID_5", d.ProgramVersion));
    v.Set(QStringLiteral("dat"), texts.Lookup(QStringLiteral("strDatum_1")));
    // The range is taken from the first and last entry in list order, with no comparison of dates,
    // so it follows whatever order the list has. An empty list prints this placeholder on both
    // sides.
    const QString none = QStringLiteral("00.00.0000");
    v.Set(QStringLiteral("vonDatum"),
          request.entries.isEmpty() ? none : request.entries.constFirst().Datum);
    v.Set(QStringLiteral("bis"), texts.Lookup(QStringLiteral("strBis_1")));
    v.Set(QStringLiteral("bisDatum"),
          request.entries.isEmpty() ? none : request.entries.constLast().Datum);
    // The position in this array is the caption number: "uhrzeit_" at index 2 gets strSpalte_2.
    // These are the same four captions the CSV uses, so the order must match the texts.
    const char* names[] = {"eintrag_", "datum_", "uhrzeit_", "ereignis_"};
    for (int i = 0; i < 4; ++i)
        v.Set(QString::fromLatin1(names[i]),
              texts.Lookup(QStringLiteral("strSpalte_") + QString::number(i)));
    return v;
}

QString PrintedEvent(const TBetriebsprotokoll& entry, const TranslationTable& catalogue) {
    const QString text = OperatingEventCatalogue::TextOrCode(entry.Ereignis, catalogue);
    // The blank indents the left-aligned cell text; an empty text stays empty instead of becoming
    // a lone blank.
    return text.isEmpty() ? QString() : u' ' + text;
}

std::unique_ptr<TableReport> Make(OperatingLogReportRequest request) {
    // Must run before the entries are moved out at the end, since the date range reads the first
    // and last of them.
    const ReportVariables v = Variables(request);
    constexpr double mm = TableReport::UnitsPerMm;
    TableReportFrame frame;
    frame.landscape = false;
    frame.ruleBelowHeader = true;
    frame.rowHeight = 3.8 * mm;
    frame.companyLine = request.settings.Firmenzeile;
    const int left = Qt::AlignLeft | Qt::AlignTop;
    frame.header.push_back({{0, 0, v.Expand(QStringLiteral("[zm]    [so]    [ver]    [ovver]")),
                             ReportFont::Bold, left},
                            {0, 0, Formats::FormatDate(request.printDate), ReportFont::Bold,
                             Qt::AlignRight | Qt::AlignTop}});
    frame.header.push_back({{0, 0, v.Expand(QStringLiteral("[dat]  [vonDatum] [bis] [bisDatum]")),
                             ReportFont::Text, left}});
    // The order here must match the cell indices filled in Rows::Cells. The widths add up to 15 +
    // 19 + 19 + 136.5 = 189.5 mm, which leaves 20.5 mm of the 210 mm portrait page.
    frame.columns = {
        {v.Value(QStringLiteral("eintrag_")), 15 * mm, Qt::AlignHCenter},
        {v.Value(QStringLiteral("datum_")), 19 * mm, Qt::AlignHCenter},
        {v.Value(QStringLiteral("uhrzeit_")), 19 * mm, Qt::AlignHCenter},
        // The event header is centred like the others; its cells are left-aligned.
        {v.Value(QStringLiteral("ereignis_")), 136.5 * mm, Qt::AlignLeft, Qt::AlignHCenter},
    };
    const QString language = request.language;
    return std::make_unique<TableReport>(
        std::move(frame), std::make_unique<Rows>(std::move(request.entries), language));
}

ReportDocumentInfo DocumentInfo(const OperatingLogReportRequest& request) {
    const TranslationTable texts = ReportTexts("OperatingLogTexts", request.language);
    const QString title = texts.Lookup(QStringLiteral("strTitel_1"));
    return {title, request.settings.Autor, ReportCreator(), title};
}

}  // namespace OperatingLogReport
