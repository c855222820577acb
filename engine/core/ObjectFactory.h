#pragma once
#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"

#include <string>

class TiXmlElement;

namespace Weft
{

class ObjectFactoryBase
{
public:
    ObjectFactoryBase(const std::string& className, ClassInfo* classInfo);
    virtual ~ObjectFactoryBase();
    virtual Object* create(const std::string& name, const TiXmlElement* element) = 0;
    virtual const std::string& getClassName() const { return m_className; }

    ClassInfo* getClassInfo() const { return m_pClassInfo; }

    // The first-in first-out list of factories made before a registry exists.
    static ObjectFactoryBase* s_pFirstPending;
    static void appendPending(ObjectFactoryBase* factory);
    ObjectFactoryBase* m_pNextPending = nullptr;

private:
    ClassInfo* m_pClassInfo;
    std::string m_className;
};

template <class T>
class ObjectFactory : public ObjectFactoryBase
{
public:
    ObjectFactory(const std::string& className, ClassInfo* classInfo) : ObjectFactoryBase(className, classInfo) {}

    Object* create(const std::string& name, const TiXmlElement* element) override
    {
        return createInstance(name, element);
    }

    // The constructor, then the element. Members start from their initialisers and what the
    // constructor sets; tests/engine/core/optimised lists every member where that is not the
    // declared default. applyDefaults() imposes the declared ones.
    static T* createInstance(const std::string& name, const TiXmlElement* element)
    {
        T* object = new T(name);
        if (element)
            object->loadFromXml(element);
        return object;
    }
};

// One static instance per class queues that class's factory.
class ObjectFactoryRegistrar
{
public:
    explicit ObjectFactoryRegistrar(ObjectFactoryBase* factory);
};

} // namespace Weft
