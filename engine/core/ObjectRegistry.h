#pragma once
#include "engine/core/ObjectFactory.h"
#include "engine/core/PendingReferenceList.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Weft
{

// The one registry of live registered objects and of the factories by class name.
class ObjectRegistry
{
public:
    ObjectRegistry();
    ~ObjectRegistry();

    static ObjectRegistry* s_pInstance;
    static void destroyInstance();

    void registerPendingFactories();
    ObjectFactoryBase* registerFactory(const std::string& className, ObjectFactoryBase* factory);

    Object* createObject(const std::string& className, const std::string& name, const TiXmlElement* element,
                         bool reuseExisting);
    Object* findObject(const std::string& className, const std::string& name) const;
    std::vector<Object*>::iterator findObjectEntry(const std::string& className, const std::string& name);

    // Removes a registered object from the list (when listed) and destroys it. Works without a registry.
    static void destroyObject(Object* object);
    void destroyUnreferencedObjects();

    // Exactly class T, whatever is registered under className.
    template <class T>
    bool createObject(SmartPtr<T>& out, const std::string& className, const std::string& name,
                      const TiXmlElement* element, bool reuseExisting)
    {
        if (reuseExisting && findObject<T>(out, className, name))
            return true;
        out = ObjectFactory<T>::createInstance(name, element);
        return true;
    }

    template <class T>
    bool findObject(SmartPtr<T>& out, const std::string& className, const std::string& name) const
    {
        out = dynamic_cast<T*>(findObject(className, name));
        return out.get() != nullptr;
    }

    const std::vector<Object*>& getObjects() const;
    const std::map<std::string, ObjectFactoryBase*>& getFactories() const { return m_factories; }
    PendingReferenceList& getPendingReferences() { return m_pendingReferences; }

    // Called by Object's constructor; an object already listed stays where it is.
    void addObject(Object* object);
    // Removes the first entry holding object, if any.
    void unlist(Object* object);

private:
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // One slot of the index by object name: the listed objects of one name, oldest first, linked
    // through the objects themselves. A slot is free while first is null.
    struct NameSlot
    {
        size_t hash = 0;
        Object* first = nullptr;
        Object* last = nullptr;
    };

    // Drops the entries of unlisted objects from m_objects, keeping the order of the others.
    void compact() const;
    void addToNameIndex(Object* object);
    void removeFromNameIndex(Object* object);
    // Frees a slot of the open-addressing index, moving later slots of the same run back.
    void freeNameSlot(size_t index);
    void growNameIndex();

    // Registration order. Unlisting leaves a null entry behind (constant time); the entries are
    // compacted once they are half the list, and before the list is handed out.
    mutable std::vector<Object*> m_objects;
    mutable size_t m_nUnlisted = 0;
    // Open addressing with linear probing; a power of two in size, at most half full. Adding and
    // removing an object costs the same whatever the number of objects.
    std::vector<NameSlot> m_nameSlots;
    size_t m_nNameSlotsUsed = 0;
    std::map<std::string, ObjectFactoryBase*> m_factories;
    std::vector<ObjectFactoryBase*> m_factoryOrder; // registration order, to queue them again at teardown
    PendingReferenceList m_pendingReferences;
};

} // namespace Weft
