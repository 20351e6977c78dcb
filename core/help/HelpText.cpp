/*
 * Lays out a help document as indented plain text, either all sections or only the commands that
 * were named. Both ways append to one string through the same entry and wrapping helpers, and
 * differ in how many paragraphs of a command they show and whether examples follow.
 */
#include "core/help/HelpText.h"

// Fills lines greedily and appends nothing for blank text. A word too long for the width is not
// cut but gets a line of its own.
void HelpText::Wrap(QString& out, const QString& text, int indent) const {
    const QString margin(indent, u' ');
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the joining space. At width 80 and indent 4, a line of 70 takes a word of 5
        // (exactly 80), but not one of 6.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width_) {
            out += margin + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) out += margin + line + u'\n';
}

void HelpText::Entry(QString& out, const HelpDocument::Entry& entry, int indent, bool full) const {
    out += QString(indent, u' ') + entry.term + u'\n';
    // The short form keeps just the first paragraph, the summary; qMin covers an entry without
    // any.
    const qsizetype shown =
        full ? entry.paragraphs.size() : qMin<qsizetype>(1, entry.paragraphs.size());
    for (qsizetype i = 0; i < shown; ++i) Wrap(out, entry.paragraphs[i], indent + 4);
    // Options are printed in full even in the short form. For a command at indent 2 they stand at
    // 6 and their text at 10.
    for (const HelpDocument::Entry& option : entry.options) Entry(out, option, indent + 4, true);
}

QString HelpText::Overview(const HelpDocument& doc) const {
    QString out = doc.program + QStringLiteral(" - ") + doc.summary + u'\n';
    for (const HelpDocument::Section& section : doc.sections) {
        out += u'\n' + section.title + u'\n';
        bool afterParagraph = false;
        for (const HelpDocument::Block& block : section.blocks) {
            const bool paragraph = block.kind == HelpDocument::Block::Kind::Paragraph;
            // Separates two paragraphs that would otherwise run together; other blocks get no
            // blank line.
            if (paragraph && afterParagraph) out += u'\n';
            afterParagraph = paragraph;
            switch (block.kind) {
                case HelpDocument::Block::Kind::Paragraph:
                    Wrap(out, block.text, 2);
                    break;
                case HelpDocument::Block::Kind::Line:
                    out += QStringLiteral("  ") + block.text + u'\n';
                    break;
                case HelpDocument::Block::Kind::Item:
                    Entry(out, block.entry, 2, true);
                    break;
                case HelpDocument::Block::Kind::Command:
                    Entry(out, block.entry, 2, false);
                    break;
            }
        }
    }
    return out;
}

QString HelpText::Command(const HelpDocument& doc, const QStringList& words) const {
    QString out;
    for (const HelpDocument::Entry* entry : doc.CommandsFor(words)) {
        if (!out.isEmpty()) out += u'\n';
        // A copy, because the program name belongs in this output only and the document's entry
        // must keep its bare term.
        HelpDocument::Entry named = *entry;
        named.term = doc.program + u' ' + entry->term;
        Entry(out, named, 0, true);
        // Entry() leaves examples out, so they are added here, unwrapped so that a call stays on
        // one line.
        if (entry->examples.isEmpty()) continue;
        out += u'\n' + QString(4, u' ') + doc.exampleLabel + u'\n';
        for (const QString& example : entry->examples) out += QString(6, u' ') + example + u'\n';
    }
    return out;
}
