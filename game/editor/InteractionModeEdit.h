#pragma once
// The level editor's mode. So far it only takes its place in the stage's mode machine: it does
// nothing on entry and exit, ignores touches and answers the edit commands without effect.
#include "game/flow/InteractionMode.h"

namespace Gravelkeep
{

class InteractionModeEdit : public InteractionMode
{
    WEFT_DECLARE_CLASS(InteractionModeEdit)
public:
    explicit InteractionModeEdit(const std::string& name = s_defaultName);
    explicit InteractionModeEdit(StageGVK* owner);
    ~InteractionModeEdit() override;

    void enter() override;
    void exit() override;
    void onTouchBegin(Weft::EventTouch& e) override;
    void onTouchMove(Weft::EventTouch& e) override;
    void onTouchEnd(Weft::EventTouch& e) override;
    void onTouchCancelled(Weft::EventTouch& e) override;

    virtual void undo();
    virtual void redo();
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void deleteSelection();
    virtual void selectAll();
};

} // namespace Gravelkeep
