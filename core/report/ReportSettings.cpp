/*
 * Loads and stores the report settings as keys of one ini section and builds the creator text from
 * the program's version.
 */
#include "core/report/ReportSettings.h"

#include "core/app/IniFile.h"
#include "core/log/ModuleIdentity.h"

namespace {
const QString Section = QStringLiteral("Druck");
}

ReportSettings ReportSettings::Read(const IniFile& ini) {
    ReportSettings settings;
    // The member's initial value goes along as the default, so the defaults stand only in the
    // struct.
    settings.Firmenzeile =
        ini.ReadString(Section, QStringLiteral("Firmenzeile"), settings.Firmenzeile);
    settings.Autor = ini.ReadString(Section, QStringLiteral("Autor"), settings.Autor);
    return settings;
}

void ReportSettings::Write(IniFile& ini) const {
    ini.WriteString(Section, QStringLiteral("Firmenzeile"), Firmenzeile);
    ini.WriteString(Section, QStringLiteral("Autor"), Autor);
}

QString ReportCreator() {
    return QStringLiteral("Orvane 4 ") + QLatin1String(ProgramOwnVersion);
}
