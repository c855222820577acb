/*
 * Shows a continent's reward letter and decides where the player goes once it is dismissed.
 * present fills the front end's reward container first and then switches to the reward screen. The
 * continue button leads back to onContinentRewardScreenDismissed, which picks the next screen from
 * the same fields that chose the letter's text.
 */
#include "game/flow/AccomplishmentContinentCrushed.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "game/data/Universe.h"
#include "game/flow/FrontEnd.h"
#include "game/flow/RewardLetter.h"
#include "game/flow/StageGVK.h"

namespace Gravelkeep
{

WEFT_CLASS(AccomplishmentContinentCrushed, Accomplishment)
void AccomplishmentContinentCrushed::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("size_t", m_iContinent, size_t(0));
    WEFT_MEMBER_DEFAULT("Medal", m_minMedal, None);
    WEFT_MEMBER_DEFAULT("bool", m_wasFirstCrush, false);
    WEFT_MEMBER_DEFAULT("bool", m_wasFirstNextContinentUnlock, false);
}

AccomplishmentContinentCrushed::AccomplishmentContinentCrushed(const std::string& name)
    : Accomplishment(name), m_pCallbackContinentRewardScreenDismissed(new TappedCallback(
                                "onContinentRewardScreenDismissed", this,
                                &AccomplishmentContinentCrushed::onContinentRewardScreenDismissed))
{}

AccomplishmentContinentCrushed::~AccomplishmentContinentCrushed() = default;

bool AccomplishmentContinentCrushed::present(FrontEnd* frontEnd)
{
    const Universe* universe = Universe::getInstance();
    // A continent index past the end of the universe counts as nothing shown, so the caller gets
    // false.
    if (!frontEnd || !universe || m_iContinent >= universe->getContinentCount())
        return false;
    const Continent* continent = universe->getContinent(m_iContinent);
    if (continent && continent->hasRewardScreenTexture(m_minMedal))
    {
        // Asking for the container with true empties it, so parts of an earlier letter don't show
        // through this one.
        Weft::Sprite* container = frontEnd->getRewardContainer(true);
        container->setTextureByName(continent->getRewardScreenTexture(m_minMedal).c_str(), false);

        // Unlocking the next continent outranks a first finish: with both flags set, the unlock
        // text is used. With neither set, the letter is about a better medal.
        const std::string& text = m_wasFirstNextContinentUnlock
                                      ? continent->m_rewardScreenLetterTextFirstUnlock
                                  : m_wasFirstCrush ? continent->m_rewardScreenLetterTextFirstCrush
                                                    : continent->m_rewardScreenLetterTextUpgrade;
        if (!text.empty())
            RewardLetter::addText(container, text, continent->m_rewardScreenLetterTextPosition);

        const std::string& decoration = continent->getRewardScreenDecorationTexture(m_minMedal);
        if (!decoration.empty())
        {
            Weft::Sprite* sprite = new Weft::Sprite("decoration");
            sprite->setTextureByName(decoration.c_str(), false);
            sprite->m_position = continent->getRewardScreenDecorationPosition(m_minMedal);
            container->addChild(sprite);
        }

        RewardLetter::addContinueButton(container, this, m_pCallbackContinentRewardScreenDismissed,
                                        m_pAttachedCallback);
    }
    frontEnd->gotoState(FrontEnd::FS_ContinentRewardScreen);
    return true;
}

void AccomplishmentContinentCrushed::onContinentRewardScreenDismissed(Weft::SimpleButton::EventTapped&)
{
    FrontEnd* frontEnd = RewardLetter::stageFrontEnd();
    if (!frontEnd)
        return;
    // Tested first, so unlocking a continent leads to the continent screen whatever the medal.
    if (m_wasFirstNextContinentUnlock)
    {
        frontEnd->gotoState(FrontEnd::FS_ContinentScreen);
    }
    else if (m_iContinent == 0 && m_minMedal == None)
    {
        // Finishing continent 0 without a medal ends at the main menu. With Bronze on the same
        // continent the last branch applies and the region screen follows.
        frontEnd->gotoState(FrontEnd::FS_MainMenu);
        if (StageGVK* stage = StageGVK::getInstance())
            stage->newUserLevel();
    }
    else
    {
        // Gold is the highest medal, so the region has no better one to offer and the player
        // returns to the choice of continents.
        frontEnd->gotoState(m_minMedal == Gold ? FrontEnd::FS_ContinentScreen : FrontEnd::FS_RegionScreen);
    }
    RewardLetter::removeContinueListener(frontEnd, m_pAttachedCallback.get());
}

} // namespace Gravelkeep
