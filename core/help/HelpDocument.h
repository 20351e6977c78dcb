#pragma once
// The help of one program in one language, read from its source in help/ (compiled in as
// ":/help/<program>.<language>.txt"). The same source gives the --help text and the manual
// page, so the two cannot drift apart. The source is line based:
//   # comment
//   @program NAME           @summary ONE LINE       @manual TITLE      @example-label TEXT
//   @section TITLE          a new section (plain lines below it form paragraphs,
//                           a blank line ends a paragraph)
//   @line TEXT              a line kept as it is (synopsis forms)
//   @item TERM              a term with its description below (exit codes, files, ...)
//   @command TERM           a command; its first paragraph is its summary
//   @option TERM            an option of the command above (outside a command: like @item)
//   @example TEXT           an example call of the command above
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class HelpDocument {
public:
    struct Entry {
        QString term;
        QStringList paragraphs;
        QList<Entry> options;
        QStringList examples;
    };
    struct Block {
        enum class Kind { Paragraph, Line, Item, Command };
        Kind kind = Kind::Paragraph;
        QString text;  // Paragraph, Line
        Entry entry;   // Item, Command
    };
    struct Section {
        QString title;
        QList<Block> blocks;
    };

    static HelpDocument Parse(const QString& source);
    // The compiled-in help of `program` in "de", "uk" or "dk"; nullopt when there is none.
    static std::optional<HelpDocument> Load(const QString& program, const QString& language);
    // The languages in which `program` has a help source, in "de", "uk", "dk" order.
    static QStringList Languages(const QString& program);

    // Every command entry in document order.
    QList<const Entry*> Commands() const;
    // The command entries a call names: "readout" gives both readout forms, "archive add"
    // only that one of the archive commands.
    QList<const Entry*> CommandsFor(const QStringList& words) const;

    QString program;
    QString summary;
    QString manual;
    QString exampleLabel;
    QList<Section> sections;
};
