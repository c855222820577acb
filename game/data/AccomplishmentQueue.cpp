/*
 * Holds accomplishments by strong reference until a caller takes the whole batch, sorted by
 * priority.
 */
#include "game/data/AccomplishmentQueue.h"

#include "engine/core/Property.h"

#include <algorithm>

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentQueue, Weft::Object)
void AccomplishmentQueue::bindClass(Weft::ClassInfo&)
{
}

AccomplishmentQueue::AccomplishmentQueue(const std::string& name) : Weft::Object(name, true)
{
}

AccomplishmentQueue::~AccomplishmentQueue() = default;

void AccomplishmentQueue::queue(const Accomplishment::Ptr& accomplishment)
{
    if (accomplishment)
        m_pending.push_back(accomplishment);
}

std::vector<Accomplishment::Ptr> AccomplishmentQueue::takeInPriorityOrder()
{
    std::vector<Accomplishment::Ptr> taken;
    // The swap moves the batch out without copying a reference and leaves the queue empty.
    taken.swap(m_pending);
    // Priorities 1500, 900, 1000 come out as 900, 1000, 1500, so the one to present first is at
    // the back.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const Accomplishment::Ptr& a, const Accomplishment::Ptr& b)
                     { return a->getPriority() < b->getPriority(); });
    return taken;
}

} // namespace Gravelkeep
