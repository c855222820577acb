#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Weft
{

class Object;
class PropertyAbstract;
class SimpleAccessorAbstract;

// One static descriptor per reflected class: name, parent, member declarations, accessors.
// Descriptors and what they point to live for the whole program.
class ClassInfo
{
public:
    ClassInfo(const char* name, ClassInfo* parent);

    const std::string& getName() const { return m_name; }
    ClassInfo* getParent() const { return m_pParent; }
    const std::vector<PropertyAbstract*>& getOwnProperties() const { return m_properties; }

    void addProperty(PropertyAbstract* declaration);
    // First declaration of this class, then of each ancestor, whose member name matches ignoring case.
    PropertyAbstract* findProperty(const std::string& memberName) const;
    // Own declarations first, then each ancestor's; null past the end.
    PropertyAbstract* getProperty(size_t index) const;
    size_t getPropertyCount() const;
    // Own declarations, then each ancestor's, each in declaration order.
    void applyDefaults(Object* object) const;

    void addAccessor(const std::string& name, SimpleAccessorAbstract* accessor);
    // This class only, exact name.
    SimpleAccessorAbstract* findAccessor(const std::string& name) const;

    bool isA(const ClassInfo* other) const;

    // Grows with every declaration and accessor added to any class: what was found by name
    // before is still what would be found while it stays the same.
    static uint64_t getDeclarationCount() { return s_nDeclarations; }

private:
    static uint64_t s_nDeclarations;

    std::string m_name;
    std::vector<PropertyAbstract*> m_properties;
    std::map<std::string, SimpleAccessorAbstract*> m_accessors;
    ClassInfo* m_pParent;
};

} // namespace Weft
