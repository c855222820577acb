#include "game/ui/RankScreen.h"

#include "engine/core/Property.h"
#include "game/ui/ScreenKit.h"

namespace Gravelkeep
{

WEFT_CLASS(RankScreen, Weft::MovieClip)
void RankScreen::bindClass(Weft::ClassInfo&) {}

RankScreen::RankScreen(const std::string& name) : Weft::MovieClip(name)
{
    stop();
    setTextureByName("endScreenBackground.jpg", false);
    addChild(ScreenKit::createBackButton());
}

RankScreen::~RankScreen() = default;

void RankScreen::rebuild() {}

} // namespace Gravelkeep
