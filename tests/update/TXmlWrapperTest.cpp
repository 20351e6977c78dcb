#include <gtest/gtest.h>

#include "core/update/TXmlWrapper.h"

namespace {

// Three addresses; the second holds a nested element of the same name that a depth-first search
// must not prefer over the first.
const char* const kList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Adressliste>\n"
    "  <Gruppe><Adresse IP=\"1\"/></Gruppe>\n"
    "  <Adresse IP=\"2\"><Adresse IP=\"2a\"/></Adresse>\n"
    "  <!-- comment -->\n"
    "  <Adresse IP=\"3\"/>\n"
    "</Adressliste>\n";

class XmlWrapperTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(xml.Load(kList)); }
    TXmlWrapper xml;
};

TEST_F(XmlWrapperTest, SelectPathSearchesDepthFirstInDocumentOrder) {
    // A child's own children come before the child's next sibling.
    EXPECT_EQ(xml.SelectPath("./Adresse").attribute("IP"), "1");
    EXPECT_EQ(xml.CurrentNode().attribute("IP"), "1");
    EXPECT_EQ(xml.SelectPath("./Gruppe/Adresse").attribute("IP"), "1");
    EXPECT_TRUE(xml.SelectPath("./Adresse/Adresse").isNull());  // nothing below the first
}

TEST_F(XmlWrapperTest, NextSiblingWalksToTheLastAndStaysThere) {
    ASSERT_EQ(xml.SelectPath("./Gruppe").tagName(), "Gruppe");
    EXPECT_EQ(xml.NextSibling().attribute("IP"), "2");
    EXPECT_EQ(xml.NextSibling().attribute("IP"), "3");  // the comment is no element
    EXPECT_TRUE(xml.NextSibling().isNull());
    EXPECT_EQ(xml.CurrentNode().attribute("IP"), "3");
}

TEST_F(XmlWrapperTest, PathsRelativeToTheCursor) {
    ASSERT_EQ(xml.SelectPath("./Adresse").attribute("IP"), "1");
    ASSERT_TRUE(xml.NextSibling().isNull());  // the only child of Gruppe
    ASSERT_FALSE(xml.SelectPath("./Gruppe").isNull());
    xml.NextSibling();
    // The first part names the start and is not searched for.
    EXPECT_EQ(xml.SelectPath("anything/Adresse").attribute("IP"), "2a");
}

TEST_F(XmlWrapperTest, MissingPartRestoresTheCursor) {
    ASSERT_FALSE(xml.SelectPath("./Gruppe").isNull());
    xml.NextSibling();
    EXPECT_TRUE(xml.SelectPath("./Adresse/Fehlt").isNull());
    EXPECT_EQ(xml.CurrentNode().attribute("IP"), "2");
    EXPECT_FALSE(xml.SelectPath("./").isNull());
    EXPECT_EQ(xml.CurrentNode().tagName(), "Adressliste");
}

TEST_F(XmlWrapperTest, RootForOnePartOrDotSlashAndNoSiblingThere) {
    for (const char* path : {"./", "Adressliste", "whatever", "."}) {
        EXPECT_EQ(xml.SelectPath(path).tagName(), "Adressliste") << path;
        EXPECT_TRUE(xml.NextSibling().isNull()) << path;
        EXPECT_EQ(xml.CurrentNode().tagName(), "Adressliste") << path;
    }
}

TEST(XmlWrapper, EmptyDocumentSelectsNothing) {
    TXmlWrapper xml;
    EXPECT_TRUE(xml.CurrentNode().isNull());
    for (const char* path : {"./", "./Adresse", "x"}) EXPECT_TRUE(xml.SelectPath(path).isNull());
    EXPECT_TRUE(xml.NextSibling().isNull());
}

TEST(XmlWrapper, MalformedInputIsAnErrorAndLeavesAnEmptyDocument) {
    TXmlWrapper xml;
    ASSERT_TRUE(xml.Load("<a><b/></a>"));
    ASSERT_FALSE(xml.SelectPath("./b").isNull());
    QString error;
    EXPECT_FALSE(xml.Load("<a><b></a>", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(xml.CurrentNode().isNull());
    EXPECT_TRUE(xml.SelectPath("./").isNull());
    EXPECT_FALSE(xml.LoadFile("/nonexistent/file.xml", &error));
}

TEST(XmlWrapper, NamesCompareAsUnicodeText) {
    TXmlWrapper xml;
    ASSERT_TRUE(xml.Load(QStringLiteral("<r><Süd n=\"ü\"/></r>").toUtf8()));
    EXPECT_EQ(xml.SelectPath(QStringLiteral("./Süd")).attribute("n"), QStringLiteral("ü"));
}

TEST(XmlWrapper, OutputSettings) {
    TXmlWrapper xml;
    ASSERT_TRUE(xml.Load("<r><a x=\"1\"/><b><c/></b></r>"));
    EXPECT_TRUE(xml.ToBytes().contains("<r><a x=\"1\"/><b><c/></b></r>"));
    xml.SetUseFullNodes(true);
    EXPECT_TRUE(xml.ToBytes().contains("<r><a x=\"1\"></a><b><c></c></b></r>"));
    xml.SetXmlFormat(TXmlWrapper::TXmlFormat::Readable);
    EXPECT_TRUE(xml.ToBytes().contains("<r>\n  <a x=\"1\"></a>\n  <b>\n    <c></c>\n  </b>\n</r>"))
        << xml.ToBytes().constData();
    // The settings apply to the output only; the document keeps its empty elements.
    EXPECT_FALSE(xml.Document().documentElement().firstChildElement("a").hasChildNodes());
}

QByteArray Nested(int depth, const QByteArray& inner = {}) {
    return QByteArray("<a>").repeated(depth) + inner + QByteArray("</a>").repeated(depth);
}

// Outside input is bounded before a document is built: a document nested 70,000 deep used to
// overflow the stack. Within the bound, the search reaches the deepest element without
// recursion; a refused document leaves the wrapper empty.
TEST(XmlWrapper, DepthAndSizeAreBoundedBeforeTheDocumentIsBuilt) {
    TXmlWrapper xml;
    const int deepest = TXmlWrapper::DefaultMaxDepth;
    ASSERT_TRUE(xml.Load(Nested(deepest - 1, "<Adresse IP=\"deep\"/>")));
    EXPECT_EQ(xml.SelectPath("./Adresse").attribute("IP"), "deep");
    xml.SetUseFullNodes(true);
    EXPECT_TRUE(xml.ToBytes().contains("<Adresse IP=\"deep\"></Adresse></a>"));

    for (const int depth : {deepest + 1, 70000, 200000}) {
        SCOPED_TRACE(depth);
        QString error;
        EXPECT_FALSE(xml.Load(Nested(depth), &error));
        EXPECT_TRUE(error.contains(QString::number(deepest))) << error.toStdString();
        EXPECT_TRUE(xml.SelectPath("./").isNull());
    }
    // Unclosed, as a hostile server might send it.
    EXPECT_FALSE(xml.Load(QByteArray("<a>").repeated(100000)));

    TXmlWrapper small;
    small.SetLimits(1000, 8);
    QString error;
    EXPECT_FALSE(small.Load("<r>" + QByteArray(1000, ' ') + "</r>", &error));
    EXPECT_TRUE(error.contains("1000")) << error.toStdString();
    EXPECT_TRUE(small.Load("<r/>"));
}

}  // namespace
