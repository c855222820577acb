#include "game/editor/InteractionModeTest.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(InteractionModeTest, InteractionModePlay)
void InteractionModeTest::bindClass(Weft::ClassInfo&) {}

InteractionModeTest::InteractionModeTest(const std::string& name) : InteractionModePlay(name) {}

InteractionModeTest::InteractionModeTest(StageGVK* owner) : InteractionModePlay(owner, nullptr) {}

InteractionModeTest::~InteractionModeTest() = default;

} // namespace Gravelkeep
