#pragma once
// The module's identity in words: the "unknown" placeholder and the header line above the grid,
// in the language of the LogTexts table (texts/LogTexts.tsv).
#include <QString>

#include "core/log/ModuleIdentity.h"

class TranslationTable;

// All five texts set to the "unknown" placeholder (strID_4) of the table's language.
void SetUnknown(ModuleIdentity& identity, const TranslationTable& logTexts);
// Full header line: the five labels strID_1/2/3/5/6 with their values; an empty value shows as
// the "unknown" text (strID_4) of the table's language.
QString FullHeaderLine(const ModuleIdentity& identity, const TranslationTable& logTexts);
// Short form shown while a readout identifies the module: three labels with "unknown".
QString ShortHeaderLine(const TranslationTable& logTexts);
