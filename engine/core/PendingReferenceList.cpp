/*
 * Collects unresolved references in the order they are added; s_pInstance names the list
 * constructed last.
 */
#include "engine/core/PendingReferenceList.h"

namespace Weft
{

PendingReferenceList* PendingReferenceList::s_pInstance = nullptr;

PendingReferenceList::PendingReferenceList()
{
    s_pInstance = this;
}

PendingReferenceList::~PendingReferenceList()
{
    // A newer list may have taken the pointer over; then it stays.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void PendingReferenceList::add(const ObjectID& id, const void* pTarget)
{
    m_entries.push_back(PendingReference{id, pTarget});
}

} // namespace Weft
