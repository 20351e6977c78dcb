#pragma once
// A help document as text for a terminal: the whole list for --help, one command with its
// examples for COMMAND --help.
#include <QString>
#include <QStringList>

#include "core/help/HelpDocument.h"

class HelpText {
public:
    explicit HelpText(int width = 80) : width_(width) {}

    // Every section; commands with their summary and options, without the longer
    // explanations and examples.
    QString Overview(const HelpDocument& doc) const;
    // The commands `words` names in full, with their examples; empty when none is named.
    QString Command(const HelpDocument& doc, const QStringList& words) const;

private:
    void Wrap(QString& out, const QString& text, int indent) const;
    void Entry(QString& out, const HelpDocument::Entry& entry, int indent, bool full) const;

    int width_;
};
