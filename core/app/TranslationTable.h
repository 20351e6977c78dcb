#pragma once
// Texts of one window in German, English and Danish. Tables are data files under texts/
// (compiled in as resources ":/texts/<window>.tsv"): one entry per line,
//   section <TAB> key <TAB> German <TAB> English <TAB> Danish
// with "\n", "\t" and "\\" as escapes. Lines starting with "#" are comments.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TranslationTable {
public:
    enum class Section {
        Caption,        // control or window caption, keyed by control name
        Hint,           // tooltip, keyed by control name
        DisplayLabel,   // field titles
        DialogCaption,  // English standard dialog text -> translation
        String,         // free keys: strMsg_1, strID_4, strEreignis_5 ...
        Other,          // control.property, e.g. OpenDialog.Filter
        Collection,     // control.item.property
    };
    struct Entry {
        Section section;
        QString key;
        QString texts[3];
    };

    // "de", "uk", "dk" in table order.
    static const QStringList& LanguageCodes();
    // 0, 1 or 2; -1 for a code that is none of the three.
    static int LanguageIndex(const QString& code);

    TranslationTable();
    // Loads the compiled-in table of a window, e.g. "TMainForm". A missing table is empty.
    explicit TranslationTable(const QString& windowName);
    // A window's table joined with shared tables (texts that windows and the command line both
    // show, e.g. "MergeTexts"); the window's own entry wins where a key is in both.
    TranslationTable(const QString& windowName, const QStringList& shared);
    static TranslationTable FromText(const QString& tsv);

    // An unknown code falls back to German.
    void SetLanguage(const QString& code);
    QString Language() const;

    // Text of a String-section key in the current language; empty when the key is missing.
    // An entry without text in the current language shows its German text.
    QString Lookup(const QString& key) const;
    QString Text(Section section, const QString& key) const;
    QString Text(Section section, const QString& key, const QString& language) const;
    bool Contains(Section section, const QString& key) const;
    QList<Entry> Entries(Section section) const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
    int language_ = 0;
};
