// Documents nested deeper than any file of the engine or the game needs are refused before the
// parser sees them (it recurses once per level and a deep one overflows the stack), and the
// nesting the refusal measures is the one the parser would reach.
#include "engine/core/XmlLoading.h"
#include "support/TempResourceDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>

using ::testing::HasSubstr;

namespace
{

std::string repeated(const std::string& part, size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// n elements, each inside the one before.
std::string nested(size_t n)
{
    return repeated("<a>", n) + repeated("</a>", n);
}

// The depth of the tree TinyXML built, also when it stopped with an error part of the way.
size_t treeDepth(const TiXmlNode* node)
{
    size_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        if (child->ToElement())
            deepest = std::max(deepest, 1 + treeDepth(child));
    return deepest;
}

size_t scannedDepth(const std::string& text)
{
    const std::string padded = text + std::string(8, '\0');
    size_t offset = 0;
    return Weft::xmlNestingDepth(padded.c_str(), Weft::kMaxXmlNesting, offset);
}

size_t parsedDepth(const std::string& text)
{
    const std::string padded = text + std::string(8, '\0');
    TiXmlDocument document;
    document.Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return treeDepth(&document);
}

TEST(XmlNestingTest, ADocumentNestedFiftyThousandDeepIsRefusedWithTheParseErrorLineNamingTheFile)
{
    WeftTest::TempResourceDir folder;
    const std::string path = folder.writeFile("universe.xml", "<universe>\n" + nested(50000) + "</universe>");
    TiXmlDocument document;
    testing::internal::CaptureStderr();
    const TiXmlElement* root = Weft::loadXMLDocument(path.c_str(), document);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(document.FirstChild(), nullptr);
    // The element that goes one level too deep: the 256th <a> below the root, on line 2.
    EXPECT_EQ(log, "XML Document '" + path + "' gave parse error 3 (2:766): Elements nested deeper than 256.\n");
}

TEST(XmlNestingTest, TheDeepestNestingAllowedLoadsAndOneMoreLevelIsRefused)
{
    WeftTest::TempResourceDir folder;
    const struct
    {
        size_t depth;
        bool loads;
    } cases[] = {{1, true}, {Weft::kMaxXmlNesting, true}, {Weft::kMaxXmlNesting + 1, false}};
    for (const auto& c : cases)
    {
        const std::string path = folder.writeFile("deep.xml", nested(c.depth));
        TiXmlDocument document;
        testing::internal::CaptureStderr();
        const bool loaded = Weft::loadXMLDocument(path.c_str(), document) != nullptr;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.loads) << c.depth;
        EXPECT_EQ(log.empty(), c.loads) << log;
        if (loaded)
        {
            EXPECT_EQ(treeDepth(&document), c.depth);
        }
    }
}

// Markup the parser does not read as elements, or reads differently from a plain look at the
// bytes: the depth measured is the parser's, never less (a lower count would let a deep document
// through) and, for these, not more.
TEST(XmlNestingTest, TheMeasuredNestingIsTheParsersThroughCommentsQuotesEncodingsAndErrors)
{
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"siblings", "<r>" + repeated("<p name='x' value='1'/>", 300) + "<q></q></r>"},
        {"closing tags inside comments", "<r>" + repeated("<a><!-- </a> -->", 20) + "</r>"},
        {"closing tags inside CDATA", "<r>" + repeated("<a><![CDATA[</a>]]>", 20) + "</r>"},
        {"closing tags inside a DOCTYPE", "<r>" + repeated("<a><!DOCTYPE </a>", 20) + "</r>"},
        {"an empty-tag mark inside a quoted value", repeated("<a x=\"/>\">", 20)},
        {"a single-quoted value with markup", repeated("<a x='</a><b/>'>", 20)},
        {"an unquoted value ends at a slash", repeated("<a x=1/>", 20) + "<b><c></c></b>"},
        {"a quote inside an unquoted value stops the parser", "<a><b x=1\"2><c></c></b></a>"},
        {"a UTF-8 lead byte in text hides the closing tag after a BOM",
         "\xEF\xBB\xBF" + repeated("<a>\xC3</a>", 20)},
        {"a UTF-8 lead byte inside a quoted value hides the quote after a declaration",
         "<?xml version='1.0'?>" + repeated("<a x='\xC3'>", 10) + "'>"},
        {"a legacy encoding reads bytes one at a time",
         "<?xml version='1.0' encoding='ISO-8859-1'?>" + repeated("<a>\xC3</a>", 20) + "<b><c/></b>"},
        {"an encoding given by entities", "<?xml encoding='&#85;TF-8'?>" + repeated("<a>\xC3</a>", 20)},
        {"a declaration inside an element", repeated("<a><?xml version='</a>'?>", 20)},
        {"a mismatched closing tag stops the parser", "<a><b></c><d><e></e></d></b></a>"},
        {"a closing tag that only begins with the name", "<a><ab></ab></a><b><c><d/></c></b>"},
        {"an unterminated comment", "<a><b><!-- <c><d>"},
        {"text after the root", "<a></a>text<b><c></c></b>"},
        {"entities in text", "<a>&lt;b&gt;&#60;&#x3c;<b>&amp;</b></a>"},
        {"a character reference without its semicolon stops the parser", "\xEF\xBB\xBF<a>&#<\xFF><b></b>"},
        {"a character reference of other than digits stops the parser", "<a>&#1x;<b></b></a>"},
        {"an element name of non-ASCII bytes", "<\xC3\xA9t\xC3\xA9><\xC3\xA9/></\xC3\xA9t\xC3\xA9>"},
        {"white space inside the end tag", "<a><b></b ></a >"},
        {"no name after the angle bracket", "<a>< b></b></a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scannedDepth(c.text), parsedDepth(c.text)) << c.name;
}

// Random documents from the pieces of markup where a plain look at the bytes goes wrong.
TEST(XmlNestingTest, TheMeasuredNestingIsTheParsersOverRandomDocuments)
{
    const char* const pieces[] = {"<a>", "</a>", "<b>", "</b>", "<a/>", "<a x='", "<a x=\"", "'", "\"", ">",
                                  "/>", "<!--", "-->", "<![CDATA[", "]]>", "<!", "<?xml ", "encoding='", "UTF-8",
                                  "x=1", " ", "\xC3", "\xE2\x82", "\xEF\xBB\xBF", "&", "&#60;", "&lt;", "<",
                                  "</", "?>", "text", "=", "<_", ":"};
    const size_t count = sizeof pieces / sizeof pieces[0];
    unsigned state = 12345u;
    const auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fffu;
    };
    for (int round = 0; round < 20000; ++round)
    {
        std::string text;
        const unsigned length = next() % 40;
        for (unsigned i = 0; i < length; ++i)
            text += pieces[next() % count];
        ASSERT_EQ(scannedDepth(text), parsedDepth(text)) << round << ": " << text;
    }
}

TEST(XmlNestingTest, ScanningStopsAtTheFirstElementPastTheLimit)
{
    const std::string text = "<r>\n  " + nested(Weft::kMaxXmlNesting + 10) + "</r>" + std::string(8, '\0');
    size_t offset = 0;
    EXPECT_EQ(Weft::xmlNestingDepth(text.c_str(), Weft::kMaxXmlNesting, offset), Weft::kMaxXmlNesting + 1);
    EXPECT_EQ(offset, 6 + 3 * (Weft::kMaxXmlNesting - 1));
    EXPECT_EQ(Weft::xmlNestingDepth("", Weft::kMaxXmlNesting, offset), 0u);
}

} // namespace
