#include "game/editor/InteractionModeEdit.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(InteractionModeEdit, InteractionMode)
void InteractionModeEdit::bindClass(Weft::ClassInfo&)
{
}

InteractionModeEdit::InteractionModeEdit(const std::string&) : InteractionMode(nullptr)
{
}

InteractionModeEdit::InteractionModeEdit(StageGVK* owner) : InteractionMode(owner)
{
}

InteractionModeEdit::~InteractionModeEdit() = default;

void InteractionModeEdit::enter()
{
}

void InteractionModeEdit::exit()
{
}

void InteractionModeEdit::onTouchBegin(Weft::EventTouch&)
{
}

void InteractionModeEdit::onTouchMove(Weft::EventTouch&)
{
}

void InteractionModeEdit::onTouchEnd(Weft::EventTouch&)
{
}

void InteractionModeEdit::onTouchCancelled(Weft::EventTouch& e)
{
    onTouchEnd(e);
}

void InteractionModeEdit::undo()
{
}

void InteractionModeEdit::redo()
{
}

void InteractionModeEdit::cut()
{
}

void InteractionModeEdit::copy()
{
}

void InteractionModeEdit::paste()
{
}

void InteractionModeEdit::deleteSelection()
{
}

void InteractionModeEdit::selectAll()
{
}

} // namespace Gravelkeep
