#pragma once
#include "engine/display/SimpleButton.h"
#include "game/data/Accomplishment.h"

#include <cstddef>

namespace Gravelkeep
{

// A continent finished, or its lowest medal raised: a letter on the continent's reward picture,
// and from its continue button on to the carousel, the region screen or the editor.
class AccomplishmentContinentCrushed : public Accomplishment
{
    WEFT_DECLARE_CLASS(AccomplishmentContinentCrushed)
public:
    static constexpr int s_priority = 1000;

    typedef Weft::Callback<AccomplishmentContinentCrushed, Weft::SimpleButton::EventTapped> TappedCallback;

    explicit AccomplishmentContinentCrushed(const std::string& name = s_defaultName);
    ~AccomplishmentContinentCrushed() override;

    bool isDiscardable() const override { return true; }
    // False only for a continent index the campaign does not have.
    bool present(FrontEnd* frontEnd) override;
    int getPriority() const override { return s_priority; }

    virtual void onContinentRewardScreenDismissed(Weft::SimpleButton::EventTapped& e);

    size_t m_iContinent = 0;
    Medal m_minMedal = None;                    // newly reached by every castle of the continent
    bool m_wasFirstCrush = false;               // finished for the first time
    bool m_wasFirstNextContinentUnlock = false; // this finish first unlocked the next continent
    // Handed to the continue button, which then owns it: the button's listener alone keeps this
    // accomplishment alive, so nothing holds it in a cycle.
    TappedCallback::Ptr m_pCallbackContinentRewardScreenDismissed;

private:
    TappedCallback::WeakPtr m_pAttachedCallback;
};

} // namespace Gravelkeep
