#include "game/world/Bird.h"

#include "engine/core/Property.h"
#include "game/world/Character.h"
#include "game/world/Flock.h"

namespace Gravelkeep
{

WEFT_CLASS(Bird, Weft::MovieClip)
void Bird::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("Weft::SmartPtr< Flock >", m_pFlock);
    WEFT_MEMBER_DEFAULT("bool", m_isInterestedInCharacters, true);
}

Bird::Bird(const std::string& name) : Weft::MovieClip(name) {}

Bird::~Bird() = default;

void Bird::takeOff()
{
    m_pPerch = nullptr;
    m_isInterestedInCharacters = false;
}

} // namespace Gravelkeep
