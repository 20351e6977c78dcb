/*
 * Builds a log file's base name from two cleaned texts and, if known, a date range. The callers
 * with rows or entries first reduce all their dates to an earliest and a latest day, then hand
 * these to the same final step, so the names have one form whatever the source.
 */
#include "core/module/LogFileName.h"

#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/module/OperatingLogReadout.h"
#include "core/module/SafeFileName.h"

QString LogFileName::Base(const QString& location, const QString& module, const QDate& from,
                          const QDate& to) {
    QString name = SafeFileName::Part(location) + u'_' + SafeFileName::Part(module);
    // Both ends are needed; with one invalid date the name ends after the module.
    if (from.isValid() && to.isValid()) {
        const QString format = QStringLiteral("yyyy-MM-dd");
        name += u'_' + from.toString(format) + u'_' + to.toString(format);
    }
    return name;
}

namespace {
// Widens [first, last] to take in `day`.
void Take(const QDate& day, QDate& first, QDate& last) {
    if (!day.isValid()) return;
    // Both ends start invalid, so the first valid day sets both. Days 3, 1, 2 January give 3..3,
    // then 1..3, then stay 1..3.
    if (!first.isValid() || day < first) first = day;
    if (!last.isValid() || day > last) last = day;
}
}  // namespace

QString LogFileName::ForRows(const ModuleIdentity& identity, const LogTable& table,
                             const std::vector<qsizetype>* rows) {
    QDate first, last;
    auto take = [&](qsizetype row) {
        if (const std::optional<QDate> day = table.Datum(row)) Take(*day, first, last);
    };
    if (rows)
        for (qsizetype row : *rows) take(row);
    else
        for (qsizetype row = 0; row < table.RowCount(); ++row) take(row);
    return Base(identity.Location, identity.ModuleName, first, last);
}

QString LogFileName::ForEntries(const OperatingLogModuleDetails& details,
                                const QList<TBetriebsprotokoll>& entries) {
    QDate first, last;
    // A text that does not match the format gives an invalid date, which Take skips, so one bad
    // entry does not spoil the range.
    for (const TBetriebsprotokoll& entry : entries)
        Take(QDate::fromString(entry.Datum, QStringLiteral("dd.MM.yyyy")), first, last);
    return Base(details.Location, details.ModuleName, first, last);
}
