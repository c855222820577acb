#pragma once
// The rank screen as far as the front end needs it: a screen with its "back" button, brought up
// to date by rebuild. Its cards, achievements and skins are not built yet.
#include "engine/display/MovieClip.h"

#include <string>

namespace Gravelkeep
{

class RankScreen : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(RankScreen)
public:
    explicit RankScreen(const std::string& name = s_defaultName);
    ~RankScreen() override;

    virtual void rebuild();
};

} // namespace Gravelkeep
