/*
 * Builds a placard and its separate name sprite; a placard named "north" gives that sprite the
 * texture "continentName_north.png".
 */
#include "game/ui/Placard.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(Placard, Weft::Sprite)
void Placard::bindClass(Weft::ClassInfo&) {}

Placard::Placard(const std::string& name) : Weft::Sprite(name), m_pContinentName(new Weft::Sprite(getName()))
{
    m_pContinentName->setTextureByName(("continentName_" + getName() + ".png").c_str(), false);
}

Placard::~Placard() = default;

} // namespace Gravelkeep
