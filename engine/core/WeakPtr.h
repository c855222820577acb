#pragma once
// Weak reference: listed in its target's back-links and cleared when the target dies.
#include <cstddef>
#include <type_traits>

namespace Weft
{

class Object;

// Each WeakPtr is one node of its target's list of back-links (doubly linked, in link order), so
// linking and unlinking take constant time whatever the number of WeakPtrs to one target.
class WeakPtrBase
{
public:
    // Called by the target's destructor.
    void clearFromTarget()
    {
        m_pObject = nullptr;
        m_pTyped = nullptr;
        m_pPreviousLink = nullptr;
        m_pNextLink = nullptr;
    }
    Object* getObject() const { return m_pObject; }

protected:
    WeakPtrBase() = default;
    ~WeakPtrBase() = default;
    WeakPtrBase(const WeakPtrBase&) = delete;
    WeakPtrBase& operator=(const WeakPtrBase&) = delete;

    void link(Object* object, void* typed);
    void unlink()
    {
        if (m_pObject)
            unlinkFromTarget();
    }

    Object* m_pObject = nullptr;
    void* m_pTyped = nullptr;

private:
    friend class Object;
    void unlinkFromTarget();

    WeakPtrBase* m_pPreviousLink = nullptr;
    WeakPtrBase* m_pNextLink = nullptr;
};

template <class T>
class WeakPtr : public WeakPtrBase
{
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* p) { assign(p); }
    WeakPtr(const WeakPtr& other) : WeakPtrBase() { assign(other.get()); }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    WeakPtr(const WeakPtr<U>& other) { assign(other.get()); }
    // Moving links a back-link of its own: the target's list names each WeakPtr by address.
    WeakPtr(WeakPtr&& other) : WeakPtrBase() { assign(other.get()); }
    ~WeakPtr() { unlink(); }

    WeakPtr& operator=(T* p)
    {
        assign(p);
        return *this;
    }
    WeakPtr& operator=(const WeakPtr& other)
    {
        if (this != &other)
            assign(other.get());
        return *this;
    }
    WeakPtr& operator=(WeakPtr&& other)
    {
        if (this != &other)
            assign(other.get());
        return *this;
    }
    WeakPtr& operator=(std::nullptr_t)
    {
        assign(nullptr);
        return *this;
    }

    T* get() const { return static_cast<T*>(m_pTyped); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return m_pTyped != nullptr; }
    operator T*() const { return get(); }

private:
    void assign(T* p)
    {
        unlink();
        if (p)
            link(p, p);
    }
};

} // namespace Weft
