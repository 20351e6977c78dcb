#pragma once
// The statistics reports as PDF, A4 portrait: a head with module, period and limits; for shadow
// impact a summary, the yearly sums of every receptor, then per receptor and year the two
// charts and the table of its days; for downtime the table per turbine, the chart of the
// causes and the time line of every turbine. Tables and charts are painted, texts stay text.
// False when the file cannot be written; *error (when given) then says why.
#include <QString>

#include "core/report/StatisticsReportInfo.h"

struct ShadowResult;
struct ShadowCompliance;
struct DowntimeResult;

namespace CompliancePdf {
bool WriteShadow(const QString& path, const ShadowResult& result,
                 const ShadowCompliance& compliance, const StatisticsReportInfo& info,
                 QString* error = nullptr);
bool WriteDowntime(const QString& path, const DowntimeResult& result,
                   const StatisticsReportInfo& info, QString* error = nullptr);
}  // namespace CompliancePdf
