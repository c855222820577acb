#pragma once
// A crow: an animated display object (not a physics body) that flies by its own steering rule,
// blending its heading with the heading and centre of the crows it sees, keeping clear of crows
// too close and turning towards the nearest attractor of its flock. It perches on a character it
// may land on, bumps and bursts on a piece, bursts on the ground, and leaves feathers whenever it
// goes. Perched crows peck, turn about and call; when their character dies they take off.
#include "engine/core/Vector2.h"
#include "engine/core/WeakPtr.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Tweener.h"

#include <cstddef>
#include <string>

namespace Gravelkeep
{

class Character;
class Flock;
class Piece;

class Bird : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(Bird)
public:
    enum State
    {
        BS_Soaring = 1,
        BS_Flapping = 2,
        BS_Roosting = 3,
        BS_Pecking = 4,
        BS_Diving = 5,
    };

    // One more crow; a random size, the timeline, flapping.
    explicit Bird(const std::string& name = s_defaultName);
    // One crow fewer.
    ~Bird() override;

    // Perched: follows its character and acts now and then; flying: steers, moves, and meets what
    // it touches. Then the clip's update, the animation step and the calls.
    void update() override;
    // Feathers where it was, then the display object's marking.
    void markForDeletion() override;

    // Switches state and animation; nothing when already in that state.
    void setState(int state);

    // Off its perch, upwards, no longer interested in characters, 5 s to live.
    virtual void takeOff();
    virtual void steer();
    virtual void onAnimationFrame();
    virtual void vocalize();
    virtual void burst();
    virtual void bumpPiece(Piece* piece);
    virtual void landOnCharacter(Character* character);

    static size_t getLiveCount() { return s_nLiveBirds; }

    Weft::SmartPtr<Flock> m_pFlock;
    float m_speed = 0.0f;
    float m_minSpeed = 0.0f;
    float m_maxSpeed = 0.0f;
    float m_maxAngularVelocity = 0.0f;
    float m_visualRadius = 0.0f;
    float m_visualAngleRangeDegrees = 0.0f;
    float m_maxComfortableDistance = 0.0f;
    float m_collisionRadius = 0.0f;
    float m_pieceBumpPower = 0.0f;
    float m_pieceBumpMassScalar = 0.0f;
    float m_weightCurrentRotation = 0.0f;
    float m_weightNeighborRotation = 0.0f;
    float m_weightNeighborPosition = 0.0f;
    float m_weightNeighborEvasion = 0.0f;
    float m_weightAttractors = 0.0f;
    Weft::TimeType m_minRoostingActionDelay = 0.0;
    Weft::TimeType m_maxRoostingActionDelay = 0.0;
    Weft::TimeType m_minVocalizationDelay = 0.0;
    Weft::TimeType m_maxVocalizationDelay = 0.0;
    float m_overallGainScalar = 0.0f;
    bool m_isInterestedInCharacters = true;

    Weft::Vector2f m_perchOffset; // on the character, in the character's frame
    Weft::WeakPtr<Weft::DisplayObject> m_pCurrentAttractor;
    int m_state = 0;
    Weft::TimeType m_nextRoostingActionTime = 0.0;
    Weft::TimeType m_nextVocalizationTime = 0.0;
    int m_nPecksLeft = 0;
    Weft::WeakPtr<Character> m_pPerch;

    static size_t s_nLiveBirds;

private:
    // What the contact circle at the crow's position touches, and the crow's answer to it.
    void meetWhatItTouches();
};

} // namespace Gravelkeep
