// Shaders and programs as reflected objects, without GL: the stage type's text form, the null
// forms of the fixed-function pipeline, and creation by class name.
#include "engine/core/Property.h"
#include "engine/render/ShaderGL.h"
#include "engine/render/ShaderNull.h"
#include "engine/render/ShaderProgramGL.h"
#include "engine/render/ShaderProgramNull.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace Weft;

namespace
{

// Derives from the registry fixture, because the factory checks and the object count below both
// ask registry().
class ShaderObjects : public WeftTest::RegistryTest
{
};

TEST_F(ShaderObjects, StageTypeReadsAndWritesItsEnumerantNames)
{
    const struct
    {
        // Each row starts from the stage it must not end with, so a conversion that does nothing
        // fails the first two rows. The third uses a mere prefix of a valid name: it has to match
        // whole, so the shader stays at VertexShader and the warning quotes the rejected text.
        const char* text;
        Shader::Type before;
        Shader::Type after;
        const char* warning;
    } cases[] = {
        {"FragmentShader", Shader::VertexShader, Shader::FragmentShader, ""},
        {"VertexShader", Shader::FragmentShader, Shader::VertexShader, ""},
        {"Fragment", Shader::VertexShader, Shader::VertexShader,
         "WARNING: While loading from stream: Unrecognized Enumerant 'Fragment'.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ShaderNull shader("s");
        shader.m_type = c.before;
        // The property comes from the class info of Shader itself but is applied to a ShaderNull,
        // so the declaration in the base has to work on derived objects.
        const PropertyAbstract* type = Shader::getClassInfoStatic()->findProperty("m_type");
        ASSERT_NE(type, nullptr);
        // Google Test allows one stderr capture at a time, so each pass opens its own just before
        // the conversion and closes it by fetching the text. The rows without a warning thereby
        // check for silence too.
        testing::internal::CaptureStderr();
        type->setValueFromString(&shader, c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        EXPECT_EQ(shader.m_type, c.after);
    }

    ShaderNull shader("s");
    const PropertyAbstract* type = Shader::getClassInfoStatic()->findProperty("m_type");
    shader.m_type = Shader::FragmentShader;
    EXPECT_EQ(type->getValueAsString(&shader), "FragmentShader");
    // 7 belongs to no enumerant. Writing it gives an empty text and a warning holding the number,
    // not a made-up name.
    shader.m_type = static_cast<Shader::Type>(7);
    testing::internal::CaptureStderr();
    EXPECT_EQ(type->getValueAsString(&shader), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: While saving to stream: Invalid enumerant value '7'.\n");
}

TEST_F(ShaderObjects, ShaderMembersAreDeclaredInOrder)
{
    const ClassInfo* info = Shader::getClassInfoStatic();
    // Asserted rather than expected, since the lines below index both entries.
    ASSERT_EQ(info->getOwnProperties().size(), 2u);
    EXPECT_EQ(info->getOwnProperties()[0]->getMemberName(), "m_type");
    EXPECT_EQ(info->getOwnProperties()[0]->getTypeName(), "Type");
    EXPECT_EQ(info->getOwnProperties()[1]->getMemberName(), "m_programSourceCode");
    EXPECT_EQ(info->getOwnProperties()[1]->getTypeName(), "std::string");
    const PropertyAbstract* shaders = ShaderProgramGL::getClassInfoStatic()->findProperty("m_shaders");
    ASSERT_NE(shaders, nullptr);
    EXPECT_EQ(shaders->getTypeName(), "std::vector<ShaderGL::Ptr>"); // stored without blanks
}

TEST_F(ShaderObjects, ConcreteFormsAreCreatedByClassNameAndTheAbstractOnesAreNot)
{
    for (const char* name : {"ShaderNull", "ShaderGL", "ShaderProgramNull", "ShaderProgramGL"})
        EXPECT_TRUE(registry().getFactories().count(name)) << name;
    // ShaderUniformUpdaterConcrete is a template, and its factories carry the value type in their
    // names, as in ShaderUniformUpdaterConcretefloat. The bare class name therefore creates
    // nothing.
    for (const char* name :
         {"Shader", "ShaderProgram", "ShaderUniformUpdater", "ShaderUniformUpdaterConcrete"})
        EXPECT_FALSE(registry().getFactories().count(name)) << name;
}

TEST_F(ShaderObjects, NullShaderIsAlwaysCompiledAndSilent)
{
    ShaderNull shader("s");
    EXPECT_TRUE(shader.isCompiled());
    // The text is deliberately invalid: it is stored as given, and neither the compiled state nor
    // the log reacts to it.
    shader.setSource("not glsl", Shader::FragmentShader);
    EXPECT_EQ(shader.m_programSourceCode, "not glsl");
    EXPECT_EQ(shader.m_type, Shader::FragmentShader);
    EXPECT_TRUE(shader.isCompiled());
    EXPECT_EQ(shader.getLog(false), "");
}

TEST_F(ShaderObjects, NullShaderLoadsItsSourceFromTheBundleOrNothing)
{
    ShaderNull shader("s");
    // Old text is put in first so that a failed load shows: the source is emptied instead of kept,
    // while the stage type is still taken over.
    shader.m_programSourceCode = "old";
    shader.loadFromFile("no such shader.vsh", Shader::FragmentShader);
    EXPECT_EQ(shader.m_programSourceCode, "");
    EXPECT_EQ(shader.m_type, Shader::FragmentShader);
}

TEST_F(ShaderObjects, NullProgramLinksAlwaysAndHasNoUniforms)
{
    ShaderProgramNull program("p");
    EXPECT_FALSE(program.isLinked());
    EXPECT_TRUE(program.link());
    EXPECT_TRUE(program.isLinked());
    // Every name gets location 0, even the empty one, so a caller can't tell from the location
    // whether a uniform exists.
    EXPECT_EQ(program.getUniformLocation("projectionMatrix"), 0);
    EXPECT_EQ(program.getUniformLocation(""), 0);
    EXPECT_EQ(program.getMaxVertexAttributes(), 0);
    EXPECT_EQ(program.getLog(true), "");
    EXPECT_TRUE(program.use());

    ShaderNull shader("s");
    // The program takes the call but keeps no reference, which the count of 0 confirms.
    program.attachShader(&shader);
    EXPECT_EQ(program.getShaderCount(), 0u);
}

TEST_F(ShaderObjects, NullProgramMakesNullShadersAndKeepsNoneOfThem)
{
    ShaderProgramNull program("p");
    const Shader::Ptr made = program.createShaderFromFile("PlainVanilla.vsh", Shader::VertexShader);
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->getClassName(), "ShaderNull");
    EXPECT_EQ(made->m_programSourceCode, ""); // nothing is loaded
    const Shader::Ptr empty = program.createShader();
    EXPECT_STREQ(empty->getClassName(), "ShaderNull");

    // The shaders loadFromFiles makes are not kept by this program, and do not stay behind.
    const size_t objectsBefore = registry().getObjects().size();
    // Both shaders made above are still held and so are counted before and after. Equal counts
    // mean that only what loadFromFiles made itself has gone again.
    EXPECT_TRUE(program.loadFromFiles("a.vsh", "a.fsh"));
    EXPECT_EQ(registry().getObjects().size(), objectsBefore);
}

} // namespace
