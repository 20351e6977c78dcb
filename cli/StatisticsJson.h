#pragma once
// JSON objects of the statistics commands: one object with the period, one entry per receptor
// or turbine with its figures (seconds) and its event list, and the count of skipped rows.
#include <QByteArray>

struct ShadowResult;
struct ShadowCompliance;
struct DowntimeResult;

namespace StatisticsJson {
// {"Period":..,"Receptors":[{"IO","Tatsaechlich","MaxMoeglich","Events":[...]}],"Skipped":n}
// With `byDay`, every receptor gains "Days" and "Years" and the object "Limits".
QByteArray Shadow(const ShadowResult& result, const ShadowCompliance* byDay = nullptr);
// {"Period":..,"Turbines":[{"WEA","Gesamt",...,"Unsicher","Events":[...]}],"Skipped":n}
QByteArray Downtime(const DowntimeResult& result);
}  // namespace StatisticsJson
