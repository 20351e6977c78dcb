/*
 * Composes the header line from labels in the LogTexts table and the texts of a ModuleIdentity.
 * SetUnknown fills the identity with the same strID_4 text that FullHeaderLine substitutes for
 * blank values, so a module not yet identified and one with gaps read alike.
 */
#include "core/app/HeaderLine.h"

#include "core/app/TranslationTable.h"

void SetUnknown(ModuleIdentity& identity, const TranslationTable& logTexts) {
    const QString unknown = logTexts.Lookup(QStringLiteral("strID_4"));
    identity.ModuleName = identity.Location = identity.FirmwareVersion = identity.ProgramVersion =
        identity.ProtocolVersion = unknown;
    // Level 0 goes with the unknown texts, so no earlier module's level survives.
    identity.ProtocolLevel = 0;
}

QString FullHeaderLine(const ModuleIdentity& id, const TranslationTable& t) {
    const QString gap = QStringLiteral("    ");
    // A value nobody filled in reads as "unknown", never as a gap after its label.
    const QString unknown = t.Lookup(QStringLiteral("strID_4"));
    const auto value = [&unknown](const QString& text) {
        // Trimming serves the test alone; a value with text is shown with its own blanks.
        return text.trimmed().isEmpty() ? unknown : text;
    };
    return t.Lookup(QStringLiteral("strID_1")) + u' ' + value(id.ModuleName) + gap +
           t.Lookup(QStringLiteral("strID_2")) + u' ' + value(id.Location) + gap +
           t.Lookup(QStringLiteral("strID_3")) + u' ' + value(id.FirmwareVersion) + gap +
           t.Lookup(QStringLiteral("strID_5")) + u' ' + value(id.ProgramVersion) + gap +
           t.Lookup(QStringLiteral("strID_6")) + u' ' + value(id.ProtocolVersion);
}

QString ShortHeaderLine(const TranslationTable& t) {
    const QString unknown = t.Lookup(QStringLiteral("strID_4"));
    const QString gap = QStringLiteral("    ");
    return t.Lookup(QStringLiteral("strID_1")) + u' ' + unknown + gap +
           t.Lookup(QStringLiteral("strID_2")) + u' ' + unknown + gap +
           t.Lookup(QStringLiteral("strID_3")) + u' ' + unknown;
}
