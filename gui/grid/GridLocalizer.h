#pragma once
// The grid's built-in texts (filter drop-down, group-by box, filter bar, header menu). English
// texts are built in; German and Danish come from the localizer files beside the program
// ("DevExpress_DE.ini" with locale 1031, "DevExpress_DK.ini" with locale 1030): section named
// after the locale, one key per text. Keys missing from a file keep the English text.
#include <QHash>
#include <QString>

class GridLocalizer {
public:
    enum Text {
        FilterAll,
        FilterBlanks,
        FilterOk,
        FilterCancel,
        GroupByBoxHint,
        FilterBarClear,
        FilterBarEnable,
        SortAscending,
        SortDescending,
        ClearSorting,
        GroupByThisColumn,
        RemoveFromGrouping,
        ClearGrouping,
        FullExpand,
        FullCollapse,
        ShowFilter,
        TextCount
    };

    GridLocalizer();
    // "de" and "dk" load their file from the folder; anything else switches to English.
    // Returns false when the file could not be read (English texts stay in force).
    bool SetLanguage(const QString& language, const QString& folder);
    // Loads one file; locale selects the section.
    bool Load(const QString& path, int locale);
    void Reset();

    QString Get(Text text) const;
    int Locale() const { return locale_; }
    static QString Key(Text text);
    static QString FileName(const QString& language);

private:
    QHash<int, QString> texts_;
    int locale_ = 0;
};
