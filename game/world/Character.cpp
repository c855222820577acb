/*
 * Contacts, fire and a gathering of birds are three ways to the same end: each leads into die(),
 * which acts once and returns at once on later calls. Contacts arrive through the listener
 * registered in the constructor, birds through addRoostingBird(), which starts a clock that
 * update() reads. When the clock runs out, update() either kills the character silently or sends
 * the birds away; until then it may darken the picture. A static table, keyed by piece code,
 * supplies the voice and the dead picture.
 */
#include "game/world/Character.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Property.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "game/data/Achievements.h"
#include "game/world/Bird.h"
#include "game/world/Flock.h"
#include "game/world/GameRandom.h"
#include "game/world/Physics.h"

#include <cmath>

namespace Gravelkeep
{

std::map<std::string, CharacterInfo> Character::s_infoTable;

WEFT_CLASS(Character, Piece)
void Character::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER_DEFAULT("size_t", m_nMinBirdsForDeath, size_t(20));
    WEFT_MEMBER_DEFAULT("Weft::TimeType", m_durationFirstRoostToDeathCheck, Weft::TimeType(7.0));
}

namespace
{

// Private to this source file but named like the function in EffectSupport.h; including that
// header here would make the plain calls below ambiguous. Without a stage the clock stands at 0.
double stageTime()
{
    const Weft::Stage* stage = Weft::Stage::getInstance();
    return stage ? stage->getTime() : 0.0;
}

} // namespace

Character::Character(const std::string& code, cpBody* body, cpShape* shape, const std::string& textureName,
                     const Weft::Vector2f& pivot)
    : Piece(code, body, shape, textureName, pivot)
{
    m_flammabilityThreshold *= 0.25f;
    buildInfoTable();
    if (World* world = World::getInstance())
        world->addCollisionListener(m_pBody, this);
    // Without a renderer both pictures stay null and die() sets them by file name instead. A code
    // missing from the table gets no dead picture, so such a piece keeps the one it has.
    if (Weft::Renderer* renderer = Weft::Renderer::getInstance())
    {
        if (const CharacterInfo* info = getCharacterInfo(code))
            m_pDeadTexture = renderer->loadTexture(info->m_deadTexture, Weft::Color(0u), true);
        m_pBloodTexture = renderer->loadTexture(kBloodPicture, Weft::Color(0u), true);
    }
}

// Registers no listener and loads no pictures; the table is filled by the first lookup.
Character::Character(const std::string& name) : Piece(name) {}

Character::~Character()
{
    releaseBirds();
}

void Character::buildInfoTable()
{
    if (!s_infoTable.empty())
        return;
    s_infoTable["c_k"] = CharacterInfo{true, "character_kingDead.png"};
    s_infoTable["c_q"] = CharacterInfo{false, "character_queenDead.png"};
    s_infoTable["c_p"] = CharacterInfo{false, "character_princessDead.png"};
    s_infoTable["c_s"] = CharacterInfo{true, "character_soldierDead.png"};
    s_infoTable["c_n"] = CharacterInfo{true, "character_knightDead.png"};
}

// Pointers handed out earlier by getCharacterInfo() dangle after this. The next lookup fills the
// table again.
void Character::resetInfoTable()
{
    s_infoTable.clear();
}

const CharacterInfo* Character::getCharacterInfo(const std::string& code)
{
    buildInfoTable();
    // find() rather than operator[], which would add an empty row for every unknown code and so
    // make it look like a character.
    auto it = s_infoTable.find(code);
    return it == s_infoTable.end() ? nullptr : &it->second;
}

void Character::ignite(float heat)
{
    Piece::ignite(heat);
    die(false);
}

void Character::onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse)
{
    Piece::onCollision(own, other, impulse);
    // Tested after the base call, so that a death brought about by the heat transfer is already
    // seen here.
    if (m_isMarkedForDeletion || m_isDead)
        return;
    const float ownY = Physics::getPosition(own).y;
    const float otherY = Physics::getPosition(other).y;
    // Larger y is lower. With the character at 100, a body at 120 kills (120 <= 125), while one at
    // 130 counts as ground and leaves only the tilt to check.
    if (otherY <= ownY + kSafeDepthBelow)
    {
        die(false);
        return;
    }
    const float angle = Physics::getAngle(own);
    // Phrased as "not inside the limits" so that an angle that is not a number kills too. 0.05 rad
    // passes, 0.1 does not.
    if (!(angle > -kTiltLimit && angle < kTiltLimit))
        die(false);
}

void Character::die(bool silent)
{
    if (m_isDead)
        return;
    // Kept alive to the end: leaving the piece set may drop its last reference.
    Weft::SmartPtr<Character> self;
    // With a count of 0 no smart pointer owns the object; taking one here would delete it when
    // self goes out of scope.
    if (getReferenceCount() > 0)
        self = this;
    if (!silent)
    {
        const CharacterInfo* info = getCharacterInfo(m_code);
        const bool isMale = info ? info->m_isMale : true;
        // Picks one of four recordings: a draw of 2 for the king gives "char_deathMale3". A code
        // outside the table uses the male voice.
        const int digit = 1 + randomBelow(4);
        if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
            audio->playSound(std::string("char_death") + (isMale ? "Male" : "Female") + std::to_string(digit),
                             false, 1.0f);

        // A character already off the display list has nowhere to put its blood.
        if (Weft::DisplayObjectContainer* parent = getParent())
        {
            Weft::SmartPtr<Weft::ParticleEmitter> blood(new Weft::ParticleEmitter("blood"));
            blood->setBaseScale(Weft::Vector2f(20.0f, 20.0f));
            if (m_pBloodTexture)
                blood->setTexture(m_pBloodTexture.get());
            else
                blood->setTextureByName(kBloodPicture);
            blood->setMaxParticles(5);
            blood->setCycleDuration(0.3);
            blood->setSpawnRotationRange(0.0f, 360.0f);
            blood->setSpawnSpeedRange(3.0f, 5.0f);
            blood->setVelocityDamping(0.03f);
            blood->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.0f);
            blood->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.5f);
            blood->addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
            blood->addScaleKeyframe(Weft::Vector2f(0.1f, 0.1f), 0.0f);
            blood->addScaleKeyframe(Weft::Vector2f(3.0f, 3.0f), 1.0f);
            blood->m_color = Weft::Color(0xFFFFFFFFu);
            // The blood becomes a sibling, not a child, so the character's own position places it
            // correctly. Once self goes, the parent alone keeps it, until its last particle dies.
            blood->setPosition(m_position);
            blood->burst(0, true);
            blood->setDestroyWhenAllDead(true);
            parent->addChild(blood.get());
        }
        if (m_pDeadTexture)
            setTexture(m_pDeadTexture.get());
        else if (info)
            setTextureByName(info->m_deadTexture.c_str(), true);
        // Takes back the darkening that update() may have applied while birds were perched.
        m_color = Weft::Color(0xFFFFFFFFu);
    }
    else
    {
        markForDeletion();
    }
    // Set before the birds leave, so that a search through Flock::findNearestAttractor() during
    // take-off already passes this character over.
    m_isDead = true;
    releaseBirds();
    // Silent deaths count as well; the guard at the top keeps it to one count per character.
    Achievements::addProgress(ACHIEVEMENT_CHARACTERS_1, 1);
    Achievements::addProgress(ACHIEVEMENT_CHARACTERS_2, 1);
    Achievements::addProgress(ACHIEVEMENT_CHARACTERS_3, 1);
}

void Character::addRoostingBird(Bird* bird)
{
    if (!bird)
        return;
    m_roostingBirds.push_back(Weft::WeakPtr<Bird>(bird));
    const Weft::Vector2f size = getScaledSize();
    const float w = size.x;
    const float h = size.y;
    // Counts are divided as floats; a limit of 0 counts as a character already full.
    const float n = static_cast<float>(m_roostingBirds.size());
    const float min = static_cast<float>(m_nMinBirdsForDeath);
    // Infinity sends a limit of 0 to the random branch, so the divisions by min below are never
    // reached with 0.
    const float r = min > 0.0f ? n / min : INFINITY;
    const float x = static_cast<float>(-w / 2.0f + w * randomFraction());
    float y;
    if (r > 1.0f)
        y = static_cast<float>(-h / 2.0f + h * randomFraction());
    else
        y = h * r - h / 2.0f + static_cast<float>(-h / min + 2.0f * h / min * randomFraction());
    bird->m_perchOffset = Weft::Vector2f(x, y);
    if (m_firstRoostTime == 0)
        m_firstRoostTime = stageTime();
}

// Not clamped: with 20 birds, 3.5 s of 7 gives 0.5, and later calls can pass 1. A waiting time of
// 0 or less returns 1 instead of dividing by it.
float Character::getBirdDeathProgress() const
{
    if (m_roostingBirds.size() < m_nMinBirdsForDeath)
        return 0.0f;
    if (!(m_durationFirstRoostToDeathCheck > 0))
        return 1.0f;
    return static_cast<float>((stageTime() - m_firstRoostTime) / m_durationFirstRoostToDeathCheck);
}

void Character::releaseBirds()
{
    if (!m_roostingBirds.empty())
    {
        Weft::SmartPtr<Flock> flock(new Flock(s_defaultName));
        // Copied: a crow taking off may come back to this character.
        const std::vector<Weft::WeakPtr<Bird>> birds = m_roostingBirds;
        for (const Weft::WeakPtr<Bird>& bird : birds)
        {
            if (!bird)
                continue;
            bird->takeOff();
            flock->addMember(bird.get());
        }
    }
    m_roostingBirds.clear();
    // 0 means the clock is stopped, so the next arrival starts a full new wait.
    m_firstRoostTime = 0;
}

void Character::update()
{
    if (!m_isMarkedForDeletion && !m_roostingBirds.empty())
    {
        const float progress = getBirdDeathProgress();
        if (stageTime() > m_firstRoostTime + m_durationFirstRoostToDeathCheck)
        {
            // The count is taken only when the time is up: 20 entries eat the character, 19 fly
            // off and leave it alive.
            if (m_roostingBirds.size() >= m_nMinBirdsForDeath)
                die(true);
            else
                releaseBirds();
        }
        else if (progress > 0.0f)
        {
            // Progress stays 0 until enough birds sit, so the darkening can start part-way: if the
            // twentieth lands 3 s into 7, the level jumps to about 0.57. A progress of 0.25 gives
            // 191, or 0xBFBFBFBF; alpha sinks along with the colour.
            const float clamped = std::min(1.0f, std::max(0.0f, 1.0f - progress));
            const uint32_t g = static_cast<uint32_t>(clamped * 255.0f);
            m_color = Weft::Color((g << 24) | (g << 16) | (g << 8) | g);
        }
    }
    Piece::update();
}

} // namespace Gravelkeep
