#pragma once
// Playing an edited castle. So far it plays like the campaign's play mode.
#include "game/flow/InteractionModePlay.h"

namespace Gravelkeep
{

class InteractionModeTest : public InteractionModePlay
{
    WEFT_DECLARE_CLASS(InteractionModeTest)
public:
    explicit InteractionModeTest(const std::string& name = s_defaultName);
    explicit InteractionModeTest(StageGVK* owner);
    ~InteractionModeTest() override;
};

} // namespace Gravelkeep
