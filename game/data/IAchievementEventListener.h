#pragma once

namespace Gravelkeep
{

// Told when the achievements are reset, initialised or loaded, or a rank is completed.
class IAchievementEventListener
{
public:
    enum Event : int
    {
        AE_Reset = 0,
        AE_Loaded = 1,
        AE_RankCompleted = 2,
    };

    virtual ~IAchievementEventListener() = default;
    // data points to an int holding 0.
    virtual void onAchievementEvent(int event, void* data) = 0;
};

} // namespace Gravelkeep
