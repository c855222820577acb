#pragma once
// The mode of the menus: shows the front end on entry, hides it on exit and routes every touch
// through it.
#include "game/flow/FrontEnd.h"
#include "game/flow/InteractionMode.h"

namespace Gravelkeep
{

class InteractionModeFrontEnd : public InteractionMode
{
    WEFT_DECLARE_CLASS(InteractionModeFrontEnd)
public:
    // Creation by class name: no stage, no front end.
    explicit InteractionModeFrontEnd(const std::string& name = s_defaultName);
    InteractionModeFrontEnd(StageGVK* owner, FrontEnd* frontEnd);
    ~InteractionModeFrontEnd() override;

    void enter() override;
    void exit() override;
    void onTouchBegin(Weft::EventTouch& e) override;
    void onTouchMove(Weft::EventTouch& e) override;
    void onTouchEnd(Weft::EventTouch& e) override;
    void onTouchCancelled(Weft::EventTouch& e) override;

    FrontEnd::Ptr m_pFrontEnd;
};

} // namespace Gravelkeep
