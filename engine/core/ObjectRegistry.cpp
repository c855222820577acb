#include "engine/core/ObjectRegistry.h"

#include <algorithm>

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

    destroyUnreferencedObjects();
    for (Object* object : m_objects)
        object->m_isListed = false;
    m_objects.clear();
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
        ObjectFactoryBase::s_pFirstPending = factory->m_pNextPending;
        factory->m_pNextPending = nullptr;
        registerFactory(factory->getClassName(), factory);
    }
}

ObjectFactoryBase* ObjectRegistry::registerFactory(const std::string& className, ObjectFactoryBase* factory)
{
    auto inserted = m_factories.emplace(className, factory);
    if (inserted.second)
        m_factoryOrder.push_back(factory);
    return inserted.first->second;
}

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
    return std::find_if(m_objects.begin(), m_objects.end(), [&](const Object* object) {
        return object->getName() == name && className == object->getClassName();
    });
}

Object* ObjectRegistry::findObject(const std::string& className, const std::string& name) const
{
    auto it = const_cast<ObjectRegistry*>(this)->findObjectEntry(className, name);
    return it == m_objects.end() ? nullptr : *it;
}

void ObjectRegistry::destroyObject(Object* object)
{
    if (!object)
        return;
    if (object->isRegistered() && s_pInstance)
        s_pInstance->unlist(object);
    delete object;
}

void ObjectRegistry::unlist(Object* object)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it != m_objects.end())
        m_objects.erase(it);
    object->m_isListed = false;
}

void ObjectRegistry::destroyUnreferencedObjects()
{
    // Destroying one object can destroy others: walk weak links and skip the dead.
    std::vector<WeakPtr<Object>> snapshot(m_objects.begin(), m_objects.end());
    for (WeakPtr<Object>& weak : snapshot)
    {
        Object* object = weak.get();
        if (object && object->getReferenceCount() == 0)
            destroyObject(object);
    }
}

} // namespace Weft
