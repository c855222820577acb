#pragma once
#include "engine/core/ObjectFactory.h"
#include "engine/core/PendingReferenceList.h"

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

    const std::vector<Object*>& getObjects() const { return m_objects; }
    const std::map<std::string, ObjectFactoryBase*>& getFactories() const { return m_factories; }
    PendingReferenceList& getPendingReferences() { return m_pendingReferences; }

    // Called by Object's constructor.
    void addObject(Object* object) { m_objects.push_back(object); }
    // Removes the first entry holding object, if any.
    void unlist(Object* object);

private:
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    std::vector<Object*> m_objects;
    std::map<std::string, ObjectFactoryBase*> m_factories;
    std::vector<ObjectFactoryBase*> m_factoryOrder; // registration order, to queue them again at teardown
    PendingReferenceList m_pendingReferences;
};

} // namespace Weft
