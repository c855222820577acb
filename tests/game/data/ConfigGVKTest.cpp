/*
 * Checks the tuning values: their declarations, their defaults, the typed getters that read them
 * by index, and how an XML file overrides them. The table of values is expanded a second time
 * here, so each row is compared with the property declared at the same position. The config is a
 * singleton that the newest instance takes over, and the fixture releases it after each test.
 * Loading begins from the defaults again, so values from an earlier file or assignment do not
 * linger.
 */
#include "game/data/ConfigGVK.h"

#include "engine/core/ObjectRegistry.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Gravelkeep;
using Weft::Rectanglef;
using Weft::Vector2f;

namespace
{

class ConfigGVKTest : public WeftTest::RegistryTest
{
protected:
    // The singleton's reference would otherwise carry the config into the next test and past the
    // registry's own teardown.
    void TearDown() override
    {
        ConfigGVK::releaseInstance();
        WeftTest::RegistryTest::TearDown();
    }

    std::string writeFile(const std::string& name, const std::string& text)
    {
        const std::string path = m_data.getPath() + "/" + name;
        // The stream is a temporary that ends with the statement, so the text is flushed and the
        // file closed before anyone opens the path.
        std::ofstream(path) << text;
        return path;
    }

    // Each call makes a new instance and replaces the singleton, so references from earlier calls
    // may dangle afterwards unless a Ptr holds the object.
    ConfigGVK& makeConfig()
    {
        new ConfigGVK("config"); // held by its singleton reference
        return *ConfigGVK::getInstance();
    }

    WeftTest::TempDataDir m_data;
};

// Checks one row of the value table against the class: the declaration at its index, its type
// text and default, the member after construction and the typed getter.
template <class T>
void expectRow(const ConfigGVK& config, size_t index, const char* member, const char* typeText,
               const T& value, const T& actual,
               const Weft::Property<T>* (ConfigGVK::*getter)(T&, size_t, const T&) const)
{
    // The static class info is used, so declaration order alone decides the index. A fatal check
    // in this helper leaves just the helper; the rows after it are still examined.
    const Weft::PropertyAbstract* declaration = ConfigGVK::getClassInfoStatic()->getProperty(index);
    ASSERT_NE(nullptr, declaration) << index;
    EXPECT_EQ(member, declaration->getMemberName()) << index;
    EXPECT_EQ(typeText, declaration->getTypeName()) << member;
    // The type text could match while the property is of another kind; the cast proves that it
    // really holds a T.
    const auto* typed = dynamic_cast<const Weft::Property<T>*>(declaration);
    ASSERT_NE(nullptr, typed) << member;
    EXPECT_TRUE(typed->hasDefault()) << member;
    EXPECT_TRUE(typed->getDefault() == value) << member;
    EXPECT_TRUE(actual == value) << member;
    // Strings are passed a null getter, so for them the check ends with the default and the
    // member.
    if (getter)
    {
        T out{};
        // The returned declaration matters as well as the value: where a default equals T{}, such
        // as a rectangle of zeros, the value alone could not tell a real read from the fallback.
        EXPECT_EQ(typed, (config.*getter)(out, index, T{})) << member;
        EXPECT_TRUE(out == value) << member;
    }
}

// The string member has no getter.
const Weft::Property<std::string>* (ConfigGVK::*const noStringGetter)(std::string&, size_t,
                                                                      const std::string&) const = nullptr;

// The row's letter is pasted onto GETTER_ to choose the member function, so each letter used in
// the table needs a definition here.
#define GETTER_F &ConfigGVK::getFloatByIndex
#define GETTER_V &ConfigGVK::getVector2ByIndex
#define GETTER_R &ConfigGVK::getRectByIndex
#define GETTER_I &ConfigGVK::getIntByIndex
#define GETTER_S noStringGetter

} // namespace

TEST_F(ConfigGVKTest, EveryTableRowIsDeclaredAtItsIndexWithItsTypeAndHeldFromConstruction)
{
    ConfigGVK& config = makeConfig();
    size_t index = 0;
    // Counts the rows of each type; the slot is the letter's position in "FVRIS", so F counts in 0
    // and S in 4. An unknown letter would give npos and index outside the array.
    size_t letters[5] = {};
// Has to be defined before the include, which expands it once per row in table order. Since index
// grows by one each time, a row moved in the table but not in the declarations fails here.
#define GRAVELKEEP_TUNING(letter, member, ...)                                                               \
    expectRow<GRAVELKEEP_TUNING_TYPE_##letter>(config, index, #member, GRAVELKEEP_TUNING_TEXT_##letter,      \
                                               GRAVELKEEP_TUNING_TYPE_##letter(__VA_ARGS__), config.member,  \
                                               GETTER_##letter);                                             \
    EXPECT_EQ(size_t(ConfigGVK::TuningIndex::member), index);                                                \
    ++letters[std::string("FVRIS").find(#letter[0])];                                                        \
    ++index;
#include "game/data/ConfigGVKValues.inc"
#undef GRAVELKEEP_TUNING

    // The class info and the enum are checked against the same total, which is the sum of the
    // letters below: 92 + 99 + 2 + 1 + 1 = 195.
    EXPECT_EQ(195u, index);
    EXPECT_EQ(195u, ConfigGVK::getClassInfoStatic()->getPropertyCount());
    EXPECT_EQ(195u, size_t(ConfigGVK::TuningIndex::Count));
    // floats, vectors, rectangles, ints, strings
    EXPECT_EQ(92u, letters[0]);
    EXPECT_EQ(99u, letters[1]);
    EXPECT_EQ(2u, letters[2]);
    EXPECT_EQ(1u, letters[3]);
    EXPECT_EQ(1u, letters[4]);
    EXPECT_FALSE(config.m_URL_FULL_VERSION_APP_STORE_LINK.empty());
}

TEST_F(ConfigGVKTest, ReadersGetTheDocumentedValuesWithoutAFile)
{
    ConfigGVK& config = makeConfig();
    // Samples of index and name pairs written out by hand. The row test takes both sides from the
    // same table, so an inserted row could shift them together unnoticed; these fixed numbers
    // would not move.
    const struct
    {
        size_t index;
        const char* member;
    } names[] = {{0, "m_UI_POS_RANK_BUTTON"},
                 {115, "m_UI_EDITOR_MAP_SELECTION_PROMPT_POSITION"},
                 {128, "m_GAME_FIRE_HEAT_DISAPPATION_PER_UPDATE"},
                 {141, "m_UI_OVERALL_BUTTON_SCALE"},
                 {167, "m_UI_RANK_SCROLL_DECELLERATION"},
                 {168, "m_UI_RANK_SCROLL_OOB_DECELLERATION"},
                 {194, "m_UI_RANK_CARD_SKIN_ICON_SCALE"}};
    for (const auto& n : names)
        EXPECT_EQ(n.member, ConfigGVK::getClassInfoStatic()->getProperty(n.index)->getMemberName());

    Rectanglef rect;
    config.getRectByIndex(rect, 118, Rectanglef());
    EXPECT_EQ(Rectanglef(-240, -575, 4280, 700), rect);
    // The fallback differs from the expected zeros on purpose, so the result can only have come
    // from the property.
    config.getRectByIndex(rect, 134, Rectanglef(1, 1, 1, 1));
    EXPECT_EQ(Rectanglef(0, 0, 0, 0), rect);
    int coins = 0;
    config.getIntByIndex(coins, 119, 0);
    EXPECT_EQ(40, coins);

    // Written as float literals and compared exactly, because the stored value must be the same
    // float and not merely a close one.
    const struct
    {
        size_t index;
        float value;
    } floats[] = {{5, -201.f}, {8, 17.52174f}, {116, 0.25f}, {125, 131.f}, {132, 0.006f}, {167, 0.9499f}};
    for (const auto& f : floats)
    {
        float out = 0;
        config.getFloatByIndex(out, f.index, 0.f);
        EXPECT_EQ(f.value, out) << f.index;
    }
    const struct
    {
        size_t index;
        Vector2f value;
    } vectors[] = {{0, {411, 276}}, {56, {95.8462f, -40.3077f}}, {133, {0, 0.555f}}, {194, {1, 1}}};
    for (const auto& v : vectors)
    {
        Vector2f out;
        config.getVector2ByIndex(out, v.index, Vector2f());
        EXPECT_EQ(v.value, out) << v.index;
    }
}

TEST_F(ConfigGVKTest, AnotherTypeOrAnIndexPastTheEndGivesTheFallbackAndNoDeclaration)
{
    ConfigGVK& config = makeConfig();
    // A getter asked for a property of another type converts nothing: it writes the fallback and
    // returns null.
    float f = 0;
    EXPECT_EQ(nullptr, config.getFloatByIndex(f, 0, 7.5f)); // a vector
    EXPECT_EQ(7.5f, f);
    // With 195 rows the last valid index is 194, so 195 is the first one beyond the table.
    EXPECT_EQ(nullptr, config.getFloatByIndex(f, 195, 8.5f));
    EXPECT_EQ(8.5f, f);
    int i = 0;
    EXPECT_EQ(nullptr, config.getIntByIndex(i, 1, 3)); // the string
    EXPECT_EQ(3, i);
    Rectanglef r;
    EXPECT_EQ(nullptr, config.getRectByIndex(r, 133, Rectanglef(1, 2, 3, 4)));
    EXPECT_EQ(Rectanglef(1, 2, 3, 4), r);
    Vector2f v;
    // The largest size_t value checks that the bound holds without any arithmetic wrapping round
    // to a valid index.
    EXPECT_EQ(nullptr, config.getVector2ByIndex(v, size_t(-1), Vector2f(5, 6)));
    EXPECT_EQ(Vector2f(5, 6), v);
}

TEST_F(ConfigGVKTest, FileNamesMembersIgnoringCaseWithOrWithoutPrefixUnderAnyRoot)
{
    // The names cover a missing "m_" prefix, lower case and the exact spelling. The unknown name
    // is passed over, and the root is called "tuning" here but "c" in other tests.
    const std::string path =
        writeFile("config.xml", "<tuning>"
                                "<property name=\"UI_POS_RANK_BUTTON\">(1,2)</property>"
                                "<property name=\"m_ui_editor_max_coins\">12</property>"
                                "<property name=\"m_GAME_CAMERA_BOUNDS\">(1,2,3,4)</property>"
                                "<property name=\"m_GAME_WIDE_ZOOM\">0.5</property>"
                                "<property name=\"noSuchMember\">9</property>"
                                "</tuning>");
    ConfigGVK& config = makeConfig();
    config.loadFromFile(path);
    EXPECT_EQ(Vector2f(1, 2), config.m_UI_POS_RANK_BUTTON);
    int coins = 0;
    config.getIntByIndex(coins, ConfigGVK::TuningIndex::m_UI_EDITOR_MAX_COINS, 40);
    EXPECT_EQ(12, coins);
    EXPECT_EQ(Rectanglef(1, 2, 3, 4), config.m_GAME_CAMERA_BOUNDS);
    EXPECT_EQ(0.5f, config.m_GAME_WIDE_ZOOM);
    // Not named in the XML, so it keeps its default.
    EXPECT_EQ(0.65f, config.m_GAME_NORMAL_ZOOM);
}

TEST_F(ConfigGVKTest, LoadingAgainRestoresWhatTheSecondFileDoesNotMention)
{
    const std::string first = writeFile("a.xml", "<c><property name=\"m_GAME_WIDE_ZOOM\">0.1</property>"
                                                 "<property name=\"m_GAME_MAX_ZOOM\">2</property></c>");
    const std::string second = writeFile("b.xml", "<c><property name=\"m_GAME_MAX_ZOOM\">3</property></c>");
    ConfigGVK& config = makeConfig();
    config.loadFromFile(first);
    config.loadFromFile(second);
    // The first load set 0.1 and the second does not mention the member, so it returns to its
    // default of 0.6 rather than staying at 0.1.
    EXPECT_EQ(0.6f, config.m_GAME_WIDE_ZOOM);
    EXPECT_EQ(3.f, config.m_GAME_MAX_ZOOM);
}

TEST_F(ConfigGVKTest, MissingOrMalformedFileReportsAndKeepsEveryDefault)
{
    // The root element is never closed. The 3 inside it is readable, yet a document that fails to
    // parse must contribute nothing.
    const std::string broken = writeFile("broken.xml", "<c><property name=\"m_GAME_MAX_ZOOM\">3</property>");
    const std::string paths[] = {m_data.getPath() + "/absent.xml", broken, m_data.getPath()};
    for (const std::string& path : paths)
    {
        ConfigGVK& config = makeConfig();
        // A value that is neither the default nor in the XML: finding 1 afterwards shows that the
        // defaults are put back even when the load fails.
        config.m_GAME_MAX_ZOOM = 9;
        testing::internal::CaptureStderr();
        config.loadFromFile(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(0u, err.find("XML Document '" + path + "' gave parse error ")) << err;
        EXPECT_EQ(1.f, config.m_GAME_MAX_ZOOM) << path;
    }
}

TEST_F(ConfigGVKTest, CreatedByClassNameWithEveryDefaultAndTheNewestIsTheSingleton)
{
    // Creation by name goes through the registry, and the constructor alone must fill in the
    // defaults and take over the singleton, with no load to help.
    Weft::Object* made = registry().createObject("ConfigGVK", "byName", nullptr, false);
    ASSERT_NE(nullptr, made);
    ASSERT_EQ(made, ConfigGVK::getInstance());
    EXPECT_EQ(std::string("ConfigGVK"), made->getClassName());
    EXPECT_FALSE(ConfigGVK::getInstance()->m_URL_FULL_VERSION_APP_STORE_LINK.empty());
    EXPECT_EQ(40, ConfigGVK::getInstance()->m_UI_EDITOR_MAX_COINS);

    // Holds the first config so that it outlives its replacement and its reference count can still
    // be read.
    ConfigGVK::Ptr first = ConfigGVK::getInstance();
    ConfigGVK& second = makeConfig();
    EXPECT_EQ(&second, ConfigGVK::getInstance());
    EXPECT_EQ(1u, first->getReferenceCount()); // the singleton let go of it
}
