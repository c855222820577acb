/*
 * Binds the result of a finished continent as class members and creates the callback that leads
 * from the continue button to this object's handler.
 */
#include "game/data/AccomplishmentContinentCrushed.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentContinentCrushed, Accomplishment)
void AccomplishmentContinentCrushed::bindClass(Weft::ClassInfo& info)
{
    // The four defaults match the header's initializers; None is the medal with value 0.
    WEFT_MEMBER_DEFAULT("size_t", m_iContinent, size_t(0));
    WEFT_MEMBER_DEFAULT("Medal", m_minMedal, None);
    WEFT_MEMBER_DEFAULT("bool", m_wasFirstCrush, false);
    WEFT_MEMBER_DEFAULT("bool", m_wasFirstNextContinentUnlock, false);
}

// The callback is bound to this object from construction on, so it exists before present can run.
AccomplishmentContinentCrushed::AccomplishmentContinentCrushed(const std::string& name)
    : Accomplishment(name), m_pCallbackContinentRewardScreenDismissed(new TappedCallback(
                                "onContinentRewardScreenDismissed", this,
                                &AccomplishmentContinentCrushed::onContinentRewardScreenDismissed))
{}

AccomplishmentContinentCrushed::~AccomplishmentContinentCrushed() = default;

} // namespace Gravelkeep
