#pragma once
// The maker's contact block and logo for the about window, read from one data file,
// "Hersteller.ini" (found like every data file, see FindDataFile), so that a reseller can put
// in their own details in one place:
//   [Hersteller]
//   Firma=..., Strasse=..., Ort=..., Land=..., Telefon=..., Fax=..., EMail=..., Web=...
//   Logo=Images/hersteller.png      (relative to the file's folder)
#include <QString>

struct MakerInfo {
    QString Firma;
    QString Strasse;
    QString Ort;
    QString Land;
    QString Telefon;
    QString Fax;
    QString EMail;
    QString Web;
    QString LogoPath;  // absolute; empty when the file names none or it does not exist

    static QString FileName();  // "Hersteller.ini"
    // Reads the file; missing keys stay empty, a missing file gives an empty block.
    static MakerInfo Load(const QString& path);
    static MakerInfo LoadInstalled();
};
