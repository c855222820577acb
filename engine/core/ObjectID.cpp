/*
 * Names an object by class and object name, as text and as a sort key. No pointer is kept: each
 * resolve asks the registry again, so an ID can outlive its object.
 */
#include "engine/core/ObjectID.h"

#include "engine/core/Object.h"
#include "engine/core/ObjectRegistry.h"

namespace Weft
{

ObjectID::ObjectID(const std::string& className, const std::string& objectName)
    : m_className(className), m_objectName(objectName)
{
}

ObjectID::ObjectID(const Object* object)
{
    if (object)
    {
        m_className = object->getClassName();
        m_objectName = object->getName();
    }
    else
    {
        // With the class name left empty, this is the form isNull() recognises.
        m_objectName = "null";
    }
}

std::string ObjectID::toString() const
{
    return m_className + "'" + m_objectName + "'";
}

Object* ObjectID::resolve() const
{
    return ObjectRegistry::s_pInstance ? ObjectRegistry::s_pInstance->findObject(m_className, m_objectName) : nullptr;
}

bool operator<(const ObjectID& a, const ObjectID& b)
{
    // std::string compares bytes as unsigned through char_traits<char>::compare (memcmp).
    const int byClass = a.getClassName().compare(b.getClassName());
    // The object name decides only between equal classes: A'z' sorts before B'a'.
    if (byClass != 0)
        return byClass < 0;
    return a.getObjectName().compare(b.getObjectName()) < 0;
}

std::istream& operator>>(std::istream& in, ObjectID& id)
{
    std::string className, objectName;
    for (;;)
    {
        const int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '\'')
            break;
        className.push_back(char(c));
        // Tested after each character because "null" has no closing apostrophe; whatever follows
        // it stays in the stream.
        if (className == "null")
        {
            id = ObjectID::null();
            return in;
        }
    }
    for (;;)
    {
        const int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '\'')
            break;
        objectName.push_back(char(c));
    }
    // Reaching the end is not a failure of the reference.
    in.clear(in.rdstate() & ~std::ios::failbit);
    // Text that ends before an apostrophe still gives an ID: "Node" yields class "Node" and an
    // empty object name.
    id = ObjectID(className, objectName);
    return in;
}

} // namespace Weft
