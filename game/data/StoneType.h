#pragma once
#include <string>

namespace Gravelkeep
{

// Ammunition kinds; the campaign and the progress store keep these values only.
enum StoneType : int
{
    STONE_SMALL = 0,
    STONE_SMALL_CLUSTER,
    STONE_MEDIUM,
    STONE_MEDIUM_CLUSTER,
    STONE_LARGE,
    STONE_LARGE_CLUSTER,
    STONE_BOMB,
    STONE_BOMB_CLUSTER,
    STONE_POTION,
    STONE_BOMB_FIRE,
    STONE_BOMB_BIG,
    STONE_DISSOLVER,
    STONE_MURDER_OF_CROWS,
    STONE_MOONSTONE,
    STONE_NONE,
};

// Enumerant name ignoring case; anything else (STONE_NONE included) is STONE_SMALL.
int stoneTypeFromString(const std::string& text);

// A type read from data: itself when it is 0 to 13, else STONE_SMALL.
int validStoneType(int stoneType);

// One row of the stone-type table.
struct StoneInfo
{
    int m_kind;               // the type of the single projectile in flight (a cluster's stone)
    int m_count;              // projectiles released: 1, or 3 for a cluster
    float m_mass;             // of each projectile, and of a loaded bundle
    float m_ballastMass;      // the counterweight gets 0.9 times this
    float m_radius;           // of the circle; of the loaded bundle for a cluster
    const char* m_texture;    // in flight
    const char* m_slingTexture; // in the sling (a cluster's bundle)
    const char* m_iconTexture;  // in the selector, the palette and the new-ammunition popup
    float m_scale;            // display scale on both axes
    int m_vertexCount;        // 0: a circle; more than 2: a regular polygon on the radius
};

// The fourteen rows in type order, constant for the whole process.
const StoneInfo* getStoneInfoRows();

// One row of the skin table.
struct TrebuchetSkin
{
    int m_id;
    const char* m_name;
    const char* m_armTexture;
    const char* m_ballastTexture;
    const char* m_foregroundTexture;
    const char* m_backgroundTexture;
    const char* m_ammoTextures[6]; // the plain types 0 to 5 in type order
    const char* m_launchSound;     // on a manual release of a plain type; null for none
    float m_launchVolume;
};

constexpr int kTrebuchetSkinCount = 7;
// The row of the id; null for an id outside 0 to 6.
const TrebuchetSkin* getTrebuchetSkin(int id);

} // namespace Gravelkeep
