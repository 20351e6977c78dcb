/*
 * Checks how the program's settings travel between Config.ini and the two settings structures,
 * each test in a temporary folder of its own. ReadStartup fills both structures from the file or
 * from defaults, and WriteShutdown puts them back; the tests then look at the raw bytes or read
 * the file again through IniFile. Between them they pin down the defaults, the correction of bad
 * values, the survival of entries the program does not own, and the behaviour of a failed save.
 * The last test covers the Windows-1252 conversion on its own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/app/AnsiCodec.h"
#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

TEST(ConfigFile, FirstStartGivesDefaultsAndCloseWritesEveryKey) {
    QTemporaryDir dir;
    AppSettings s;
    WindowSettings w;
    // The folder is empty, so every value below is a default.
    ConfigFile::ReadStartup(dir.path(), s, w);
    EXPECT_EQ(s.Sprache, QStringLiteral("de"));
    EXPECT_EQ(s.KomAktiv, QStringLiteral("tcp"));
    EXPECT_EQ(s.TimeOutTCP, 60);
    EXPECT_EQ(s.TimeOutCOM, 20);
    EXPECT_EQ(s.ServerAdresse, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.ServerPort, 21);
    EXPECT_EQ(w.Left, 0);
    EXPECT_EQ(w.Top, 0);
    EXPECT_EQ(w.Width, 1000);
    EXPECT_EQ(w.Height, 700);
    EXPECT_FALSE(w.FullScreen);
    for (bool shown : w.Colums) EXPECT_FALSE(shown);
    for (int width : w.ColumsWidth) EXPECT_EQ(width, 80);
    for (const auto& [key, on] : w.RowColors) EXPECT_FALSE(on) << key.toStdString();
    // The count must agree with the number of keys written to the file further down; a new marking
    // key changes both.
    EXPECT_EQ(w.RowColors.size(), 39u);
    EXPECT_FALSE(w.ErweiteterFilter);
    // Reading alone must not create the file; it first appears at the shutdown.
    EXPECT_FALSE(QFile::exists(ConfigFile::PathIn(dir.path())));

    // The last argument says whether the window is maximised; with false the geometry is written
    // from the structure.
    ASSERT_TRUE(ConfigFile::WriteShutdown(dir.path(), s, w, false));
    const QByteArray bytes = ReadFile(ConfigFile::PathIn(dir.path()));
    EXPECT_TRUE(bytes.contains("[Colums]\r\n0=0\r\n"));
    EXPECT_TRUE(bytes.contains("[ColumsWidth]\r\n0=80\r\n"));
    EXPECT_TRUE(bytes.contains("StopWEAShattenwurfWenigLeistung=0\r\n"));
    EXPECT_TRUE(bytes.contains("Zul\xe4ssigeTagesbelastungErreicht=0\r\n"));  // Windows-1252
    // The literal is split after \xfc because the "b" that follows is a hex digit and would become
    // part of the escape.
    EXPECT_TRUE(
        bytes.contains("Beginn"
                       "Fledermaus\xfc"
                       "berwachungsphase=0\r\n"));
    EXPECT_FALSE(bytes.contains("UpdateInstalliert"));
    EXPECT_TRUE(bytes.startsWith("[Sprache]\r\nSprache=de\r\n[UpdateServer]\r\n"));
    IniFile ini(ConfigFile::PathIn(dir.path()));
    EXPECT_EQ(ini.Keys(QStringLiteral("RowColors")).size(), 39);
    // QStringList compares in order, so this fixes the order of the keys in the section as well as
    // their names.
    EXPECT_EQ(ini.Keys(QStringLiteral("Kommunikation")),
              (QStringList{"IP", "Port", "TimeOutTCP", "TimeOutCOM", "ComPort", "KomAktiv"}));
}

TEST(ConfigFile, ReadsValuesAndAppliesRules) {
    QTemporaryDir dir;
    // Written by a Windows editor: UTF-8 byte-order mark, LF only, blanks around "=".
    WriteFile(ConfigFile::PathIn(dir.path()),
              "\xEF\xBB\xBF[Sprache]\nSprache = dk\n[Kommunikation]\nTimeOutTCP = 5\n"
              "TimeOutCOM=abc\nKomAktiv=com\nIP= 10.0.0.7 \n[Window]\nWidth=1200\nFullScreen=7\n"
              "[RowColors]\nZul\xc3\xa4ssigeTagesbelastungErreicht=1\nstartwea=1\n[colums]\n3=1\n");
    AppSettings s;
    WindowSettings w;
    ConfigFile::ReadStartup(dir.path(), s, w);
    EXPECT_EQ(s.Sprache, QStringLiteral("dk"));
    EXPECT_EQ(s.TimeOutTCP, 60);  // raised
    EXPECT_EQ(s.TimeOutCOM, 20);  // not an integer: default
    EXPECT_EQ(s.KomAktiv, QStringLiteral("com"));
    EXPECT_EQ(s.IP, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(w.Width, 1200);
    EXPECT_TRUE(w.FullScreen);  // any non-zero integer
    // The same key is read here as UTF-8, following the byte-order mark, while the shutdown test
    // above finds it written as a single Windows-1252 byte.
    EXPECT_TRUE(w.RowColors[QString::fromUtf8("Zul\u00e4ssigeTagesbelastungErreicht")]);
    EXPECT_TRUE(w.RowColors[QStringLiteral("StartWEA")]);  // names compared without case
    EXPECT_TRUE(w.Colums[3]);
    ConfigFile::WriteShutdown(dir.path(), s, w, false);
    IniFile ini(ConfigFile::PathIn(dir.path()));
    // The raised value is what gets stored, so the 5 from the file is gone after one start and
    // close. The fallback of 0 would expose a missing key.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Kommunikation"), QStringLiteral("TimeOutTCP"), 0),
              60);
}

// A value outside its range is replaced by the default and not moved to the nearest limit: 1441
// becomes 30. Text that is no number, such as "abc", is treated the same way.
TEST(ConfigFile, ComplianceLimitsOutOfRangeFallBackToTheirDefaults) {
    struct Case {
        const char* text;
        int day;
        int year;
    };
    // Expected day and year limits follow the file text. The first case has no section at all, the
    // second has valid values that must pass unchanged.
    const Case cases[] = {
        {"", 30, 8},
        {"[Nachweis]\r\nTagesgrenze=45\r\nJahresgrenze=30\r\n", 45, 30},
        {"[Nachweis]\r\nTagesgrenze=0\r\nJahresgrenze=-2\r\n", 30, 8},
        {"[Nachweis]\r\nTagesgrenze=1441\r\nJahresgrenze=abc\r\n", 30, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder for each case, so that the file written at the end of one cannot feed the
        // next.
        QTemporaryDir dir;
        WriteFile(ConfigFile::PathIn(dir.path()), c.text);
        AppSettings s;
        WindowSettings w;
        ConfigFile::ReadStartup(dir.path(), s, w);
        EXPECT_EQ(s.NachweisTagesgrenze, c.day);
        EXPECT_EQ(s.NachweisJahresgrenze, c.year);
        ASSERT_TRUE(ConfigFile::WriteShutdown(dir.path(), s, w, false));
        IniFile ini(ConfigFile::PathIn(dir.path()));
        // The value in use is written back, so a refused entry is replaced in the file too: 0 and
        // 1441 both end as 30.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Nachweis"), QStringLiteral("Tagesgrenze"), 0),
                  c.day);
    }
}

TEST(ConfigFile, MaximisedCloseKeepsStoredGeometryAndForeignKeys) {
    QTemporaryDir dir;
    WriteFile(ConfigFile::PathIn(dir.path()),
              "[Window]\r\nLeft=11\r\nTop=22\r\nWidth=900\r\nHeight=600\r\n"
              "[PrintRows]\r\nDatum=1\r\n");
    AppSettings s;
    WindowSettings w;
    ConfigFile::ReadStartup(dir.path(), s, w);
    // These stand for the geometry of the maximised window. It must not reach the file, or the
    // window would lose its normal place and size: Left stays 11 and Width 900.
    w.Left = 500;
    w.Width = 1900;
    ASSERT_TRUE(ConfigFile::WriteShutdown(dir.path(), s, w, true));
    IniFile ini(ConfigFile::PathIn(dir.path()));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Left"), 0), 11);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Width"), 0), 900);
    // The file had no FullScreen entry and the test never set one in the structure, so the true
    // comes from the last argument of WriteShutdown.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Window"), QStringLiteral("FullScreen"), false));
    // The settings structures do not supply this section here; it survives because the shutdown
    // updates the existing file and does not start a new one.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("PrintRows"), QStringLiteral("Datum"), false));
}

TEST(ConfigFile, FailedWriteIsReportedAndTouchesNothing) {
    QTemporaryDir dir;
    const QString path = ConfigFile::PathIn(dir.path());
    WriteFile(path, "[Sprache]\r\nSprache=uk\r\n");
    IniFile ini(path);
    // This changes only the copy in memory; the file on disk still says "uk" until a save
    // succeeds.
    ini.WriteString(QStringLiteral("Sprache"), QStringLiteral("Sprache"), QStringLiteral("dk"));
    // A target folder that does not exist: the write fails and says so.
    EXPECT_FALSE(ini.SaveAs(dir.filePath(QStringLiteral("missing/Config.ini"))));
    EXPECT_EQ(ReadFile(path), QByteArray("[Sprache]\r\nSprache=uk\r\n"));
}

TEST(AnsiCodec, RoundTripsWindows1252) {
    QByteArray all;
    // Zero is left out. The range includes the five bytes Windows-1252 leaves unassigned, such as
    // 0x81, which must come back unchanged too. The counter is an int because a byte could never
    // reach 256.
    for (int b = 1; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(AnsiCodec::Encode(AnsiCodec::Decode(all)), all);
    EXPECT_EQ(AnsiCodec::Decode("\x80\xe4"), QString::fromUtf8("\u20ac\u00e4"));
    // A Cyrillic letter has no place in Windows-1252 and turns into a question mark, so encoding
    // such text loses it.
    EXPECT_EQ(AnsiCodec::Encode(QString::fromUtf8("\u0416")), QByteArray("?"));
}

}  // namespace
