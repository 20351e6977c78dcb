#pragma once
// The width a column of a list needs, measured as the log grid measures its columns: the widest
// caption plus what the header keeps beside it, or the widest value plus a cell's padding.
#include <QStringList>

class QFontMetrics;
class QTableView;

namespace ColumnFit {

// Padding of a cell beside its text.
inline constexpr int ValuePadding = 12;

int Width(const QFontMetrics& captionMetrics, const QStringList& captions, int captionReserve,
          const QFontMetrics& valueMetrics, const QStringList& values);

// Gives every column of `view` but the last (which takes the rest) the width its caption and
// the texts of its rows need, never less than `minimum`[column] where given, and the full
// caption as the header's tooltip. Returns the width all columns need, the last one included.
int FitColumns(QTableView* view, const QList<int>& minimum = {});

// What a plain header keeps beside a caption: its margins on both sides.
int PlainCaptionReserve(const QTableView* view);

}  // namespace ColumnFit
