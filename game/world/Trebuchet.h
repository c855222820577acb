#pragma once
// The siege engine at the left end of the world. Its arm turns on a fixed pivot, a counterweight
// hangs from the arm's short end and a sling joint ties the loaded projectile to the long end.
// Ready, the arm is held at -45 degrees; a swing frees it and the counterweight drops; the release
// removes the sling and the projectile flies with the speed it has (a cluster splits into three).
// It also makes every projectile, counts the shots of the level, records the types used, keeps
// at most six projectiles alive and applies the equipped skin.
#include "engine/core/Vector2.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Sprite.h"
#include "game/data/StoneType.h"
#include "game/world/Rope.h"
#include "game/world/SpriteRigidBody.h"
#include "game/world/Stone.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

struct cpBody;
struct cpShape;
struct cpConstraint;

namespace Gravelkeep
{

class Continent;

class Trebuchet
{
public:
    enum State
    {
        TREBUCHET_INACTIVE = 0, // constructed, not yet reset
        TREBUCHET_READY = 1,    // arm held, a projectile in the sling
        TREBUCHET_SWINGING = 2, // arm free, the projectile still in the sling
        TREBUCHET_RELEASED = 3, // sling removed, projectiles in flight
    };

    // The six layers in "Trebuchet" of the game view; the selected type from the progress, as
    // outside the campaign until a continent is set.
    Trebuchet();
    virtual ~Trebuchet();

    // Builds the machine with its pivot at (x, y), ready and loaded.
    void initialize(float x, float y);
    // A new level: no shots, no types used; the skin again.
    void prepareForLevel();
    // Arm and counterweight back in the ready pose with a new projectile; nothing when ready.
    void reset();
    // Frees the arm (only when ready); the loaded projectile.
    Stone* startSwing();
    // Releases the sling (only while swinging); the first projectile released, else null.
    // automatic: the play mode's timer, which counts the shot but reports no achievement
    // progress and plays no skin sound.
    Stone* release(bool automatic);
    // The continent of the castle on show (null outside the campaign), whose last selected type
    // is read now and stored by every selection.
    void setContinent(const Continent* continent);
    const Continent* getContinent() const { return m_pContinent; }
    // Remembers the type (an unknown one is STONE_SMALL), loads it when ready and stores it as
    // the last selection of the continent.
    void selectStoneType(int stoneType);
    int getSelectedStoneType() const { return m_selectedStoneType; }
    // Repaints the machine with a skin row (an unknown id is skin 0); reloads the sling.
    void applySkin(int skinId);
    // A new projectile of the type in the sling.
    void loadStone(int stoneType);
    Stone* createStone(bool inSling, const StoneInfo& row, const Weft::Vector2f& position,
                       const Weft::Vector2f& velocity, int group, float angularVelocity);
    bool isInitialized() const { return m_isInitialized; }
    // The layer of that name in the host, or null.
    Weft::DisplayObjectContainer* getLayer(const char* name) const;

    // The stone-type table: built on first use; an unknown type reads the row of STONE_SMALL.
    static const StoneInfo& getStoneInfo(int stoneType);
    static void buildStoneInfoTable();
    static void resetStoneInfoTable();
    static size_t getStoneInfoTableSize();

    // Radians (5 degrees) by which the two outer stones of a cluster leave the middle one's direction.
    static constexpr float kClusterSpread = 0.0872665f;
    // The counterweight weighs this much of the loaded type's ballast.
    static constexpr float kBallastShare = 0.9f;

    State m_state = TREBUCHET_INACTIVE;
    Weft::Vector2f m_pivot;
    Weft::DisplayObjectContainer::Ptr m_pHost;
    cpBody* m_pArmBody = nullptr;
    cpShape* m_pArmShape = nullptr;
    cpBody* m_pCounterweightBody = nullptr;
    cpShape* m_pCounterweightShape = nullptr;
    cpConstraint* m_pSlingJoint = nullptr;
    cpConstraint* m_pPivotJoint = nullptr;
    cpConstraint* m_pCounterweightJoint = nullptr;
    int m_selectedStoneType = STONE_SMALL;
    int m_loadedStoneType = STONE_SMALL;
    Stone::Ptr m_pLoadedStone;
    Rope::Ptr m_pRope;
    SpriteRigidBody::Ptr m_pArmSprite;
    SpriteRigidBody::Ptr m_pCounterweightSprite;
    Weft::Sprite::Ptr m_pForegroundSprite;
    Weft::Sprite::Ptr m_pBackgroundSprite;
    int m_skinId = 0;
    size_t m_maxStonesInFlight = 6;
    std::deque<Stone::WeakPtr> m_stonesInFlight; // released projectiles, oldest first
    int m_nextCollisionGroup = 1;
    bool m_isInitialized = false;
    uint32_t m_nShotsThisLevel = 0;
    uint32_t m_usedStoneTypesMask = 0; // bit (type + 1) of every type released this level

private:
    // Takes the sling joint out of the space and frees it, and the rope off its layer.
    void dropSling();
    const TrebuchetSkin* appliedSkin() const;

    const Continent* m_pContinent = nullptr; // not owned: one of the campaign's

    static std::map<int, StoneInfo> s_stoneInfoTable;
};

} // namespace Gravelkeep
