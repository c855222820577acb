/*
 * Checks how references to objects, written as text such as Picture'a', are read into and written
 * from members that hold pointers. A small class registers one member for each shape of pointer,
 * and the fixture's set and get reach those members by name through the class's properties, so the
 * tests work with text instead of assigning pointers. The outcome is compared with objects the
 * fixture keeps alive, or with the number of references the registry lists as pending.
 */
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <list>

using namespace Weft;

namespace
{

class Picture : public Object
{
    WEFT_DECLARE_CLASS(Picture)
public:
    explicit Picture(const std::string& name = s_defaultName) : Object(name, true) {}
};
WEFT_CLASS(Picture, Object)
void Picture::bindClass(ClassInfo&)
{
}

class Frame : public Picture
{
    WEFT_DECLARE_CLASS(Frame)
public:
    explicit Frame(const std::string& name = s_defaultName) : Picture(name) {}
};
WEFT_CLASS(Frame, Picture)
void Frame::bindClass(ClassInfo&)
{
}

class Holder : public Object
{
    WEFT_DECLARE_CLASS(Holder)
public:
    explicit Holder(const std::string& name = s_defaultName) : Object(name, true) {}
    Picture::Ptr m_pPicture;
    Object::WeakPtr m_pAnything;
    std::vector<Picture::Ptr> m_pictures;
    std::list<Picture::WeakPtr> m_watched;
    Picture::Ptr m_pair[2];
    int* m_pPlain = nullptr;
};
WEFT_CLASS(Holder, Object)
void Holder::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("SmartPtr< Picture >", m_pPicture);
    WEFT_MEMBER("Object::WeakPtr", m_pAnything);
    WEFT_MEMBER("std::vector< Picture::Ptr >", m_pictures);
    // The type text here is not the C++ type of the member, yet the member still reads and writes
    // as a list of weak pointers.
    WEFT_MEMBER("Members", m_watched);
    WEFT_MEMBER("Picture::Ptr", m_pair);
    WEFT_MEMBER("int*", m_pPlain);
}

class References : public WeftTest::RegistryTest
{
protected:
    void set(const char* member, const std::string& text)
    {
        Holder::getClassInfoStatic()->findProperty(member)->setValueFromString(holder.get(), text);
    }
    std::string get(const char* member)
    {
        return Holder::getClassInfoStatic()->findProperty(member)->getValueAsString(holder.get());
    }
    // Counts the entries of the whole registry, so each failed reference made earlier in a test is
    // part of the figure.
    size_t pendingCount() { return registry().getPendingReferences().getEntries().size(); }

    void SetUp() override
    {
        RegistryTest::SetUp();
        holder = new Holder("holder");
        a = new Picture("a");
        b = new Picture("b");
    }
    // Without these resets the smart pointers would keep their objects until the fixture is
    // destroyed, which is after the base TearDown.
    void TearDown() override
    {
        holder = nullptr;
        a = nullptr;
        b = nullptr;
        RegistryTest::TearDown();
    }

    Holder::Ptr holder;
    Picture::Ptr a, b;
};

TEST(ObjectIDText, ReadingRules)
{
    // The prefix null is case-sensitive and wins whatever follows it. A leading space stays in the
    // class name, a missing closing quote is accepted, and text after the closing quote is
    // ignored.
    const struct
    {
        const char* text;
        bool isNull;
        const char* className;
        const char* objectName;
    } cases[] = {{"null", true, "", "null"},          {"nullish'a'", true, "", "null"},
                 {"Null'x'", false, "Null", "x"},     {"Texture'a'", false, "Texture", "a"},
                 {"Texture'a", false, "Texture", "a"}, {" Texture'a'", false, " Texture", "a"},
                 {"noquote", false, "noquote", ""},   {"A'b'rest", false, "A", "b"}};
    for (const auto& c : cases)
    {
        // Starts with both parts filled, so each case shows that reading replaces them, even with
        // an empty string.
        ObjectID id("x", "y");
        std::istringstream in(c.text);
        in >> id;
        EXPECT_EQ(c.isNull, id.isNull()) << c.text;
        EXPECT_EQ(c.className, id.getClassName()) << c.text;
        EXPECT_EQ(c.objectName, id.getObjectName()) << c.text;
    }
    // The order compares class names first and object names only within one class, so A'z' comes
    // before B'a'.
    EXPECT_FALSE(ObjectID("", "").isNull());
    EXPECT_TRUE(ObjectID("A", "b") < ObjectID("A", "c"));
    EXPECT_TRUE(ObjectID("A", "z") < ObjectID("B", "a"));
    EXPECT_TRUE(ObjectID("A", "") < ObjectID("A", "a"));
}

TEST_F(References, StrongMemberResolvesOnceWhenRead)
{
    set("m_pPicture", "Picture'a'");
    EXPECT_EQ(a.get(), holder->m_pPicture.get());
    set("m_pPicture", "null"); // leaves the target
    EXPECT_EQ(a.get(), holder->m_pPicture.get());
    set("m_pPicture", "Picture'later'");
    EXPECT_EQ(nullptr, holder->m_pPicture.get()); // gives up what it held
    EXPECT_EQ(1u, pendingCount());
    Picture::Ptr later(new Picture("later"));
    EXPECT_EQ(nullptr, holder->m_pPicture.get()); // never filled afterwards
}

TEST_F(References, ClassNameMustBeTheTargetsOwn)
{
    // A Frame is a Picture and the member can hold it, but the text must name the object's own
    // class to find it.
    Frame::Ptr frame(new Frame("f"));
    set("m_pPicture", "Picture'f'");
    EXPECT_EQ(nullptr, holder->m_pPicture.get());
    set("m_pPicture", "Frame'f'");
    EXPECT_EQ(frame.get(), holder->m_pPicture.get());
    EXPECT_EQ("Frame'f'", get("m_pPicture"));
    set("m_pPicture", "Holder'holder'"); // exists, but is no Picture
    EXPECT_EQ(nullptr, holder->m_pPicture.get());
    // Picture'f' and Holder'holder' are the two entries; Frame'f' resolved and left none.
    EXPECT_EQ(2u, pendingCount());
}

TEST_F(References, WeakMemberTurnsNullWhenTargetDies)
{
    set("m_pAnything", "Picture'b'");
    EXPECT_EQ(b.get(), holder->m_pAnything.get());
    b = nullptr;
    EXPECT_EQ(nullptr, holder->m_pAnything.get());
    EXPECT_EQ("null", get("m_pAnything"));
}

TEST_F(References, ListsKeepOneElementPerElementText)
{
    set("m_pictures", "[Picture'a'|null|Picture'missing'||Picture'b'|]");
    // Of the six pieces between the bars, the empty one in the middle counts as a null element and
    // the empty last one is dropped, which leaves five.
    ASSERT_EQ(5u, holder->m_pictures.size());
    EXPECT_EQ(a.get(), holder->m_pictures[0].get());
    EXPECT_EQ(nullptr, holder->m_pictures[1].get());
    EXPECT_EQ(nullptr, holder->m_pictures[2].get());
    EXPECT_EQ(nullptr, holder->m_pictures[3].get());
    EXPECT_EQ(b.get(), holder->m_pictures[4].get());
    EXPECT_EQ("[Picture'a'|null|null|null|Picture'b']", get("m_pictures"));
    set("m_pictures", "[null]");
    // Reading appends to what the vector already holds: 5 + 1 = 6.
    EXPECT_EQ(6u, holder->m_pictures.size());
}

TEST_F(References, WeakListKeepsNullWhereATargetDied)
{
    set("m_watched", "[Picture'a'|Picture'b']");
    b = nullptr;
    EXPECT_EQ("[Picture'a'|null]", get("m_watched"));
}

TEST_F(References, FixedArrayAssignsOnlyWhatWasRead)
{
    // Fills the second slot first, to show that a list of one element leaves it alone.
    holder->m_pair[1] = b;
    set("m_pair", "[Picture'a']");
    EXPECT_EQ(a.get(), holder->m_pair[0].get());
    EXPECT_EQ(b.get(), holder->m_pair[1].get());
    set("m_pair", "[null|Picture'a'|Picture'b']");
    // Null does clear an array slot, unlike the single strong member above. The third element has
    // no slot and is dropped.
    EXPECT_EQ(nullptr, holder->m_pair[0].get());
    EXPECT_EQ(a.get(), holder->m_pair[1].get());
    EXPECT_EQ("[null|Picture'a']", get("m_pair"));
}

TEST_F(References, PlainPointerIgnoresText)
{
    int value = 3;
    holder->m_pPlain = &value;
    set("m_pPlain", "0x0");
    EXPECT_EQ(&value, holder->m_pPlain);
}

TEST_F(References, GeneratedNameIsWrittenAndResolves)
{
    Picture::Ptr anonymous(new Picture());
    const std::string text = anonymous->getReferenceString();
    EXPECT_EQ("Picture'" + anonymous->getName() + "'", text);
    set("m_pPicture", text);
    EXPECT_EQ(anonymous.get(), holder->m_pPicture.get());
}

} // namespace
