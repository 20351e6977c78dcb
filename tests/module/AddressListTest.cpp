// The address list file, its sort modes and the IP check shared by both address dialogs.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/module/AddressList.h"
#include "core/module/IpAddressCheck.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks three things about the address list: how the IP check turns typed text into a zero-padded
// address or a reason for refusal, how entries become XML bytes and come back, and how each sort
// mode orders them. Expected values are literal bytes and strings, so a change of format shows at
// once. Parse and Read fill a list passed by reference and report success by their return value,
// with an error text on request. The tests that touch the disk work in a temporary directory of
// their own.
TEST(IpAddressCheck, PadsValidAddressesAndTellsWhyOthersFail) {
    using S = IpAddressCheck::Status;
    struct Case {
        const char* text;
        S status;
        const char* padded;
    };
    // A fifth part does not make an address invalid: it is dropped, so 1.2.3.4.5 pads to
    // 001.002.003.004. Parts are judged from the left: 256.x.0.1 fails on its range before x is
    // looked at, while 1.x.0.300 stops at x and never gets to 300. A refused address leaves Padded
    // empty.
    const Case cases[] = {
        {"10.0.0.1", S::Valid, "010.000.000.001"},
        {"192.168.1.10", S::Valid, "192.168.001.010"},
        {"1.2.3.4.5", S::Valid, "001.002.003.004"},
        {"010.000.000.001", S::Valid, "010.000.000.001"},
        {"255.255.255.255", S::Valid, "255.255.255.255"},
        {"10.0.0", S::NotANumber, ""},
        {"", S::NotANumber, ""},
        {"10..0.1", S::NotANumber, ""},
        {"a.b.c.d", S::NotANumber, ""},
        {"10.0.0.300", S::OutOfRange, ""},
        {"256.x.0.1", S::OutOfRange, ""},  // the first failing part decides
        {"1.x.0.300", S::NotANumber, ""},
        {"-1.0.0.1", S::OutOfRange, ""},
    };
    for (const auto& c : cases) {
        const auto check = IpAddressCheck::Of(QString::fromLatin1(c.text));
        EXPECT_EQ(check.status, c.status) << c.text;
        EXPECT_EQ(check.Padded, QString::fromLatin1(c.padded)) << c.text;
    }
}

TEST(AddressList, FileBytesAreExactAndReadBack) {
    const QList<TIPAdressen> entries = {
        {"192.168.001.005", "8000", QStringLiteral("Windpark Süd")},
        {"010.000.000.002", "", QStringLiteral("a \"b\" & <c> 'd'")},
    };
    // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
    // and the d of Süd is one.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<Adressliste>\r\n"
        "  <Adresse IP=\"192.168.001.005\" Port=\"8000\" Beschreibung=\"Windpark S\xC3\xBC"
        "d\"></Adresse>\r\n"
        "  <Adresse IP=\"010.000.000.002\" Port=\"\" Beschreibung=\"a &quot;b&quot; &amp; "
        "&lt;c&gt; &apos;d&apos;\"></Adresse>\r\n"
        "</Adressliste>\r\n";
    EXPECT_EQ(AddressList::Bytes(entries), expected);
    QList<TIPAdressen> read;
    ASSERT_TRUE(AddressList::Parse(expected, read));
    EXPECT_EQ(read, entries);

    // Tabs and line breaks survive; characters XML cannot hold are left out.
    const QList<TIPAdressen> odd = {{"1", "2", QStringLiteral("a\tb\nc\rd\x01")}};
    ASSERT_TRUE(AddressList::Parse(AddressList::Bytes(odd), read = {}));
    // An XML reader turns a bare tab or line break in an attribute into a space, so this equality
    // holds only if they are written as character references.
    EXPECT_EQ(read[0].Beschreibung, QStringLiteral("a\tb\nc\rd"));
}

TEST(AddressList, ReadsEveryElementBesideTheFirstAddress) {
    QList<TIPAdressen> read;
    ASSERT_TRUE(
        AddressList::Parse("<Adressliste><Adresse IP=\"1\"/><!-- x --><Adresse Port=\"2\"/>"
                           "<Other Beschreibung=\"3\"/></Adressliste>",
                           read));
    // An attribute that is absent reads as an empty string, the comment makes no entry, and the
    // element name does not matter after the first address, since Other counts too.
    const QList<TIPAdressen> expected = {{"1", "", ""}, {"", "2", ""}, {"", "", "3"}};
    EXPECT_EQ(read, expected);
    // The first address is searched in document order, also inside a group; its neighbours
    // are the entries, and the group's end ends them.
    ASSERT_TRUE(AddressList::Parse(
        "<Adressliste><Gruppe><Name/><Adresse IP=\"1\"><Adresse IP=\"1a\"/></Adresse>"
        "<Adresse IP=\"1b\"/></Gruppe><Adresse IP=\"2\"/></Adressliste>",
        read = {}));
    // 1a is a child of the first address and not its neighbour, and 2 lies outside the group, so
    // neither is an entry.
    const QList<TIPAdressen> grouped = {{"1", "", ""}, {"1b", "", ""}};
    EXPECT_EQ(read, grouped);
    // A list without addresses is a success with no entries, unlike the unclosed file below, which
    // is a failure.
    ASSERT_TRUE(AddressList::Parse("<Adressliste>\r\n</Adressliste>\r\n", read = {}));
    EXPECT_TRUE(read.isEmpty());
    QString error;
    EXPECT_FALSE(AddressList::Parse("<Adressliste><Adresse IP=\"1\">", read, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AddressList, CreatesTheEmptyFileOnlyWhenMissing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(AddressList::FileName());
    ASSERT_TRUE(AddressList::CreateIfMissing(path));
    EXPECT_EQ(TestSupport::ReadFile(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Adressliste>\r\n</Adressliste>\r\n");
    // The text is not even XML, so its survival shows that an existing file is kept whatever it
    // holds.
    ASSERT_TRUE(TestSupport::WriteFile(path, "kept"));
    ASSERT_TRUE(AddressList::CreateIfMissing(path));
    EXPECT_EQ(TestSupport::ReadFile(path), "kept");
    // The parent directory is not created, so the call fails.
    EXPECT_FALSE(AddressList::CreateIfMissing(dir.filePath("missing/Adressliste.xml")));
    QList<TIPAdressen> read;
    EXPECT_FALSE(AddressList::Read(dir.filePath("none.xml"), read));
}

TEST(AddressList, SortModes) {
    const QList<TIPAdressen> list = {{"192.168.000.001", "8000", "b"},
                                     {"010.000.000.002", "80", "B"},
                                     {"010.000.000.001", "", "a"},
                                     {"172.016.000.001", "502", "A"}};
    auto column = [](QList<TIPAdressen> l, AddressList::SortMode mode, QString TIPAdressen::*m) {
        AddressList::Sort(l, mode);
        QStringList out;
        for (const auto& e : l) out << e.*m;
        return out.join(u' ');
    };
    using M = AddressList::SortMode;
    // Ports are ordered by value: as text, 502 would come before 80. The empty port sorts first,
    // which gives the leading blank.
    EXPECT_EQ(column(list, M::Port, &TIPAdressen::Port), " 80 502 8000");
    EXPECT_EQ(column(list, M::IP, &TIPAdressen::IP),
              "010.000.000.001 010.000.000.002 172.016.000.001 192.168.000.001");
    // Capitals come before small letters, so B stands ahead of a.
    EXPECT_EQ(column(list, M::Beschreibung, &TIPAdressen::Beschreibung), "A B a b");
    EXPECT_EQ(column(list, M::None, &TIPAdressen::Beschreibung), "b B a A");
}

// A list far beyond any fleet, or nested without end, is refused with a reason before a
// document is built from it (200 MB once took gigabytes and aborted; 70,000 levels crashed).
TEST(AddressList, HostileFilesAreRefusedWithAReason) {
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.xml"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("<Adressliste>") > 0 &&
                file.resize(200 * 1024 * 1024));  // sparse: nothing of it is read
    file.close();
    QList<TIPAdressen> entries;
    QString error;
    EXPECT_FALSE(AddressList::Read(huge, entries, &error));
    // The reason names the file size: 200 * 1024 * 1024 = 209715200 bytes.
    EXPECT_TRUE(error.contains(QStringLiteral("209715200"))) << error.toStdString();

    const QString deep = dir.filePath(QStringLiteral("deep.xml"));
    ASSERT_TRUE(TestSupport::WriteFile(
        deep, "<Adressliste>" + QByteArray("<Adresse IP=\"1\" Port=\"2\">").repeated(70000)));
    EXPECT_FALSE(AddressList::Read(deep, entries, &error));
    // The elements are also left unclosed, so the word is checked to tell the refusal for depth
    // from an ordinary syntax error.
    EXPECT_TRUE(error.contains(QStringLiteral("deeper"))) << error.toStdString();
    EXPECT_TRUE(entries.isEmpty());
}

}  // namespace
