/*
 * Checks how a module's identity is read from its TCP or serial answer and turned into a protocol
 * level and a header line. On TCP the firmware version and an optional protocol field lead to a
 * level, and the level to a record length and version text; InterpretTcpIdentity delivers the
 * whole from the split fields. The serial path finds its values by markers in ParseIdentity and
 * has a looser checksum rule. A TranslationTable supplies the German words of the header.
 */
#include <gtest/gtest.h>

#include "core/app/TranslationTable.h"
#include "core/module/ModuleFraming.h"
#include "core/module/ModuleIdentification.h"

namespace {

TEST(ModuleIdentificationTest, FirmwareThresholdsAndProtocolField) {
    struct Case {
        QString firmware;
        std::optional<QString> field4;
        std::optional<int> level;
    };
    const Case cases[] = {
        {"2.1.2.9", std::nullopt, 1},   {"2.1.3.0", std::nullopt, 2}, {"2.3.9.5", std::nullopt, 4},
        {"2.4.0.0", "1.5", 5},          {"2.9.9.9", "1.4", 4},        {"2.4.0.0", "1.3", 3},
        {"3.0.0.0", "1.5", 4},          {"3.0.0.16", "1.6", 4},       {"3.0.0.17", "1.5", 5},
        {"3.0.0.17", "1.6", 6},         {"3.0.0", "1.5", 1},     // three parts compare as "0"
        {"3.0.0.17", std::nullopt, {}},                          // no protocol field
        {"3.0.0.17", "15", {}},                                  // no "."
        {"2.4.0.0", "1.x", {}},         {"3.0.x.1", "1.5", {}},  // a part that is not a number
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideProtocolLevel(c.firmware, c.field4), c.level) << c.firmware.toStdString();

    // Levels 3 and 6 have a version text but no record length, and so they do not count as known.
    const ProtocolInfo expected[] = {
        {1, 13, "1.1", true}, {2, 14, "1.3", true}, {4, 15, "1.4", true}, {5, 16, "1.5", true},
        {3, 0, "1.3", false}, {6, 0, "1.6", false}, {0, 0, "1.0", false}};
    for (const ProtocolInfo& p : expected) {
        const ProtocolInfo got = ProtocolOf(p.Level);
        EXPECT_EQ(got.RecordLength, p.RecordLength);
        EXPECT_EQ(got.Version, p.Version);
        EXPECT_EQ(got.Known, p.Known);
    }
}

TEST(ModuleIdentificationTest, TcpAnswerGivesIdentityAndHeaderLine) {
    TranslationTable de(QStringLiteral("LogTexts"));
    const QString gap = QStringLiteral("    ");
    struct Case {
        QString reply;
        bool known;
        QString header;
        QString moduleName;
    };
    // The "$0" at the end does not match the text, yet the fields are interpreted: testing the
    // checksum is left to CheckReply. Level 6 appears as "unbekannt" in the header, while level 3,
    // equally not known, still shows its 1.3.
    const Case cases[] = {
        {"1#ZM 0815#Windpark Nord#3.0.0.17#1.5#$0", true,
         "Schattenwurfmodul: ZM 0815" + gap + "Standort: Windpark Nord" + gap +
             "Version: 3.0.0.17" + gap + "OV Version: 4.1.5.11" + gap + "Protokoll: 1.5",
         "ZM 0815"},
        {"1#ZM 1#Ort#3.0.0.17#1.6#$0", false,
         "Schattenwurfmodul: ZM 1" + gap + "Standort: Ort" + gap + "Version: 3.0.0.17" + gap +
             "OV Version: 4.1.5.11" + gap + "Protokoll: unbekannt",
         "ZM 1"},
        {"1#ZM 1#Ort#2.4.0.0#1.3#$0", false,
         "Schattenwurfmodul: ZM 1" + gap + "Standort: Ort" + gap + "Version: 2.4.0.0" + gap +
             "OV Version: 4.1.5.11" + gap + "Protokoll: 1.3",
         "ZM 1"},
        {"1# #Ort#2.1.2.9#$0", true,
         "Schattenwurfmodul: unbekannt" + gap + "Standort: Ort" + gap + "Version: 2.1.2.9" + gap +
             "OV Version: 4.1.5.11" + gap + "Protokoll: 1.1",
         "unbekannt"},
        // Fewer than four fields: never read beyond them; the protocol is unknown.
        {"1#ZM 1#Ort#$0", false,
         "Schattenwurfmodul: ZM 1" + gap + "Standort: Ort" + gap + "Version: unbekannt" + gap +
             "OV Version: 4.1.5.11" + gap + "Protokoll: unbekannt",
         "ZM 1"},
    };
    for (const Case& c : cases) {
        const TcpIdentification id = InterpretTcpIdentity(SplitFields(c.reply, "#"), de);
        EXPECT_EQ(id.Protocol.Known, c.known) << c.reply.toStdString();
        EXPECT_EQ(id.HeaderLine, c.header) << c.reply.toStdString();
        EXPECT_EQ(id.Identity.ModuleName, c.moduleName);
        EXPECT_EQ(id.Identity.ProgramVersion, QStringLiteral("4.1.5.11"));
    }
    // The identity keeps the version and level that the header hides behind "unbekannt".
    const TcpIdentification level6 =
        InterpretTcpIdentity(SplitFields("1#ZM 1#Ort#3.0.0.17#1.6#$0", "#"), de);
    EXPECT_EQ(level6.Identity.ProtocolVersion, QStringLiteral("1.6"));
    EXPECT_EQ(level6.Identity.ProtocolLevel, 6);
}

TEST(ModuleIdentificationTest, SerialAnswerMarkersAndStopRules) {
    TranslationTable de(QStringLiteral("LogTexts"));
    struct Case {
        QString reply;
        QString name, location, firmware;
    };
    // The spaces in the expected values count. Of the two before "SV:" one stays on the location,
    // and "SO:" leaves the space after its colon in front, whereas "Standort:" does not. Without
    // markers all three values become "unbekannt".
    const Case cases[] = {
        {"ZM 12  SO Nord  SV: 2.1.0.0  CS0\r\n;", "ZM 12", "Nord ", "2.1.0.0 "},
        {"ZM 12  SO: Nord  SV: 2.1.0.0  CS0\r\n;", "ZM 12", " Nord ", "2.1.0.0 "},
        {"ZM 12  Standort: Hof  SV: 2.1.0.0  CS0\r\n;", "ZM 12", "Hof ", "2.1.0.0 "},
        {"nothing here CS0\r\n;", "unbekannt", "unbekannt", "unbekannt"},
    };
    for (const Case& c : cases) {
        const TIDRec id = ParseIdentity(c.reply, de);
        EXPECT_EQ(id.ModuleName, c.name) << c.reply.toStdString();
        EXPECT_EQ(id.Location, c.location) << c.reply.toStdString();
        EXPECT_EQ(id.FirmwareVersion, c.firmware) << c.reply.toStdString();
    }
    const QString text = QStringLiteral("ZM 12  SO Nord  SV: 2.1.0.0  ");
    EXPECT_TRUE(SerialIdentityChecksumOk(text + "CS" + Checksum(text) + "\r\n;"));
    // The checksum may stand anywhere behind "CS".
    EXPECT_TRUE(SerialIdentityChecksumOk(text + "CS 9" + Checksum(text) + "\r\n;"));
    // The number one higher does not contain the right digits, so the search behind "CS" finds
    // nothing.
    EXPECT_FALSE(
        SerialIdentityChecksumOk(text + "CS" + QString::number(Checksum(text).toInt() + 1)));
    EXPECT_FALSE(SerialIdentityChecksumOk(text));
    // The trailing space kept in each value adds to the gap of four, hence the five spaces in the
    // expected header.
    TIDRec id{"ZM 12", "Nord ", "2.1.0.0 "};
    EXPECT_EQ(SerialHeaderLine(id, de),
              QStringLiteral("Schattenwurfmodul: ZM 12    Standort: Nord     Version: 2.1.0.0     "
                             "OV Version: 4.1.5.11"));
}

}  // namespace
