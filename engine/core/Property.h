/*
 * Describes class members at run time, so that their values and defaults can be read and written
 * as text through base pointers. A descriptor macro builds one ClassInfo per class;
 * ClassBinding::build then runs the class's bindClass, whose WEFT_MEMBER and WEFT_ACCESSOR lines
 * add the properties and getters. At run time a property receives a plain Object pointer, casts it
 * to the declaring class and follows a member pointer to the value. The parent's descriptor is
 * requested first, so it exists before the child's is built.
 */
#pragma once
// Reflected member declarations, named accessors and the class-binding macros.
#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Color.h"
#include "engine/core/Range.h"
#include "engine/core/Rectangle.h"
#include "engine/core/References.h"
#include "engine/core/Vector2.h"
#include "engine/core/TextForms.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

class TiXmlElement;

namespace Weft
{

// The interface without the member's type. A property belongs to a class, not to an object, so
// each access is given the object, which has to be of the declaring class or derived from it.
class PropertyAbstract
{
public:
    PropertyAbstract(const char* className, const char* typeName, const char* memberName);
    virtual ~PropertyAbstract();
    virtual void setDefaultFromString(const std::string& text) = 0;
    virtual std::string getDefaultAsString() const = 0;
    virtual void applyDefault(Object* object) const = 0;
    virtual std::string getValueAsString(const Object* object) const = 0;
    virtual void setValueFromString(Object* object, const std::string& text) const = 0;
    virtual void setValueFromXmlElement(Object* object, const TiXmlElement* element) const;

    const std::string& getClassName() const { return m_className; }
    const std::string& getTypeName() const { return m_typeName; }
    const std::string& getMemberName() const { return m_memberName; }

private:
    std::string m_className;
    std::string m_typeName;
    std::string m_memberName;
};

// The optional declared default of one member (or of every element of a fixed array).
template <class T>
class DeclaredDefault
{
public:
    void setDefault(const T& value)
    {
        m_defaultValue = value;
        m_hasDefaultValue = true;
    }
    bool hasDefault() const { return m_hasDefaultValue; }
    const T& getDefault() const { return m_defaultValue; }

protected:
    // Empty text means no default: the flag goes down and the old value stays behind it unused. An
    // empty value can still be made a default through setDefault.
    void readDefault(const std::string& text)
    {
        m_hasDefaultValue = !text.empty();
        if (m_hasDefaultValue)
            readValue(text, m_defaultValue);
    }
    std::string writeDefault() const
    {
        if (!m_hasDefaultValue)
            return std::string();
        std::ostringstream out;
        writeValue(out, m_defaultValue);
        return out.str();
    }
    // The braces give plain types a defined start, such as 0 for an int.
    T m_defaultValue{};
    bool m_hasDefaultValue = false;
};

template <class T>
class Property : public PropertyAbstract, public DeclaredDefault<T>
{
public:
    using PropertyAbstract::PropertyAbstract;

    // The member inside an object of the declaring class (or a class derived from it).
    virtual T& member(Object* object) const = 0;
    // Casting const away lets both overloads share the one virtual function; the result is const
    // again, so callers can only read.
    const T& member(const Object* object) const { return member(const_cast<Object*>(object)); }

    void setDefaultFromString(const std::string& text) override { this->readDefault(text); }
    std::string getDefaultAsString() const override { return this->writeDefault(); }
    void applyDefault(Object* object) const override
    {
        // Without a declared default the member keeps the value it has.
        if (this->m_hasDefaultValue)
            member(object) = this->m_defaultValue;
    }
    std::string getValueAsString(const Object* object) const override
    {
        std::ostringstream out;
        writeValue(out, member(object));
        return out.str();
    }
    void setValueFromString(Object* object, const std::string& text) const override
    {
        // Parses straight into the member, with no temporary copy that could be checked first.
        readValue(text, member(object));
    }
};

// Binds the typed property to a member of class C. T comes from the member pointer, while typeName
// is only a text and is not checked against it.
template <class C, class T>
class PropertyMember : public Property<T>
{
public:
    PropertyMember(const char* className, const char* typeName, const char* memberName, T C::*pointer)
        : Property<T>(className, typeName, memberName), m_pointer(pointer)
    {
    }
    // The cast is unchecked: an object that is not a C gives undefined behaviour. It also requires
    // that Object is not a virtual base of C.
    T& member(Object* object) const override { return static_cast<C*>(object)->*m_pointer; }

private:
    T C::*m_pointer;
};

// A fixed array of N elements: one default for every element, the list text form.
template <class T, size_t N>
class PropertyArray : public PropertyAbstract, public DeclaredDefault<T>
{
public:
    using PropertyAbstract::PropertyAbstract;

    // Points to the first of N elements inside the object; callers rely on all N being there.
    virtual T* elements(Object* object) const = 0;

    void setDefaultFromString(const std::string& text) override { this->readDefault(text); }
    std::string getDefaultAsString() const override { return this->writeDefault(); }
    void applyDefault(Object* object) const override
    {
        if (!this->m_hasDefaultValue)
            return;
        T* array = elements(object);
        for (size_t i = 0; i < N; ++i)
            array[i] = this->m_defaultValue;
    }
    std::string getValueAsString(const Object* object) const override
    {
        const T* array = elements(const_cast<Object*>(object));
        std::ostringstream out;
        detail::writeList(out, array, array + N);
        return out.str();
    }
    void setValueFromString(Object* object, const std::string& text) const override
    {
        // Reading into a separate list lets the text have any length. With N = 4, two values set
        // elements 0 and 1 and leave the others alone; of six values the last two are dropped.
        std::vector<T> read;
        std::istringstream in(text);
        in >> read;
        T* array = elements(object);
        for (size_t i = 0; i < N && i < read.size(); ++i)
            array[i] = read[i];
    }
};

template <class C, class T, size_t N>
class PropertyArrayMember : public PropertyArray<T, N>
{
public:
    PropertyArrayMember(const char* className, const char* typeName, const char* memberName, T (C::*pointer)[N])
        : PropertyArray<T, N>(className, typeName, memberName), m_pointer(pointer)
    {
    }
    // The array member decays to a pointer to its first element. The same unchecked cast as in
    // PropertyMember applies.
    T* elements(Object* object) const override { return static_cast<C*>(object)->*m_pointer; }

private:
    T (C::*m_pointer)[N];
};

// Named read-only getters of computed values.
class SimpleAccessorAbstract
{
public:
    // Besides allowing deletion through the base, the virtual destructor makes the type
    // polymorphic, so a holder can dynamic_cast to SimpleAccessor<T>.
    virtual ~SimpleAccessorAbstract() = default;
};

template <class T>
class SimpleAccessor : public SimpleAccessorAbstract
{
public:
    virtual T getValue(Object* object) const = 0;
};

template <class C, class T>
class SimpleAccessorClassSpecific : public SimpleAccessor<T>
{
public:
    typedef T (C::*Getter)() const;
    explicit SimpleAccessorClassSpecific(Getter getter) : m_getter(getter) {}
    // The null test comes first because typeid on a dereferenced null pointer throws. Objects of
    // classes derived from C take the dynamic_cast path.
    T getValue(Object* object) const override
    {
        // An object of exactly class C needs no search through the class hierarchy.
        C* typed = object && typeid(*object) == typeid(C) ? static_cast<C*>(object) : dynamic_cast<C*>(object);
        // A null object or one of an unrelated class yields T(), for instance 0 for an int, which
        // a caller cannot tell from a real 0.
        return typed ? (typed->*m_getter)() : T();
    }

private:
    Getter m_getter;
};

// Builds descriptors and binds members; the friend of every reflected class.
struct ClassBinding
{
    template <class C>
    static ClassInfo* build(const char* name, ClassInfo* parent)
    {
        ClassInfo* info = new ClassInfo(name, parent);
        // The descriptor already has its name here, which declare reads for each property it
        // makes.
        C::bindClass(*info);
        return info;
    }

    // Returns the typed property rather than the abstract one, so that setDefault can be chained
    // onto the declaration.
    template <class C, class T>
    static Property<T>& declare(ClassInfo& info, const char* typeName, const char* memberName, T C::*pointer)
    {
        auto* declaration = new PropertyMember<C, T>(info.getName().c_str(), typeName, memberName, pointer);
        info.addProperty(declaration);
        return *declaration;
    }

    // Overload resolution prefers this more specialised form for array members: an int[4] member
    // gives T = int and N = 4, and setDefault then takes a single int.
    template <class C, class T, size_t N>
    static PropertyArray<T, N>& declare(ClassInfo& info, const char* typeName, const char* memberName,
                                        T (C::*pointer)[N])
    {
        auto* declaration = new PropertyArrayMember<C, T, N>(info.getName().c_str(), typeName, memberName, pointer);
        info.addProperty(declaration);
        return *declaration;
    }

    template <class C, class T>
    static void accessor(ClassInfo& info, const char* name, T (C::*getter)() const)
    {
        // C is deduced from the getter, which has to be a const member function without
        // parameters.
        info.addAccessor(name, new SimpleAccessorClassSpecific<C, T>(getter));
    }
};

} // namespace Weft

// Inside a class's bindClass(info): declare one reflected member, optionally with its default.
#define WEFT_MEMBER(typeText, member)                                                                            \
    ::Weft::ClassBinding::declare(info, typeText, #member, &Self::member)
// The value has to convert to the member's type. For example, WEFT_MEMBER_DEFAULT("int", m_count,
// 5) declares m_count and stores 5 as its default; existing objects change only when applyDefault
// runs. The macros expect info and Self to be in scope.
#define WEFT_MEMBER_DEFAULT(typeText, member, value) WEFT_MEMBER(typeText, member).setDefault(value)
#define WEFT_ACCESSOR(name, getter) ::Weft::ClassBinding::accessor(info, name, &Self::getter)

// The function-local static is built at the first call, so static initialisers in different source
// files can ask for descriptors in any order. Evaluating the Parent argument builds the whole
// chain of ancestors before the class itself.
#define WEFT_CLASS_DESCRIPTOR_NAMED(Class, Name, Parent)                                                         \
    ::Weft::ClassInfo* Class::getClassInfoStatic()                                                               \
    {                                                                                                            \
        static ::Weft::ClassInfo* s_info = ::Weft::ClassBinding::build<Class>(Name, Parent::getClassInfoStatic()); \
        return s_info;                                                                                           \
    }                                                                                                            \
    const char* Class::getClassName() const { return Name; }                                                     \
    const ::Weft::ClassInfo* Class::getClassInfo() const { return getClassInfoStatic(); }
// WEFT_CLASS passes the same #Class text to its factory, so the name a class is created by equals
// what getClassName returns, and that is what findObject compares.
#define WEFT_CLASS_DESCRIPTOR(Class, Parent) WEFT_CLASS_DESCRIPTOR_NAMED(Class, #Class, Parent)

// In a class's source file: its descriptor and its factory, queued before the entry point.
#define WEFT_CLASS(Class, Parent)                                                                                \
    WEFT_CLASS_DESCRIPTOR(Class, Parent)                                                                         \
    static ::Weft::ObjectFactoryRegistrar s_factoryRegistrar##Class(                                              \
        new ::Weft::ObjectFactory<Class>(#Class, Class::getClassInfoStatic()));

// A class that is never created by name (abstract, or without a name constructor).
#define WEFT_CLASS_NO_FACTORY(Class, Parent)                                                                     \
    WEFT_CLASS_DESCRIPTOR(Class, Parent)                                                                         \
    static const ::Weft::ClassInfo* const s_classInfo##Class = Class::getClassInfoStatic();

#include "engine/core/ObjectFactory.h"
