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
    void release()
    {
        if (--m_nReferences == 0)
            releaseLast();
    }

    void applyDefaults();
    bool isKindOf(const ClassInfo* classInfo) const;
    // Class name, "'", object name, "'": the text of every reference to this object.
    std::string getReferenceString() const;

    static std::string generateUniqueName();

    // Back-links of the WeakPtrs pointing here: appended in link order; removing one that is
    // not linked here does nothing.
    void addWeakPtr(WeakPtrBase* weak);
    void removeWeakPtr(WeakPtrBase* weak);

private:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The count reached 0: the registry destroys the object.
    void releaseLast();

    std::string m_name;
    bool m_isRegistered;
    uint32_t m_nReferences;
    // The WeakPtrs pointing here, first and last of their list.
    WeakPtrBase* m_pFirstWeakPtr = nullptr;
    WeakPtrBase* m_pLastWeakPtr = nullptr;
    // Still in the registry's list; lets an object that ends other than through the registry
    // (on the stack, or deleted directly) unlist itself instead of leaving a dangling entry.
    bool m_isListed = false;
    // The registry's bookkeeping while listed: the position in its list, and the neighbours
    // among the listed objects of the same name (in the order they were listed).
    size_t m_registryIndex = 0;
    size_t m_nameHash = 0;
    Object* m_pPreviousOfName = nullptr;
    Object* m_pNextOfName = nullptr;
    friend class ObjectRegistry;
};

} // namespace Weft
