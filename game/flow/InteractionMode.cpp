/*
 * Supplies empty defaults for the per-frame update, the shake and the history reset, so a mode
 * overrides them only when it needs them; enter and exit stay pure virtual.
 */
#include "game/flow/InteractionMode.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS_NO_FACTORY(InteractionMode, Weft::Object)
void InteractionMode::bindClass(Weft::ClassInfo&) {}

InteractionMode::InteractionMode(StageGVK* owner) : Weft::Object(s_defaultName, true), m_pStage(owner) {}

InteractionMode::~InteractionMode() = default;

void InteractionMode::reset()
{
    exit();
    enter();
}

void InteractionMode::update() {}

void InteractionMode::onShake() {}

void InteractionMode::resetHistory() {}

} // namespace Gravelkeep
