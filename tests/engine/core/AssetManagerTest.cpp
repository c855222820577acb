/*
 * Checks how the asset manager turns catalogue entries into loaders, loads assets through them and
 * purges the ones it retains. Probe classes stand in for real assets and loaders and record what
 * was loaded, from where and how often, so a test can read the outcome from the asset itself. The
 * fixture pairs a temporary resource folder with the singleton manager, which reads assets.xml
 * while it is constructed, so a catalogue has to be written before the manager is created. Tests
 * then look assets up in the object registry to see which ones still exist.
 */
#include "engine/core/AssetManager.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "support/RegistryFixture.h"
#include "support/TempResourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace Weft;

namespace
{

// Its size is the byte count of the file its loader read; it may hold another asset, as a font
// holds its texture.
class ProbeAsset : public Asset
{
    WEFT_DECLARE_CLASS(ProbeAsset)
public:
    explicit ProbeAsset(const std::string& name = s_defaultName) : Asset(name) {}

    size_t getMemorySize() const override { return m_nBytes; }
    float getLoadProgress() const override { return m_isLoaded ? 1.0f : 0.0f; }

    size_t m_nBytes = 0;
    bool m_isLoaded = false;
    // Counts calls to the loader, including those that resolved no file, so a repeated load shows
    // even when the content is the same.
    int m_nLoads = 0;
    // The resolved path, not the one given in the catalogue; empty when the loader's path could
    // not be resolved.
    std::string m_strLoadedFrom;
    // An owning reference: while it is set, the held asset has a holder besides the manager, and a
    // purge must leave it alone.
    Asset::Ptr m_pHeld;
};
WEFT_CLASS(ProbeAsset, Asset)
void ProbeAsset::bindClass(ClassInfo&) {}

// An asset class without a loader class.
class OrphanAsset : public ProbeAsset
{
    WEFT_DECLARE_CLASS(OrphanAsset)
public:
    explicit OrphanAsset(const std::string& name = s_defaultName) : ProbeAsset(name) {}
};
WEFT_CLASS(OrphanAsset, ProbeAsset)
void OrphanAsset::bindClass(ClassInfo&) {}

// Found through the asset's class name with "Loader" appended, so renaming either class breaks the
// pairing.
class ProbeAssetLoader : public AssetLoader
{
    WEFT_DECLARE_CLASS(ProbeAssetLoader)
public:
    explicit ProbeAssetLoader(const std::string& name = s_defaultName) : AssetLoader(name) {}

    void load(Asset* asset) override
    {
        // An asset of another class is left untouched, with no error raised.
        ProbeAsset* probe = dynamic_cast<ProbeAsset*>(asset);
        if (!probe)
            return;
        ++probe->m_nLoads;
        probe->m_strLoadedFrom = resolveFilePath();
        std::string bytes;
        // Without a resolved path nothing is read, so the size is set to 0 and any size from an
        // earlier load is overwritten.
        if (!probe->m_strLoadedFrom.empty())
            Platform::readFileToString(probe->m_strLoadedFrom, bytes);
        probe->m_nBytes = bytes.size();
        // Follows the path and not the content: a resolved file of zero bytes counts as loaded.
        probe->m_isLoaded = !probe->m_strLoadedFrom.empty();
    }

    int m_nExtra = 0; // a member of the loader's own class, read from the catalogue
};
WEFT_CLASS(ProbeAssetLoader, AssetLoader)
void ProbeAssetLoader::bindClass(ClassInfo& info)
{
    // Binding the member is what lets a catalogue property named m_nExtra set it.
    WEFT_MEMBER("int", m_nExtra);
}

// Named like the loader of "Stray" but not a loader.
class StrayLoader : public Object
{
    WEFT_DECLARE_CLASS(StrayLoader)
public:
    explicit StrayLoader(const std::string& name = s_defaultName) : Object(name, true) {}
};
WEFT_CLASS(StrayLoader, Object)
void StrayLoader::bindClass(ClassInfo&) {}

// "NotAnAsset" has a loader, but its objects are not assets.
class NotAnAsset : public Object
{
    WEFT_DECLARE_CLASS(NotAnAsset)
public:
    explicit NotAnAsset(const std::string& name = s_defaultName) : Object(name, true) {}
};
WEFT_CLASS(NotAnAsset, Object)
void NotAnAsset::bindClass(ClassInfo&) {}

// Gives NotAnAsset a working loader, so a null result for that class comes from the type of the
// created object and not from a missing loader.
class NotAnAssetLoader : public ProbeAssetLoader
{
    WEFT_DECLARE_CLASS(NotAnAssetLoader)
public:
    explicit NotAnAssetLoader(const std::string& name = s_defaultName) : ProbeAssetLoader(name) {}
};
WEFT_CLASS(NotAnAssetLoader, ProbeAssetLoader)
void NotAnAssetLoader::bindClass(ClassInfo&) {}

class AssetManagerTest : public WeftTest::RegistryTest
{
protected:
    // The manager goes first, while the base fixture is still set up, because it holds references
    // to assets and loaders. Tests that have already released it reach this call with no instance
    // left.
    void TearDown() override
    {
        AssetManager::releaseInstance();
        RegistryTest::TearDown();
    }

    // Call before createManager(). The entries are pasted in unescaped, so they must be
    // well-formed XML unless a parse error is wanted.
    void writeCatalogue(const std::string& entries)
    {
        m_resources.writeFile("assets.xml", "<assets>" + entries + "</assets>");
    }

    // The constructor installs the new object as the singleton, which owns it; hence the bare new.
    // A test that needs a second manager calls releaseInstance() first.
    AssetManager& createManager()
    {
        new AssetManager();
        return *AssetManager::getInstance();
    }

    // Only looks in the registry and never loads, so null means that the asset is gone or was
    // never created.
    ProbeAsset* probe(const std::string& name)
    {
        return dynamic_cast<ProbeAsset*>(registry().findObject("ProbeAsset", name));
    }

    // A probe asset of exactly bytes, retained by the manager alone.
    ProbeAsset* loadRetained(AssetManager& manager, const std::string& name, size_t bytes)
    {
        // The asset name doubles as the file path, so the file written here is the one the default
        // loader reads.
        m_resources.writeFile(name, std::string(bytes, 'x'));
        // The pointer is borrowed and dangles once a purge takes the asset; tests look it up again
        // with probe() afterwards.
        return dynamic_cast<ProbeAsset*>(manager.getAsset(ObjectID("ProbeAsset", name), true));
    }

    // Searches the existing loaders only, whereas getLoader() would create and remember one. Null
    // means either no such key or a key remembered with a null loader.
    const AssetLoader* catalogued(const AssetManager& manager, const std::string& className, const std::string& name)
    {
        const auto found = manager.getLoaders().find(ObjectID(className, name));
        return found == manager.getLoaders().end() ? nullptr : found->second.get();
    }

    WeftTest::TempResourceDir m_resources;
};

TEST_F(AssetManagerTest, ManagerBecomesSingletonAndReadsTheBundleCatalogue)
{
    writeCatalogue("<object class='ProbeAsset' name='a.txt'/>");
    AssetManager* manager = new AssetManager();
    EXPECT_EQ(manager, AssetManager::getInstance());
    // The singleton's own reference is the only one, so releasing the instance destroys the
    // manager.
    EXPECT_EQ(1u, manager->getReferenceCount());
    // Copied, because the name is needed for the registry lookup after the manager is destroyed.
    const std::string name = manager->getName();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(manager, registry().findObject("AssetManager", name));
    EXPECT_NE(nullptr, catalogued(*manager, "ProbeAsset", "a.txt"));

    AssetManager::releaseInstance();
    EXPECT_EQ(nullptr, AssetManager::getInstance());
    EXPECT_EQ(nullptr, registry().findObject("AssetManager", name));
}

TEST_F(AssetManagerTest, CatalogueEntriesBecomeLoadersWithTheirFilePaths)
{
    writeCatalogue("<object class='ProbeAsset' name='plain.txt'/>"
                   "<object class='ProbeAsset' name='b'>"
                   "  <property name='strFilePath'>data/b.txt</property>"
                   "  <property name='m_nExtra'>7</property>"
                   "</object>"
                   "<object class='ProbeAsset'/>"
                   "<object name='noclass.txt'/>"
                   "<other class='ProbeAsset' name='other.txt'/>"
                   "<object class='Missing' name='m'/>");
    // Captured around the construction alone: entries that cannot be used are skipped without a
    // message.
    testing::internal::CaptureStderr();
    AssetManager& manager = createManager();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());

    struct Case
    {
        const char* objectName;
        const char* filePath;
        int extra;
    };
    const Case cases[] = {{"plain.txt", "plain.txt", 0}, {"b", "data/b.txt", 7}, {"", "", 0}};
    // Six entries give three loaders. The one without a class, the one with another element name
    // and the one of an unknown class leave no key behind, not even a null loader.
    EXPECT_EQ(3u, manager.getLoaders().size());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.objectName);
        const auto* loader = dynamic_cast<const ProbeAssetLoader*>(catalogued(manager, "ProbeAsset", c.objectName));
        ASSERT_NE(nullptr, loader);
        EXPECT_EQ(c.filePath, loader->getFilePath());
        EXPECT_EQ(c.extra, loader->m_nExtra);
        // Loaders made from the catalogue stay out of the object registry; only the manager's map
        // leads to them.
        EXPECT_FALSE(loader->isRegistered());
    }
    // The nameless entry's loader carries a generated name; the key keeps the empty one.
    EXPECT_FALSE(catalogued(manager, "ProbeAsset", "")->getName().empty());
}

TEST_F(AssetManagerTest, LaterCatalogueEntryWithTheSameKeyReplacesTheEarlier)
{
    writeCatalogue("<object class='ProbeAsset' name='a'><property name='strFilePath'>first.txt</property></object>"
                   "<object class='ProbeAsset' name='a'><property name='strFilePath'>second.txt</property></object>");
    AssetManager& manager = createManager();
    ASSERT_EQ(1u, manager.getLoaders().size());
    EXPECT_EQ("second.txt", catalogued(manager, "ProbeAsset", "a")->getFilePath());
}

TEST_F(AssetManagerTest, CatalogueEntryWhoseLoaderClassIsNoLoaderLeavesNothingBehind)
{
    // "Stray" leads to StrayLoader, which exists and can be created but is not an AssetLoader.
    writeCatalogue("<object class='Stray' name='s'/>");
    AssetManager& manager = createManager();
    EXPECT_TRUE(manager.getLoaders().empty());
    // Destroyed, not released at count 0 (which would wrap the count and leave it listed).
    EXPECT_EQ(nullptr, registry().findObject("StrayLoader", "s"));
}

TEST_F(AssetManagerTest, MissingCatalogueIsEmptyAndSilentUnparsableOneReportsItsParseError)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(createManager().getLoaders().empty());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    // The catalogue is read at construction only, so the broken one needs a new manager.
    AssetManager::releaseInstance();

    // The object element is never closed, so the closing assets tag does not match.
    m_resources.writeFile("assets.xml", "<assets><object class='ProbeAsset' name='a'></assets>");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(createManager().getLoaders().empty());
    // Position 0 means that the output starts with this message; no match would give npos and
    // fail.
    EXPECT_EQ(0u, testing::internal::GetCapturedStderr().find("XML Document '" + m_resources.getPath() +
                                                              "/assets.xml' gave parse error"));
}

TEST_F(AssetManagerTest, GetAssetLoadsOnceLoadAssetLoadsEveryCallIntoTheSameObject)
{
    m_resources.writeFile("hello.txt", "hello");
    AssetManager& manager = createManager();

    Asset* first = manager.getAsset(ObjectID("ProbeAsset", "hello.txt"), false);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, manager.getAsset(ObjectID("ProbeAsset", "hello.txt"), true));
    EXPECT_EQ(1, probe("hello.txt")->m_nLoads);
    EXPECT_EQ(5u, first->getMemorySize());
    EXPECT_TRUE(first->isLoaded());
    EXPECT_TRUE(manager.getRetainedAssets().empty()); // found again: not retained again

    // Each loadAsset() call runs the loader again on the existing object: one load from getAsset()
    // plus two here makes three.
    EXPECT_EQ(first, manager.loadAsset("ProbeAsset", "hello.txt", nullptr, false));
    EXPECT_EQ(first, manager.loadAsset("ProbeAsset", "hello.txt", nullptr, false));
    EXPECT_EQ(3, probe("hello.txt")->m_nLoads);
}

TEST_F(AssetManagerTest, UncataloguedLoaderIsCreatedForTheAssetNameAndRemembered)
{
    AssetManager& manager = createManager();
    // No catalogue was written, so this loader is made on demand and its path falls back to the
    // asset name.
    AssetLoader* loader = manager.getLoader(ObjectID("ProbeAsset", "x.png"));
    ASSERT_NE(nullptr, loader);
    EXPECT_EQ("x.png", loader->getFilePath());
    EXPECT_EQ(loader, manager.getLoader(ObjectID("ProbeAsset", "x.png")));

    EXPECT_EQ(nullptr, manager.getLoader(ObjectID("Missing", "x.png")));
    EXPECT_EQ(2u, manager.getLoaders().size()); // the missing one is remembered as null
}

TEST_F(AssetManagerTest, CallerLoaderIsUsedInsteadOfTheCatalogue)
{
    m_resources.writeFile("one.txt", "1");
    m_resources.writeFile("three.txt", "333");
    writeCatalogue("<object class='ProbeAsset' name='a'><property name='strFilePath'>one.txt</property></object>");
    AssetManager& manager = createManager();
    // The two candidate files differ in length, so the size tells which loader ran: 3 bytes for
    // this one, 1 for the catalogue's.
    ProbeAssetLoader::Ptr own(new ProbeAssetLoader("three.txt"));

    Asset* asset = manager.loadAsset("ProbeAsset", "a", own, true);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(3u, asset->getMemorySize());
    // Only the test's reference is left: the manager does not keep a loader passed in by the
    // caller.
    EXPECT_EQ(1u, own->getReferenceCount());
    EXPECT_EQ(1u, manager.getRetainedAssets().size());
}

TEST_F(AssetManagerTest, WithoutLoaderNoAssetIsCreatedForLaterLookups)
{
    AssetManager& manager = createManager();
    // OrphanAsset derives from ProbeAsset, yet ProbeAssetLoader is not used for it: the loader is
    // looked up by the asset's own class name, not by its bases.
    EXPECT_EQ(nullptr, manager.getAsset(ObjectID("OrphanAsset", "o"), true));
    EXPECT_EQ(nullptr, manager.loadAsset("OrphanAsset", "o", nullptr, true));
    // An object left here without being loaded would be found by the next getAsset() and returned
    // as if it were ready.
    EXPECT_EQ(nullptr, registry().findObject("OrphanAsset", "o"));
    EXPECT_EQ(nullptr, manager.findAsset("OrphanAsset", "o"));
    EXPECT_TRUE(manager.getRetainedAssets().empty());

    // With a loader the same class loads.
    m_resources.writeFile("o.txt", "oo");
    ProbeAssetLoader::Ptr loader(new ProbeAssetLoader("o.txt"));
    Asset* asset = manager.loadAsset("OrphanAsset", "o", loader, false);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(asset, manager.findAsset(ObjectID("OrphanAsset", "o")));
}

TEST_F(AssetManagerTest, ObjectThatIsNoAssetGivesNullNewOneDestroyedExistingOneKept)
{
    AssetManager& manager = createManager();
    EXPECT_EQ(nullptr, manager.getAsset(ObjectID("NotAnAsset", "new"), true));
    EXPECT_EQ(nullptr, registry().findObject("NotAnAsset", "new"));

    NotAnAsset::Ptr existing(new NotAnAsset("old"));
    EXPECT_EQ(nullptr, manager.findAsset("NotAnAsset", "old"));
    EXPECT_EQ(nullptr, manager.getAsset(ObjectID("NotAnAsset", "old"), true));
    EXPECT_EQ(existing.get(), registry().findObject("NotAnAsset", "old"));
    // The failed lookup neither kept a reference to the caller's object nor dropped one.
    EXPECT_EQ(1u, existing->getReferenceCount());
    EXPECT_TRUE(manager.getRetainedAssets().empty());
}

TEST_F(AssetManagerTest, FilePathsFromDataStayInsideTheResourceFolder)
{
    m_resources.writeFile("sub/inside.txt", "inside");
    const std::string outside = m_resources.getOutsidePath() + "/outside.txt";
    // The file really exists, so a size of 0 below comes from the path being refused and not from
    // a missing file.
    std::ofstream(outside) << "secret";
    struct Case
    {
        std::string filePath;
        size_t bytes; // 0: refused
    };
    const Case cases[] = {
        {"sub/inside.txt", 6}, {"../outside.txt", 0}, {"sub/../../outside.txt", 0}, {outside, 0}, {"", 0}};
    std::string entries;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        entries += "<object class='ProbeAsset' name='case" + std::to_string(i) + "'><property name='strFilePath'>" +
                   cases[i].filePath + "</property></object>";
    writeCatalogue(entries);
    AssetManager& manager = createManager();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        SCOPED_TRACE(cases[i].filePath);
        Asset* asset = manager.getAsset(ObjectID("ProbeAsset", "case" + std::to_string(i)), false);
        // A refused path still yields an asset; it is just empty and not loaded.
        ASSERT_NE(nullptr, asset);
        EXPECT_EQ(cases[i].bytes, asset->getMemorySize());
        EXPECT_EQ(cases[i].bytes != 0, asset->isLoaded());
    }
    // The asset name is the default file path and goes through the same lookup.
    EXPECT_EQ(0u, manager.getAsset(ObjectID("ProbeAsset", "../outside.txt"), false)->getMemorySize());
}

TEST_F(AssetManagerTest, AssetRetainedTwiceOrHeldElsewhereSurvivesPurge)
{
    AssetManager& manager = createManager();
    m_resources.writeFile("twice.txt", "22");
    // Each retaining load adds an entry and a reference, so the asset's count is 2 and it does not
    // look like one held by the manager alone.
    manager.loadAsset("ProbeAsset", "twice.txt", nullptr, true);
    manager.loadAsset("ProbeAsset", "twice.txt", nullptr, true);
    EXPECT_EQ(2u, manager.getRetainedAssets().size());
    Asset::Ptr sprite(loadRetained(manager, "held.txt", 10));
    loadRetained(manager, "alone.txt", 10);

    // A target of 0 sets no limit: whatever the manager alone holds is taken.
    manager.purge(0);
    EXPECT_EQ(nullptr, probe("alone.txt"));
    ASSERT_NE(nullptr, probe("twice.txt"));
    EXPECT_EQ(2u, probe("twice.txt")->getReferenceCount());
    EXPECT_EQ(sprite.get(), probe("held.txt"));
    // Two entries for twice.txt and one for held.txt.
    EXPECT_EQ(3u, manager.getRetainedAssets().size());

    // Once the other holder lets go, the next purge takes it.
    sprite = nullptr;
    manager.purge(0);
    EXPECT_EQ(nullptr, probe("held.txt"));
    EXPECT_EQ(2u, manager.getRetainedAssets().size());
}

TEST_F(AssetManagerTest, PurgeWithByteTargetTakesLargestFirstUntilTheTargetIsMet)
{
    struct Case
    {
        size_t bytes;
        std::vector<std::string> survivors;
    };
    // The sizes add up to 7000 and go in the order 4000, 2000, 1000. A target of 4000 is met by
    // the first; 4001 also takes the second, which frees 6000 and leaves s1000.txt; 6001 needs all
    // three. A target above the total takes everything, as 0 does.
    const Case cases[] = {
        {0, {}},
        {1, {"s1000.txt", "s2000.txt"}},
        {3000, {"s1000.txt", "s2000.txt"}},
        {4000, {"s1000.txt", "s2000.txt"}},
        {4001, {"s1000.txt"}},
        {6000, {"s1000.txt"}},
        {6001, {}},
        {1000000, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        AssetManager& manager = createManager();
        manager.purge(c.bytes); // nothing retained: nothing happens
        // Retained out of size order, so purging in the order of retention would give other
        // survivors. The size is parsed from the name after its first letter: "s4000.txt" gives
        // 4000.
        for (const char* name : {"s1000.txt", "s4000.txt", "s2000.txt"})
            loadRetained(manager, name, std::stoul(name + 1));
        manager.purge(c.bytes);
        std::vector<std::string> survivors;
        for (const Asset::Ptr& asset : manager.getRetainedAssets())
            survivors.push_back(asset->getName());
        // Sorted because only the set of survivors matters here, not the order the manager keeps
        // them in.
        std::sort(survivors.begin(), survivors.end());
        EXPECT_EQ(c.survivors, survivors);
        // Survivors must not carry over into the next case, where the same names are loaded again.
        AssetManager::releaseInstance();
        EXPECT_EQ(nullptr, probe("s1000.txt"));
    }
}

TEST_F(AssetManagerTest, PurgeTakesWhatEarlierPassesLeftHeldByTheManagerAlone)
{
    struct Case
    {
        size_t bytes;
        bool textureSurvives;
    };
    // The font is small and holds the large texture: only the second pass can take the texture.
    const Case cases[] = {{0, false}, {5, true}, {10, true}, {11, false}, {3000, false}};
    // The first pass frees the font's 10 bytes, which meets targets 5 and 10, so the texture
    // stays. Target 11 is one byte short, so a second pass takes the texture, which nothing but
    // the manager holds by then.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        AssetManager& manager = createManager();
        ProbeAsset* texture = loadRetained(manager, "texture.png", 5000);
        ProbeAsset* font = loadRetained(manager, "font.fnt", 10);
        // Raises the texture's count to 2, which keeps the first pass from taking it although it
        // is the largest.
        font->m_pHeld = texture;

        manager.purge(c.bytes);
        EXPECT_EQ(nullptr, probe("font.fnt"));
        EXPECT_EQ(c.textureSurvives, probe("texture.png") != nullptr);
        EXPECT_EQ(c.textureSurvives ? 1u : 0u, manager.getRetainedAssets().size());
        AssetManager::releaseInstance();
    }
}

TEST_F(AssetManagerTest, ReleasingTheManagerReleasesRetainedAssetsAndLoaders)
{
    writeCatalogue("<object class='ProbeAsset' name='kept.txt'/>");
    AssetManager& manager = createManager();
    Asset::Ptr held(loadRetained(manager, "kept.txt", 3));
    loadRetained(manager, "dropped.txt", 3);
    AssetLoader::Ptr loader(manager.getLoader(ObjectID("ProbeAsset", "kept.txt")));
    // One reference from the manager's map and one from this test.
    ASSERT_EQ(2u, loader->getReferenceCount());

    AssetManager::releaseInstance();
    EXPECT_EQ(nullptr, AssetManager::getInstance());
    EXPECT_EQ(nullptr, probe("dropped.txt"));
    // Only the manager's reference is dropped, so an asset held elsewhere outlives it.
    EXPECT_EQ(1u, held->getReferenceCount());
    EXPECT_EQ(1u, loader->getReferenceCount());
}

} // namespace
