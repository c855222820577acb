// Compiled at -O2 in every build type: what an object created by class name holds must not depend
// on how far the compiler may remove stores around its construction.
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Weft;

namespace
{

// Constructed inline in this file, so the optimiser sees the whole creation.
class Gauge : public Object
{
    WEFT_DECLARE_CLASS(Gauge)
public:
    explicit Gauge(const std::string& name = s_defaultName) : Object(name, true), m_needle(3.5f) {}

    int m_ticks = 12;        // declared default 12
    float m_needle = 0.0f;   // declared default 0, the constructor sets 3.5
    bool m_isLit = true;     // declared default true
    Vector2f m_pivot{2, -1}; // declared default (2,-1)
    int m_marks[3] = {4, 4, 4};
};

WEFT_CLASS(Gauge, Object)
void Gauge::bindClass(ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("int", m_ticks, 12);
    WEFT_MEMBER_DEFAULT("float", m_needle, 0.0f);
    WEFT_MEMBER_DEFAULT("bool", m_isLit, true);
    WEFT_MEMBER_DEFAULT("Vector2D", m_pivot, Vector2f(2, -1));
    WEFT_MEMBER_DEFAULT("int", m_marks, 4);
}

using ObjectDefaults = WeftTest::RegistryTest;

TEST_F(ObjectDefaults, CreationByClassNameKeepsInitialisersAndWhatTheConstructorSets)
{
    Object::Ptr made(registry().createObject("Gauge", "g", nullptr, false));
    Gauge* gauge = dynamic_cast<Gauge*>(made.get());
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(12, gauge->m_ticks);
    EXPECT_EQ(3.5f, gauge->m_needle);
    EXPECT_TRUE(gauge->m_isLit);
    EXPECT_EQ(Vector2f(2, -1), gauge->m_pivot);
    EXPECT_EQ(4, gauge->m_marks[2]);
    gauge->applyDefaults();
    EXPECT_EQ(0.0f, gauge->m_needle);
}

// Members whose value after creation by class name is not their declared default: the
// constructor sets them, or (the last three classes) the game makes these objects itself and then
// calls applyDefaults(), so by class name they keep their initialisers.
const std::set<std::pair<std::string, std::string>> kNotTheDeclaredDefault = {
    {"Gauge", "m_needle"},                      // above
    {"Bird", "m_scale"},                        // a random size
    {"BlackHole", "m_lifespan"},                // its life in updates
    {"BombExplosion", "m_rotationDegrees"},     // a random turn
    {"BombExplosion", "m_scale"},
    {"BombExplosionBig", "m_color"},
    {"BombExplosionBig", "m_isMarkedForDeletion"}, // nothing to show without a world
    {"Game", "m_isTouchEnabled"},
    {"GizmoButtonRotate", "m_rotationDegrees"},
    {"GizmoButtonRotate", "m_isDragEnabled"},
    {"HUDEditingButtonDisplay", "m_selectedMode"},
    {"PotionDissolverEffect", "m_lifespan"},
    {"TextField", "m_isTouchEnabled"},
    {"Character", "m_nMinBirdsForDeath"},
    {"Character", "m_durationFirstRoostToDeathCheck"},
    {"Moonstone", "m_attractionRadius"},
    {"Moonstone", "m_attractionPower"},
    {"Moonstone", "m_selfMagnetismScalar"},
    {"Moonstone", "m_bombMagnetismScalar"},
    {"Moonstone", "m_maxAttractionUpdates"},
    {"PotionFlock", "m_classFlockMember"},
    {"PotionFlock", "m_launchAngleSpread"},
    {"PotionFlock", "m_launchSpeedBase"},
    {"PotionFlock", "m_launchSpeedRange"},
    {"PotionFlock", "m_maxFlockMembers"},
    {"PotionFlock", "m_maxMembersToSpawn"},
    {"PotionFlock", "m_maxExtantBirds"},
    {"PotionFlock", "m_minDelayBetweenSpawns"},
    {"PotionFlock", "m_maxBirdLifespan"},
    {"PotionFlock", "m_memberCollisionRadius"},
};

TEST_F(ObjectDefaults, EveryRegisteredClassStartsFromItsDeclaredDefaults)
{
    std::vector<std::string> classNames;
    for (const auto& entry : registry().getFactories())
        classNames.push_back(entry.first);
    ASSERT_GT(classNames.size(), 100u); // the whole engine and game are linked in

    std::set<std::pair<std::string, std::string>> unused = kNotTheDeclaredDefault;
    for (const std::string& className : classNames)
    {
        SCOPED_TRACE(className);
        Object::Ptr object(registry().createObject(className, "defaults-" + className, nullptr, false));
        ASSERT_TRUE(object);
        for (const ClassInfo* info = object->getClassInfo(); info; info = info->getParent())
            for (const PropertyAbstract* declaration : info->getOwnProperties())
            {
                const std::string created = declaration->getValueAsString(object.get());
                declaration->applyDefault(object.get());
                const std::string declared = declaration->getValueAsString(object.get());
                if (unused.erase({className, declaration->getMemberName()}))
                    continue;
                EXPECT_EQ(declared, created) << info->getName() << "::" << declaration->getMemberName();
            }
    }
    for (const auto& entry : unused)
        ADD_FAILURE() << "no such member: " << entry.first << "::" << entry.second;
}

} // namespace
