/*
 * Maps AppSettings and WindowSettings to the sections and keys of one ini file and back.
 * ReadStartup loads the file and lets ReadKeys fill both structures, replacing unusable numbers in
 * several fields by defaults. WriteShutdown loads the file again, lets WriteKeys put the current
 * values over it and then saves. Reading and writing share the section names and RowColorKeys, so
 * a key changed on one side only would lose its stored value.
 */
#include "core/app/ConfigFile.h"

#include <QDir>
#include <limits>

#include "core/app/IniFile.h"

// These strings are the literal key names in the file and also the keys of the RowColors map.
// Unusual spellings must therefore stay: a renamed key would no longer find its stored value and
// would read as false.
const QStringList& RowColorKeys() {
    static const QStringList keys = {
        QStringLiteral("StartWEA"),
        QStringLiteral("StartWeaSchattenwurf"),
        QStringLiteral("StartWeaSchallschutz"),
        QStringLiteral("StartWeaFledermausschutz"),
        QStringLiteral("StartWeaLastmanagement"),
        QStringLiteral("StartWeaAbschaltkalender"),
        QStringLiteral("StopWEA"),
        QStringLiteral("StopWeaSchattenwurf"),
        QStringLiteral("StopWeaSchalloption"),
        QStringLiteral("StopWeaSchallschutz"),
        QStringLiteral("StopWeaSonderabschaltung"),
        QStringLiteral("StopWeaFledermausschutz"),
        QStringLiteral("StopWeaLastmanagement"),
        QStringLiteral("StopWeaAbschaltkalender"),
        QStringLiteral("StopWEAShattenwurfWenigLeistung"),
        QStringLiteral("Schattenwurf"),
        QStringLiteral("SchattenwurfEnde"),
        QStringLiteral("SchattenwurfEndeSonnenuntergang"),
        QStringLiteral("TheoretischerSchattenwurf"),
        QStringLiteral("TheoretischerSchattenwurfKeineSonne"),
        QStringLiteral("TheoretischerSchattenwurfWeaGestoppt"),
        QStringLiteral("TheoretischerSchattenwurfKeineSonneWeaGestoppt"),
        QStringLiteral("TheoretischerSchattenwurfEnde"),
        QString::fromUtf8("Zul\u00e4ssigeTagesbelastungErreicht"),
        QString::fromUtf8("Zul\u00e4ssigeJahresbelastungErreicht"),
        QStringLiteral("Sonnenaufgang"),
        QStringLiteral("Sonnenuntergang"),
        QString::fromUtf8("BeginnFledermaus\u00fcberwachungsphase"),
        QString::fromUtf8("EndeFledermaus\u00fcberwachungsphase"),
        QStringLiteral("StopWeaSektorabschaltung"),
        QStringLiteral("StartWeaSektorabschaltung"),
        QStringLiteral("BeginnAbschaltphaseKalender"),
        QStringLiteral("EndeAbschaltphaseKalender"),
        QStringLiteral("BeginnZeitscheibe"),
        QStringLiteral("EndeZeitscheibe"),
        QString::fromUtf8("BeginnVogel\u00fcberwachungsphase"),
        QString::fromUtf8("EndeVogel\u00fcberwachungsphase"),
        QStringLiteral("StopWEAVogelschutz"),
        QStringLiteral("StartWEAVogelschutz"),
    };
    return keys;
}

namespace ConfigFile {
namespace {
// This one constant is both the section name and the key inside it.
const QString Sprache = QStringLiteral("Sprache");
const QString UpdateServer = QStringLiteral("UpdateServer");
const QString Window = QStringLiteral("Window");
const QString Colums = QStringLiteral("Colums");
const QString ColumsWidth = QStringLiteral("ColumsWidth");
const QString RowColors = QStringLiteral("RowColors");
const QString Kommunikation = QStringLiteral("Kommunikation");
const QString Filter = QStringLiteral("Filter");
const QString Nachweis = QStringLiteral("Nachweis");
}  // namespace

QString FileName() {
    return QStringLiteral("Config.ini");
}

QString PathIn(const QString& programDir) {
    return QDir(programDir).filePath(FileName());
}

// Fields are assigned whether or not the key exists, so the defaults given here replace what the
// structures held before. They repeat the initialisers in AppSettings.h; a changed default has to
// be changed in both places.
void ReadKeys(const IniFile& ini, AppSettings& s, WindowSettings& w) {
    s.Sprache = ini.ReadString(Sprache, Sprache, QStringLiteral("de"));
    s.ServerAdresse =
        ini.ReadString(UpdateServer, QStringLiteral("ServerAdresse"), QStringLiteral("127.0.0.1"));
    long long port = ini.ReadInteger(UpdateServer, QStringLiteral("ServerPort"), 21);
    // The range is checked before narrowing, because a cast alone would wrap: 65536 would become
    // 0. Out-of-range values give 21, while 0 itself is accepted.
    s.ServerPort = (port >= 0 && port <= 65535) ? quint16(port) : quint16(21);

    w.Left = int(ini.ReadInteger(Window, QStringLiteral("Left"), 0));
    w.Top = int(ini.ReadInteger(Window, QStringLiteral("Top"), 0));
    w.Width = int(ini.ReadInteger(Window, QStringLiteral("Width"), 1000));
    w.Height = int(ini.ReadInteger(Window, QStringLiteral("Height"), 700));
    w.FullScreen = ini.ReadBool(Window, QStringLiteral("FullScreen"), false);

    // Columns are stored under their number, "0" to "15". Reordering the grid columns would attach
    // stored values to the wrong ones.
    for (int n = 0; n < GridColumnCount; ++n)
        w.Colums[n] = ini.ReadBool(Colums, QString::number(n), false);
    for (int n = 0; n < GridColumnCount; ++n)
        w.ColumsWidth[n] = int(ini.ReadInteger(ColumsWidth, QString::number(n), 80));
    // Assigning through the index creates missing entries, so afterwards the map holds an entry
    // for each key in the list.
    for (const QString& key : RowColorKeys())
        w.RowColors[key] = ini.ReadBool(RowColors, key, false);

    s.IP = ini.ReadString(Kommunikation, QStringLiteral("IP"), QString());
    s.Port = ini.ReadString(Kommunikation, QStringLiteral("Port"), QString());
    // Only a value below 60 is raised; a larger one is kept as it is. One beyond the range of
    // an integer is no integer and counts as missing.
    long long tcp = ini.ReadInteger(Kommunikation, QStringLiteral("TimeOutTCP"), 60);
    // Only the upper end needs this test, as very negative values are caught by the next line.
    // There 45 becomes 60 and 300 stays 300.
    if (tcp > std::numeric_limits<int>::max()) tcp = 60;
    s.TimeOutTCP = tcp < 60 ? 60 : int(tcp);
    s.TimeOutCOM = int(ini.ReadInteger(Kommunikation, QStringLiteral("TimeOutCOM"), 20));
    s.ComPort = ini.ReadString(Kommunikation, QStringLiteral("ComPort"), QString());
    s.KomAktiv = ini.ReadString(Kommunikation, QStringLiteral("KomAktiv"), QStringLiteral("tcp"));

    w.ErweiteterFilter = ini.ReadBool(Filter, QStringLiteral("ErweiteterFilter"), false);
    // The default is the value already in s, not a literal, so a missing, zero or negative entry
    // leaves the limit as the caller set it.
    const long long limit =
        ini.ReadInteger(QStringLiteral("Readout"), QStringLiteral("RowLimit"), s.ReadoutRowLimit);
    if (limit > 0) s.ReadoutRowLimit = limit;

    const long long day = ini.ReadInteger(Nachweis, QStringLiteral("Tagesgrenze"), 30);
    // A value outside 1 to 1440 minutes, the length of a day, is replaced by the default and not
    // clamped: 2000 gives 30, not 1440.
    s.NachweisTagesgrenze = day >= 1 && day <= 24 * 60 ? int(day) : 30;
    const long long year = ini.ReadInteger(Nachweis, QStringLiteral("Jahresgrenze"), 8);
    // The upper bound is the number of hours in a leap year, 366 * 24 = 8784.
    s.NachweisJahresgrenze = year >= 1 && year <= 366 * 24 ? int(year) : 8;
}

void ReadStartup(const QString& programDir, AppSettings& settings, WindowSettings& window) {
    // The temporary IniFile lives until ReadKeys has returned, which is long enough because the
    // values are copied into the two structures.
    ReadKeys(IniFile(PathIn(programDir)), settings, window);
}

// Covers the keys of ReadKeys except RowLimit in section Readout. That entry is not touched here,
// so it depends on the file having been loaded into ini first.
void WriteKeys(IniFile& ini, const AppSettings& s, const WindowSettings& w, bool maximised) {
    ini.WriteString(Sprache, Sprache, s.Sprache);
    ini.WriteString(UpdateServer, QStringLiteral("ServerAdresse"), s.ServerAdresse);
    ini.WriteInteger(UpdateServer, QStringLiteral("ServerPort"), s.ServerPort);
    // The flag comes from the parameter alone; w.FullScreen is not consulted. In the maximised
    // case w.Left to w.Height are ignored, so that the size of the maximised window does not
    // replace the normal one.
    if (maximised) {
        ini.WriteBool(Window, QStringLiteral("FullScreen"), true);
    } else {
        ini.WriteInteger(Window, QStringLiteral("Left"), w.Left);
        ini.WriteInteger(Window, QStringLiteral("Top"), w.Top);
        ini.WriteInteger(Window, QStringLiteral("Width"), w.Width);
        ini.WriteInteger(Window, QStringLiteral("Height"), w.Height);
        ini.WriteBool(Window, QStringLiteral("FullScreen"), false);
    }
    for (int n = 0; n < GridColumnCount; ++n)
        ini.WriteBool(Colums, QString::number(n), w.Colums[n]);
    for (int n = 0; n < GridColumnCount; ++n)
        ini.WriteInteger(ColumsWidth, QString::number(n), w.ColumsWidth[n]);
    for (const QString& key : RowColorKeys()) {
        // The map is const, so find is used instead of the index operator. A marking without an
        // entry is written as false, and entries whose key is not in the list are not written.
        auto it = w.RowColors.find(key);
        ini.WriteBool(RowColors, key, it != w.RowColors.end() && it->second);
    }
    ini.WriteString(Kommunikation, QStringLiteral("IP"), s.IP);
    ini.WriteString(Kommunikation, QStringLiteral("Port"), s.Port);
    ini.WriteInteger(Kommunikation, QStringLiteral("TimeOutTCP"), s.TimeOutTCP);
    ini.WriteInteger(Kommunikation, QStringLiteral("TimeOutCOM"), s.TimeOutCOM);
    ini.WriteString(Kommunikation, QStringLiteral("ComPort"), s.ComPort);
    ini.WriteString(Kommunikation, QStringLiteral("KomAktiv"), s.KomAktiv);
    ini.WriteBool(Filter, QStringLiteral("ErweiteterFilter"), w.ErweiteterFilter);
    // Both limits are written unchecked; the range test happens when ReadKeys loads them the next
    // time.
    ini.WriteInteger(Nachweis, QStringLiteral("Tagesgrenze"), s.NachweisTagesgrenze);
    ini.WriteInteger(Nachweis, QStringLiteral("Jahresgrenze"), s.NachweisJahresgrenze);
}

bool WriteShutdown(const QString& programDir, const AppSettings& settings,
                   const WindowSettings& window, bool maximised, QString* error) {
    // Re-read the file so that keys written by other windows (the print dialog) are kept.
    IniFile ini(PathIn(programDir));
    WriteKeys(ini, settings, window, maximised);
    // Saving comes last so that the file receives the complete set of values, and its result is
    // passed on to the caller.
    return ini.Save(error);
}

}  // namespace ConfigFile
