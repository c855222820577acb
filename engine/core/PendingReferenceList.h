#pragma once
#include "engine/core/ObjectID.h"

#include <vector>

namespace Weft
{

// A reference that did not resolve when it was read. Kept for diagnostics only: the address is
// never dereferenced (the member may be long gone).
struct PendingReference
{
    ObjectID id;
    const void* pTarget;
};

class PendingReferenceList
{
public:
    PendingReferenceList();
    ~PendingReferenceList();

    void add(const ObjectID& id, const void* pTarget);
    const std::vector<PendingReference>& getEntries() const { return m_entries; }

    static PendingReferenceList* s_pInstance;

private:
    std::vector<PendingReference> m_entries;
};

} // namespace Weft
