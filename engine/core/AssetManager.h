#pragma once
// The asset singleton: the catalogue of loaders read from "assets.xml", creation and lookup of
// assets through the object registry, the assets it keeps alive, and purging them.
#include "engine/core/Asset.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectID.h"
#include "engine/core/Singleton.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Weft
{

class AssetManager : public Object, public ObjectSingleton<AssetManager>
{
    WEFT_DECLARE_CLASS(AssetManager)
public:
    // Keyed by (asset class name, asset object name); an entry may hold null (no loader exists).
    typedef std::map<ObjectID, SmartPtr<AssetLoader>> LoaderMap;
    // In the order retained; an asset may appear more than once, each entry one reference.
    typedef std::vector<SmartPtr<Asset>> AssetList;

    // Registered; becomes the singleton, then reads the bundle's "assets.xml".
    explicit AssetManager(const std::string& name = s_defaultName);
    ~AssetManager() override;

    // Adds the loaders of a catalogue file; an empty path (no such file) adds nothing.
    void readCatalogue(const std::string& path);

    // The catalogued loader, or one created by class name and remembered (null when none exists).
    AssetLoader* getLoader(const ObjectID& id);

    // Loads (again, on every call) the asset of that class and name with loader, or with the
    // catalogue's loader when loader is null; retain appends one reference to the retained list.
    // Null when there is no loader or the object of that class and name is not an asset.
    Asset* loadAsset(const std::string& className, const std::string& objectName, AssetLoader* loader, bool retain);

    Asset* findAsset(const ObjectID& id) const;
    Asset* findAsset(const std::string& className, const std::string& objectName) const;

    // The live asset when there is one (neither loaded nor retained again), else loadAsset.
    Asset* getAsset(const ObjectID& id, bool retain);

    // Releases retained assets that only this manager holds until bytes are freed; 0 means
    // everything that can go. Runs in passes: destroying one asset can leave another held by
    // the manager alone.
    void purge(size_t bytes);

    // The purge order: a larger than b.
    static bool compareMemorySize(Asset* a, Asset* b);

    const LoaderMap& getLoaders() const { return m_loaders; }
    const AssetList& getRetainedAssets() const { return m_retainedAssets; }

private:
    // One pass of purge: false when nothing could go; freed receives the bytes of what went.
    bool purgePass(size_t bytes, size_t& freed);

    LoaderMap m_loaders;
    AssetList m_retainedAssets;
};

} // namespace Weft
