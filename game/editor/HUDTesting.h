#pragma once
// The heads-up display of the test mode: the play HUD whose meta panel also has "EDIT".
#include "game/ui/HUDGame.h"

#include <string>

namespace Gravelkeep
{

class HUDTesting : public HUDGame
{
    WEFT_DECLARE_CLASS(HUDTesting)
public:
    explicit HUDTesting(const std::string& name = s_defaultName);
    ~HUDTesting() override;

    // A HUDPanelMetaTesting named "meta".
    HUDPanelMeta::Ptr createMetaPanel() override;
};

} // namespace Gravelkeep
