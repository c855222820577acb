// The index of an element's property children answers exactly as findPropertyElement does.
#include "engine/core/PropertyElementIndex.h"
#include "engine/core/XmlLoading.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace
{

// Compares element pointers instead of texts, so picking a later duplicate fails even where the
// contents agree.
TEST(PropertyElementIndex, FindsWhatFindPropertyElementFinds)
{
    std::string text = "<object>"
                       "<property name=\"Position\">1</property>"
                       "<property name=\"m_position\">2</property>"
                       "<property>nameless</property>"
                       "<other name=\"scale\">3</other>"
                       "<property name=\"SCALE\">4</property>"
                       "<property name=\"_scale\">5</property>"
                       "<property name=\"\">6</property>";
    // More children than the index keeps in place.
    for (int i = 0; i < 20; ++i)
        text += "<property name=\"f" + std::to_string(i) + "\">" + std::to_string(i) + "</property>";
    // Two candidates for m_late at the very end: the first in document order has to win, so the
    // text expected below is 7 and not 8.
    text += "<property name=\"M_LATE\">7</property><property name=\"late\">8</property></object>";
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* element = document.RootElement();
    ASSERT_NE(element, nullptr);

    const Weft::PropertyElementIndex index(element, "property");
    // Mixes case changes, names with and without the prefix, doubled or bare prefixes and names
    // that are absent. The expected answer comes from the linear search, so the two must agree on
    // misses as well.
    for (const char* member : {"m_position", "m_Position", "M_position", "position", "m_scale", "m__scale",
                               "m_late", "late", "M_late", "m_f0", "m_f15", "m_f16", "m_f19", "f19", "m_missing",
                               "m_", "m", "", "m_m_position"})
    {
        const TiXmlElement* expected = Weft::findPropertyElement(element, "property", member);
        EXPECT_EQ(index.find(member), expected) << '"' << member << '"';
    }
    // Fixed texts guard against both searches being wrong alike: "Position" comes before
    // "m_position" and matches it.
    EXPECT_EQ(Weft::elementText(index.find("m_position")), "1");
    EXPECT_EQ(Weft::elementText(index.find("m_f19")), "19");
    EXPECT_EQ(Weft::elementText(index.find("m_late")), "7");

    // A null element gives an empty index instead of a crash.
    const Weft::PropertyElementIndex none(nullptr, "property");
    EXPECT_EQ(none.find("m_position"), nullptr);
}

} // namespace
