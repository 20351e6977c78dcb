/*
 * Pins the text framing that module commands and replies share: splitting into fields, checksums,
 * reply checking and the ordering of version numbers. Checksum adds up character codes; the sum
 * stands behind "$" in "#"-separated messages and behind "CS" in serial commands, and CheckReply
 * compares it with the text before the "$". SplitFields and SplitFieldViews run over the same
 * cases and must agree, as must the two overloads of CheckReply.
 */
#include <gtest/gtest.h>

#include "core/module/ModuleFraming.h"

namespace {

TEST(ModuleFramingTest, SplitFieldsKeepsEmptyFields) {
    struct Case {
        QString text, separator;
        QStringList fields;
    };
    const Case cases[] = {
        {"a#b", "#", {"a", "b"}},
        {"a#b#", "#", {"a", "b", ""}},
        {"1#2#3#", "#", {"1", "2", "3", ""}},
        {"", ".", {""}},
        {"#", "#", {"", ""}},
        {"x\r\ny\r\n;", "\r\n", {"x", "y", ";"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitFields(c.text, c.separator), c.fields) << c.text.toStdString();
        std::vector<QByteArrayView> views;
        // SplitFieldViews takes a single Latin-1 character as separator, so the "\r\n" case runs
        // through SplitFields alone.
        if (c.separator.size() == 1) {
            // The views only point into this buffer, so it must stay alive and unchanged until the
            // last comparison.
            const QByteArray bytes = c.text.toLatin1();
            SplitFieldViews(bytes, c.separator[0].toLatin1(), views);
            ASSERT_EQ(qsizetype(views.size()), c.fields.size());
            for (size_t i = 0; i < views.size(); ++i)
                EXPECT_EQ(QString::fromLatin1(views[i]), c.fields[qsizetype(i)]);
        }
    }
}

TEST(ModuleFramingTest, ChecksumsOfTheCommands) {
    const std::pair<QString, QString> cases[] = {{"1#", "84"},    {"100#", "180"}, {"101#", "181"},
                                                 {"102#", "182"}, {"ID", "141"},   {"", "0"}};
    for (const auto& [text, sum] : cases) EXPECT_EQ(Checksum(text), sum) << text.toStdString();
    // '1' is 49 and '#' is 35, which makes 84; the "$" itself is not counted.
    EXPECT_EQ(AppendChecksum(QStringLiteral("1#")), QStringLiteral("1#$84"));
    const QString request = QStringLiteral("2#200601#200630#");
    qint64 sum = 0;
    for (QChar c : request) sum += c.unicode();
    EXPECT_EQ(AppendChecksum(request), request + u'$' + QString::number(sum));
    EXPECT_EQ(AppendChecksumBytes("3#"), QByteArray("3#$86"));
    // The serial frame ends in "\n\r", line feed first; 'I' 73 plus 'D' 68 gives the 141.
    EXPECT_EQ(SerialCommandFrame(QStringLiteral("ID")), QByteArray("IDCS141\n\r"));
    EXPECT_EQ(Yymmdd(QDate(2020, 6, 4)), QByteArray("200604"));
}

TEST(ModuleFramingTest, CheckReplyTestsTheLastFieldOnly) {
    const QString body = QStringLiteral("1#a#b#");
    const QString sum = Checksum(body);
    const QString ident = QStringLiteral("1#ZM 0815#Windpark#3.0.0.17#1.5#");
    struct Case {
        QString line;
        bool valid;
    };
    // The body sums to 349, and b changed to c makes it 350, so the old checksum no longer fits.
    // "~" is ignored in the checksum field only, before or after the digits.
    const Case cases[] = {
        {body + u'$' + sum, true},
        {body + u'$' + sum + QStringLiteral("~~"), true},
        {body + QStringLiteral("$~") + sum, true},
        {ident + u'$' + Checksum(ident) + u'~', true},
        {QStringLiteral("1#a#c#$") + sum, false},            // a changed character
        {body + sum, false},                                 // no "$"
        {QStringLiteral("$0"), true},                        // empty text before "$"
        {QStringLiteral("1#~#$") + Checksum("1#~#"), true},  // "~" in another field stays
        {QStringLiteral("1#~#$") + Checksum("1##"), false},
        {QString(), false},
        {body + u'$' + sum + QStringLiteral("#"), false},  // the checksum is not the last field
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckReply(c.line), c.valid) << c.line.toStdString();
        std::vector<QByteArrayView> fields;
        const QByteArray bytes = c.line.toLatin1();
        EXPECT_EQ(CheckReply(bytes, fields), c.valid) << c.line.toStdString();
    }
}

TEST(ModuleFramingTest, CompareVersions) {
    struct Case {
        QString a, b;
        std::optional<VersionOrder> order;
    };
    // Equal numbers are not enough for Equal: "07" against "7" and three parts against four give
    // Undecided. A part that is empty or not a number gives no order at all.
    const Case cases[] = {
        {"2.4.0.0", "2.3.9.5", VersionOrder::Greater},
        {"2.3.9.5", "2.4.0.0", VersionOrder::Less},
        {"3.0.0.17", "3.0.0.17", VersionOrder::Equal},
        {"3.0.0", "3.0.0.0", VersionOrder::Undecided},
        {"3.0.0.07", "3.0.0.7", VersionOrder::Undecided},
        {"10.0.0.0", "9.9.9.9", VersionOrder::Greater},  // numbers, not texts
        {"3.x.0.0", "3.0.0.0", std::nullopt},
        {"3..0.0", "3.0.0.0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order)
            << c.a.toStdString() << " " << c.b.toStdString();
    EXPECT_EQ(VersionOrderText(VersionOrder::Undecided), QStringLiteral("0"));
}

}  // namespace
