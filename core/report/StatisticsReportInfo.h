#pragma once
// What heads a statistics report: the module and the period, and the texts of the report in
// the chosen language (the "ComplianceReport" table).
#include <QDateTime>
#include <QString>

#include "core/app/TranslationTable.h"
#include "core/log/ModuleIdentity.h"

struct StatisticsReportInfo {
    QString ModuleName;
    QString Location;
    QString Period;
    QDateTime Created;
    TranslationTable Texts{QStringLiteral("ComplianceReport")};

    QString Text(const char* key) const { return Texts.Lookup(QString::fromLatin1(key)); }

    // The head of a report made now, in `language`.
    static StatisticsReportInfo For(const ModuleIdentity& identity, const QString& period,
                                    const QString& language) {
        StatisticsReportInfo info;
        info.ModuleName = identity.ModuleName;
        info.Location = identity.Location;
        info.Period = period;
        info.Created = QDateTime::currentDateTime();
        info.Texts.SetLanguage(language);
        return info;
    }
};
