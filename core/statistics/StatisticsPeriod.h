#pragma once
// The period of a statistics: the date of the first and of the last shown row.
#include <QString>
#include <vector>

class LogTable;

namespace StatisticsPeriod {

// "01.05.2019 - 31.08.2019", or the one date when both are equal. Rows without a date at either
// end are passed over; without any dated row the text is empty.
QString Text(const LogTable& table, const std::vector<qsizetype>& rows);

}  // namespace StatisticsPeriod
