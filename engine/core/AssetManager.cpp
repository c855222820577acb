#include "engine/core/AssetManager.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/core/XmlLoading.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

namespace Weft
{

// No factory: creating a second manager by class name from data would replace the singleton and
// drop every retained asset and the catalogue.
WEFT_CLASS_NO_FACTORY(AssetManager, Object)
void AssetManager::bindClass(ClassInfo&) {}

namespace
{
const char* const kCatalogueFile = "assets.xml";
const char* const kLoaderSuffix = "Loader";

// An object just created by class name that is not of the class asked for. Its count is 0:
// releasing it would wrap the count and leak it, so it is destroyed, unless its own
// constructor left it held elsewhere.
void discardCreated(Object* object)
{
    if (object && object->getReferenceCount() == 0)
        ObjectRegistry::destroyObject(object);
}

// A loader of the class className + "Loader", or null (nothing of a wrong class is left behind).
AssetLoader* createLoader(ObjectRegistry& registry, const std::string& className, const std::string& objectName,
                          const TiXmlElement* element)
{
    Object* created = registry.createObject(className + kLoaderSuffix, objectName, element, false);
    AssetLoader* loader = dynamic_cast<AssetLoader*>(created);
    if (!loader)
        discardCreated(created);
    return loader;
}
} // namespace

AssetManager::AssetManager(const std::string& name) : Object(name, true)
{
    installSingleton();
    readCatalogue(Platform::getResourcePath(kCatalogueFile));
}

AssetManager::~AssetManager()
{
    // Moved out first, so that nothing reached from an asset's destructor sees half-cleared lists.
    AssetList retained;
    retained.swap(m_retainedAssets);
    retained.clear();
    LoaderMap loaders;
    loaders.swap(m_loaders);
    loaders.clear();
    // The singleton slot, when it still names this manager, is forgotten by ObjectSingleton.
}

void AssetManager::readCatalogue(const std::string& path)
{
    ObjectRegistry* registry = ObjectRegistry::s_pInstance;
    if (path.empty() || !registry)
        return;
    TiXmlDocument document;
    const TiXmlElement* root = loadXMLDocument(path.c_str(), document);
    if (!root)
        return;
    for (const TiXmlElement* entry = root->FirstChildElement("object"); entry;
         entry = entry->NextSiblingElement("object"))
    {
        const char* className = entry->Attribute("class");
        if (!className)
            continue;
        const char* name = entry->Attribute("name");
        const std::string objectName = name ? name : "";
        // The loader's constructor sets its file path to the entry's name; a property may replace it.
        if (AssetLoader* loader = createLoader(*registry, className, objectName, entry))
            m_loaders[ObjectID(className, objectName)] = loader;
    }
}

AssetLoader* AssetManager::getLoader(const ObjectID& id)
{
    const auto found = m_loaders.find(id);
    if (found != m_loaders.end())
        return found->second.get();
    ObjectRegistry* registry = ObjectRegistry::s_pInstance;
    if (!registry)
        return nullptr;
    // Remembered also when null: the class has no loader, and asking again would give none either.
    AssetLoader* loader = createLoader(*registry, id.getClassName(), id.getObjectName(), nullptr);
    m_loaders[id] = loader;
    return loader;
}

Asset* AssetManager::loadAsset(const std::string& className, const std::string& objectName, AssetLoader* loader,
                               bool retain)
{
    ObjectRegistry* registry = ObjectRegistry::s_pInstance;
    if (!registry)
        return nullptr;
    SmartPtr<AssetLoader> catalogued;
    if (!loader)
    {
        catalogued = getLoader(ObjectID(className, objectName));
        loader = catalogued.get();
    }
    // Without a loader nothing is created: an unloaded asset left in the registry would be found
    // by every later request and never loaded.
    if (!loader)
        return nullptr;

    Object* existing = registry->findObject(className, objectName);
    Object* object = existing ? existing : registry->createObject(className, objectName, nullptr, false);
    Asset* asset = dynamic_cast<Asset*>(object);
    if (!asset)
    {
        if (!existing)
            discardCreated(object);
        return nullptr;
    }

    loader->load(asset);
    if (retain)
        m_retainedAssets.push_back(asset);
    return asset;
}

Asset* AssetManager::findAsset(const ObjectID& id) const
{
    return findAsset(id.getClassName(), id.getObjectName());
}

Asset* AssetManager::findAsset(const std::string& className, const std::string& objectName) const
{
    const ObjectRegistry* registry = ObjectRegistry::s_pInstance;
    return registry ? dynamic_cast<Asset*>(registry->findObject(className, objectName)) : nullptr;
}

Asset* AssetManager::getAsset(const ObjectID& id, bool retain)
{
    if (Asset* found = findAsset(id))
        return found;
    return loadAsset(id.getClassName(), id.getObjectName(), nullptr, retain);
}

bool AssetManager::compareMemorySize(Asset* a, Asset* b)
{
    return a->getMemorySize() > b->getMemorySize();
}

void AssetManager::purge(size_t bytes)
{
    size_t target = bytes;
    size_t freed = 0;
    while (purgePass(target, freed))
    {
        if (bytes != 0)
        {
            if (freed >= target)
                return;
            target -= freed;
        }
    }
}

bool AssetManager::purgePass(size_t bytes, size_t& freed)
{
    // Held by the manager alone: one retained entry and no other reference.
    std::vector<Asset*> candidates;
    for (const SmartPtr<Asset>& entry : m_retainedAssets)
        if (entry && entry->getReferenceCount() < 2)
            candidates.push_back(entry.get());
    if (candidates.empty())
        return false;
    if (bytes != 0)
        std::stable_sort(candidates.begin(), candidates.end(), &AssetManager::compareMemorySize);

    freed = 0;
    for (Asset* candidate : candidates)
    {
        if (bytes != 0 && freed >= bytes)
            break;
        // Looked up again rather than trusted: an earlier destruction may have changed the list.
        const auto entry = std::find_if(m_retainedAssets.begin(), m_retainedAssets.end(),
                                        [candidate](const SmartPtr<Asset>& held) { return held.get() == candidate; });
        if (entry == m_retainedAssets.end() || candidate->getReferenceCount() >= 2)
            continue;
        const size_t size = candidate->getMemorySize();
        freed = size > SIZE_MAX - freed ? SIZE_MAX : freed + size;
        // Out of the list before the release: the destruction may release further assets.
        SmartPtr<Asset> last = std::move(*entry);
        m_retainedAssets.erase(entry);
        last = nullptr;
    }
    return true;
}

} // namespace Weft
