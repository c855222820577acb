#pragma once
// Strong intrusive reference. T derives from Weft::Object (retain/release).
#include <cstddef>
#include <type_traits>
#include <utility>

namespace Weft
{

class Object;

template <class T>
class SmartPtr
{
public:
    // constexpr so static singleton references are constant-initialised.
    constexpr SmartPtr() noexcept : m_p(nullptr) {}
    constexpr SmartPtr(std::nullptr_t) noexcept : m_p(nullptr) {}
    SmartPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->retain();
    }
    SmartPtr(const SmartPtr& other) : m_p(other.m_p)
    {
        if (m_p)
            m_p->retain();
    }
    SmartPtr(SmartPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    SmartPtr(const SmartPtr<U>& other) : m_p(other.get())
    {
        if (m_p)
            m_p->retain();
    }
    ~SmartPtr()
    {
        T* old = m_p;
        m_p = nullptr;
        if (old)
            old->release();
    }

    // Retain the new target before releasing the old one: the old one may hold the new one's only reference.
    SmartPtr& operator=(T* p)
    {
        if (p == m_p)
            return *this;
        if (p)
            p->retain();
        T* old = m_p;
        m_p = p;
        if (old)
            old->release();
        return *this;
    }
    SmartPtr& operator=(const SmartPtr& other) { return *this = other.m_p; }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other)
        {
            T* old = m_p;
            m_p = other.m_p;
            other.m_p = nullptr;
            if (old)
                old->release();
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    SmartPtr& operator=(const SmartPtr<U>& other)
    {
        return *this = static_cast<T*>(other.get());
    }
    SmartPtr& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    // Converts any object with a run-time type check: not a T gives null.
    template <class U>
    static SmartPtr dynamicCast(U* object)
    {
        return SmartPtr(dynamic_cast<T*>(object));
    }

    // Forgets the target without releasing it (a singleton's destructor clearing its own slot).
    void abandon() { m_p = nullptr; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    operator T*() const { return m_p; }

private:
    T* m_p;
};

} // namespace Weft
