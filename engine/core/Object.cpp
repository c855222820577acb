/*
 * Gives every object its life cycle, weak references, property loading and text output. An object
 * is named and listed in the registry on construction, goes to the registry when its count reaches
 * 0, and on destruction unlists itself and clears the weak pointers still aimed at it. Those
 * pointers are themselves the nodes of a doubly linked list. Loading and saving walk the class
 * descriptors from the object's own class up to the root.
 */
#include "engine/core/Object.h"

#include "engine/core/ObjectID.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/ObjectStreamFormatter.h"
#include "engine/core/Property.h"
#include "engine/core/PropertyElementIndex.h"

#include <algorithm>
#include <sstream>

namespace Weft
{

const std::string Object::s_defaultName;
uint64_t Object::s_nObjectsCreated = 0;
std::time_t (*Object::s_pNameClock)() = []() { return std::time(nullptr); };

// The object must not be null and this pointer must not be linked yet, because addWeakPtr
// overwrites both of its links.
void WeakPtrBase::link(Object* object, void* typed)
{
    m_pObject = object;
    m_pTyped = typed;
    object->addWeakPtr(this);
}

void WeakPtrBase::unlinkFromTarget()
{
    // Must come first: removeWeakPtr ignores a node whose m_pObject is not the target, so clearing
    // it earlier would leave the node in the list.
    m_pObject->removeWeakPtr(this);
    m_pObject = nullptr;
    m_pTyped = nullptr;
}

Object::Object(const std::string& name, bool isRegistered)
    : m_name(name), m_isRegistered(isRegistered), m_nReferences(0)
{
    if (m_name.empty())
        m_name = generateUniqueName();
    // Counted after naming, so a first object without a name gets number 0; named objects advance
    // the number too.
    ++s_nObjectsCreated;
    // Without a registry (after teardown) a registered object is simply not listed.
    if (m_isRegistered && ObjectRegistry::s_pInstance)
        ObjectRegistry::s_pInstance->addObject(this);
}

Object::~Object()
{
    if (m_isListed && ObjectRegistry::s_pInstance)
        ObjectRegistry::s_pInstance->unlist(this);
    // Clear every WeakPtr, in link order; they have nothing left to unlink afterwards.
    WeakPtrBase* weak = m_pFirstWeakPtr;
    m_pFirstWeakPtr = nullptr;
    m_pLastWeakPtr = nullptr;
    while (weak)
    {
        // Read before the clear, so the walk does not depend on the node's links afterwards.
        WeakPtrBase* next = weak->m_pNextLink;
        weak->clearFromTarget();
        weak = next;
    }
}

std::string Object::generateUniqueName()
{
    std::time_t now = s_pNameClock ? s_pNameClock() : std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::ostringstream out;
    // The count prints in decimal, the rest in unpadded hexadecimal: count 5 with second 15,
    // minute 30, hour 10, day 0 and year 124 gives "5-f1ea07c". The call does not advance the
    // count itself.
    out << s_nObjectsCreated << '-' << std::hex << utc.tm_sec << utc.tm_min << utc.tm_hour << (utc.tm_yday % 255)
        << (utc.tm_year % 255);
    return out.str();
}

void Object::releaseLast()
{
    // The object may be gone when this returns, so no member may be touched after it.
    ObjectRegistry::destroyObject(this);
}

void Object::addWeakPtr(WeakPtrBase* weak)
{
    weak->m_pPreviousLink = m_pLastWeakPtr;
    weak->m_pNextLink = nullptr;
    if (m_pLastWeakPtr)
        m_pLastWeakPtr->m_pNextLink = weak;
    else
        m_pFirstWeakPtr = weak;
    m_pLastWeakPtr = weak;
}

void Object::removeWeakPtr(WeakPtrBase* weak)
{
    // A node is in this list when it has a neighbour here or is the list's only node.
    const bool linkedHere = weak->m_pObject == this &&
                            (weak->m_pPreviousLink || weak->m_pNextLink || m_pFirstWeakPtr == weak);
    if (!linkedHere)
        return;
    if (weak->m_pPreviousLink)
        weak->m_pPreviousLink->m_pNextLink = weak->m_pNextLink;
    else
        m_pFirstWeakPtr = weak->m_pNextLink;
    if (weak->m_pNextLink)
        weak->m_pNextLink->m_pPreviousLink = weak->m_pPreviousLink;
    else
        m_pLastWeakPtr = weak->m_pPreviousLink;
    // With both links null and the node off the list, a second removal finds nothing to do.
    weak->m_pPreviousLink = nullptr;
    weak->m_pNextLink = nullptr;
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
    // Built on the first call, so static initialisers such as the registrar below can use it
    // whatever their order.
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
    // The element's property children are read once; each declaration finds its own among them.
    const PropertyElementIndex children(element, "property");
    for (const ClassInfo* info = getClassInfo(); info; info = info->getParent())
    {
        for (const PropertyAbstract* declaration : info->getOwnProperties())
        {
            // A property without a child element keeps its current value.
            const TiXmlElement* child = children.find(declaration->getMemberName());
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
