#pragma once
// Command-line words: positionals and "--name value" options ("--yes", "--help" and "--by-day"
// take none).
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class CliArgs {
public:
    // Parses the words after the command name. Returns false (with an error text) when an
    // option lacks its value.
    bool Parse(const QStringList& words, QString* error);

    const QStringList& Positionals() const { return positionals_; }
    bool Has(const QString& name) const { return options_.contains(name); }
    std::optional<QString> Value(const QString& name) const;
    QStringList OptionNames() const { return options_.keys(); }
    // Names not in `allowed` (for "unknown option" errors).
    QStringList UnknownOptions(const QStringList& allowed) const;

private:
    QStringList positionals_;
    QMap<QString, QString> options_;
};
