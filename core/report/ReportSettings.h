#pragma once
// Settings of the printed reports, section "Druck" of Config.ini: the company line of the page
// footer and the author of PDF files.
#include <QString>

class IniFile;

struct ReportSettings {
    QString Firmenzeile = QStringLiteral("Orvane 4");
    QString Autor = QStringLiteral("Orvane 4");

    static ReportSettings Read(const IniFile& ini);
    void Write(IniFile& ini) const;
};

// The creator of our PDF files: the program and its version.
QString ReportCreator();
