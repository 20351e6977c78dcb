/*
 * Turns a help document into roff source: the title, a NAME section, then each section with its
 * blocks in order. Text from the document passes through Escape, directly or through Quoted,
 * except the program name in the leading roff comment. The helpers append to one string and end
 * each piece with a line end, because a macro is recognised only at the start of a line.
 */
#include "core/help/ManPage.h"

namespace {

// Makes one macro argument, so a title with spaces is not split. Quotes are replaced after Escape;
// the other way round, Escape would turn the backslash of \(dq into \e.
QString Quoted(const QString& text) {
    QString escaped = ManPage::Escape(text);
    escaped.replace(u'"', QStringLiteral("\\(dq"));
    return u'"' + escaped + u'"';
}

void Paragraphs(QString& out, const QStringList& paragraphs, bool indented) {
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // A bare .IP keeps the indent that .TP set, while .PP returns to the left margin. The
        // first paragraph needs neither, as the caller has already opened it.
        if (i > 0) out += indented ? QStringLiteral(".IP\n") : QStringLiteral(".PP\n");
        out += ManPage::Escape(paragraphs[i]) + u'\n';
    }
}

void Tagged(QString& out, const HelpDocument::Entry& entry) {
    out += QStringLiteral(".TP\n.B ") + Quoted(entry.term) + u'\n';
    Paragraphs(out, entry.paragraphs, true);
}

void Command(QString& out, const HelpDocument& doc, const HelpDocument::Entry& entry) {
    out += QStringLiteral(".SS ") + Quoted(entry.term) + u'\n';
    // Paragraphs() puts no macro before its first paragraph, so it is written here.
    if (!entry.paragraphs.isEmpty()) out += QStringLiteral(".PP\n");
    Paragraphs(out, entry.paragraphs, false);
    for (const HelpDocument::Entry& option : entry.options) Tagged(out, option);
    if (entry.examples.isEmpty()) return;
    // .PP ends the indent left by the last option. .RS indents the examples and .nf keeps their
    // line breaks; both are closed below in reverse order.
    out += QStringLiteral(".PP\n") + ManPage::Escape(doc.exampleLabel) +
           QStringLiteral("\n.RS 4\n.nf\n");
    for (const QString& example : entry.examples) out += ManPage::Escape(example) + u'\n';
    out += QStringLiteral(".fi\n.RE\n");
}

}  // namespace

// "-v" becomes "\-v" and "ä" becomes "\[u00E4]", the hex code padded to four digits. Each
// character is handled once, so backslashes added here are not escaped again.
QString ManPage::Escape(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-')
            out += QStringLiteral("\\-");
        else if (c.unicode() > 0x7e)
            out += QStringLiteral("\\[u%1]").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        else
            out += c;
    }
    // roff reads a line that starts with a dot or an apostrophe as a request. The zero-width \& in
    // front makes ".txt" print as text. Checking only the first character is enough for text
    // without line ends.
    if (out.startsWith(u'.') || out.startsWith(u'\'')) out.prepend(QStringLiteral("\\&"));
    return out;
}

QString ManPage::Render(const HelpDocument& doc, const QString& date, const QString& version) {
    QString out = QStringLiteral(".\\\" Made from help/%1 at build time; edit that source.\n")
                      .arg(doc.program);
    out +=
        QStringLiteral(".TH %1 1 %2 %3 %4\n")
            .arg(Quoted(doc.program.toUpper()), Quoted(date), Quoted(version), Quoted(doc.manual));
    // Left-aligned and without hyphenation: option names and file names stay whole.
    out += QStringLiteral(".ad l\n.nh\n");
    out += QStringLiteral(".SH NAME\n") + Escape(doc.program) + QStringLiteral(" \\- ") +
           Escape(doc.summary) + u'\n';
    for (const HelpDocument::Section& section : doc.sections) {
        out += QStringLiteral(".SH ") + Quoted(section.title) + u'\n';
        // Consecutive Line blocks share one .nf/.fi pair: two lines and a paragraph give .nf, both
        // lines, .fi, .PP.
        bool inLines = false;
        for (const HelpDocument::Block& block : section.blocks) {
            const bool line = block.kind == HelpDocument::Block::Kind::Line;
            if (line && !inLines) out += QStringLiteral(".nf\n");
            if (!line && inLines) out += QStringLiteral(".fi\n");
            inLines = line;
            switch (block.kind) {
                case HelpDocument::Block::Kind::Paragraph:
                    out += QStringLiteral(".PP\n") + Escape(block.text) + u'\n';
                    break;
                case HelpDocument::Block::Kind::Line:
                    out += Escape(block.text) + u'\n';
                    break;
                case HelpDocument::Block::Kind::Item:
                    Tagged(out, block.entry);
                    break;
                case HelpDocument::Block::Kind::Command:
                    Command(out, doc, block.entry);
                    break;
            }
        }
        // Closes a run that reaches the end of the section, so the next section is filled again.
        if (inLines) out += QStringLiteral(".fi\n");
    }
    return out;
}
