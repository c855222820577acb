/*
 * Checks how bound members are described, found by name, filled from XML or text and written back,
 * and how XML files are loaded and their errors reported. Gadget supplies one member for each kind
 * of value, with SubGadget inheriting them, and the reflection tests reach them through the static
 * class information. The XML loading tests write small files to the temporary directory and
 * compare the loader's result with what it prints to standard error.
 */
#include "engine/core/ObjectRegistry.h"
#include "engine/core/ObjectStreamFormatter.h"
#include "engine/core/Property.h"
#include "engine/core/XmlLoading.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace Weft;

namespace
{

class Gadget : public Object
{
    WEFT_DECLARE_CLASS(Gadget)
public:
    explicit Gadget(const std::string& name = s_defaultName) : Object(name, true) {}
    float getDoubled() const { return m_scale * 2; }

    Vector2f m_position;
    float m_scale;
    std::string m_title;
    std::vector<std::string> m_tags;
    std::string m_slots[4];
    Vector2f m_corners[4];
};
WEFT_CLASS(Gadget, Object)
void Gadget::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("Weft::Vector2D", m_position);
    WEFT_MEMBER_DEFAULT("float", m_scale, 1.0f);
    WEFT_MEMBER("std::string", m_title);
    WEFT_MEMBER("std::vector< std::string >", m_tags);
    // The array is bound as a single property, so its four elements are read and written as one
    // bracketed text.
    WEFT_MEMBER("std::string", m_slots);
    WEFT_MEMBER_DEFAULT("Weft::Vector2D", m_corners, Vector2f(1, 1));
    WEFT_ACCESSOR("getDoubled", getDoubled);
}

// Binds nothing of its own, so whatever is found through it comes from Gadget.
class SubGadget : public Gadget
{
    WEFT_DECLARE_CLASS(SubGadget)
public:
    explicit SubGadget(const std::string& name = s_defaultName) : Gadget(name) {}
};
WEFT_CLASS(SubGadget, Gadget)
void SubGadget::bindClass(ClassInfo&)
{
}

TiXmlElement* parse(TiXmlDocument& doc, const char* xml)
{
    // The returned root belongs to doc, which must outlive its use; it is null when nothing was
    // parsed.
    doc.Parse(xml);
    return doc.RootElement();
}

using Reflection = WeftTest::RegistryTest;

TEST_F(Reflection, TypeTextLosesWhitespace)
{
    EXPECT_EQ("std::vector<std::string>", Gadget::getClassInfoStatic()->findProperty("m_tags")->getTypeName());
}

// A name matches if it equals the member name, or the member name without its whole "m_", in any
// case. "_position" removes half the prefix and "m_pos" is only a beginning, so neither loads.
TEST_F(Reflection, PropertyNameMatchesIgnoringCaseWithOrWithoutPrefix)
{
    const struct
    {
        const char* attribute;
        bool loads;
    } cases[] = {{"Position", true}, {"m_position", true}, {"M_Position", true}, {"_position", false},
                 {"m_pos", false}};
    for (const auto& c : cases)
    {
        Gadget g("g");
        TiXmlDocument doc;
        const std::string xml = std::string("<object><property name=\"") + c.attribute +
                                "\">(3,4)</property></object>";
        g.loadFromXml(parse(doc, xml.c_str()));
        EXPECT_EQ(c.loads, g.m_position == Vector2f(3, 4)) << c.attribute;
    }
}

TEST_F(Reflection, FirstMatchingElementWinsAndNamelessOrEmptyElementsAreHarmless)
{
    Gadget g("g");
    g.m_title = "old";
    TiXmlDocument doc;
    g.loadFromXml(parse(doc, "<object><property>ignored</property>"
                             "<property name=\"scale\">2.5</property><property name=\"scale\">9</property>"
                             "<property name=\"title\"></property></object>"));
    EXPECT_FLOAT_EQ(2.5f, g.m_scale);
    // An element without text still assigns, replacing "old" with an empty string.
    EXPECT_EQ("", g.m_title);
}

TEST_F(Reflection, ListMemberAppendsAndFixedArrayAssignsAPrefix)
{
    Gadget g("g");
    const ClassInfo* info = Gadget::getClassInfoStatic();
    g.m_tags = {"x", "y"};
    // Reading into a vector keeps what it holds: x and y stay in front of a and b.
    info->findProperty("m_tags")->setValueFromString(&g, "[a|b]");
    EXPECT_EQ((std::vector<std::string>{"x", "y", "a", "b"}), g.m_tags);

    PropertyAbstract* slots = info->findProperty("m_slots");
    slots->setValueFromString(&g, "[a|b]");
    // Four elements joined by "|" need three separators. The last element is empty here, so a
    // fourth separator follows it.
    EXPECT_EQ("[a|b|||]", slots->getValueAsString(&g)); // reads back as all four elements
    slots->setValueFromString(&g, "[1|2|3|4|5]");
    // The array has room for four, so the fifth value is dropped.
    EXPECT_EQ("[1|2|3|4]", slots->getValueAsString(&g));
}

TEST_F(Reflection, ArrayDefaultFillsEveryElement)
{
    Gadget g("g");
    g.applyDefaults();
    for (const Vector2f& corner : g.m_corners)
        EXPECT_EQ(Vector2f(1, 1), corner);
    // The default is kept as one element and repeated over the array, so its text is a single
    // vector, not a list.
    EXPECT_EQ("(1,1)", Gadget::getClassInfoStatic()->findProperty("m_corners")->getDefaultAsString());
}

TEST_F(Reflection, LookupsAcrossTheClassChain)
{
    const ClassInfo* sub = SubGadget::getClassInfoStatic();
    EXPECT_NE(nullptr, sub->findProperty("M_SCALE"));
    // Unlike XML names, findProperty needs the prefix, though it ignores case. It also searches
    // the parent class, which findAccessor does not do.
    EXPECT_EQ(nullptr, sub->findProperty("scale"));
    EXPECT_EQ(nullptr, sub->findAccessor("getDoubled"));
    ASSERT_NE(nullptr, Gadget::getClassInfoStatic()->findAccessor("getDoubled"));
    EXPECT_EQ("m_position", sub->getProperty(0)->getMemberName());
    // Inherited properties are counted from 0 to 5, in binding order, and an index past the end
    // gives null.
    EXPECT_EQ(nullptr, sub->getProperty(6));
    EXPECT_EQ(6u, sub->getPropertyCount());

    Gadget g("g");
    g.m_scale = 4;
    // The lookup returns a general accessor; the cast succeeds only with the type the getter
    // returns, here float.
    auto* accessor = dynamic_cast<SimpleAccessor<float>*>(Gadget::getClassInfoStatic()->findAccessor("getDoubled"));
    ASSERT_NE(nullptr, accessor);
    EXPECT_FLOAT_EQ(8.0f, accessor->getValue(&g));
}

TEST_F(Reflection, DefaultsAsText)
{
    PropertyAbstract* title = Gadget::getClassInfoStatic()->findProperty("m_title");
    EXPECT_EQ("", title->getDefaultAsString());
    title->setDefaultFromString("hello");
    EXPECT_EQ("hello", title->getDefaultAsString());
    title->setDefaultFromString("");
    EXPECT_EQ("", title->getDefaultAsString());
}

TEST_F(Reflection, TextFormIsClassAndQuotedName)
{
    Gadget g("it's");
    // The quote inside the name is written as it is, without escaping.
    EXPECT_EQ("Gadget'it's'", g.toString());
    std::ostringstream out;
    ObjectStreamFormatter formatter(out, 2);
    g.save(formatter);
    // The formatter's depth of 2 shows as two tabs on both sides of the text.
    EXPECT_EQ("\t\tGadget'it's'\t\t\n", out.str());
}

class XmlDocumentTest : public ::testing::Test
{
protected:
    std::string loadAndCaptureError(const std::string& path, bool& gotRoot)
    {
        TiXmlDocument doc;
        // The loader reports on standard error, so capture has to start before the call and be
        // collected right after it.
        testing::internal::CaptureStderr();
        gotRoot = loadXMLDocument(path.c_str(), doc) != nullptr;
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(XmlDocumentTest, MissingFileAndDirectoryCannotBeOpened)
{
    // A directory is refused with the same message as a missing file. Position 0:0 means that no
    // text was parsed.
    for (const std::string& path : {std::string("/nonexistent/file.xml"), std::string("/tmp")})
    {
        bool gotRoot = true;
        EXPECT_EQ("XML Document '" + path + "' gave parse error 2 (0:0): Failed to open file\n",
                  loadAndCaptureError(path, gotRoot));
        EXPECT_FALSE(gotRoot);
    }
}

TEST_F(XmlDocumentTest, ParseErrorGivesOneBasedPosition)
{
    const std::string path = testing::TempDir() + "broken.xml";
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // it is loaded.
    std::ofstream(path) << "<root>\n  <a></b>\n</root>\n";
    bool gotRoot = true;
    const std::string line = loadAndCaptureError(path, gotRoot);
    EXPECT_FALSE(gotRoot);
    EXPECT_EQ(0u, line.find("XML Document '" + path + "' gave parse error "));
    // The mismatched end tag is on the second line. Only the line number is checked, not the
    // column.
    EXPECT_NE(std::string::npos, line.find(" (2:"));
    std::remove(path.c_str());
}

// Covers text that stops where more bytes of a UTF-8 character are due, and text that holds no
// element at all. Both must give a null root and an error, without reading past the end.
TEST_F(XmlDocumentTest, TextEndingInsideACharacterOrWithoutARootIsAParseError)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"BOM, two-byte lead at the end", bom + "<a>\xDF"},
        {"declaration, two-byte lead at the end", declaration + "<a>\xDF"},
        {"BOM, three-byte sequence cut after two", bom + "<a>\xE2\x82"},
        {"BOM, four-byte sequence cut after three", bom + "<a>\xF0\x9F\x98"},
        {"BOM, cut inside an attribute", bom + "<a b='\xF0"},
        {"BOM, cut inside a name", bom + "<a\xE2"},
        {"lone less-than sign", "<"},
        {"less-than signs", "<<<"},
        {"comment only", "<!-- nothing here -->\n"},
        {"declaration only", declaration},
        {"empty file", ""},
    };
    const std::string path = testing::TempDir() + "cut.xml";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opening truncates the file, so each case replaces the one before it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        bool gotRoot = true;
        const std::string line = loadAndCaptureError(path, gotRoot);
        EXPECT_FALSE(gotRoot);
        EXPECT_EQ(0u, line.find("XML Document '" + path + "' gave parse error "));
        // One line end means that one problem is reported once.
        EXPECT_EQ(1, std::count(line.begin(), line.end(), '\n'));
    }
    std::remove(path.c_str());
}

TEST_F(XmlDocumentTest, TextIsParsedAsTinyXmlReadsFiles)
{
    // Line ends of every kind count as one line each; UTF-8 text after a BOM is kept.
    const std::string path = testing::TempDir() + "lines.xml";
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF<root>\r\n<a>caf\xC3\xA9</a>\r<b>\xE2\x82\xAC</b>\n</root>";
    TiXmlDocument doc;
    const TiXmlElement* root = loadXMLDocument(path.c_str(), doc);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("caf\xC3\xA9", elementText(root->FirstChildElement("a")));
    EXPECT_EQ("\xE2\x82\xAC", elementText(root->FirstChildElement("b")));
    EXPECT_EQ(3, root->FirstChildElement("b")->Row());

    // A zero byte ends the text, as in TinyXML's own reader.
    std::ofstream(path, std::ios::binary) << std::string("<root/>\0<<<", 11);
    // The explicit length of 11 covers 7 characters of markup, the zero byte and "<<<". Those
    // signs alone are a parse error, so getting a root shows that reading stopped at the zero.
    EXPECT_NE(nullptr, loadXMLDocument(path.c_str(), doc));
    std::remove(path.c_str());
}

} // namespace
