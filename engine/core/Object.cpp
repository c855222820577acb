#include "engine/core/Object.h"

#include "engine/core/ObjectID.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/ObjectStreamFormatter.h"
#include "engine/core/Property.h"
#include "engine/core/XmlLoading.h"

#include <algorithm>
#include <sstream>

namespace Weft
{

const std::string Object::s_defaultName;
uint64_t Object::s_nObjectsCreated = 0;
std::time_t (*Object::s_pNameClock)() = []() { return std::time(nullptr); };

void WeakPtrBase::link(Object* object, void* typed)
{
    m_pObject = object;
    m_pTyped = typed;
    object->addWeakPtr(this);
}

void WeakPtrBase::unlink()
{
    if (m_pObject)
        m_pObject->removeWeakPtr(this);
    m_pObject = nullptr;
    m_pTyped = nullptr;
}

Object::Object(const std::string& name, bool isRegistered)
    : m_name(name), m_isRegistered(isRegistered), m_nReferences(0)
{
    if (m_name.empty())
        m_name = generateUniqueName();
    ++s_nObjectsCreated;
    // Without a registry (after teardown) a registered object is simply not listed.
    if (m_isRegistered && ObjectRegistry::s_pInstance)
    {
        ObjectRegistry::s_pInstance->addObject(this);
        m_isListed = true;
    }
}

Object::~Object()
{
    if (m_isListed && ObjectRegistry::s_pInstance)
        ObjectRegistry::s_pInstance->unlist(this);
    // Clear every WeakPtr first, in link order; they have nothing left to unlink afterwards.
    std::vector<WeakPtrBase*> links;
    links.swap(m_weakPtrs);
    for (WeakPtrBase* weak : links)
        weak->clearFromTarget();
}

std::string Object::generateUniqueName()
{
    std::time_t now = s_pNameClock ? s_pNameClock() : std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::ostringstream out;
    out << s_nObjectsCreated << '-' << std::hex << utc.tm_sec << utc.tm_min << utc.tm_hour << (utc.tm_yday % 255)
        << (utc.tm_year % 255);
    return out.str();
}

void Object::release()
{
    --m_nReferences;
    if (m_nReferences == 0)
        ObjectRegistry::destroyObject(this);
}

void Object::removeWeakPtr(WeakPtrBase* weak)
{
    auto it = std::find(m_weakPtrs.begin(), m_weakPtrs.end(), weak);
    if (it != m_weakPtrs.end())
        m_weakPtrs.erase(it);
}

void Object::applyDefaults()
{
    getClassInfo()->applyDefaults(this);
}

bool Object::isKindOf(const ClassInfo* classInfo) const
{
    return getClassInfo()->isA(classInfo);
}

std::string Object::getReferenceString() const
{
    return ObjectID(getClassName(), m_name).toString();
}

const char* Object::getClassName() const
{
    return "Object";
}

ClassInfo* Object::getClassInfoStatic()
{
    static ClassInfo* s_info = new ClassInfo("Object", nullptr);
    return s_info;
}

const ClassInfo* Object::getClassInfo() const
{
    return getClassInfoStatic();
}

void Object::loadFromXml(const TiXmlElement* element)
{
    if (!element)
        return;
    for (const ClassInfo* info = getClassInfo(); info; info = info->getParent())
    {
        for (const PropertyAbstract* declaration : info->getOwnProperties())
        {
            const TiXmlElement* child = findPropertyElement(element, "property", declaration->getMemberName());
            if (child)
                declaration->setValueFromXmlElement(this, child);
        }
    }
}

void Object::save(ObjectStreamFormatter& formatter) const
{
    formatter.beginObject(*this);
    for (const ClassInfo* info = getClassInfo(); info; info = info->getParent())
        for (const PropertyAbstract* declaration : info->getOwnProperties())
            formatter.writeProperty(declaration->getTypeName(), declaration->getMemberName(),
                                    declaration->getValueAsString(this));
    formatter.endObject(*this);
}

std::string Object::toString() const
{
    std::ostringstream out;
    ObjectStreamFormatterUltraSimple formatter(out, 0);
    save(formatter);
    return out.str();
}

// Plain objects are created by name too.
static ObjectFactoryRegistrar s_factoryRegistrarObject(new ObjectFactory<Object>("Object",
                                                                                 Object::getClassInfoStatic()));

} // namespace Weft
