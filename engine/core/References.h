#pragma once
// Text form of references: Class'name' or null, resolved once when read.
#include "engine/core/Object.h"
#include "engine/core/ObjectID.h"
#include "engine/core/PendingReferenceList.h"

#include <istream>
#include <ostream>

namespace Weft
{

namespace detail
{
template <class T>
T* resolveAs(const ObjectID& id)
{
    Object* found = id.resolve();
    if constexpr (std::is_same<T, Object>::value)
        return found;
    else
        return dynamic_cast<T*>(found);
}

inline void notePending(const ObjectID& id, const void* target)
{
    if (PendingReferenceList::s_pInstance)
        PendingReferenceList::s_pInstance->add(id, target);
}
} // namespace detail

namespace detail
{
// Strong and weak members differ only in ownership: the same resolving, pending record and text.
template <class T, class Member>
bool resolveInto(const ObjectID& id, Member& member)
{
    member = resolveAs<T>(id);
    if (!member)
        notePending(id, &member);
    return member.get() != nullptr;
}

// "null" leaves the member as it was; anything else replaces it, with null when it does not resolve.
template <class T, class Member>
std::istream& readReference(std::istream& in, Member& member)
{
    ObjectID id;
    in >> id;
    if (!id.isNull())
        resolveInto<T>(id, member);
    return in;
}
} // namespace detail

template <class T>
bool resolveReference(const ObjectID& id, SmartPtr<T>& member)
{
    return detail::resolveInto<T>(id, member);
}

template <class T>
bool resolveReference(const ObjectID& id, WeakPtr<T>& member)
{
    return detail::resolveInto<T>(id, member);
}

template <class T>
std::istream& operator>>(std::istream& in, SmartPtr<T>& member)
{
    return detail::readReference<T>(in, member);
}

template <class T>
std::istream& operator>>(std::istream& in, WeakPtr<T>& member)
{
    return detail::readReference<T>(in, member);
}

template <class T>
std::ostream& operator<<(std::ostream& out, const SmartPtr<T>& member)
{
    return out << (member ? member->getReferenceString() : std::string("null"));
}

template <class T>
std::ostream& operator<<(std::ostream& out, const WeakPtr<T>& member)
{
    return out << (member ? member->getReferenceString() : std::string("null"));
}

} // namespace Weft
