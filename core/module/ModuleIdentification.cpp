/*
 * Two kinds of identification answer are turned into identity texts and a header line. The TCP
 * form arrives as split fields: the firmware version, and for newer firmware the protocol field,
 * decide a level, which then selects the record length and version text. The serial form is one
 * running text in which markers are searched, and it yields no protocol. In both, empty texts are
 * replaced by the translated word for unknown before the header line is put together.
 */
#include "core/module/ModuleIdentification.h"

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/module/ModuleFraming.h"

namespace {

const QString Gap = QStringLiteral("    ");

QString Unknown(const TranslationTable& t) {
    return t.Lookup(QStringLiteral("strID_4"));
}

QString OrUnknown(const QString& value, const TranslationTable& t) {
    // Exactly one blank counts as empty too; longer runs of blanks are kept as they are.
    return value.isEmpty() || value == QStringLiteral(" ") ? Unknown(t) : value;
}

// True when the comparison gives ">" or "="; nullopt when it fails.
std::optional<bool> Reached(const QString& firmware, const char* threshold) {
    const auto order = CompareVersions(firmware, QString::fromLatin1(threshold));
    if (!order) return std::nullopt;
    // Undecided counts as not reached. A version without four parts, such as "3.0.0", therefore
    // misses every threshold and ends at level 1 in DecideProtocolLevel.
    return *order == VersionOrder::Greater || *order == VersionOrder::Equal;
}

std::optional<int> LevelFromProtocolField(const std::optional<QString>& field) {
    if (!field) return std::nullopt;
    const qsizetype dot = field->indexOf(u'.');
    if (dot < 0) return std::nullopt;
    // The number behind the first dot is the level: "1.5" gives 5.
    return Formats::ParseInt32(QStringView(*field).mid(dot + 1));
}

}  // namespace

ProtocolInfo ProtocolOf(int level) {
    switch (level) {
        case 1:
            return {1, 13, QStringLiteral("1.1"), true};
        case 2:
            return {2, 14, QStringLiteral("1.3"), true};
        case 4:
            return {4, 15, QStringLiteral("1.4"), true};
        case 5:
            return {5, 16, QStringLiteral("1.5"), true};
        default:
            // Level 3 lands here with the text "1.3", which is also the text of level 2, so Known
            // and Level, not Version, tell them apart.
            return {level, 0, QStringLiteral("1.") + QString::number(level), false};
    }
}

std::optional<int> DecideProtocolLevel(const QString& firmware,
                                       const std::optional<QString>& protocolField) {
    int level = 1;
    const auto v3 = Reached(firmware, "3.0.0.0");
    if (!v3) return std::nullopt;
    if (*v3) {
        level = 4;
        const auto v3017 = Reached(firmware, "3.0.0.17");
        if (!v3017) return std::nullopt;
        if (*v3017) return LevelFromProtocolField(protocolField);
        return level;
    }
    const auto v2130 = Reached(firmware, "2.1.3.0");
    const auto v2395 = Reached(firmware, "2.3.9.5");
    const auto v2400 = Reached(firmware, "2.4.0.0");
    if (!v2130 || !v2395 || !v2400) return std::nullopt;
    if (*v2130) level = 2;
    if (*v2395) level = 4;
    if (*v2400) return LevelFromProtocolField(protocolField);
    return level;
}

TcpIdentification InterpretTcpIdentity(const QStringList& fields, const TranslationTable& t) {
    // Data fields are all but the last (the checksum); never read beyond them.
    const qsizetype dataFields = fields.size() - 1;
    // Keeps a missing field apart from an empty one. An empty list makes dataFields -1, so every
    // index counts as missing.
    auto field = [&](qsizetype i) -> std::optional<QString> {
        if (i < dataFields) return fields[i];
        return std::nullopt;
    };
    TcpIdentification result;
    const QString firmware = field(3).value_or(QString());
    std::optional<int> level;
    // A missing firmware field leaves the level open and the protocol unknown, whereas a present
    // but empty one is no four-part version and gives level 1.
    if (field(3)) level = DecideProtocolLevel(firmware, field(4));
    if (level) {
        result.Protocol = ProtocolOf(*level);
    } else {
        result.Protocol = ProtocolInfo{0, 0, Unknown(t), false};
    }
    ModuleIdentity& id = result.Identity;
    id.ModuleName = OrUnknown(field(1).value_or(QString()), t);
    id.Location = OrUnknown(field(2).value_or(QString()), t);
    id.FirmwareVersion = OrUnknown(firmware, t);
    id.ProgramVersion = QString::fromLatin1(ProgramOwnVersion);
    id.ProtocolVersion = result.Protocol.Version;
    id.ProtocolLevel = result.Protocol.Level;
    // A reported level above 5 appears as unknown in the header line, while the identity keeps its
    // text, for example "1.7".
    const QString protocolText = level && *level <= 5 ? result.Protocol.Version : Unknown(t);
    result.HeaderLine = t.Lookup(QStringLiteral("strID_1")) + u' ' + id.ModuleName + Gap +
                        t.Lookup(QStringLiteral("strID_2")) + u' ' + id.Location + Gap +
                        t.Lookup(QStringLiteral("strID_3")) + u' ' + id.FirmwareVersion + Gap +
                        t.Lookup(QStringLiteral("strID_5")) + u' ' + id.ProgramVersion + Gap +
                        t.Lookup(QStringLiteral("strID_6")) + u' ' + protocolText;
    return result;
}

namespace {

// Copies s from index `start` (0-based) to its end, stopping at a blank whose predecessor in
// s is a blank (that blank is not copied).
QString CopyUntilSecondBlank(const QString& s, qsizetype start) {
    QString out;
    for (qsizetype i = std::max<qsizetype>(start, 0); i < s.size(); ++i) {
        // Only the second blank stops the copy, so one trailing blank stays: "Nord  SV" gives
        // "Nord ". The predecessor may lie before `start`.
        if (s[i] == u' ' && i > 0 && s[i - 1] == u' ') break;
        out += s[i];
    }
    return out;
}

}  // namespace

TIDRec ParseIdentity(const QString& s, const TranslationTable& t) {
    TIDRec id;
    const qsizetype zm = s.indexOf(QStringLiteral("ZM"));
    const qsizetype so = s.indexOf(QStringLiteral("SO"));
    const qsizetype standort = s.indexOf(QStringLiteral("Standort"));
    const qsizetype sv = s.indexOf(QStringLiteral("SV"));
    if (zm >= 0) {
        // The name begins with "ZM" and ends before a double blank.
        for (qsizetype i = zm; i < s.size(); ++i) {
            // Unlike CopyUntilSecondBlank, this stops at the first blank of the pair, so the name
            // has no trailing blank.
            if (s[i] == u' ' && i + 1 < s.size() && s[i + 1] == u' ') break;
            id.ModuleName += s[i];
        }
    }
    if (so >= 0) id.Location = CopyUntilSecondBlank(s, so + 3);
    // Appended, not assigned: an answer with both markers gets both texts in its location.
    if (standort >= 0) id.Location += CopyUntilSecondBlank(s, standort + 10);
    if (sv >= 0) id.FirmwareVersion = CopyUntilSecondBlank(s, sv + 4);
    id.ModuleName = OrUnknown(id.ModuleName, t);
    id.Location = OrUnknown(id.Location, t);
    id.FirmwareVersion = OrUnknown(id.FirmwareVersion, t);
    return id;
}

bool SerialIdentityChecksumOk(const QString& reply) {
    const qsizetype cs = reply.indexOf(QStringLiteral("CS"));
    if (cs < 0) return false;
    // A search, not a comparison, so line ends or other text around the number do no harm:
    // "1#CS84" followed by LF and CR passes with 84.
    return reply.mid(cs + 2).contains(Checksum(reply.left(cs)));
}

QString SerialHeaderLine(const TIDRec& id, const TranslationTable& t) {
    return t.Lookup(QStringLiteral("strID_1")) + u' ' + id.ModuleName + Gap +
           t.Lookup(QStringLiteral("strID_2")) + u' ' + id.Location + Gap +
           t.Lookup(QStringLiteral("strID_3")) + u' ' + id.FirmwareVersion + Gap +
           t.Lookup(QStringLiteral("strID_5")) + u' ' + QString::fromLatin1(ProgramOwnVersion);
}
