#pragma once
// How the grid shows a field: program number/date formats plus the unit of the field.
#include <QString>

#include "core/log/LogField.h"

class LogTable;

// Unit appended to a non-empty display text ("" for fields without unit). The unit of
// Rotordrehzahl depends on the language ("de": " U/min", otherwise " rpm").
QString FieldUnit(LogField field, const QString& language);
// Display text of a field without unit; empty for Null.
QString FieldValueText(const LogTable& table, qsizetype row, LogField field);
// Display text with unit; empty for Null.
QString FieldDisplayText(const LogTable& table, qsizetype row, LogField field,
                         const QString& language);
