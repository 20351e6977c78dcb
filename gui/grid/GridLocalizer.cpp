/*
 * Looks up the grid's texts in two layers: texts_ holds what was loaded from a file, and Get falls
 * back to the English table for the rest. Each load starts with Reset, so texts of the previous
 * language cannot linger, and a failed load leaves plain English.
 */
#include "gui/grid/GridLocalizer.h"

#include <QDir>
#include <QFileInfo>

#include "core/app/IniFile.h"

namespace {
struct Builtin {
    const char* key;
    const char* english;
};
// Indexed by Text, so the entries must stand in the order of the enum: FilterCancel is 3 and finds
// the fourth row.
constexpr Builtin Builtins[GridLocalizer::TextCount] = {
    {"FilterAll", "(All)"},
    {"FilterBlanks", "(Blanks)"},
    {"FilterOk", "OK"},
    {"FilterCancel", "Cancel"},
    {"GroupByBoxHint", "Drag a column header here to group by that column"},
    {"FilterBarClear", "Clear filter"},
    {"FilterBarEnable", "Filter on or off"},
    {"SortAscending", "Sort Ascending"},
    {"SortDescending", "Sort Descending"},
    {"ClearSorting", "Clear Sorting"},
    {"GroupByThisColumn", "Group By This Column"},
    {"RemoveFromGrouping", "Remove From Grouping"},
    {"ClearGrouping", "Clear Grouping"},
    {"FullExpand", "Full Expand"},
    {"FullCollapse", "Full Collapse"},
    {"ShowFilter", "Filter"},
};
}  // namespace

GridLocalizer::GridLocalizer() = default;

QString GridLocalizer::Key(Text text) {
    return QString::fromLatin1(Builtins[text].key);
}

QString GridLocalizer::FileName(const QString& language) {
    if (language == QLatin1String("de")) return QStringLiteral("DevExpress_DE.ini");
    if (language == QLatin1String("dk")) return QStringLiteral("DevExpress_DK.ini");
    return {};
}

void GridLocalizer::Reset() {
    texts_.clear();
    locale_ = 0;
}

bool GridLocalizer::SetLanguage(const QString& language, const QString& folder) {
    Reset();
    const QString name = FileName(language);
    if (name.isEmpty()) return true;
    // Only "de" and "dk" get this far, because FileName is empty for others; a further language
    // needs a change in both places.
    return Load(QDir(folder).filePath(name), language == QLatin1String("de") ? 1031 : 1030);
}

bool GridLocalizer::Load(const QString& path, int locale) {
    Reset();
    if (!QFileInfo(path).isFile()) return false;
    IniFile ini;
    if (!ini.Load(path)) return false;
    const QString section = QString::number(locale);
    for (int t = 0; t < TextCount; ++t) {
        auto value = ini.Value(section, Key(Text(t)));
        // An empty value counts as missing and keeps the English text.
        if (value && !value->isEmpty()) texts_.insert(t, *value);
    }
    locale_ = locale;
    return !texts_.isEmpty();
}

QString GridLocalizer::Get(Text text) const {
    auto it = texts_.constFind(text);
    return it != texts_.constEnd() ? *it : QString::fromLatin1(Builtins[text].english);
}
