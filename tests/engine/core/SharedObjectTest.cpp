/*
 * Checks that a tree of named text values, opened by name, reaches the settings store and comes
 * back the same. The tree is changed in memory through its nodes and is written by flush or when
 * the last reference to its object is released, so the tests use inner blocks to force that
 * release before they look. They then open the name again or read the store directly. Two tests
 * fork, so that a second process does the reading or the exiting, and the last group counts writes
 * through a hook in the store.
 */
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "engine/core/SharedObject.h"
#include "platform/SettingsStore.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace Weft;

namespace
{

using Texts = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

// What the store holds under a top-level name, seen through the bridge.
struct Stored
{
    bool exists = false;
    Texts values;
    Names children;
};

// Closes the store only when the open succeeded. Children come back as names alone; to see a
// child's values a test has to open it below its parent.
Stored stored(const std::string& name)
{
    Stored result;
    result.exists = Platform::storeOpenForRead(name);
    if (result.exists)
    {
        Platform::storeReadValues(result.values);
        Platform::storeReadChildNames(result.children);
        Platform::storeClose();
    }
    return result;
}

class SharedObjectTest : public WeftTest::RegistryTest
{
protected:
    // As a fixture member this exists from before SetUp until after TearDown, so it is in place
    // for the writes that released objects make in between.
    WeftTest::TempDataDir m_data;
};

} // namespace

TEST_F(SharedObjectTest, ANameNeverWrittenGivesAnEmptyTreeAndIsStoredEmptyWhenDestroyed)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("fresh");
        EXPECT_TRUE(object->getData().m_values.empty());
        EXPECT_TRUE(object->getData().m_children.empty());
        // Opening a name writes nothing by itself. The empty tree checked below appears only when
        // the object is released at the end of this block.
        EXPECT_FALSE(stored("fresh").exists);
    }
    const Stored after = stored("fresh");
    EXPECT_TRUE(after.exists);
    EXPECT_TRUE(after.values.empty());
    EXPECT_TRUE(after.children.empty());
}

TEST_F(SharedObjectTest, AFlushedTreeOpensAgainTheSame)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("player-data");
        object->getData().setValue("a", 1);
        SharedObject::Node& b = object->getData().resetChild("b");
        b.setValue("c", 2);
        b.resetChild("d").setValue("e", std::string("deep"));
        object->flush();
    }
    SharedObject::Ptr again = SharedObject::getLocal("player-data");
    SharedObject::Node& root = again->getData();
    // Values are held as text, so the integer 1 comes back as "1".
    EXPECT_EQ(root.m_values, (Texts {{"a", "1"}}));
    ASSERT_EQ(root.m_children.count("b"), 1u);
    EXPECT_EQ(root.m_children["b"].m_values, (Texts {{"c", "2"}}));
    EXPECT_EQ(root.m_children["b"].m_children["d"].m_values, (Texts {{"e", "deep"}}));
}

TEST_F(SharedObjectTest, LevelStringsAndOtherBytesRoundTripExactlyInAFreshProcess)
{
    const std::string level = "3~12:100,-20@45|7:0.5,-0@359.9|";
    // The length of 19 covers the 15 bytes before the zero byte, the zero byte itself and the
    // three letters after it. Without it the string would end at the zero.
    const std::string awkward = std::string(" lead\n\ttrail \r\n\0end", 19);
    {
        SharedObject::Ptr object = SharedObject::getLocal("user-levels");
        object->getData().setValue("slot0", level);
        object->getData().setValue("slot8", awkward);
        object->getData().setValue(awkward, std::string("key with bytes"));
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        SharedObject::Ptr read = SharedObject::getLocal("user-levels");
        std::string slot0, slot8, byKey;
        const bool same = read->getData().getValue("slot0", slot0) && slot0 == level &&
                          read->getData().getValue("slot8", slot8) && slot8 == awkward &&
                          read->getData().getValue(awkward, byKey) && byKey == "key with bytes";
        // Ends the child without running destructors or returning into the test runner, so the
        // child does not release its object. The exit status carries the result: 0 when all three
        // values matched.
        std::_Exit(same ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit status has a meaning only if the child exited normally, so this has to hold before
    // it is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SharedObjectTest, AKeyUsedForAValueAndAChildIsReadBackAsTheChildOnly)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("both");
        object->getData().setValue("k", 5);
        // Values and children are separate maps in memory, so both entries for k exist until the
        // tree has been stored and opened again.
        object->getData().resetChild("k").setValue("inner", 6);
    }
    SharedObject::Ptr again = SharedObject::getLocal("both");
    EXPECT_TRUE(again->getData().m_values.empty());
    ASSERT_EQ(again->getData().m_children.count("k"), 1u);
    EXPECT_EQ(again->getData().m_children["k"].m_values, (Texts {{"inner", "6"}}));
}

TEST_F(SharedObjectTest, ClearThenFlushStoresAnEmptyTree)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("castles-crushed");
        object->getData().setValue("c0", 3);
        object->getData().resetChild("x");
        object->flush();
        object->clear();
        object->flush();
        // Looks while the object is still alive, so the empty tree found here comes from the
        // second flush and not from the release.
        const Stored now = stored("castles-crushed");
        EXPECT_TRUE(now.exists);
        EXPECT_TRUE(now.values.empty());
        EXPECT_TRUE(now.children.empty());
    }
    SharedObject::Ptr again = SharedObject::getLocal("castles-crushed");
    EXPECT_TRUE(again->getData().m_values.empty());
    EXPECT_TRUE(again->getData().m_children.empty());
}

TEST_F(SharedObjectTest, ResetChildCreatesAMissingChildAndEmptiesAnExistingOne)
{
    SharedObject::Node node;
    SharedObject::Node& created = node.resetChild("skins");
    EXPECT_TRUE(created.m_values.empty());
    created.setValue("skin_2", 1);
    created.resetChild("nested");
    SharedObject::Node& emptied = node.resetChild("skins");
    // The child is emptied in place, so a reference to it stays usable after the reset, while the
    // nodes below it are gone.
    EXPECT_EQ(&emptied, &created);
    EXPECT_TRUE(emptied.m_values.empty());
    EXPECT_TRUE(emptied.m_children.empty());
    EXPECT_EQ(node.m_children.size(), 1u);
}

TEST_F(SharedObjectTest, GetValueReadsTheTextFormOrLeavesTheOutputUnchanged)
{
    SharedObject::Node node;
    node.setValue("count", 12);
    node.setValue("ratio", 0.25f);
    node.setValue("flag", true);
    EXPECT_EQ(node.m_values, (Texts {{"count", "12"}, {"flag", "true"}, {"ratio", "0.25"}}));

    int count = -1;
    EXPECT_TRUE(node.getValue("count", count));
    EXPECT_EQ(count, 12);
    // The output keeps its 77 when the key is absent, so a caller can put a default there before
    // the call.
    int missing = 77;
    EXPECT_FALSE(node.getValue("absent", missing));
    EXPECT_EQ(missing, 77);
    float ratio = 0;
    EXPECT_TRUE(node.getValue("ratio", ratio));
    EXPECT_EQ(ratio, 0.25f);
    bool flag = false;
    EXPECT_TRUE(node.getValue("flag", flag));
    EXPECT_TRUE(flag);
}

TEST_F(SharedObjectTest, AnIntegerValueIsStoredAsItsDecimalText)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("player-data");
        object->getData().setValue("currentSkin", 2);
        object->getData().resetChild("skins").setValue("skin_2", -40);
    }
    EXPECT_EQ(stored("player-data").values, (Texts {{"currentSkin", "2"}}));
    EXPECT_EQ(stored("player-data").children, (Names {"skins"}));
    // Opens nest: the second one looks for skins below player-data, and each open needs its own
    // close.
    ASSERT_TRUE(Platform::storeOpenForRead("player-data"));
    ASSERT_TRUE(Platform::storeOpenForRead("skins"));
    Texts values;
    Platform::storeReadValues(values);
    Platform::storeClose();
    Platform::storeClose();
    EXPECT_EQ(values, (Texts {{"skin_2", "-40"}}));
}

TEST_F(SharedObjectTest, OfTwoObjectsWithOneNameTheLastFlushedDecides)
{
    SharedObject::Ptr first = SharedObject::getLocal("unlocked-ammo");
    SharedObject::Ptr second = SharedObject::getLocal("unlocked-ammo");
    // Each call gives a separate object with its own copy of the tree, so a change in one is not
    // seen in the other.
    EXPECT_NE(first.get(), second.get());
    first->getData().setValue("who", std::string("first"));
    second->getData().setValue("who", std::string("second"));
    second->flush();
    first->flush();
    EXPECT_EQ(stored("unlocked-ammo").values, (Texts {{"who", "first"}}));
    // A flush writes the whole tree even if this object has not changed since its last flush. That
    // is how the second object's value replaces the first one's here.
    second->flush();
    EXPECT_EQ(stored("unlocked-ammo").values, (Texts {{"who", "second"}}));
}

TEST_F(SharedObjectTest, AnObjectMadeByClassNameStartsEmptyAndWritesUnderItsName)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("made");
        object->getData().setValue("old", 1);
    }
    {
        SharedObject::Ptr made = SmartPtr<SharedObject>::dynamicCast(
            registry().createObject("SharedObject", "made", nullptr, false));
        ASSERT_NE(made.get(), nullptr);
        EXPECT_STREQ(made->getClassName(), "SharedObject");
        EXPECT_EQ(made->getClassInfo()->getName(), "SharedObject");
        EXPECT_EQ(made->getClassInfo()->getParent()->getName(), "Object");
        EXPECT_TRUE(made->isRegistered());
        // Creating by class name does not load the stored tree. The release then replaces what was
        // stored, so "old" is gone and only "new" remains.
        EXPECT_TRUE(made->getData().m_values.empty());
        made->getData().setValue("new", 2);
    }
    EXPECT_EQ(stored("made").values, (Texts {{"new", "2"}}));
}

TEST_F(SharedObjectTest, ATreeHeldUntilProgramExitIsWrittenAtExit)
{
    // The child ends with std::exit, which flushes the buffers it inherited, so output still
    // pending here would be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // Released by static destruction, as a singleton's reference is.
        static SharedObject::Ptr s_held = SharedObject::getLocal("held");
        s_held->getData().setValue("kept", 1);
        // Runs static destructors, which std::_Exit would skip. The object is destroyed before
        // statics that were complete earlier.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(stored("held").values, (Texts {{"kept", "1"}}));
}

namespace
{

// Counts the durable writes of the settings store (one rename per file written).
bool countRename(Weft::Platform::SettingsStore::WriteStep step, void* count)
{
    if (step == Weft::Platform::SettingsStore::WS_Renamed)
        ++*static_cast<int*>(count);
    return true;
}

class SharedObjectWrites : public SharedObjectTest
{
protected:
    void SetUp() override
    {
        SharedObjectTest::SetUp();
        Weft::Platform::SettingsStore::getInstance().setWriteStepHook(&countRename, &m_writes);
    }
    void TearDown() override
    {
        // The store is a singleton that outlives the fixture, so the hook has to go before
        // m_writes, to which it holds a pointer.
        Weft::Platform::SettingsStore::getInstance().setWriteStepHook(nullptr, nullptr);
        SharedObjectTest::TearDown();
    }
    int m_writes = 0;
};

} // namespace

// Releasing a shared object writes its tree only when the store does not already hold it.
TEST_F(SharedObjectWrites, ReleasingWritesOnlyATreeTheStoreDoesNotHold)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("progress");
        object->getData().setValue("shots", 3);
        object->flush();
    }
    // The flush made the one write; the release right after it found nothing new to store.
    ASSERT_EQ(m_writes, 1);

    // The cases share one stored tree and each starts from what the one before left, so their
    // order matters. "changed" leaves shots at 4, which is why setting 5 and then 4 again in
    // "changed back" costs no write. "flushed, then changed" writes twice: once for the flush and
    // once for the 6 at release.
    const struct
    {
        const char* what;
        void (*use)(SharedObject& object);
        int writes;
    } cases[] = {
        {"opened and released", [](SharedObject&) {}, 0},
        {"read only", [](SharedObject& o) { int v = 0; o.getData().getValue("shots", v); }, 0},
        {"flushed unchanged", [](SharedObject& o) { o.flush(); }, 1},
        {"changed", [](SharedObject& o) { o.getData().setValue("shots", 4); }, 1},
        {"changed back", [](SharedObject& o) { o.getData().setValue("shots", 5); o.getData().setValue("shots", 4); }, 0},
        {"changed and flushed", [](SharedObject& o) { o.getData().setValue("shots", 5); o.flush(); }, 1},
        {"flushed, then changed", [](SharedObject& o) { o.flush(); o.getData().setValue("shots", 6); }, 2},
        {"child added", [](SharedObject& o) { o.getData().resetChild("skins"); }, 1},
        {"cleared", [](SharedObject& o) { o.clear(); }, 1},
    };
    for (const auto& c : cases)
    {
        m_writes = 0;
        {
            SharedObject::Ptr object = SharedObject::getLocal("progress");
            c.use(*object);
        }
        // Checked after the inner block, since the write made by a release happens at its closing
        // brace.
        EXPECT_EQ(m_writes, c.writes) << c.what;
    }
    m_writes = 0;
    { SharedObject::Ptr fresh = SharedObject::getLocal("never-written"); }
    EXPECT_EQ(m_writes, 1) << "a name the store does not hold is written when released";
}

TEST_F(SharedObjectWrites, ReleasingAnUnchangedCopyKeepsWhatAnotherCopyWrote)
{
    {
        SharedObject::Ptr object = SharedObject::getLocal("unlocked-ammo");
        object->getData().setValue("who", std::string("first"));
    }
    SharedObject::Ptr reader = SharedObject::getLocal("unlocked-ammo");
    SharedObject::Ptr writer = SharedObject::getLocal("unlocked-ammo");
    writer->getData().setValue("who", std::string("writer"));
    writer->flush();
    // The reader still holds "first" while the store holds "writer", and yet nothing is written. A
    // release therefore depends on whether this copy changed since it was loaded or flushed, not
    // on what the store holds by now; otherwise it would undo the writer's change.
    reader = nullptr;
    EXPECT_EQ(stored("unlocked-ammo").values, (Texts {{"who", "writer"}}));
}
