// How each accomplishment of the progress rules is presented on the front end, and where a new
// one is queued: the accomplishments are records of the data layer, their presentation belongs to
// the screens.
#include "engine/display/Sprite.h"
#include "game/data/AccomplishmentAreaCrushed.h"
#include "game/data/AccomplishmentContinentCrushed.h"
#include "game/data/AccomplishmentQueue.h"
#include "game/data/AccomplishmentRankUnlocked.h"
#include "game/data/Universe.h"
#include "game/flow/FrontEnd.h"
#include "game/flow/RewardLetter.h"
#include "game/flow/StageGVK.h"

namespace Gravelkeep
{

namespace
{
// The rank letter's layout.
const Weft::Vector2f kLetterTextPosition(-414.0f, -223.0f);
// Shared by the decorations of all the ranks, whereas a continent brings its own position for each
// medal.
const Weft::Vector2f kDecorationPosition(224.0f, 25.0f);
} // namespace

// Prefers the running stage and falls back to the bare queue when there is none, so progress rules
// can report rewards without a stage. With neither present the accomplishment is dropped silently.
void queueAccomplishment(const Accomplishment::Ptr& accomplishment)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->queueAccomplishment(accomplishment);
    else if (AccomplishmentQueue* queue = AccomplishmentQueue::getInstance())
        queue->queue(accomplishment);
}

bool AccomplishmentAreaCrushed::present(FrontEnd* frontEnd)
{
    // False means not shown, so the reward isn't taken as presented when there is no front end.
    if (!frontEnd)
        return false;
    frontEnd->gotoState(FrontEnd::FS_RegionScreen);
    return true;
}

bool AccomplishmentContinentCrushed::present(FrontEnd* frontEnd)
{
    const Universe* universe = Universe::getInstance();
    // The index is checked before getContinent uses it. All these failures return before the
    // reward container is touched.
    if (!frontEnd || !universe || m_iContinent >= universe->getContinentCount())
        return false;
    const Continent* continent = universe->getContinent(m_iContinent);
    if (continent && continent->hasRewardScreenTexture(m_minMedal))
    {
        Weft::Sprite* container = frontEnd->getRewardContainer(true);
        // The letter's paper is the container's own texture; the text, the decoration and the
        // button are then added on top of it as children.
        container->setTextureByName(continent->getRewardScreenTexture(m_minMedal).c_str(), false);

        // The order of the tests sets the precedence: unlock, then first finish, then upgrade.
        const std::string& text = m_wasFirstNextContinentUnlock
                                      ? continent->m_rewardScreenLetterTextFirstUnlock
                                  : m_wasFirstCrush ? continent->m_rewardScreenLetterTextFirstCrush
                                                    : continent->m_rewardScreenLetterTextUpgrade;
        if (!text.empty())
            RewardLetter::addText(container, text, continent->m_rewardScreenLetterTextPosition);

        const std::string& decoration = continent->getRewardScreenDecorationTexture(m_minMedal);
        // An empty name means this medal has no decoration, and no sprite is made.
        if (!decoration.empty())
        {
            Weft::Sprite* sprite = new Weft::Sprite("decoration");
            sprite->setTextureByName(decoration.c_str(), false);
            sprite->m_position = continent->getRewardScreenDecorationPosition(m_minMedal);
            container->addChild(sprite);
        }

        // m_pAttachedCallback goes along here because the dismissal handler needs it again to take
        // the listener off.
        RewardLetter::addContinueButton(container, this, m_pCallbackContinentRewardScreenDismissed,
                                        m_pAttachedCallback);
    }
    frontEnd->gotoState(FrontEnd::FS_ContinentRewardScreen);
    return true;
}

// Reads the same record that present used, so the fields must still hold their values when the
// player taps.
void AccomplishmentContinentCrushed::onContinentRewardScreenDismissed(Weft::SimpleButton::EventTapped&)
{
    FrontEnd* frontEnd = RewardLetter::stageFrontEnd();
    if (!frontEnd)
        return;
    if (m_wasFirstNextContinentUnlock)
    {
        frontEnd->gotoState(FrontEnd::FS_ContinentScreen);
    }
    else if (m_iContinent == 0 && m_minMedal == None)
    {
        // The state change comes before newUserLevel, so the front end already stands at the main
        // menu when the stage starts that level.
        frontEnd->gotoState(FrontEnd::FS_MainMenu);
        if (StageGVK* stage = StageGVK::getInstance())
            stage->newUserLevel();
    }
    else
    {
        // From continent 2, Silver leads to the region screen and Gold to the continent screen.
        frontEnd->gotoState(m_minMedal == Gold ? FrontEnd::FS_ContinentScreen : FrontEnd::FS_RegionScreen);
    }
    RewardLetter::removeContinueListener(frontEnd, m_pAttachedCallback.get());
}

// Builds the letter from code rather than from data: a fixed background, a text composed for the
// rank and a decoration looked up by rank. It shares the reward container and the reward screen
// with the continent letters.
bool AccomplishmentRankUnlocked::present(FrontEnd* frontEnd)
{
    // The rank indexes the letter and its decoration below, so kRankCount and above must be turned
    // away here.
    if (!frontEnd || m_iRank >= kRankCount)
        return false;
    Weft::Sprite* container = frontEnd->getRewardContainer(true);
    container->setTextureByName("endScreenBackground.jpg", false);
    RewardLetter::addText(container, composeLetter(m_iRank), kLetterTextPosition);

    Weft::Sprite* decoration = new Weft::Sprite("decoration");
    decoration->setTextureByName(getDecorationTexture(m_iRank), false);
    decoration->m_position = kDecorationPosition;
    container->addChild(decoration);

    RewardLetter::addContinueButton(container, this, m_pCallbackContinentRewardScreenDismissed,
                                    m_pAttachedCallback);

    frontEnd->gotoState(FrontEnd::FS_ContinentRewardScreen);
    return true;
}

// Leads from the letter to the rank screen, so the player sees the new rank at once.
void AccomplishmentRankUnlocked::onContinentRewardScreenDismissed(Weft::SimpleButton::EventTapped&)
{
    FrontEnd* frontEnd = RewardLetter::stageFrontEnd();
    if (!frontEnd)
        return;
    frontEnd->showRankScreen();
    // Has to follow showRankScreen, whose state change records the reward screen as the previous
    // one. Without this the rank screen's back button would aim at the dismissed letter instead of
    // the area screen.
    frontEnd->setPreviousState(FrontEnd::FS_AreaScreen);
    RewardLetter::removeContinueListener(frontEnd, m_pAttachedCallback.get());
}

} // namespace Gravelkeep
