#pragma once
// A crow: an animated display object that perches on characters. Here only what a character
// does with the crows on it: their perch offsets, and sending them off together in a flock.
#include "engine/core/Vector2.h"
#include "engine/display/MovieClip.h"

#include <string>

namespace Gravelkeep
{

class Character;
class Flock;

class Bird : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(Bird)
public:
    explicit Bird(const std::string& name = s_defaultName);
    ~Bird() override;

    // Called on each perched crow when its character dies or the crows give up: it leaves its
    // perch and loses interest in characters.
    virtual void takeOff();

    Weft::SmartPtr<Flock> m_pFlock;
    bool m_isInterestedInCharacters = true;
    Weft::Vector2f m_perchOffset; // on the character, in the character's frame
    Weft::WeakPtr<Character> m_pPerch;
};

} // namespace Gravelkeep
