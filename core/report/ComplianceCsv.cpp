/*
 * Builds each report as encoded text in memory and hands it to the file writer in one piece at the
 * end. Both reports open with the same head lines and, where records were skipped, a note with
 * their number; tables follow after an empty line. Captions come from the text table in
 * StatisticsReportInfo, so their wording follows the texts supplied there. The columns are tied to
 * their captions only by order, so a change to a header line needs the same change in its rows.
 */
#include "core/report/ComplianceCsv.h"

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/files/SafeFile.h"
#include "core/statistics/DowntimeTimeline.h"
#include "core/statistics/ShadowCompliance.h"
#include "core/statistics/StatisticsDuration.h"

namespace ComplianceCsv {

namespace {

// Collects the lines of one file. Nothing reaches the disk before Save, whose result is the only
// one the callers have to pass on.
class CsvText {
public:
    void Line(const QStringList& fields) {
        AnsiCodec::AppendEncoded(bytes_, fields.join(u';'));
        bytes_ += "\r\n";
    }
    void Empty() { bytes_ += "\r\n"; }
    bool Save(const QString& path, QString* error) const {
        return WriteFileSafely(path, bytes_, error);
    }

private:
    QByteArray bytes_;
};

void Head(CsvText& csv, const StatisticsReportInfo& info, const char* titleKey) {
    csv.Line({info.Text(titleKey)});
    csv.Line({info.Text("strModule"), info.ModuleName});
    csv.Line({info.Text("strLocation"), info.Location});
    csv.Line({info.Text("strPeriod"), info.Period});
}

void Skipped(CsvText& csv, const StatisticsReportInfo& info, const char* key, qint64 skipped) {
    // The line is left out entirely when nothing was skipped, so the tables do not start at a
    // fixed line number.
    if (skipped > 0) csv.Line({info.Text(key).arg(skipped)});
}

QString YesNo(const StatisticsReportInfo& info, bool yes) {
    return info.Text(yes ? "strYes" : "strNo");
}

}  // namespace

bool WriteShadow(const QString& path, const ShadowResult& result,
                 const ShadowCompliance& compliance, const StatisticsReportInfo& info,
                 QString* error) {
    CsvText csv;
    Head(csv, info, "strTitleShadow");
    csv.Line({info.Text("strDayLimit"), StatisticsDuration::Format(compliance.Limits.DaySeconds)});
    csv.Line(
        {info.Text("strYearLimit"), StatisticsDuration::Format(compliance.Limits.YearSeconds)});
    Skipped(csv, info, "strSkippedShadow", result.Skipped);
    csv.Empty();
    csv.Line({info.Text("strDaysTable")});
    csv.Line({info.Text("strReceptor"), info.Text("strDate"), info.Text("strShadow"),
              info.Text("strSeconds"), info.Text("strDayCounterMax"), info.Text("strOverLimit")});
    // The receptor number is repeated in every row, so each row can be sorted or filtered on its
    // own. The duration appears twice, formatted for reading and as plain seconds for calculating.
    for (const ReceptorCompliance& r : compliance.Receptors)
        for (const ShadowDay& day : r.Days)
            csv.Line(
                {QString::number(r.IO), Formats::FormatDate(day.Date),
                 StatisticsDuration::Format(day.Seconds), QString::number(day.Seconds),
                 day.DayCounterMax ? StatisticsDuration::Format(*day.DayCounterMax) : QString(),
                 YesNo(info, day.OverLimit)});
    csv.Empty();
    csv.Line({info.Text("strYearsTable")});
    csv.Line({info.Text("strReceptor"), info.Text("strYear"), info.Text("strShadow"),
              info.Text("strSeconds"), info.Text("strOverLimit")});
    // The yearly table has its own header, as it lacks the column for the day counter. Without
    // receptors both tables consist of their captions alone.
    for (const ReceptorCompliance& r : compliance.Receptors)
        for (const ShadowYear& year : r.Years)
            csv.Line({QString::number(r.IO), QString::number(year.Year),
                      StatisticsDuration::Format(year.Seconds), QString::number(year.Seconds),
                      YesNo(info, year.OverLimit)});
    return csv.Save(path, error);
}

bool WriteDowntime(const QString& path, const DowntimeResult& result,
                   const StatisticsReportInfo& info, QString* error) {
    CsvText csv;
    Head(csv, info, "strTitleDowntime");
    Skipped(csv, info, "strSkippedDowntime", result.Skipped);
    csv.Empty();
    QStringList header = {info.Text("strTurbine"), info.Text("strGesamt")};
    // This loop and the one in the rows must cover the same causes in the same order, or values
    // end up under the wrong caption.
    for (int c = 0; c < CauseColumnCount; ++c)
        header << info.Texts.Lookup(QStringLiteral("strCause_%1").arg(c));
    header << info.Text("strUnsicher");
    csv.Line(header);
    for (const DowntimeList& liste : result.Lists) {
        QStringList line = {QString::number(liste.WEA),
                            StatisticsDuration::Format(liste.Total.Gesamt)};
        for (int c = 0; c < CauseColumnCount; ++c)
            line << StatisticsDuration::Format(
                DowntimeTimeline::CauseSeconds(liste.Total, StopCause(c)));
        line << QString::number(liste.Total.Unsicher);
        csv.Line(line);
    }
    return csv.Save(path, error);
}

}  // namespace ComplianceCsv
