#pragma once
#include "engine/core/ClassInfo.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/WeakPtr.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class TiXmlElement;

namespace Weft
{

class ObjectStreamFormatter;

// Declares the reflection of a class inside its body: nested pointer types, class name and
// descriptor, and the member-binding hook its source file defines with WEFT_CLASS.
#define WEFT_DECLARE_CLASS(Class)                                                                                 \
public:                                                                                                          \
    typedef ::Weft::SmartPtr<Class> Ptr;                                                                         \
    typedef ::Weft::WeakPtr<Class> WeakPtr;                                                                      \
    static ::Weft::ClassInfo* getClassInfoStatic();                                                              \
    const char* getClassName() const override;                                                                   \
    const ::Weft::ClassInfo* getClassInfo() const override;                                                      \
                                                                                                                 \
private:                                                                                                         \
    typedef Class Self;                                                                                          \
    static void bindClass(::Weft::ClassInfo& info);                                                              \
    friend struct ::Weft::ClassBinding;                                                                          \
                                                                                                                 \
public:

struct ClassBinding;

// Root of every engine and game class.
class Object
{
public:
    typedef SmartPtr<Object> Ptr;
    typedef Weft::WeakPtr<Object> WeakPtr;

    static const std::string s_defaultName;
    static uint64_t s_nObjectsCreated;
    // Calendar clock of generated names; tests replace it.
    static std::time_t (*s_pNameClock)();

    explicit Object(const std::string& name = s_defaultName, bool isRegistered = true);

    virtual std::string toString() const;
    virtual void loadFromXml(const TiXmlElement* element);
    virtual void save(ObjectStreamFormatter& formatter) const;
    virtual ~Object();
    virtual const char* getClassName() const;
    virtual const ClassInfo* getClassInfo() const;

    static ClassInfo* getClassInfoStatic();

    const std::string& getName() const { return m_name; }
    bool isRegistered() const { return m_isRegistered; }
    uint32_t getReferenceCount() const { return m_nReferences; }

    void retain() { ++m_nReferences; }
    void release();

    void applyDefaults();
    bool isKindOf(const ClassInfo* classInfo) const;
    // Class name, "'", object name, "'": the text of every reference to this object.
    std::string getReferenceString() const;

    static std::string generateUniqueName();

    // Back-links of the WeakPtrs pointing here.
    void addWeakPtr(WeakPtrBase* weak) { m_weakPtrs.push_back(weak); }
    void removeWeakPtr(WeakPtrBase* weak);

private:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string m_name;
    bool m_isRegistered;
    uint32_t m_nReferences;
    std::vector<WeakPtrBase*> m_weakPtrs;
    // Still in the registry's list; lets an object that ends other than through the registry
    // (on the stack, or deleted directly) unlist itself instead of leaving a dangling entry.
    bool m_isListed = false;
    friend class ObjectRegistry;
};

} // namespace Weft
