#pragma once
// An inhabitant of the castle: a piece that dies of any contact from something not clearly
// below it, of being tilted by 5 degrees or more while touched, and of catching fire. A dead
// character stays as a body with its dead picture; one eaten by crows vanishes silently.
#include "engine/core/WeakPtr.h"
#include "engine/render/Texture.h"
#include "engine/display/Tweener.h"
#include "game/world/Piece.h"

#include <map>
#include <string>
#include <vector>

namespace Gravelkeep
{

class Bird;

// One row of the character table.
struct CharacterInfo
{
    bool m_isMale = false;
    std::string m_deadTexture;
};

class Character : public Piece
{
    WEFT_DECLARE_CLASS(Character)
public:
    // Contacts of a body whose centre lies more than this below the character's do not kill.
    static constexpr float kSafeDepthBelow = 25.0f;
    // Turned by this much or more (radians, either way, not wrapped), any contact kills.
    static constexpr float kTiltLimit = 0.08726646502812703f;
    static constexpr const char* kBloodPicture = "particle_blood.png";

    // The piece with a quarter of its flammability threshold, listening to its own contacts. It
    // loads the pictures of its death now, with the castle, so that none loads inside the
    // contact pass that kills it.
    Character(const std::string& code, cpBody* body, cpShape* shape, const std::string& textureName,
              const Weft::Vector2f& pivot);
    explicit Character(const std::string& name = s_defaultName);
    // Sends the perched crows off first.
    ~Character() override;

    // The bird check, then the piece's update.
    void update() override;
    // The piece's ignition, then death (also when the ignition itself did nothing).
    void ignite(float heat) override;
    // Heat transfer, then the death rules.
    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override;

    // Not silent: cry, blood and the dead picture; silent: the character leaves (eaten). Once.
    void die(bool silent);
    // A crow perches: it gets its place on the character; the first one starts the clock.
    void addRoostingBird(Bird* bird);
    // 0 with fewer crows than needed, else the share of the waiting time gone.
    float getBirdDeathProgress() const;
    // Every living perched crow takes off, together in one new flock.
    void releaseBirds();
    bool isDead() const { return m_isDead; }

    // The character table, filled when empty.
    static void buildInfoTable();
    static void resetInfoTable();
    // The row of the code; null for a code that is no character.
    static const CharacterInfo* getCharacterInfo(const std::string& code);

    std::vector<Weft::WeakPtr<Bird>> m_roostingBirds;    // in order of arrival; dead ones stay counted
    size_t m_nMinBirdsForDeath = 0;                      // reflected, 20
    Weft::TimeType m_durationFirstRoostToDeathCheck = 0; // reflected, 7 s
    Weft::TimeType m_firstRoostTime = 0;                 // stage time; 0: no crow
    bool m_isDead = false;

private:
    static std::map<std::string, CharacterInfo> s_infoTable;
    // Held so that they stay loaded until the death; null without a renderer.
    Weft::SmartPtr<Weft::Texture> m_pDeadTexture;
    Weft::SmartPtr<Weft::Texture> m_pBloodTexture;
};

} // namespace Gravelkeep
