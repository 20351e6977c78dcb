#pragma once
// JSON objects of the statistics commands: one object with the period, one entry per receptor
// or turbine with its figures (seconds) and its event list, and the count of skipped rows.
#include <QByteArray>

struct SchattenwurfErgebnis;
struct StandzeitenErgebnis;

namespace StatisticsJson {
// {"Period":..,"Receptors":[{"IO","Tatsaechlich","MaxMoeglich","Events":[...]}],"Skipped":n}
QByteArray Shadow(const SchattenwurfErgebnis& result);
// {"Period":..,"Turbines":[{"WEA","Gesamt",...,"Unsicher","Events":[...]}],"Skipped":n}
QByteArray Downtime(const StandzeitenErgebnis& result);
}  // namespace StatisticsJson
