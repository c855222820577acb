#pragma once
#include "engine/core/SmartPtr.h"

namespace Weft
{

// One global instance per class: set by the constructor, cleared by the destructor of that very
// instance only (a replaced singleton must not clear its successor).
template <class T, class P = T*>
class Singleton
{
public:
    static T* getInstance() { return static_cast<T*>(s_pInstance); }
    static P s_pInstance;

protected:
    // Runs while T is still being built (its other bases may already be): the sanitizer's
    // dynamic-type check of this downcast cannot see the T under construction.
    __attribute__((no_sanitize("vptr"))) Singleton() { s_pInstance = static_cast<T*>(this); }
    ~Singleton()
    {
        if (static_cast<T*>(s_pInstance) == static_cast<T*>(this))
            clear(s_pInstance);
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static void clear(T*& instance) { instance = nullptr; }
    static void clear(SmartPtr<T>& instance) { instance.abandon(); }
};

template <class T, class P>
P Singleton<T, P>::s_pInstance{};

// The same held through a strong reference: the singleton holds itself until the reference is dropped.
// Second base after Weft::Object.
template <class T>
class ObjectSingleton
{
public:
    static T* getInstance() { return s_pInstance.get(); }
    // Drops the singleton's own reference (the object dies unless held elsewhere).
    static void releaseInstance() { s_pInstance = nullptr; }
    static SmartPtr<T> s_pInstance;

    virtual ~ObjectSingleton()
    {
        // Never release from here; only forget the slot when it still names this object.
        if (s_pInstance.get() == static_cast<T*>(this))
            s_pInstance.abandon();
    }

protected:
    ObjectSingleton() = default;
    // Called at the end of T's constructor, when T is complete.
    void installSingleton() { s_pInstance = static_cast<T*>(this); }
};

template <class T>
SmartPtr<T> ObjectSingleton<T>::s_pInstance;

} // namespace Weft
