#pragma once
// The statistics reports as CSV (Windows-1252, CR LF, ";" between fields): for shadow impact the
// figures per receptor and day and per calendar year against the limits; for downtime the
// figures per turbine and cause. Written through SafeFile: false when the file cannot
// be written completely; *error (when given) then says why.
#include <QString>

#include "core/report/StatisticsReportInfo.h"

struct ShadowResult;
struct ShadowCompliance;
struct DowntimeResult;

namespace ComplianceCsv {
bool WriteShadow(const QString& path, const ShadowResult& result,
                 const ShadowCompliance& compliance, const StatisticsReportInfo& info,
                 QString* error = nullptr);
bool WriteDowntime(const QString& path, const DowntimeResult& result,
                   const StatisticsReportInfo& info, QString* error = nullptr);
}  // namespace ComplianceCsv
