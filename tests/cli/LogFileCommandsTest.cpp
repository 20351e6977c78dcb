// The log-file commands of orvane4-cli, run as a script would run them.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "tests/support/LogFileTestFiles.h"
#include "tests/support/TestSupport.h"

namespace {

using LogFileTestFiles::Build;

QByteArray Line(int day, int event = 5) {
    return QByteArray::number(event) + ";3600;10:00:00;" + QByteArray::number(100 + day).right(2) +
           ".05.2021;1;2;2,5;12;1500;0;7200;180;14;-2,5;60";
}

class LogFileCommandsTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString File(const char* name, const QList<QByteArray>& records,
                 const QByteArray& identity = "SWM 1;&Uebersee;2.4.0.0;4.1.5.11;1.5") {
        QList<QByteArray> lines = {"fill", QByteArray::number(records.size()), identity};
        lines += records;
        EXPECT_TRUE(LogFileTestFiles::Write(Path(name), Build(lines)));
        return Path(name);
    }
    TestSupport::ProcessResult Cli(const QStringList& args) {
        return TestSupport::Run(TestSupport::BinaryPath(QStringLiteral("orvane4-cli")), args);
    }
    static QJsonObject Json(const QByteArray& line) {
        return QJsonDocument::fromJson(line).object();
    }

    QTemporaryDir dir;
};

TEST_F(LogFileCommandsTest, InfoRowsConvertAndExport) {
    const QString a = File("a.ov4", {Line(1), Line(2, 7)});
    auto r = Cli({QStringLiteral("info"), a});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_EQ(r.out,
              "{\"ModuleName\":\"SWM 1\",\"Location\":\"Übersee\",\"FirmwareVersion\":\"2.4.0.0\","
              "\"ProgramVersion\":\"4.1.5.11\",\"ProtocolVersion\":\"1.5\",\"ProtocolLevel\":5,"
              "\"Records\":2,\"Announced\":2}\n");

    r = Cli({QStringLiteral("rows"), a, QStringLiteral("--lang"), QStringLiteral("uk")});
    ASSERT_EQ(r.exitCode, 0);
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(
        rows[1],
        "{\"Position\":2,\"Datum\":\"02.05.2021\",\"Uhrzeit\":\"10:00:00\",\"IO\":2,\"WEA\":1,"
        "\"Tageszaehler\":\"01:00:00\",\"Jahreszaehler\":\"02:00:00\",\"Niederschlag\":2.5,"
        "\"Windgeschwindigkeit\":12,\"Rotordrehzahl\":14,\"Gondelposition\":180,"
        "\"Leistung\":1500,\"StatusWEA\":\"0\",\"Ereignis\":\"  Shadow impact end\","
        "\"HiddenEreignis\":7,\"HiddenTageszaehler\":3600,\"HiddenJahreszaehler\":7200,"
        "\"Temperatur\":-2.5,\"Luftfeuchte\":60}");

    // A converted file loads back into the same rows.
    r = Cli({QStringLiteral("convert"), a, QStringLiteral("--out"), Path("b.ov4")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    auto again = Cli(
        {QStringLiteral("rows"), Path("b.ov4"), QStringLiteral("--lang"), QStringLiteral("uk")});
    EXPECT_EQ(again.out.trimmed().split('\n'), rows);

    r = Cli({QStringLiteral("export"), a, QStringLiteral("--csv"), Path("a.csv"),
             QStringLiteral("--columns"), QStringLiteral("Leistung,Datum,Status")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(
        TestSupport::ReadFile(Path("a.csv")),
        "Pos.;Datum;Leistung [KW];Status WEA\r\n1;01.05.2021;1500;0\r\n2;02.05.2021;1500;0\r\n");
    r = Cli({QStringLiteral("export"), a, QStringLiteral("--csv"), Path("d.csv")});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(TestSupport::ReadFile(Path("d.csv"))
                    .startsWith("Pos.;Datum;Uhrzeit;IO;WEA;Tagesz\xe4hler;Jahresz\xe4hler;Status "
                                "WEA;Ereignis\r\n1;01.05.2021;10:00:00;2;1;01:00:00;02:00:00;0;"
                                "Start WEA\r\n"));
}

TEST_F(LogFileCommandsTest, ExitCodesAndMessages) {
    QByteArray altered = Build({"f", "1", "M;L;1;1;1.4", Line(1)});
    altered[altered.size() - 20] = char(altered[altered.size() - 20] + 1);
    LogFileTestFiles::Write(Path("sum.ov4"), altered);
    LogFileTestFiles::Write(Path("count.ov4"), Build({"f", "x", "M"}));
    const QString good = File("good.ov4", {Line(1)});
    const struct {
        QStringList args;
        int exitCode;
        const char* message;  // part of stderr
    } cases[] = {
        {{"info", Path("missing.ov4")}, 2, "Die Datei konnte nicht geöffnet werden."},
        {{"info", dir.path(), "--lang", "uk"}, 2, "The File could not be opened."},
        {{"info", Path("sum.ov4"), "--lang", "dk"}, 3, "Fejl i Checksummen"},
        {{"rows", Path("count.ov4")}, 4, "Keine lesbare Protokolldatei"},
        {{"convert", Path("sum.ov4"), "--out", Path("x.ov4")}, 3, "Es wurde keine Datei"},
        {{"convert", good, "--out", Path("no/dir/x.ov4")}, 2, "konnte nicht erstellt werden"},
        {{"convert", good}, 1, "--out"},
        {{"info"}, 1, "genau eine Datei"},
        {{"info", good, "--bogus", "1"}, 1, "--bogus"},
        {{"export", good, "--csv", Path("e.csv"), "--columns", "Datum,Wind"}, 1, "Wind"},
        {{"import-testdata", Path("missing.csv")}, 2, "konnte nicht geöffnet werden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.message)))
            << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("x.ov4")));
}

TEST_F(LogFileCommandsTest, ImportTestdata) {
    const QString csv = Path("t.csv");
    LogFileTestFiles::Write(csv,
                            "SWM 3;K\xf6ln;2.4.0.0;4.1.5.11;1.4\r\n"
                            "200604#143005#1#2#3600#7200#5#123#150#245#1500#RUN#5\r\n"
                            "200604#143006#1#2#3600#7200#5#123#150#245#1500#RUN#07#-250\r\n"
                            "200604#1430#1#2#3600#7200#5#123#150#245#1500#RUN#5\r\n");
    const auto r = Cli({QStringLiteral("import-testdata"), csv, QStringLiteral("--out"),
                        Path("t.ov4"), QStringLiteral("--jsonl"), Path("t.jsonl")});
    EXPECT_EQ(r.exitCode, 4);  // stopped at line 4; the two rows before are written
    EXPECT_TRUE(r.err.contains("Zeile 4")) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "{\"ModuleName\":\"SWM 3\",\"Location\":\"Köln\",\"FirmwareVersion\":\"2.4.0.0\","
              "\"ProgramVersion\":\"4.1.5.11\",\"ProtocolVersion\":\"1.4\",\"ProtocolLevel\":0}\n");
    const QList<QByteArray> lines = TestSupport::ReadFile(Path("t.jsonl")).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(Json(lines[1])[QStringLiteral("Ereignis")].toString(), QStringLiteral("  07"));
    EXPECT_EQ(Json(lines[1])[QStringLiteral("Temperatur")].toDouble(), -2.5);
    const auto info = Cli({QStringLiteral("info"), Path("t.ov4")});
    ASSERT_EQ(info.exitCode, 0);
    EXPECT_EQ(Json(info.out)[QStringLiteral("Records")].toInt(), 2);
    EXPECT_EQ(Json(info.out)[QStringLiteral("Location")].toString(), QStringLiteral("Köln"));
}

TEST_F(LogFileCommandsTest, Merge) {
    const QString a = File("a.ov4", {Line(1), Line(2), Line(3)});
    const QString b =
        File("b.ov4", {Line(2), Line(3), Line(4)}, "SWM 1;&Uebersee;2.4.1.0;4.1.5.11;1.5");
    const QString other = File("other.ov4", {Line(9)}, "SWM 2;Feld;2.4.0.0;4.1.5.11;1.5");
    LogFileTestFiles::Write(Path("bad.ov4"), Build({"f", "x", "M;L;1;1"}));

    auto r = Cli({QStringLiteral("merge"), QStringLiteral("--out"), Path("m.ov4"), a, b});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(
        r.out,
        "{\"Records\":4,\"ModuleName\":\"SWM 1\",\"Location\":\"Übersee\",\"FirmwareVersion\":"
        "\"2.4.1.0\",\"ProgramVersion\":\"4.1.5.11\",\"ProtocolVersion\":\"1.5\","
        "\"ProtocolLevel\":5,\"Files\":[{\"File\":\"a.ov4\",\"Announced\":3,\"Errors\":0},"
        "{\"File\":\"b.ov4\",\"Announced\":3,\"Errors\":0}]}\n");
    const auto rows = Cli({QStringLiteral("rows"), Path("m.ov4")});
    ASSERT_EQ(rows.exitCode, 0);
    const QList<QByteArray> lines = rows.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(Json(lines[3])[QStringLiteral("Datum")].toString(), QStringLiteral("04.05.2021"));
    EXPECT_EQ(Json(lines[3])[QStringLiteral("Position")].toInt(), 4);

    const struct {
        QStringList files;
        bool yes;
        int exitCode;
    } cases[] = {
        {{a, other}, false, 7},        {{a, other}, true, 0}, {{a, Path("bad.ov4")}, true, 7},
        {{a, Path("a.OV4")}, true, 1}, {{a, a}, true, 1},
    };
    for (const auto& c : cases) {
        QStringList args = {QStringLiteral("merge"), QStringLiteral("--out"), Path("n.ov4")};
        if (c.yes) args << QStringLiteral("--yes");
        args += c.files;
        SCOPED_TRACE(args.join(u' ').toStdString());
        r = Cli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.err.isEmpty(), c.exitCode == 0) << r.err.toStdString();
    }
}

}  // namespace
