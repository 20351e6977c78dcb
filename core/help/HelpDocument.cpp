/*
 * Reads a line-based help source into sections, blocks and entries, and looks up commands in the
 * result. The parser sees one line at a time: directives create structure, and plain text goes to
 * the newest entry or, without one, to a paragraph block of the section. Two pointers into the
 * growing document and a flag for an open paragraph are its whole memory between lines. The
 * lookups return pointers into the document, so it must outlive them and stay unchanged while they
 * are used.
 */
#include "core/help/HelpDocument.h"

#include <QFile>

namespace {

// Where plain text lines go while the source is read.
class HelpParser {
public:
    explicit HelpParser(HelpDocument& doc) : doc_(doc) {}

    void Line(const QString& raw) {
        const QString line = raw.trimmed();
        // Returns before paragraphOpen_ is touched, so a comment line inside a paragraph does not
        // split it.
        if (line.startsWith(u'#')) return;
        if (line.isEmpty()) {
            paragraphOpen_ = false;
            return;
        }
        if (line.startsWith(u'@')) {
            const qsizetype space = line.indexOf(u' ');
            // For "@option --x" the space is at 7, and mid(1, 6) gives "option". Without a space,
            // -1 takes the rest of the line.
            const QString word = line.mid(1, space < 0 ? -1 : space - 1);
            const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
            Directive(word, rest);
            return;
        }
        Text(line);
    }

private:
    void Directive(const QString& word, const QString& rest) {
        // Each directive ends the open paragraph, even one with an unknown word, which is
        // otherwise ignored. Text after an @example therefore starts a new paragraph.
        paragraphOpen_ = false;
        if (word == QLatin1String("program")) {
            doc_.program = rest;
        } else if (word == QLatin1String("summary")) {
            doc_.summary = rest;
        } else if (word == QLatin1String("manual")) {
            doc_.manual = rest;
        } else if (word == QLatin1String("example-label")) {
            doc_.exampleLabel = rest;
        } else if (word == QLatin1String("section")) {
            doc_.sections.append(HelpDocument::Section{rest, {}});
            // Appending a section can move the older ones in memory, so pointers into their blocks
            // must be dropped. It also makes the text that follows a paragraph of the section.
            command_ = nullptr;
            entry_ = nullptr;
        } else if (word == QLatin1String("line")) {
            AddBlock(HelpDocument::Block::Kind::Line).text = rest;
            command_ = nullptr;
            entry_ = nullptr;
        } else if (word == QLatin1String("command")) {
            command_ = &AddBlock(HelpDocument::Block::Kind::Command).entry;
            command_->term = rest;
            // Text below the command goes to the command itself until an @option redirects it.
            entry_ = command_;
        } else if (word == QLatin1String("option") && command_) {
            command_->options.append(HelpDocument::Entry{rest, {}, {}, {}});
            // command_ stays set, so further options and examples still join the same command,
            // while text now describes this option.
            entry_ = &command_->options.last();
        } else if (word == QLatin1String("option") || word == QLatin1String("item")) {
            entry_ = &AddBlock(HelpDocument::Block::Kind::Item).entry;
            entry_->term = rest;
            // Ends the command: a later @option becomes an item of its own, and a later @example
            // is ignored.
            command_ = nullptr;
        } else if (word == QLatin1String("example") && command_) {
            command_->examples.append(rest);
        }
    }

    void Text(const QString& line) {
        QStringList* target = nullptr;
        if (entry_) {
            target = &entry_->paragraphs;
        } else {
            // With no entry, an open paragraph means that the section's last block is a Paragraph,
            // because each directive closes it. That makes the last() calls below valid.
            if (!paragraphOpen_) AddBlock(HelpDocument::Block::Kind::Paragraph);
            paragraphOpen_ = true;
            QString& text = doc_.sections.last().blocks.last().text;
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + line;
            return;
        }
        // The lines "a" and "b" in a row become one paragraph "a b"; a blank line between them
        // gives two.
        if (!paragraphOpen_ || target->isEmpty())
            target->append(line);
        else
            target->last() += u' ' + line;
        paragraphOpen_ = true;
    }

    HelpDocument::Block& AddBlock(HelpDocument::Block::Kind kind) {
        // Text before the first section still needs one to live in.
        if (doc_.sections.isEmpty()) doc_.sections.append(HelpDocument::Section{});
        // Pointers into the lists stay valid: entries are only appended to the newest block.
        HelpDocument::Block block;
        block.kind = kind;
        doc_.sections.last().blocks.append(block);
        return doc_.sections.last().blocks.last();
    }

    HelpDocument& doc_;
    HelpDocument::Entry* command_ = nullptr;
    HelpDocument::Entry* entry_ = nullptr;
    bool paragraphOpen_ = false;
};

}  // namespace

HelpDocument HelpDocument::Parse(const QString& source) {
    HelpDocument doc;
    HelpParser parser(doc);
    // Line() trims, so a carriage return before the line end does no harm.
    for (const QString& line : source.split(u'\n')) parser.Line(line);
    return doc;
}

std::optional<HelpDocument> HelpDocument::Load(const QString& program, const QString& language) {
    // Both values are filled in by one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    QFile file(QStringLiteral(":/help/%1.%2.txt").arg(program, language));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return Parse(QString::fromUtf8(file.readAll()));
}

QStringList HelpDocument::Languages(const QString& program) {
    QStringList found;
    for (const char* code : {"de", "uk", "dk"}) {
        const QString language = QString::fromLatin1(code);
        if (QFile::exists(QStringLiteral(":/help/%1.%2.txt").arg(program, language)))
            found << language;
    }
    return found;
}

QList<const HelpDocument::Entry*> HelpDocument::Commands() const {
    QList<const Entry*> commands;
    for (const Section& section : sections)
        for (const Block& block : section.blocks)
            if (block.kind == Block::Kind::Command) commands << &block.entry;
    return commands;
}

// Compares whole words of the term, upper and lower case being different. Words after the second
// are ignored, and an unknown first word gives an empty list.
QList<const HelpDocument::Entry*> HelpDocument::CommandsFor(const QStringList& words) const {
    QList<const Entry*> named;
    if (words.isEmpty()) return named;
    for (const Entry* entry : Commands())
        if (entry->term.section(u' ', 0, 0) == words[0]) named << entry;
    // A second word that names a sub-command narrows the list to it.
    if (words.size() > 1) {
        QList<const Entry*> narrowed;
        for (const Entry* entry : named)
            if (entry->term.section(u' ', 1, 1) == words[1]) narrowed << entry;
        // A second word that matches nothing may be an argument, so all entries of the first word
        // are kept then.
        if (!narrowed.isEmpty()) return narrowed;
    }
    return named;
}
