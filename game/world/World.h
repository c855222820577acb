#pragma once
// The physics world of the castle on show: the space with its gravity and ground, the trebuchet
// and the piece set. Each frame it steps the space twice by 1/60 s, hands the normal impulse of
// every touching pair to the collision listeners of both bodies, and plays the frame's impacts
// once per material. It also keeps the background's ambient loop, reads and writes the level
// data string and answers spatial queries. One World exists while a castle is shown; the game
// view creates and releases it.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vector2.h"
#include "engine/display/CommandHandler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct cpSpace;
struct cpBody;
struct cpShape;
struct cpArbiter;

namespace Gravelkeep
{

class PieceSet;
class Trebuchet;

class World : public Weft::Object, public Weft::CommandHandler, public Weft::Singleton<World, World*>
{
    WEFT_DECLARE_CLASS(World)
public:
    // Hears the contacts of the bodies it is registered for. Its destructor removes every
    // registration it has with the current World, so a dead listener is never called.
    class CollisionListener
    {
    public:
        virtual ~CollisionListener();
        // impulse: the normal impulse the contact applied in the last substep to the other body
        // (first body of a pair) or its negation (second body).
        virtual void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) = 0;
    };

    // Called for every body a query reports.
    typedef void (*QueryCallback)(cpBody* body, void* userData);

    static constexpr int kSubstepCount = 2;
    static constexpr float kSubstepSeconds = 1.0f / 60.0f;
    // A pair sounds when its impulse rises above this many times its last impact...
    static constexpr float kImpactRiseFactor = 1.4f;
    // ...and its last impact is forgotten when the impulse falls below this many times it.
    static constexpr float kImpactFallFactor = 0.5f;
    // Impacts faster than this (impulse over the summed masses) are ignored.
    static constexpr float kMaxImpactSpeed = 1000.0f;

    // Becomes the singleton; builds the trebuchet, the piece set and the physics world.
    explicit World(const std::string& name = s_defaultName);
    ~World() override;

    // The frame step: two substeps, each followed by the contact pass, then the impact sounds.
    // Nothing while paused.
    void update();
    // Editing: no gravity and no contacts; otherwise gravity (0, 500) and contacts.
    void setEditMode(bool editing);

    // Registrations of one body keep the order added; the same pair twice runs twice.
    void addCollisionListener(cpBody* body, CollisionListener* listener);
    // The first registration of exactly this pair.
    void removeCollisionListener(cpBody* body, CollisionListener* listener);
    void removeCollisionListenerEverywhere(CollisionListener* listener);
    // Registrations of the body, in order (tests, tools).
    std::vector<CollisionListener*> getCollisionListeners(cpBody* body) const;

    int getSubstepCount() const { return kSubstepCount; }
    float getBuildSiteX() const { return 1500.0f; }
    // The ground spans the kill bounds' width: every throw comes to rest on the earth the camera
    // shows, forwards or backwards.
    Weft::Rectanglef getGroundRect() const;
    float getGroundY() const { return kGroundY; }
    static constexpr float kGroundY = 425.0f; // the top of the ground

    // Level data string and backgrounds ------------------------------------------------------
    // Loads a castle into the World: trebuchet made ready, background when the text has a
    // background field, then every piece record. Malformed records create no piece.
    void loadLevelData(const std::string& levelData);
    // background index "~" piece records, of the castle as it is now.
    void saveLevelData(std::string& out) const;
    // Shows the background row (any index outside 0 to 19 is the default row) and loops its
    // ambient sound, stopping the previous loop first.
    void setBackground(int8_t index);
    void stopAmbientSound();

    // Impact sounds -------------------------------------------------------------------------
    // Collects one impact of the frame into the volume of its material.
    void registerImpact(cpBody* a, cpBody* b, float impulse);
    // One sound per material collected, in ascending material order; then forgets them.
    void playImpactSounds();

    // Spatial queries -----------------------------------------------------------------------
    // Calls back with the body of every active shape that a circle at point really touches.
    void queryCircle(const Weft::Vector2f& point, QueryCallback callback, void* userData, float radius);
    // out = origin + t x direction for the smallest t >= 0 found, to within tolerance, at which
    // a circle of the radius overlaps no piece or character (bounding boxes; bodies in ignore
    // never block). False, and out = origin, when tolerance is not positive, direction is zero or
    // no free place was found within the search's step limit.
    bool findFreePosition(Weft::Vector2f& out, const Weft::Vector2f& origin, const Weft::Vector2f& direction,
                          const std::vector<cpBody*>* ignore, float radius, float tolerance);

    // Contact dispatch ----------------------------------------------------------------------
    // The contact pass after a substep (only while contacts are enabled).
    void processContacts();
    // The first body's listeners get (first, second, j), then the second's (second, first, -j).
    void dispatchContact(cpBody* first, cpBody* second, const Weft::Vector2f& impulse);
    // The registrations of own in order; a change of the registry during a call restarts the
    // walk at the first registration (a bounded number of times).
    void notifyCollisionListeners(cpBody* own, cpBody* other, const Weft::Vector2f& impulse);

    cpSpace* getSpace() const { return m_pSpace; }
    cpBody* getStaticBody() const { return m_pStaticBody; }
    cpBody* getGroundBody() const { return m_pGroundBody; }
    cpShape* getGroundShape() const { return m_pGroundShape; }
    Trebuchet* getTrebuchet() const { return m_pTrebuchet; }
    PieceSet* getPieceSet() const { return m_pPieceSet; }
    const std::map<int, float>& getImpactVolumes() const { return m_impactVolumes; }
    // A paused World does not step (the editor, the intro and benchmarks pause it).
    bool isPaused() const { return m_isPaused; }
    void setPaused(bool paused) { m_isPaused = paused; }
    bool areContactsEnabled() const { return m_areContactsEnabled; }
    Weft::AudioSystem::Sound* getAmbientSound() const { return m_pAmbientSound; }
    // Black holes count themselves in while they live.
    uint32_t getActiveBlackHoleCount() const { return m_nActiveBlackHoles; }
    void addActiveBlackHole() { ++m_nActiveBlackHoles; }
    void removeActiveBlackHole()
    {
        if (m_nActiveBlackHoles > 0)
            --m_nActiveBlackHoles;
    }

    // Restarts of one listener walk beyond which a change no longer restarts it.
    static constexpr int kMaxListenerWalkRestarts = 64;
    // Tests of one free-position search.
    static constexpr int kMaxFreePositionTests = 256;

    // Read and set by the world's own tests.
    bool m_hasListenersChanged = false;
    std::map<int, float> m_impactVolumes; // by Material

private:
    void buildPhysics();

    cpSpace* m_pSpace = nullptr;
    cpBody* m_pStaticBody = nullptr; // infinite mass and moment, never in the space: the anchor
    cpBody* m_pGroundBody = nullptr; // at (2500, 435), never in the space
    cpShape* m_pGroundShape = nullptr;
    Trebuchet* m_pTrebuchet = nullptr; // owned
    PieceSet* m_pPieceSet = nullptr;   // owned
    bool m_isPaused = false;
    bool m_areContactsEnabled = true;
    uint32_t m_nActiveBlackHoles = 0;
    Weft::AudioSystem::Sound* m_pAmbientSound = nullptr;
    std::multimap<cpBody*, CollisionListener*> m_collisionListeners;
};

} // namespace Gravelkeep
