#pragma once
// The log's columns as the grid shows them: the sixteen visible ones in Config.ini numbering (n =
// 0..15) and the two hidden ones (RecId, HiddenEreignis). Each cell value has a 64-bit key:
// integers, days, seconds and counter seconds as they are, numbers as their bit pattern, pooled
// texts as their pool id. Keys drive filtering, sorting and grouping without building texts.
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/log/LogField.h"

class LogTable;

namespace ViewColumns {

inline constexpr int Position = 0;
inline constexpr int Datum = 1;
inline constexpr int Uhrzeit = 2;
inline constexpr int IO = 3;
inline constexpr int WEA = 4;
inline constexpr int Tageszaehler = 5;
inline constexpr int Jahreszaehler = 6;
inline constexpr int Niederschlag = 7;
inline constexpr int Luftfeuchte = 8;
inline constexpr int Windgeschwindigkeit = 9;
inline constexpr int Rotordrehzahl = 10;
inline constexpr int Gondelposition = 11;
inline constexpr int Leistung = 12;
inline constexpr int Temperatur = 13;
inline constexpr int StatusWEA = 14;
inline constexpr int Ereignis = 15;
inline constexpr int Shown = 16;
inline constexpr int RecId = 16;
inline constexpr int HiddenEreignis = 17;
inline constexpr int Count = 18;

inline constexpr qint64 NullKey = std::numeric_limits<qint64>::min();

// The field behind a column (RecId has none and gives the row number from 1).
LogField Field(int column);
// Name used as caption key and in the settings ("Position", "Datum", ... "RecId").
QString Name(int column);
// Columns whose keys are pool ids (StatusWEA, Ereignis).
bool IsPooledText(int column);
// Columns whose keys are plain integers (shown without quotes in the filter text).
bool IsInteger(int column);

// Caption of a column in a language ("de", "uk", "dk") as the grid's header shows it.
QString Caption(int column, const QString& language);
// The shown column (0..15) named by a field name ("Ereignis", "StatusWEA") or by its caption in
// any of the three languages, compared without surrounding blanks and case; -1 for none.
int FindColumn(const QString& name);

qint64 Key(const LogTable& table, qsizetype row, int column);
// Display text of a key as the grid shows it (units included when withUnit), "" for Null.
QString KeyText(const LogTable& table, int column, qint64 key, const QString& language,
                bool withUnit);
// The same for the columns that are not pooled texts, which need no table.
QString ValueText(int column, qint64 key, const QString& language, bool withUnit);
// The key of a value as ValueText(…, false) writes it; nothing for a text that is none.
std::optional<qint64> KeyOfText(int column, const QString& text);
// Display text of a cell.
QString CellText(const LogTable& table, qsizetype row, int column, const QString& language);

// Order key for sorting: Null first (0), then the values in their natural order. Pooled texts
// need the rank of their text among the pool's texts (textRank[id]).
uint64_t OrderKey(int column, qint64 key, const uint32_t* textRank);

}  // namespace ViewColumns
