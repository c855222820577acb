#include "game/world/Trebuchet.h"

namespace Gravelkeep
{

Trebuchet::Trebuchet() = default;

Trebuchet::~Trebuchet() = default;

void Trebuchet::initialize(float, float)
{
    prepareForLevel();
    m_isInitialized = true;
}

void Trebuchet::prepareForLevel()
{
    m_nShotsThisLevel = 0;
    m_usedStoneTypesMask = 0;
}

} // namespace Gravelkeep
