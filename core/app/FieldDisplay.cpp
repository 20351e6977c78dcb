/*
 * Turns one table cell into the text shown to the user. FieldDisplayText first asks FieldValueText
 * for the bare value, which picks the LogTable accessor by the field's kind and formats it through
 * Formats, then appends what FieldUnit returns. A null cell travels through as an empty string.
 */
#include "core/app/FieldDisplay.h"

#include "core/app/Formats.h"
#include "core/log/LogTable.h"

// A unit brings its own leading blank where it has one, the degree sign of Gondelposition has
// none, so the caller joins without a separator: 12,5 becomes "12,5 mm/h".
QString FieldUnit(LogField field, const QString& language) {
    switch (field) {
        case LogField::Niederschlag:
            return QStringLiteral(" mm/h");
        case LogField::Luftfeuchte:
            return QStringLiteral(" %");
        case LogField::Windgeschwindigkeit:
            return QStringLiteral(" m/s");
        case LogField::Rotordrehzahl:
            return language == QLatin1String("de") ? QStringLiteral(" U/min")
                                                   : QStringLiteral(" rpm");
        case LogField::Gondelposition:
            return QStringLiteral("\u00b0");
        case LogField::Leistung:
            return QStringLiteral(" KW");
        case LogField::Temperatur:
            return QStringLiteral(" \u00b0C");
        default:
            return {};
    }
}

QString FieldValueText(const LogTable& table, qsizetype row, LogField field) {
    switch (LogFieldKindOf(field)) {
        case LogFieldKind::Date: {
            auto d = table.Datum(row);
            return d ? Formats::FormatDate(*d) : QString();
        }
        case LogFieldKind::Time: {
            auto t = table.Uhrzeit(row);
            return t ? Formats::FormatTime(*t) : QString();
        }
        case LogFieldKind::Integer: {
            auto v = table.Int(row, field);
            return v ? QString::number(*v) : QString();
        }
        case LogFieldKind::Number: {
            auto v = table.Number(row, field);
            return v ? Formats::FormatNumber(*v) : QString();
        }
        case LogFieldKind::Text:
            return table.Text(row, field).value_or(QString());
    }
    return {};
}

QString FieldDisplayText(const LogTable& table, qsizetype row, LogField field,
                         const QString& language) {
    QString text = FieldValueText(table, row, field);
    // The check keeps a null cell blank; without it the display would show a lone unit such as "
    // mm/h".
    if (!text.isEmpty()) text += FieldUnit(field, language);
    return text;
}
