/*
 * Shows the front end while the menus are current and passes begin, move and end touches on to its
 * children, unless the front end says the touch is blocked. Each step is skipped when there is no
 * front end, as after creation by class name.
 */
#include "game/flow/InteractionModeFrontEnd.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(InteractionModeFrontEnd, InteractionMode)
void InteractionModeFrontEnd::bindClass(Weft::ClassInfo&) {}

InteractionModeFrontEnd::InteractionModeFrontEnd(const std::string&) : InteractionMode(nullptr) {}

InteractionModeFrontEnd::InteractionModeFrontEnd(StageGVK* owner, FrontEnd* frontEnd)
    : InteractionMode(owner), m_pFrontEnd(frontEnd)
{}

InteractionModeFrontEnd::~InteractionModeFrontEnd() = default;

void InteractionModeFrontEnd::enter()
{
    if (m_pFrontEnd)
        m_pFrontEnd->setShown(true, false, true);
}

void InteractionModeFrontEnd::exit()
{
    if (m_pFrontEnd)
        m_pFrontEnd->setShown(false, false, true);
}

void InteractionModeFrontEnd::onTouchBegin(Weft::EventTouch& e)
{
    // The qualified call skips virtual dispatch, so the container's own handler runs even if the
    // front end overrides this one.
    if (m_pFrontEnd && !m_pFrontEnd->blocksTouch(e))
        m_pFrontEnd->Weft::DisplayObjectContainer::onTouchBegin(e);
}

void InteractionModeFrontEnd::onTouchMove(Weft::EventTouch& e)
{
    if (m_pFrontEnd && !m_pFrontEnd->blocksTouch(e))
        m_pFrontEnd->Weft::DisplayObjectContainer::onTouchMove(e);
}

void InteractionModeFrontEnd::onTouchEnd(Weft::EventTouch& e)
{
    if (m_pFrontEnd && !m_pFrontEnd->blocksTouch(e))
        m_pFrontEnd->Weft::DisplayObjectContainer::onTouchEnd(e);
}

void InteractionModeFrontEnd::onTouchCancelled(Weft::EventTouch& e)
{
    onTouchEnd(e);
}

} // namespace Gravelkeep
