#pragma once
// Named values of a report layout ("zm", "vonDatum", "filter" ...). Names are compared without
// regard to case; "[name]" in a layout text stands for the value.
#include <QHash>
#include <QString>

class TranslationTable;

// The texts of a table (a window's or a shared one, e.g. "LogTexts") in a language ("de", "uk",
// "dk").
TranslationTable ReportTexts(const char* table, const QString& language);

class ReportVariables {
public:
    void Set(const QString& name, const QString& value);
    // The value, empty for an unknown name.
    QString Value(const QString& name) const;
    bool Contains(const QString& name) const;
    // The text with every "[name]" of a known name replaced by its value.
    QString Expand(const QString& layoutText) const;

private:
    QHash<QString, QString> values_;  // lower-case name -> value
};
