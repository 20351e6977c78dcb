#pragma once
// Built-in texts of Qt's standard dialogs and editors (file dialogs, message box buttons, the
// calendar drop-down) in German or Danish, and the locale of month and day names. German reads
// "DevExpress_DE.ini" (locale 1031), Danish "DevExpress_DK.ini" (locale 1030), from the data
// folders (FindDataFile); any other language switches the localizer off so
// that the components' own English texts show. Qt's own translations are loaded too where the
// system has them; our file wins where both have a text.
//
// In the file, a section named after a translation context ("[QFileDialog]") holds lines
// "English source text=translation". The grid reads its own section of the same file.
#include <QHash>
#include <QString>
#include <QTranslator>
#include <memory>

class IniTranslator : public QTranslator {
    Q_OBJECT
public:
    bool LoadIni(const QString& path);
    bool isEmpty() const override;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;

private:
    QHash<QString, QHash<QString, QString>> texts_;  // context -> source -> translation
};

class DialogLocalizer {
public:
    DialogLocalizer();
    ~DialogLocalizer();
    // Switches to a language code ("de", "uk", "dk"; anything else: off).
    void Switch(const QString& language);
    // Windows locale id of the current state: 1031, 1030 or 0 when off.
    int LocaleId() const { return localeId_; }
    // Path of the file that was loaded, empty when none.
    QString LoadedFile() const { return loadedFile_; }

    static QString FileNameFor(const QString& language);
    static QString FindFile(const QString& fileName);

private:
    void Remove();
    std::unique_ptr<IniTranslator> own_;
    std::unique_ptr<QTranslator> qtBase_;
    int localeId_ = 0;
    QString loadedFile_;
};
