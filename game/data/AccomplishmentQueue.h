#pragma once
// Pending presentations of accomplishments where no game stage holds them (the progress rules
// alone, in tests); the progress rules reach whichever holds them through queueAccomplishment.
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "game/data/Accomplishment.h"

#include <vector>

namespace Gravelkeep
{

class AccomplishmentQueue : public Weft::Object, public Weft::Singleton<AccomplishmentQueue>
{
    WEFT_DECLARE_CLASS(AccomplishmentQueue)
public:
    // The newest queue is the one queueAccomplishment fills, until it ends.
    explicit AccomplishmentQueue(const std::string& name = s_defaultName);
    ~AccomplishmentQueue() override;

    // Keeps a strong reference; null is ignored.
    void queue(const Accomplishment::Ptr& accomplishment);
    // Hands over every pending accomplishment in ascending order of priority (equal priorities
    // in the order queued) and empties the queue.
    std::vector<Accomplishment::Ptr> takeInPriorityOrder();
    const std::vector<Accomplishment::Ptr>& getPending() const { return m_pending; }
    void clear() { m_pending.clear(); }

private:
    std::vector<Accomplishment::Ptr> m_pending;
};

// Appends to the game stage's queue; without a game stage to the current queue; dropped when
// there is neither. Defined beside the presentations, in game/flow/AccomplishmentPresentation.cpp.
void queueAccomplishment(const Accomplishment::Ptr& accomplishment);

} // namespace Gravelkeep
