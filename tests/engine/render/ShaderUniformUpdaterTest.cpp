// Uniform updaters without GL: binding by object identity, lookup of members and accessors by
// name at every update, and the updaters that have nothing to send.
#include "engine/render/ShaderUniformUpdater.h"
#include "engine/core/Property.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderUniformUpdaterConcrete.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Weft;

namespace WeftRenderTest
{

// A source of uniform values: members of every updater type and accessors.
class UniformSource : public Object
{
    WEFT_DECLARE_CLASS(UniformSource)
public:
    explicit UniformSource(const std::string& name = s_defaultName) : Object(name, true) {}
    Color getTint() const { return m_tint; }
    float getTime() const { return m_time; }

    float m_time = 0.0f;
    Color m_tint{0xFFFFFFFFu};
    Vector2f m_offset;
    Vector3f m_axis;
    Vector4f m_plane;
    Matrix4f m_transform;
};

WEFT_CLASS(UniformSource, Object)
void UniformSource::bindClass(ClassInfo& info)
{
    // The first argument is the type's text form, and the member's own name is what updaters look
    // for.
    WEFT_MEMBER("float", m_time);
    WEFT_MEMBER("Color", m_tint);
    WEFT_MEMBER("Vector2f", m_offset);
    WEFT_MEMBER("Vector3f", m_axis);
    WEFT_MEMBER("Vector4f", m_plane);
    WEFT_MEMBER("Matrix4f", m_transform);
    // Accessors are declared apart from members. Looking for m_time as an accessor or getTime as a
    // member finds nothing, even though both lead to the same value.
    WEFT_ACCESSOR("getTint", getTint);
    WEFT_ACCESSOR("getTime", getTime);
}

// Inherits the members and, by design, none of the accessors.
class DerivedSource : public UniformSource
{
    WEFT_DECLARE_CLASS(DerivedSource)
public:
    explicit DerivedSource(const std::string& name = s_defaultName) : UniformSource(name) {}
};

// Declares nothing of its own, so whatever an updater finds on a DerivedSource must come from the
// parent class.
WEFT_CLASS(DerivedSource, UniformSource)
void DerivedSource::bindClass(ClassInfo&) {}

// Logs every uniform it is sent as "name=value"; an unknown uniform has location -1.
class RecordingProgram : public ShaderProgram
{
public:
    explicit RecordingProgram(const std::string& name = "program") : ShaderProgram(name) {}

    // The location is the index in m_uniforms, so u_offset is 2 in the default list. Changing the
    // list moves locations, and a program that does so has to announce it before the next update.
    int32_t getUniformLocation(const std::string& name) const override
    {
        for (size_t i = 0; i < m_uniforms.size(); ++i)
            if (m_uniforms[i] == name)
                return static_cast<int32_t>(i);
        return -1;
    }
    // The overloads differ only in value type and share one log, so m_sent keeps the order of
    // sending across all types.
    void setUniform(int32_t location, float value) override { log(location, value); }
    void setUniform(int32_t location, Color value) override { log(location, value); }
    void setUniform(int32_t location, const Vector2f& value) override { log(location, value); }
    void setUniform(int32_t location, const Vector3f& value) override { log(location, value); }
    void setUniform(int32_t location, const Vector4f& value) override { log(location, value); }
    void setUniform(int32_t location, const Matrix4f& value) override { log(location, value); }

    std::vector<std::string> m_uniforms{"u_time", "u_tint", "u_offset", "u_axis", "u_plane", "u_transform"};
    // One line for each value sent, never cleared here, so a test can check everything sent over
    // its whole run at the end.
    std::vector<std::string> m_sent;

private:
    // Turns the location back into a name, which makes the expected texts readable: location 0
    // with 2.5 becomes u_time=2.5. A negative location is written as a question mark, because as
    // an index it would lie far outside the list. Other locations must come from the current
    // m_uniforms, as the upper end is not checked.
    template <class T> void log(int32_t location, const T& value)
    {
        std::ostringstream line;
        line << (location >= 0 ? m_uniforms[static_cast<size_t>(location)] : std::string("?")) << '=';
        writeValue(line, value);
        m_sent.push_back(line.str());
    }
};

class UniformUpdaters : public WeftTest::RegistryTest
{
protected:
    // Creates the updater through the registry under the factory name for T, the way it is created
    // by name elsewhere, and not with new. The factory returns a plain Object, so the cast gives
    // an empty pointer if it isn't an updater.
    template <class T> SmartPtr<ShaderUniformUpdater> make()
    {
        Object* made =
            registry().createObject(ShaderUniformUpdaterConcrete<T>::factoryName(), "", nullptr, false);
        return SmartPtr<ShaderUniformUpdater>::dynamicCast(made);
    }
};

TEST_F(UniformUpdaters, EveryFormIsCreatedUnboundUnderItsFactoryName)
{
    // The factory name is the class name followed directly by the value type. The class name
    // itself stays the same for all six forms, so only the factory name tells them apart.
    const char* const names[] = {
        "ShaderUniformUpdaterConcretefloat",    "ShaderUniformUpdaterConcreteColor",
        "ShaderUniformUpdaterConcreteVector2f", "ShaderUniformUpdaterConcreteVector3f",
        "ShaderUniformUpdaterConcreteVector4f", "ShaderUniformUpdaterConcreteMatrix4f"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const SmartPtr<ShaderUniformUpdater> updater =
            SmartPtr<ShaderUniformUpdater>::dynamicCast(registry().createObject(name, "", nullptr, false));
        ASSERT_TRUE(updater);
        EXPECT_STREQ(updater->getClassName(), "ShaderUniformUpdaterConcrete");
        EXPECT_EQ(updater->getClassInfo()->getParent(), ShaderUniformUpdater::getClassInfoStatic());
        // A new updater is set to read a member. Only bindAccessor or a direct write to the flag
        // switches it to accessors.
        EXPECT_TRUE(updater->m_isObjectMemberProperty);
        EXPECT_FALSE(updater->isBound());
        EXPECT_TRUE(updater->m_uniformName.empty());
        EXPECT_TRUE(updater->m_objectMemberName.empty());
    }
}

TEST_F(UniformUpdaters, MembersOfEveryTypeAreSentByNameInAnyLetterCase)
{
    UniformSource source("source");
    source.m_time = 2.5f;
    source.m_tint = Color(0x80FF0000u);
    source.m_offset = Vector2f(1, 2);
    source.m_axis = Vector3f(3, 4, 5);
    source.m_plane = Vector4f(6, 7, 8, 9);
    // The other fifteen values keep their defaults, and the expected text shows those to be the
    // identity matrix. The 10 must turn up in the thirteenth place, which also fixes the order in
    // which the values are written.
    source.m_transform[12] = 10;
    RecordingProgram program;
    const ObjectID id(&source);
    // The updaters stand in the same order as the rows of members below, since one index picks
    // both.
    const SmartPtr<ShaderUniformUpdater> updaters[] = {make<float>(),    make<Color>(),    make<Vector2f>(),
                                                       make<Vector3f>(), make<Vector4f>(), make<Matrix4f>()};
    // M_TIME and m_Offset are spelled differently from their declarations on purpose. Uniform
    // names on the left get no such freedom, as the program compares them exactly.
    const char* const members[][2] = {{"u_time", "M_TIME"},     {"u_tint", "m_tint"},
                                      {"u_offset", "m_Offset"}, {"u_axis", "m_axis"},
                                      {"u_plane", "m_plane"},   {"u_transform", "m_transform"}};
    for (size_t i = 0; i < 6; ++i)
    {
        updaters[i]->bindProperty(&program, members[i][0], id, members[i][1]);
        EXPECT_TRUE(updaters[i]->isBound());
        EXPECT_TRUE(updaters[i]->m_isObjectMemberProperty);
        updaters[i]->update(&program);
    }
    EXPECT_EQ(program.m_sent, (std::vector<std::string>{"u_time=2.5", "u_tint=0x80ff0000", "u_offset=(1,2)",
                                                        "u_axis=(3,4,5)", "u_plane=(6,7,8,9)",
                                                        "u_transform=(1,0,0,0,0,1,0,0,0,0,1,0,10,0,0,1)"}));
}

TEST_F(UniformUpdaters, AnAccessorIsReadAgainAtEveryUpdate)
{
    UniformSource source("source");
    RecordingProgram program;
    const SmartPtr<ShaderUniformUpdater> updater = make<Color>();
    // Binding an accessor clears the member flag that a new updater starts with.
    updater->bindAccessor(&program, "u_tint", ObjectID(&source), "getTint");
    EXPECT_FALSE(updater->m_isObjectMemberProperty);
    source.m_tint = Color(0xFF00FF00u);
    updater->update(&program);
    // The source changes without a new binding. A value copied when binding, or kept from the
    // first update, would show as 0xff00ff00 twice.
    source.m_tint = Color(0x40000040u);
    updater->update(&program);
    EXPECT_EQ(program.m_sent, (std::vector<std::string>{"u_tint=0xff00ff00", "u_tint=0x40000040"}));
}

TEST_F(UniformUpdaters, MembersAreFoundInParentClassesButAccessorsAreNot)
{
    // The derived object has both the member and the getter in C++, but the two lookups differ:
    // members are searched up the parent classes, accessors only in the object's own class. Both
    // updaters run, and a single line is sent.
    DerivedSource source("derived");
    source.m_time = 4.0f;
    RecordingProgram program;
    const SmartPtr<ShaderUniformUpdater> member = make<float>();
    member->bindProperty(&program, "u_time", ObjectID(&source), "m_time");
    member->update(&program);
    const SmartPtr<ShaderUniformUpdater> accessor = make<float>();
    accessor->bindAccessor(&program, "u_time", ObjectID(&source), "getTime");
    accessor->update(&program);
    EXPECT_EQ(program.m_sent, (std::vector<std::string>{"u_time=4"}));
}

TEST_F(UniformUpdaters, AnObjectThatDoesNotExistYetIsNeverBound)
{
    RecordingProgram program;
    const SmartPtr<ShaderUniformUpdater> updater = make<float>();
    // The identity is given by class and object name, and no such object exists at this moment.
    updater->bindProperty(&program, "u_time", ObjectID("UniformSource", "later"), "m_time");
    EXPECT_FALSE(updater->isBound());
    // Class and name now match exactly what the updater was given. It stays unbound all the same,
    // because the object is looked for when binding and not again at an update.
    UniformSource later("later");
    EXPECT_FALSE(updater->isBound());
    updater->update(&program);
    EXPECT_TRUE(program.m_sent.empty());
}

TEST_F(UniformUpdaters, TheDeathOfTheObjectUnbindsTheUpdater)
{
    RecordingProgram program;
    const SmartPtr<ShaderUniformUpdater> updater = make<float>();
    {
        // The source lives only inside this block, while the updater outlives it. The updater must
        // not keep the object alive, and must notice its end so that the update below doesn't read
        // a destroyed source.
        UniformSource source("source");
        updater->bindProperty(&program, "u_time", ObjectID(&source), "m_time");
        EXPECT_TRUE(updater->isBound());
    }
    EXPECT_FALSE(updater->isBound());
    updater->update(&program);
    EXPECT_TRUE(program.m_sent.empty());
}

TEST_F(UniformUpdaters, MissingOrMistypedSourcesSendNothing)
{
    UniformSource source("source");
    RecordingProgram program;
    const ObjectID id(&source);
    // Each row pairs the kind of lookup with a name that gives no float. A value of another type
    // is not converted: the Color in m_tint counts as no source for a float uniform.
    const struct
    {
        bool isMember;
        const char* name;
    } cases[] = {
        {true, "m_tint"},    // a Color member for a float updater
        {true, "m_nothing"}, // no such member
        {false, "getTint"},  // a Color accessor
        {false, "getNothing"},
        {false, "m_time"}, // a member is not an accessor
        {true, ""},        // no name: unbound
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new updater for each row, so that nothing found or bound in one case can carry over to
        // the next.
        const SmartPtr<ShaderUniformUpdater> updater = make<float>();
        if (c.isMember)
            updater->bindProperty(&program, "u_time", id, c.name);
        else
            updater->bindAccessor(&program, "u_time", id, c.name);
        updater->update(&program);
        // A null program is accepted as well, and the call simply has no effect.
        updater->update(nullptr);
    }
    // One check after the loop is enough, since a line sent by any row would still be in m_sent.
    EXPECT_TRUE(program.m_sent.empty());
}

TEST_F(UniformUpdaters, RebindingMovesTheWeakLinkToTheNewObject)
{
    // Outlives the second source, so an updater still linked to it would report itself bound after
    // the block.
    UniformSource first("first");
    first.m_time = 1;
    RecordingProgram program;
    const SmartPtr<ShaderUniformUpdater> updater = make<float>();
    updater->bindProperty(&program, "u_time", ObjectID(&first), "m_time");
    {
        UniformSource second("second");
        second.m_time = 2;
        updater->bindProperty(&program, "u_time", ObjectID(&second), "m_time");
        // Sends 2, the value of the second source. The first holds 1, so the wrong object would
        // show in the log.
        updater->update(&program);
    }
    EXPECT_FALSE(updater->isBound()); // the second one died; the first is not bound again
    updater->update(&program);
    EXPECT_EQ(program.m_sent, (std::vector<std::string>{"u_time=2"}));
}

TEST_F(UniformUpdaters, ProgramOwnsItsUpdatersAndRunsThemInBindingOrder)
{
    UniformSource source("source");
    source.m_tint = Color(0xFF102030u);
    source.m_time = 0.5f;
    const ObjectID id(&source);
    RecordingProgram program;
    program.bindUniformToAccessor<Color>("u_tint", id, "getTint");
    program.bindUniformToAccessor<float>("u_time", id, "getTime");
    // This name isn't in m_uniforms. The updater is added and run regardless, and its value goes
    // out with location -1.
    program.bindUniformToAccessor<float>("u_undeclared", id, "getTime");
    // The size must hold before the updaters are indexed below.
    ASSERT_EQ(program.m_uniformUpdaters.size(), 3u);
    EXPECT_FALSE(program.m_uniformUpdaters[0]->m_isObjectMemberProperty);
    EXPECT_EQ(program.m_uniformUpdaters[0]->m_objectMemberName, "getTint");
    // Runs the updaters from first to last. The tint was bound before the time, so it is sent
    // first, although u_time has the lower location.
    program.updateUniforms();
    // An undeclared uniform gets location -1, which GL ignores.
    EXPECT_EQ(program.m_sent, (std::vector<std::string>{"u_tint=0xff102030", "u_time=0.5", "?=0.5"}));
}

TEST_F(UniformUpdaters, BindingWithoutARegistryAddsNothing)
{
    // Held, so that the registry's teardown does not take it along.
    const SmartPtr<RecordingProgram> program = new RecordingProgram();
    // Updaters are created through the registry. With it gone, the call below must return without
    // adding an empty entry to the program's list.
    Weft::ObjectRegistry::destroyInstance();
    program->bindUniformToAccessor<Matrix4f>("u_transform", ObjectID("UniformSource", "source"),
                                             "m_transform");
    EXPECT_TRUE(program->m_uniformUpdaters.empty());
}

// A program whose uniform layout changes when asked to, counting the location lookups.
class RelinkingProgram : public RecordingProgram
{
public:
    // Counts the call and leaves the search to the base class, so the locations are the same as
    // those of RecordingProgram.
    int32_t getUniformLocation(const std::string& name) const override
    {
        ++m_lookups;
        return RecordingProgram::getUniformLocation(name);
    }
    // Lets the test announce a new layout. It doesn't touch m_uniforms, so a test that moves
    // uniforms edits the list first and calls this afterwards.
    void relink() { changeUniformLayout(); }
    // Mutable because the lookup that counts is const.
    mutable int m_lookups = 0;
};

// A class that gets an accessor only after an updater first looked for it.
class LateSource : public Object
{
    WEFT_DECLARE_CLASS(LateSource)
public:
    explicit LateSource(const std::string& name = s_defaultName) : Object(name, true) {}
    // A fixed value that differs from those m_time takes, so the log tells which of the two was
    // read.
    float getLate() const { return 7.0f; }
    float m_time = 3.0f;
};

WEFT_CLASS(LateSource, Object)
void LateSource::bindClass(ClassInfo& info)
{
    // Only the member is declared. getLate exists in C++, but no updater can find it until the
    // test adds it to the class info.
    WEFT_MEMBER("float", m_time);
}

// Locations and sources are looked up once and remembered, and looked up again whenever what
// they were found by changes: the names, the program's layout, the class's declarations.
TEST_F(UniformUpdaters, LookupsAreRememberedUntilWhatTheyDependOnChanges)
{
    LateSource source("late");
    RelinkingProgram program;
    program.relink();
    const SmartPtr<ShaderUniformUpdater> updater = make<float>();
    updater->bindProperty(&program, "u_time", ObjectID(&source), "m_time");
    updater->update(&program);
    updater->update(&program);
    // Two updates, one lookup: the second reused the location found by the first.
    EXPECT_EQ(program.m_lookups, 1);

    updater->m_uniformName = "u_offset"; // a changed name is looked up again
    updater->update(&program);
    EXPECT_EQ(program.m_lookups, 2);
    // The remembered location is 2, and the new list has one entry. Without relink() the next
    // update would still send to 2, beyond the end of the list.
    program.m_uniforms = {"u_offset"}; // moves to location 0 with the next layout
    program.relink();
    updater->update(&program);
    EXPECT_EQ(program.m_lookups, 3);

    // The fields are written directly instead of calling bindAccessor. The link to the source
    // stays, and only the way its value is found changes.
    updater->m_objectMemberName = "getLate";
    updater->m_isObjectMemberProperty = false;
    updater->update(&program); // no such accessor yet: nothing sent
    // The failed lookup just before must not be remembered as final. Adding the accessor changes
    // the class's declarations, so the next update searches again and sends 7.
    LateSource::getClassInfoStatic()->addAccessor(
        "getLate", new SimpleAccessorClassSpecific<LateSource, float>(&LateSource::getLate));
    updater->update(&program);
    source.m_time = 5.0f;
    updater->m_objectMemberName = "M_TIME"; // members are found in any letter case
    updater->m_isObjectMemberProperty = true;
    updater->update(&program);
    // Seven updates leave six lines, as the one made before the accessor existed sent nothing. The
    // two u_offset=3 lines look alike, but the first went to location 2 and the second to location
    // 0.
    EXPECT_EQ(program.m_sent,
              (std::vector<std::string>{"u_time=3", "u_time=3", "u_offset=3", "u_offset=3", "u_offset=7", "u_offset=5"}));
}

} // namespace WeftRenderTest
