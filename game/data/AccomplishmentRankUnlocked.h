#pragma once
#include "engine/display/SimpleButton.h"
#include "game/data/Accomplishment.h"

#include <cstdint>
#include <string>

namespace Gravelkeep
{

// A rank reached: the promotion letter (the king's farewell for the last rank), then the rank
// screen.
class AccomplishmentRankUnlocked : public Accomplishment
{
    WEFT_DECLARE_CLASS(AccomplishmentRankUnlocked)
public:
    static constexpr int s_priority = 1500;
    static constexpr uint32_t kRankCount = 6;

    typedef Weft::Callback<AccomplishmentRankUnlocked, Weft::SimpleButton::EventTapped> TappedCallback;

    explicit AccomplishmentRankUnlocked(const std::string& name = s_defaultName);
    ~AccomplishmentRankUnlocked() override;

    bool isDiscardable() const override { return true; }
    // False only for a rank outside 0 to 5.
    bool present(FrontEnd* frontEnd) override;
    int getPriority() const override { return s_priority; }

    virtual void onContinentRewardScreenDismissed(Weft::SimpleButton::EventTapped& e);

    // The letter of a rank, with the rank's name and the name of the skin it unlocks ("Unknown"
    // when the skin has no row); empty for a rank outside 0 to 5.
    static std::string composeLetter(uint32_t rank);
    // "Peasant" to "King"; null outside 0 to 5.
    static const char* getRankName(uint32_t rank);
    // "rankimage0.png" to "rankimage5.png"; null outside 0 to 5.
    static const char* getDecorationTexture(uint32_t rank);

    uint32_t m_iRank = 0; // 0 to 5
    // Handed to the continue button, which then owns it (see AccomplishmentContinentCrushed).
    TappedCallback::Ptr m_pCallbackContinentRewardScreenDismissed;

private:
    TappedCallback::WeakPtr m_pAttachedCallback;
};

} // namespace Gravelkeep
