/*
 * Reuses the play mode for entering, leaving and touches, but overrides the level start and the
 * victory check with empty bodies, so that neither takes effect.
 */
#include "game/editor/InteractionModeTest.h"

#include "engine/core/Property.h"
#include "game/editor/HUDTesting.h"

namespace Gravelkeep
{

WEFT_CLASS(InteractionModeTest, InteractionModePlay)
void InteractionModeTest::bindClass(Weft::ClassInfo&)
{
}

InteractionModeTest::InteractionModeTest(const std::string& name) : InteractionModePlay(name)
{
}

// The temporary pointer holds the new HUD until the base constructor has returned; after that the
// HUD lives on only through a reference taken there.
InteractionModeTest::InteractionModeTest(StageGVK* owner)
    : InteractionModePlay(owner, HUDGame::Ptr(new HUDTesting("hudGame")).get())
{
}

InteractionModeTest::~InteractionModeTest() = default;

void InteractionModeTest::enter()
{
    InteractionModePlay::enter();
}

void InteractionModeTest::exit()
{
    InteractionModePlay::exit();
}

void InteractionModeTest::startLevel(LevelInfo*, bool)
{
}

void InteractionModeTest::onTouchBegin(Weft::EventTouch& e)
{
    InteractionModePlay::onTouchBegin(e);
}

void InteractionModeTest::onTouchEnd(Weft::EventTouch& e)
{
    InteractionModePlay::onTouchEnd(e);
}

void InteractionModeTest::checkVictory()
{
}

} // namespace Gravelkeep
