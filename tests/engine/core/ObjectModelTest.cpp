/*
 * Exercises the object model through small classes derived from Object: factory creation, declared
 * defaults, generated names, registry lookup, strong and weak pointers, singletons and class
 * ancestry. Most tests take their registry from the fixture through registry(), while the teardown
 * test creates and destroys its own. Objects enter the registry when constructed, are found by
 * class name and object name, and leave it on their last release. The destruction hook and the
 * name clock are static, so the tests that replace them put them back before they end. Later tests
 * compare the registry and the weak links with plain models through long runs of releases.
 */
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "engine/core/Singleton.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace Weft;

namespace
{

class Widget : public Object
{
    WEFT_DECLARE_CLASS(Widget)
public:
    // The true passed to Object lists the widget in the registry under its own class name.
    // Unregistered passes false and is never found there.
    explicit Widget(const std::string& name = s_defaultName) : Object(name, true), m_setByConstructor(7) {}
    ~Widget() override
    {
        if (s_onDestroy)
            s_onDestroy(this);
    }

    int m_untouched = 5;    // declared default 5, constructor leaves it alone
    int m_setByConstructor; // declared default 5, constructor sets 7
    int m_noDefault = 0;
    std::string m_label;    // class type: its default comes only from applyDefaults
    // Lets one object own another, so that releasing the first can release the second in the
    // middle of the first one's destruction. It is not bound as a property.
    SmartPtr<Object> m_held;

    // Called from the destructor body, while the members and the Object base are still whole, so
    // the hook can ask for the name. As a plain function pointer it accepts only lambdas without
    // captures.
    static void (*s_onDestroy)(Widget*);
};
void (*Widget::s_onDestroy)(Widget*) = nullptr;

WEFT_CLASS(Widget, Object)
void Widget::bindClass(ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("int", m_untouched, 5);
    // Declares 5 although the constructor sets 7, so the value shows which of the two was applied
    // last.
    WEFT_MEMBER_DEFAULT("int", m_setByConstructor, 5);
    WEFT_MEMBER("int", m_noDefault);
    WEFT_MEMBER_DEFAULT("std::string", m_label, std::string("plain"));
}

class FancyWidget : public Widget
{
    WEFT_DECLARE_CLASS(FancyWidget)
public:
    explicit FancyWidget(const std::string& name = s_defaultName) : Widget(name) {}
};
WEFT_CLASS(FancyWidget, Widget)
void FancyWidget::bindClass(ClassInfo&)
{
}

class Unregistered : public Object
{
public:
    Unregistered() : Object("loose", false) {}
};

using ObjectModel = WeftTest::RegistryTest;

// Creation leaves 7 in m_setByConstructor and an empty m_label. Only applyDefaults writes the
// declared 5 and "plain", overwriting what the constructor chose.
TEST_F(ObjectModel, FactoryKeepsWhatTheConstructorSetsAndApplyDefaultsImposesTheDeclaredDefaults)
{
    Widget::Ptr w(static_cast<Widget*>(registry().createObject("Widget", "w", nullptr, false)));
    ASSERT_TRUE(w);
    EXPECT_EQ(5, w->m_untouched);
    EXPECT_EQ(7, w->m_setByConstructor);
    EXPECT_EQ(0, w->m_noDefault);
    EXPECT_EQ("", w->m_label);
    w->applyDefaults();
    EXPECT_EQ("plain", w->m_label);
    EXPECT_EQ(5, w->m_setByConstructor);
}

TEST_F(ObjectModel, GeneratedNameHasCounterAndHexUtcTime)
{
    // A fixed clock makes the suffix predictable. 97d47c is unpadded hex run together: 9 seconds,
    // 7 minutes, d for hour 13, 4 for the day of the year counted from zero, 7c for 124 years
    // since 1900.
    Object::s_pNameClock = []() -> std::time_t {
        std::tm t{};
        t.tm_year = 124; // 2024-01-05 13:07:09 UTC
        t.tm_mon = 0;
        t.tm_mday = 5;
        t.tm_hour = 13;
        t.tm_min = 7;
        t.tm_sec = 9;
        return timegm(&t);
    };
    // The counter is used before it is advanced: a takes 42, the unlisted object uses up 43, and c
    // gets 44.
    Object::s_nObjectsCreated = 42;
    Object::Ptr a(new Object());
    Object::Ptr b(new Unregistered());
    Object::Ptr c(new Object());
    // The real clock is back before the names are read, so they must have been fixed at
    // construction.
    Object::s_pNameClock = []() { return std::time(nullptr); };
    EXPECT_EQ("42-97d47c", a->getName());
    EXPECT_EQ("44-97d47c", c->getName()); // the unregistered object counted too
}

TEST_F(ObjectModel, ReuseMatchesClassAndNameExactly)
{
    Object* first = registry().createObject("Widget", "w", nullptr, true);
    // The last argument asks for reuse: an object with the same class and name is returned instead
    // of a new one. The same name under another class does not count, and "W" does not match "w".
    EXPECT_EQ(first, registry().createObject("Widget", "w", nullptr, true));
    Object* other = registry().createObject("Object", "w", nullptr, true);
    EXPECT_NE(first, other);
    EXPECT_EQ(nullptr, registry().createObject("NoSuchClass", "w", nullptr, false));
    EXPECT_EQ(nullptr, registry().findObject("Widget", "W"));
}

TEST_F(ObjectModel, LookupUsesOwnClassNameOnly)
{
    FancyWidget::Ptr f(new FancyWidget("f"));
    EXPECT_EQ(nullptr, registry().findObject("Widget", "f"));
    EXPECT_EQ(f.get(), registry().findObject("FancyWidget", "f"));
    Widget::Ptr asBase;
    // The typed overload searches under the class name it is given and stores the result in a
    // pointer to the base class, so a FancyWidget can be fetched as a Widget.
    EXPECT_TRUE(registry().findObject<Widget>(asBase, "FancyWidget", "f"));
    Unregistered::Ptr loose(new Unregistered());
    EXPECT_EQ(nullptr, registry().findObject("Object", "loose"));
}

TEST_F(ObjectModel, TypedCreationMakesExactlyThatClass)
{
    Widget::Ptr w;
    // The template argument picks the class here, not the text "FancyWidget". The object is
    // therefore listed as a Widget, and the reuse call below finds it under that name.
    EXPECT_TRUE(registry().createObject<Widget>(w, "FancyWidget", "plain", nullptr, false));
    EXPECT_STREQ("Widget", w->getClassName());
    Widget::Ptr again;
    registry().createObject<Widget>(again, "Widget", "plain", nullptr, true);
    EXPECT_EQ(w.get(), again.get());
}

TEST_F(ObjectModel, WeakPtrsClearWhenTargetDies)
{
    Object* raw = new Object("target");
    Object::Ptr strong(raw);
    Object::WeakPtr a(raw), b(raw), c(a);
    // A moved link has to be known to the target at its new address, or it would keep a dangling
    // pointer when strong lets go.
    Object::WeakPtr moved(std::move(b));
    strong = nullptr;
    EXPECT_FALSE(a);
    EXPECT_FALSE(c);
    EXPECT_FALSE(moved);
}

TEST_F(ObjectModel, LastReleaseUnlistsBeforeDestructorRuns)
{
    // Static because the hook's lambda cannot capture locals.
    static bool foundDuringDestruction;
    // Starts as true so that the test also fails if the hook never runs.
    foundDuringDestruction = true;
    Widget::s_onDestroy = [](Widget* w) {
        foundDuringDestruction = ObjectRegistry::s_pInstance->findObject("Widget", w->getName()) != nullptr;
    };
    { Widget::Ptr w(new Widget("dying")); }
    Widget::s_onDestroy = nullptr;
    EXPECT_FALSE(foundDuringDestruction);
}

TEST_F(ObjectModel, SmartPtrAssignmentFromObjectHeldOnlyByOldTarget)
{
    Widget::Ptr outer(new Widget("outer"));
    outer->m_held = new Object("inner");
    Object::WeakPtr watch(outer->m_held.get());
    Object::Ptr p(outer.get());
    outer = nullptr;
    // The source of this assignment lives inside the object that p is about to release. The new
    // reference must be taken before the old one is dropped, or inner would die with outer before
    // p could hold it.
    p = static_cast<Widget*>(p.get())->m_held; // releasing outer frees the only other holder of inner
    ASSERT_TRUE(watch);
    EXPECT_EQ("inner", p->getName());
    // One reference is left, p's own; the one in outer's m_held went with outer.
    EXPECT_EQ(1u, p->getReferenceCount());
}

// Uses plain TEST because it needs full control over when a registry exists.
TEST(ObjectRegistryTeardown, DestroysUnheldKeepsHeldAndFactoriesSurvive)
{
    Object::Ptr survivor;
    Object::WeakPtr unheld;
    {
        ObjectRegistry* registry = new ObjectRegistry();
        unheld = registry->createObject("Widget", "never-held", nullptr, false);
        survivor = registry->createObject("Widget", "held", nullptr, false);
        // An unheld object holding another unheld one: destroying the first frees the second mid-walk.
        Widget* chain = static_cast<Widget*>(registry->createObject("Widget", "chain", nullptr, false));
        chain->m_held = registry->createObject("Widget", "chained", nullptr, false);
        // Teardown must cope with its list shrinking under it, since chain takes chained along.
        // Objects with an outside holder, like survivor, are left alive.
        ObjectRegistry::destroyInstance();
    }
    EXPECT_FALSE(unheld);
    ASSERT_TRUE(survivor);
    survivor = nullptr; // released with no registry: just destroyed

    ObjectRegistry* second = new ObjectRegistry();
    // The factory set up by WEFT_CLASS outlives the first registry and appears in the second
    // without being registered again.
    EXPECT_EQ(1u, second->getFactories().count("Widget"));
    Object::Ptr made(second->createObject("Widget", "again", nullptr, false));
    EXPECT_TRUE(made);
    // Released while the second registry still exists, so this object takes the ordinary path out
    // of the list.
    made = nullptr;
    ObjectRegistry::destroyInstance();
}

TEST_F(ObjectModel, FirstQueuedFactoryWinsForDuplicateName)
{
    ObjectFactory<Object> impostor("Widget", Object::getClassInfoStatic());
    // The return value is the factory in force for the name, here the earlier one. Had the
    // impostor won, the object made below would report the class "Object".
    EXPECT_NE(static_cast<ObjectFactoryBase*>(&impostor), registry().registerFactory("Widget", &impostor));
    Object::Ptr w(registry().createObject("Widget", "w", nullptr, false));
    EXPECT_STREQ("Widget", w->getClassName());
}

class Director : public Object, public ObjectSingleton<Director>
{
public:
    // Installing from the constructor makes the singleton hold a reference, so the test needs only
    // weak links to watch lifetimes.
    explicit Director(const std::string& name) : Object(name, true) { installSingleton(); }
};

TEST_F(ObjectModel, ReplacedObjectSingletonDoesNotClearItsSuccessor)
{
    Object::WeakPtr first(new Director("first"));
    Object::WeakPtr second(new Director("second")); // replacing releases, and so destroys, the first
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.get(), static_cast<Object*>(Director::getInstance()));
    // Drops the only strong reference, which destroys the second director.
    Director::releaseInstance();
    EXPECT_FALSE(second);
}

class Board : public Singleton<Board>
{
};

TEST(SingletonTest, DestroyingAnOldInstanceKeepsTheCurrentOne)
{
    Board* older = new Board();
    // Constructing a second board makes it the current instance. Deleting the older one may clear
    // the pointer only if it still points to that older board.
    Board current;
    delete older;
    EXPECT_EQ(&current, Board::getInstance());
}

TEST_F(ObjectModel, IsKindOfFollowsParents)
{
    FancyWidget::Ptr f(new FancyWidget("f"));
    EXPECT_TRUE(f->isKindOf(Widget::getClassInfoStatic()));
    EXPECT_TRUE(f->isKindOf(Object::getClassInfoStatic()));
    Widget::Ptr w(new Widget("w"));
    EXPECT_FALSE(w->isKindOf(FancyWidget::getClassInfoStatic()));
}

} // namespace

namespace
{

// Against a plain model of the registry (its list in construction order): objects of many
// names, some shared, of two classes, released in a scrambled order, with every lookup checked
// after every step.
TEST_F(ObjectModel, LookupsAndTheListFollowConstructionOrderThroughAnyReleases)
{
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i)
        names.push_back("n" + std::to_string(i));
    std::vector<Object::Ptr> held;
    std::vector<Object*> model;
    for (int round = 0; round < 150; ++round)
    {
        // 7 and 45 share no factor, so 150 rounds use each of n0 to n44 three or four times, while
        // n45 to n59 stay unused and must be reported as missing.
        const std::string& name = names[size_t(round * 7) % 45]; // 45 of the names, most of them twice or more
        // As 45 is a multiple of 3, a repeated name gets the same class again: n0, n3, n6 and so
        // on are Widgets, the others Objects. Asking for the other class must find nothing.
        Object* made = round % 3 == 0 ? static_cast<Object*>(new Widget(name)) : new Object(name);
        held.push_back(made);
        model.push_back(made);
    }
    const auto expectMatchesModel = [&](int step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(model, registry().getObjects());
        for (const char* className : {"Object", "Widget"})
            for (const std::string& name : names)
            {
                // Of several objects with one name and class, the lookup must return the one
                // constructed first that is still alive.
                Object* earliest = nullptr;
                for (Object* o : model)
                    if (o->getName() == name && std::string(o->getClassName()) == className)
                    {
                        earliest = o;
                        break;
                    }
                ASSERT_EQ(earliest, registry().findObject(className, name)) << className << " " << name;
                const auto entry = registry().findObjectEntry(className, name);
                // A failed entry lookup gives the end of the list, which is mapped to null to
                // compare with the model.
                ASSERT_EQ(earliest, entry == registry().getObjects().end() ? nullptr : *entry);
            }
    };
    expectMatchesModel(-1);
    // Oldest, newest, middle of a run of one name, and so on until none is left.
    for (int step = 0; !held.empty() && !HasFatalFailure(); ++step)
    {
        // The stride scatters the releases: with 150 objects the first indices are 0, 37, 74, 111
        // and then 148 % 146 = 2. The modulus follows the shrinking size, so the index stays in
        // range.
        const size_t index = (size_t(step) * 37) % held.size();
        Object* going = held[index].get();
        model.erase(std::find(model.begin(), model.end(), going));
        // held and model share one order, so the same object leaves both. This erase drops its
        // last reference and destroys it.
        held.erase(held.begin() + std::ptrdiff_t(index));
        expectMatchesModel(step);
    }
    EXPECT_TRUE(registry().getObjects().empty());
}

TEST_F(ObjectModel, ReuseExistingFindsTheSurvivorAfterTheFirstOfANameDies)
{
    Widget::Ptr first(static_cast<Widget*>(registry().createObject("Widget", "shared", nullptr, false)));
    Widget::Ptr second(static_cast<Widget*>(registry().createObject("Widget", "shared", nullptr, false)));
    ASSERT_NE(first, second);
    EXPECT_EQ(first.get(), registry().createObject("Widget", "shared", nullptr, true));
    // The name must now lead to the second object instead of vanishing along with the first.
    first = nullptr;
    EXPECT_EQ(second.get(), registry().createObject("Widget", "shared", nullptr, true));
    second = nullptr;
    // With both gone, a reuse request falls back to creating an object, and that one is listed.
    Widget::Ptr third(static_cast<Widget*>(registry().createObject("Widget", "shared", nullptr, true)));
    EXPECT_EQ(third.get(), registry().findObject("Widget", "shared"));
}

// Many WeakPtrs to one target, dropped and moved in any order: each one that is left still
// clears when the target dies, and none that is gone is touched.
TEST_F(ObjectModel, ManyWeakPtrsToOneTargetComeAndGoInAnyOrder)
{
    Object::Ptr target(new Object("target"));
    std::vector<std::unique_ptr<Object::WeakPtr>> links;
    for (int i = 0; i < 64; ++i)
        links.emplace_back(new Object::WeakPtr(target.get()));
    // The 64 links fall into three groups by index modulo 3: 22 are dropped here, 21 are moved,
    // and 21 stay, of which every other one is aimed at another object.
    for (size_t i = 0; i < links.size(); i += 3)
        links[i].reset();
    std::vector<Object::WeakPtr> moved; // grows, so every element is moved again and again
    for (size_t i = 1; i < links.size(); i += 3)
    {
        moved.push_back(std::move(*links[i]));
        // Destroying the emptied source must not disturb the link that was moved out of it.
        links[i].reset();
    }
    Object::Ptr other(new Object("other"));
    for (size_t i = 2; i < links.size(); i += 6)
        *links[i] = other.get();
    for (const Object::WeakPtr& link : moved)
        EXPECT_EQ(target.get(), link.get());
    target = nullptr;
    for (const Object::WeakPtr& link : moved)
        EXPECT_FALSE(link);
    // Indices 2, 8, 14 and so on were aimed at other before target died and keep it. Indices 5,
    // 11, 17 and so on still pointed to target and are now null.
    for (size_t i = 2; i < links.size(); i += 3)
        EXPECT_EQ(i % 6 == 2 ? other.get() : nullptr, links[i]->get()) << i;
    links.clear();
    moved.clear();
    // After all earlier links to other are gone, a new one must still be tracked and cleared.
    Object::WeakPtr last(other.get());
    other = nullptr;
    EXPECT_FALSE(last);
}

} // namespace
