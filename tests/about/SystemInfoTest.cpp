// System facts of the about window: the text forms from given inputs, the maker's data file,
// and real values on this machine.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/about/LibraryVersions.h"
#include "core/about/MakerInfo.h"
#include "core/about/SystemInfo.h"
#include "tests/support/TestSupport.h"

// The inputs are literals in the form of the system's own text files, so these results hold on
// whatever machine runs the test.
TEST(SystemInfo, TextFormsFromTheSystemFiles) {
    // The NAME line comes first and must not be taken for PRETTY_NAME: the whole key has to match.
    // The enclosing double quotes are dropped.
    EXPECT_EQ(SystemInfo::PrettyName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                     "(bookworm)\"\nID=debian\n"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // After C++ unescaping the value reads 'Some \"OS\"': single quotes enclose it as well as
    // double ones, and each backslash before a quote goes.
    EXPECT_EQ(SystemInfo::PrettyName("PRETTY_NAME='Some \\\"OS\\\"'\n"),
              QStringLiteral("Some \"OS\""));
    EXPECT_EQ(SystemInfo::PrettyName("PRETTY_NAME=Plain\n"), QStringLiteral("Plain"));
    EXPECT_EQ(SystemInfo::PrettyName("NAME=x\n"), QString());

    // The first of several model name lines wins, and the double blank before CPU shrinks to one.
    EXPECT_EQ(SystemInfo::CpuModelName("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: "
                                       "Intel(R) Xeon(R)  CPU @ 2.20GHz\nmodel name\t: other\n"),
              QStringLiteral("Intel(R) Xeon(R) CPU @ 2.20GHz"));
    // A Hardware line is no substitute for a missing model name; the result is empty.
    EXPECT_EQ(SystemInfo::CpuModelName("processor : 0\nHardware : BCM2835\n"), QString());

    // The figures are kB and are shown divided by 1024: 3145196 / 1024 = 3071,48 and 1239060 /
    // 1024 = 1210,02. MemAvailable goes before MemFree, which would have given 0,10 here.
    const auto memory = SystemInfo::ParseMeminfo(
        "MemTotal:        3145196 kB\nMemFree:          100 kB\nMemAvailable:    1239060 kB\n");
    ASSERT_TRUE(memory);
    EXPECT_EQ(SystemInfo::FormatMemory(*memory), QStringLiteral("3071,48 MB  (free: 1210,02 MB)"));
    // Without a MemAvailable line the free amount comes from MemFree: 1024 kB make 1,00 MB.
    const auto old = SystemInfo::ParseMeminfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n");
    ASSERT_TRUE(old);
    EXPECT_EQ(SystemInfo::FormatMemory(*old), QStringLiteral("2,00 MB  (free: 1,00 MB)"));
    // An unreadable total or an empty text gives no value at all, not a memory of zero.
    EXPECT_FALSE(SystemInfo::ParseMeminfo("MemTotal: lots\nMemFree: 1 kB\n"));
    EXPECT_FALSE(SystemInfo::ParseMeminfo(""));
}

TEST(SystemInfo, WindowsVersionNames) {
    // The platform number decides between equal versions: 4.0 is Windows 95 under 1 and Windows NT
    // under 2. For 4.10 the service pack decides, and the blanks around " A " do not matter. Pairs
    // outside the table give "unknown", also when they lie above the highest known version.
    const struct {
        int platform;
        unsigned major, minor;
        const char* servicePack;
        const char* name;
    } cases[] = {
        {1, 4, 0, "", "Windows 95"},   {1, 4, 10, " A ", "Windows 98SE"},
        {1, 4, 10, "", "Windows 98"},  {1, 4, 90, "", "Windows ME"},
        {1, 5, 0, "", "unknown"},      {2, 4, 0, "", "Windows NT"},
        {2, 5, 0, "", "Windows 2000"}, {2, 5, 1, "", "Windows XP"},
        {2, 5, 2, "", "unknown"},      {2, 6, 0, "", "Windows Vista"},
        {2, 6, 1, "", "Windows 7"},    {2, 6, 2, "", "unknown"},
        {2, 10, 0, "", "unknown"},     {3, 6, 1, "", "unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemInfo::WindowsName(c.platform, c.major, c.minor,
                                          QString::fromLatin1(c.servicePack)),
                  QString::fromLatin1(c.name))
            << c.platform << " " << c.major << "." << c.minor;
}

TEST(SystemInfo, RealValuesOnThisMachine) {
    if (QFile::exists(QStringLiteral("/etc/os-release"))) {
        EXPECT_NE(SystemInfo::OperatingSystem(), SystemInfo::Unknown);
    }
    EXPECT_FALSE(SystemInfo::Processor().isEmpty());
    // The amounts change from run to run, so only the shape is checked: decimal comma, two
    // decimals, two blanks before the bracket.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d\\d MB  \\(free: \\d+,\\d\\d MB\\)$"))
                    .match(SystemInfo::Memory())
                    .hasMatch())
        << SystemInfo::Memory().toStdString();
    EXPECT_TRUE(LibraryVersions::Line().startsWith(QStringLiteral("Qt 6.")));
}

TEST(MakerInfo, ReadsTheContactBlockAndFindsTheLogoBesideTheFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Hersteller.ini"));
    // The file has a byte-order mark, CRLF ends and UTF-8 text. The literal is split after \x9f
    // because the following "e" is a hex digit and would be read as part of the escape.
    ASSERT_TRUE(TestSupport::WriteFile(
        ini,
        "\xef\xbb\xbf[Hersteller]\r\nFirma=Windwerk AG\r\nStrasse=Stra\xc3\x9f"
        "e 1\r\n"
        "Web=https://windwerk.example\r\nLogo=Bilder/logo.png\r\n"));
    MakerInfo info = MakerInfo::Load(ini);
    EXPECT_EQ(info.Firma, QStringLiteral("Windwerk AG"));
    EXPECT_EQ(info.Strasse, QStringLiteral("Straße 1"));
    EXPECT_EQ(info.Web, QStringLiteral("https://windwerk.example"));
    EXPECT_TRUE(info.Telefon.isEmpty());
    EXPECT_TRUE(info.LogoPath.isEmpty());  // named but not there

    // The logo name is resolved against the folder of the ini file. The three bytes written are no
    // real picture; that the file exists is enough for the path to be filled.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Bilder")));
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QStringLiteral("Bilder/logo.png")), "png"));
    info = MakerInfo::Load(ini);
    EXPECT_EQ(info.LogoPath, dir.filePath(QStringLiteral("Bilder/logo.png")));
    EXPECT_TRUE(MakerInfo::Load(dir.filePath(QStringLiteral("none.ini"))).Firma.isEmpty());
}

// ORVANE4_SOURCE_DIR has to be a string literal set by the build, since QStringLiteral takes
// nothing else. A filled LogoPath also shows that the picture lies where the file says.
TEST(MakerInfo, TheShippedFileIsFoundAndComplete) {
    const MakerInfo info = MakerInfo::Load(QStringLiteral(ORVANE4_SOURCE_DIR) +
                                           QStringLiteral("/beside-program/Hersteller.ini"));
    for (const QString& value : {info.Firma, info.Strasse, info.Ort, info.Land, info.Telefon,
                                 info.Fax, info.EMail, info.Web, info.LogoPath})
        EXPECT_FALSE(value.isEmpty());
}
