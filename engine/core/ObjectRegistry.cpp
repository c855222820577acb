/*
 * Keeps the listed objects in the order they were added and the factories by class name, and finds
 * objects through a hash index on the object name. Factories made while no registry exists wait in
 * a static chain; the constructor takes them over and the destructor queues them again. An object
 * enters through addObject and leaves through unlist, which may leave a null hole in m_objects
 * until compact squeezes it out. List position, name links and hash live in the object's own
 * fields, so list, index and fields have to change together.
 */
#include "engine/core/ObjectRegistry.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace Weft
{

ObjectRegistry* ObjectRegistry::s_pInstance = nullptr;
ObjectFactoryBase* ObjectFactoryBase::s_pFirstPending = nullptr;

ObjectFactoryBase::ObjectFactoryBase(const std::string& className, ClassInfo* classInfo)
    : m_pClassInfo(classInfo), m_className(className)
{
}

ObjectFactoryBase::~ObjectFactoryBase() = default;

void ObjectFactoryBase::appendPending(ObjectFactoryBase* factory)
{
    // The walk below stops at a null link, so the new tail has to carry one.
    factory->m_pNextPending = nullptr;
    if (!s_pFirstPending)
    {
        s_pFirstPending = factory;
        return;
    }
    ObjectFactoryBase* last = s_pFirstPending;
    while (last->m_pNextPending)
        last = last->m_pNextPending;
    last->m_pNextPending = factory;
}

ObjectFactoryRegistrar::ObjectFactoryRegistrar(ObjectFactoryBase* factory)
{
    // Without a registry the factory waits in the chain until the next constructor takes it.
    if (ObjectRegistry::s_pInstance)
        ObjectRegistry::s_pInstance->registerFactory(factory->getClassName(), factory);
    else
        ObjectFactoryBase::appendPending(factory);
}

ObjectRegistry::ObjectRegistry()
{
    s_pInstance = this;
    registerPendingFactories();
}

ObjectRegistry::~ObjectRegistry()
{
    // Factories are static for the whole run: queue them again (in registration order) instead of
    // deleting them, so a later registry in the same process has them too.
    const std::vector<ObjectFactoryBase*> factories = m_factoryOrder;
    m_factories.clear();
    m_factoryOrder.clear();
    for (ObjectFactoryBase* factory : factories)
        ObjectFactoryBase::appendPending(factory);

    // s_pInstance is still set here, so destroyObject unlists every object it deletes.
    destroyUnreferencedObjects();
    for (Object* object : m_objects)
    {
        if (!object)
            continue;
        // Objects still referenced outlive the registry. With the flag and links cleared, their
        // later destruction does not reach into a list or index that no longer holds them.
        object->m_isListed = false;
        object->m_pPreviousOfName = nullptr;
        object->m_pNextOfName = nullptr;
    }
    m_objects.clear();
    m_nUnlisted = 0;
    m_nameSlots.clear();
    m_nNameSlotsUsed = 0;
    s_pInstance = nullptr;
    // m_pendingReferences is destroyed with the registry; its static pointer is cleared by its destructor.
}

void ObjectRegistry::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ObjectRegistry::registerPendingFactories()
{
    while (ObjectFactoryBase* factory = ObjectFactoryBase::s_pFirstPending)
    {
        // The head moves on before the link is cleared, otherwise the rest of the chain would be
        // lost.
        ObjectFactoryBase::s_pFirstPending = factory->m_pNextPending;
        factory->m_pNextPending = nullptr;
        registerFactory(factory->getClassName(), factory);
    }
}

ObjectFactoryBase* ObjectRegistry::registerFactory(const std::string& className, ObjectFactoryBase* factory)
{
    // The first factory of a class name wins: a second one enters neither container, and the
    // caller gets the first back.
    auto inserted = m_factories.emplace(className, factory);
    if (inserted.second)
        m_factoryOrder.push_back(factory);
    return inserted.first->second;
}

// Returns null for a class name without a factory. When an existing object is reused, element is
// not read.
Object* ObjectRegistry::createObject(const std::string& className, const std::string& name,
                                     const TiXmlElement* element, bool reuseExisting)
{
    if (reuseExisting)
        if (Object* existing = findObject(className, name))
            return existing;
    auto it = m_factories.find(className);
    if (it == m_factories.end())
        return nullptr;
    return it->second->create(name, element);
}

std::vector<Object*>::iterator ObjectRegistry::findObjectEntry(const std::string& className, const std::string& name)
{
    Object* found = findObject(className, name);
    if (!found)
        return m_objects.end();
    // Compacting changes positions, so m_registryIndex is read only afterwards: in {A, null, B}
    // the index of B goes from 2 to 1.
    compact();
    return m_objects.begin() + std::ptrdiff_t(found->m_registryIndex);
}

namespace
{
size_t hashOfName(const std::string& name)
{
    return std::hash<std::string_view>()(std::string_view(name));
}
} // namespace

Object* ObjectRegistry::findObject(const std::string& className, const std::string& name) const
{
    // Also keeps an empty table out of the mask below, where size() - 1 would wrap around.
    if (m_nNameSlotsUsed == 0)
        return nullptr;
    // The object name decides the chain; the class name is asked for only within it.
    const size_t hash = hashOfName(name);
    const size_t mask = m_nameSlots.size() - 1;
    // The loop ends because at least half the slots are free. The mask wraps the probe: with 64
    // slots, 63 is followed by 0.
    for (size_t i = hash & mask; m_nameSlots[i].first; i = (i + 1) & mask)
    {
        const NameSlot& slot = m_nameSlots[i];
        if (slot.hash != hash || slot.first->m_name != name)
            continue;
        for (Object* object = slot.first; object; object = object->m_pNextOfName)
            if (className == object->getClassName())
                return object;
        // One slot holds all objects of a name, so no later slot can match.
        return nullptr;
    }
    return nullptr;
}

const std::vector<Object*>& ObjectRegistry::getObjects() const
{
    compact();
    return m_objects;
}

void ObjectRegistry::addObject(Object* object)
{
    if (!object || object->m_isListed)
        return;
    object->m_isListed = true;
    object->m_registryIndex = m_objects.size();
    m_objects.push_back(object);
    // The index hashes m_name now: the name has to be set before this call and must stay the same
    // while the object is indexed.
    addToNameIndex(object);
}

void ObjectRegistry::growNameIndex()
{
    std::vector<NameSlot> old;
    old.swap(m_nameSlots);
    // Sizes run 0, 64, 128 and so on, which keeps the size a power of two, as the masks require.
    m_nameSlots.resize(std::max<size_t>(64, 2 * old.size()));
    const size_t mask = m_nameSlots.size() - 1;
    for (const NameSlot& slot : old)
    {
        if (!slot.first)
            continue;
        // The stored hash gives the new home without reading the name. Names are already distinct
        // between slots, so the first free slot will do, and the chains inside the objects stay as
        // they are.
        size_t i = slot.hash & mask;
        while (m_nameSlots[i].first)
            i = (i + 1) & mask;
        m_nameSlots[i] = slot;
    }
}

void ObjectRegistry::addToNameIndex(Object* object)
{
    // With 64 slots the 32nd name still fits (2 * 32 = 64); with 32 in use, the next call doubles
    // the table to 128, even if the object then joins an existing chain.
    if (2 * (m_nNameSlotsUsed + 1) > m_nameSlots.size())
        growNameIndex();
    const size_t hash = hashOfName(object->m_name);
    // removeFromNameIndex starts its probe from this stored hash.
    object->m_nameHash = hash;
    object->m_pPreviousOfName = nullptr;
    object->m_pNextOfName = nullptr;
    const size_t mask = m_nameSlots.size() - 1;
    size_t i = hash & mask;
    for (; m_nameSlots[i].first; i = (i + 1) & mask)
    {
        NameSlot& slot = m_nameSlots[i];
        if (slot.hash == hash && slot.first->m_name == object->m_name)
        {
            object->m_pPreviousOfName = slot.last;
            slot.last->m_pNextOfName = object;
            slot.last = object;
            return;
        }
    }
    m_nameSlots[i] = NameSlot{hash, object, object};
    ++m_nNameSlotsUsed;
}

void ObjectRegistry::removeFromNameIndex(Object* object)
{
    Object* previous = object->m_pPreviousOfName;
    Object* next = object->m_pNextOfName;
    object->m_pPreviousOfName = nullptr;
    object->m_pNextOfName = nullptr;
    if (previous && next)
    {
        // In the middle of its chain: the slot names neither end of it.
        previous->m_pNextOfName = next;
        next->m_pPreviousOfName = previous;
        return;
    }
    if (m_nameSlots.empty())
        return;
    // The object is the first or the last of its chain: its slot is found by pointer.
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t i = object->m_nameHash & mask; m_nameSlots[i].first; i = (i + 1) & mask)
    {
        NameSlot& slot = m_nameSlots[i];
        // Only the ends of a chain are compared, which is enough because a middle object has
        // returned above.
        if (slot.hash != object->m_nameHash || (slot.first != object && slot.last != object))
            continue;
        if (!previous && !next)
        {
            freeNameSlot(i);
        }
        else if (!previous)
        {
            next->m_pPreviousOfName = nullptr;
            slot.first = next;
        }
        else
        {
            previous->m_pNextOfName = nullptr;
            slot.last = previous;
        }
        return;
    }
}

// Simply emptying a slot would cut the probe run, and names stored beyond it would no longer be
// found. Example: slots 5, 6 and 7 have homes 5, 5 and 6. Freeing 5 moves slot 6 to 5, then slot 7
// to 6, and slot 7 ends up free.
void ObjectRegistry::freeNameSlot(size_t index)
{
    const size_t mask = m_nameSlots.size() - 1;
    size_t hole = index;
    for (size_t j = (hole + 1) & mask; m_nameSlots[j].first; j = (j + 1) & mask)
    {
        // A slot may move into the hole unless its home lies cyclically after the hole and up to it.
        const size_t home = m_nameSlots[j].hash & mask;
        // The second form covers a run that wrapped past the end. With hole 62 and j 1, homes 63,
        // 0 and 1 stay, while home 62 moves.
        const bool staysPut = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (staysPut)
            continue;
        m_nameSlots[hole] = m_nameSlots[j];
        hole = j;
    }
    m_nameSlots[hole] = NameSlot{};
    --m_nNameSlotsUsed;
}

void ObjectRegistry::compact() const
{
    if (m_nUnlisted == 0)
        return;
    size_t kept = 0;
    for (Object* object : m_objects)
    {
        if (!object)
            continue;
        // Works in place, since kept never passes the entry being read. The index has to follow,
        // because unlist finds the entry by it.
        object->m_registryIndex = kept;
        m_objects[kept++] = object;
    }
    m_objects.resize(kept);
    m_nUnlisted = 0;
}

void ObjectRegistry::destroyObject(Object* object)
{
    if (!object)
        return;
    // Unlisting comes before the delete because it reads the object's links, hash and index.
    if (object->isRegistered() && s_pInstance)
        s_pInstance->unlist(object);
    delete object;
}

void ObjectRegistry::unlist(Object* object)
{
    if (!object || !object->m_isListed)
        return;
    object->m_isListed = false;
    removeFromNameIndex(object);
    const size_t index = object->m_registryIndex;
    if (index >= m_objects.size() || m_objects[index] != object)
        return;
    // Removing B from {A, null, B} pops B and the hole before it, leaving {A} and m_nUnlisted at
    // 0.
    if (index + 1 == m_objects.size())
    {
        // The newest goes first in most teardowns: no hole for it, nor for the holes before it.
        m_objects.pop_back();
        while (!m_objects.empty() && !m_objects.back())
        {
            m_objects.pop_back();
            --m_nUnlisted;
        }
        return;
    }
    m_objects[index] = nullptr;
    ++m_nUnlisted;
    // 33 holes in 65 entries trigger this (66 > 65), 33 in 66 do not. The floor of 32 spares short
    // lists from frequent passes.
    if (m_nUnlisted > 32 && 2 * m_nUnlisted > m_objects.size())
        compact();
}

void ObjectRegistry::destroyUnreferencedObjects()
{
    // Destroying one object can destroy others: walk weak links and skip the dead.
    compact();
    std::vector<WeakPtr<Object>> snapshot(m_objects.begin(), m_objects.end());
    for (WeakPtr<Object>& weak : snapshot)
    {
        Object* object = weak.get();
        // The count is read at the visit, so an object released earlier in this pass goes too; one
        // whose count drops after its visit is not looked at again.
        if (object && object->getReferenceCount() == 0)
            destroyObject(object);
    }
}

} // namespace Weft
