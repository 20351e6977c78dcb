/*
 * Splits the words of a command line into positionals and named options, and answers the commands'
 * questions about them. Options sit in a map, so a repeated one keeps its last value.
 */
#include "cli/CliArgs.h"

bool CliArgs::Parse(const QStringList& words, QString* error) {
    static const QStringList flags = {QStringLiteral("yes"), QStringLiteral("help"),
                                      QStringLiteral("by-day")};
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        // A lone "--" and words with a single dash count as positionals.
        if (w.startsWith(QLatin1String("--")) && w.size() > 2) {
            QString name = w.mid(2);
            qsizetype eq = name.indexOf(u'=');
            if (eq >= 0) {
                // Split at the first '=' only: "--db=a=b" gives the name db and the value a=b.
                options_.insert(name.left(eq), name.mid(eq + 1));
            } else if (flags.contains(name)) {
                options_.insert(name, QString());
            } else if (i + 1 < words.size()) {
                options_.insert(name, words[++i]);
            } else {
                if (error) *error = w;
                return false;
            }
        } else {
            positionals_ << w;
        }
    }
    return true;
}

// An option without a value gives an empty string, a missing one nullopt.
std::optional<QString> CliArgs::Value(const QString& name) const {
    auto it = options_.constFind(name);
    if (it == options_.constEnd()) return std::nullopt;
    return it.value();
}

QStringList CliArgs::UnknownOptions(const QStringList& allowed) const {
    QStringList unknown;
    for (const QString& name : options_.keys())
        if (!allowed.contains(name) && name != QLatin1String("lang")) unknown << name;
    return unknown;
}
