#pragma once
// Reads the filter bar's text back into a LogFilter: "[Ereignis] = '  Start WEA' AND
// [WEA] IN (1, 2)", "([IO] = 3 OR [IO] IS NULL)", "[Datum] IS NULL". Columns are named by
// their caption in any of the three languages or by their field name, without regard to case;
// texts stand in single quotes with quotes doubled inside; whole-number columns take plain
// numbers. Keywords (AND, OR, IN, IS NULL) are read without regard to case. A text that is not
// a whole filter gives an error with its position and reason, never a part of a filter.
// Printing a parsed filter (LogFilter::Text) gives the text the bar showed.
#include <QStringList>
#include <optional>

#include "core/view/LogFilter.h"

struct LogFilterError {
    int position = 0;  // character index into the text, from 0
    QString key;       // reason: a key of texts/LogFilterParser.tsv
    QStringList args;  // %1, %2 of the reason
    // "Filter, character 12: ..." in the language ("de", "uk", "dk").
    QString Message(const QString& language) const;
};

struct LogFilterParse {
    std::optional<LogFilter> filter;  // set exactly when the text was read whole
    LogFilterError error;
};

LogFilterParse ParseLogFilter(const QString& text);
