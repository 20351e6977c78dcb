/*
 * Turns the filter and sort options into a list of table rows by running them through a temporary
 * LogView. The first bad filter text, direction or column ends the call with a message and no
 * selection, before the view is rebuilt. With neither option no view is made and rows stays empty
 * with allRows true, so the caller has to number the rows itself.
 */
#include "cli/RowSelection.h"

#include "core/view/LogFilterParser.h"
#include "core/view/LogView.h"
#include "core/view/ViewColumns.h"

QStringList RowSelectionOptions() {
    return {QStringLiteral("filter"), QStringLiteral("sort")};
}

std::optional<RowSelection> SelectRows(const CliContext& ctx, const LogTable& table) {
    RowSelection selection;
    const std::optional<QString> filterText = ctx.args.Value(QStringLiteral("filter"));
    const std::optional<QString> sort = ctx.args.Value(QStringLiteral("sort"));
    if (!filterText && !sort) return selection;

    LogView view(&table);
    if (filterText) {
        const LogFilterParse parse = ParseLogFilter(*filterText);
        if (!parse.filter) {
            ctx.Error(parse.error.Message(ctx.language));
            return std::nullopt;
        }
        view.SetFilter(*parse.filter);
        selection.filterText = parse.filter->Text(ctx.language);
    }
    if (sort) {
        QString name = *sort;
        bool descending = false;
        // The last colon splits off the direction, so a caption that itself holds a colon needs
        // one: "A:B" is refused because "b" is no direction, while "A:B:desc" looks up "A:B".
        const qsizetype colon = name.lastIndexOf(u':');
        if (colon >= 0) {
            const QString direction = name.mid(colon + 1).trimmed().toLower();
            if (direction != QLatin1String("desc") && direction != QLatin1String("asc")) {
                ctx.Error(ctx.Message(QStringLiteral("strBadSortDirection"), {*sort}));
                return std::nullopt;
            }
            descending = direction == QLatin1String("desc");
            name.truncate(colon);
        }
        const int column = ViewColumns::FindColumn(name);
        if (column < 0) {
            ctx.Error(ctx.Message(QStringLiteral("strUnknownSortColumn"), {*sort}));
            return std::nullopt;
        }
        view.SetSort(column, descending);
    }
    view.Rebuild();
    // From here an empty rows list means that the view shows nothing, not that no selection was
    // asked for.
    selection.allRows = false;
    selection.rows.assign(view.ShownRows().begin(), view.ShownRows().end());
    return selection;
}
