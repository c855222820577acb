#pragma once
#include <istream>
#include <string>

namespace Weft
{

class Object;

// Names one object by its own class name (without namespace) and its object name.
class ObjectID
{
public:
    ObjectID() = default;
    ObjectID(const std::string& className, const std::string& objectName);
    explicit ObjectID(const Object* object);

    const std::string& getClassName() const { return m_className; }
    const std::string& getObjectName() const { return m_objectName; }
    bool isNull() const { return m_className.empty() && m_objectName == "null"; }
    // Class name, "'", object name, "'".
    std::string toString() const;
    // The earliest registered live object with both names, or null.
    Object* resolve() const;

    static ObjectID null() { return ObjectID(std::string(), "null"); }

    bool operator==(const ObjectID& o) const
    {
        return m_className == o.m_className && m_objectName == o.m_objectName;
    }

private:
    std::string m_className;
    std::string m_objectName;
};

bool operator<(const ObjectID& a, const ObjectID& b);
std::istream& operator>>(std::istream& in, ObjectID& id);

} // namespace Weft
