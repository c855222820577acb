#pragma once
// The seven looks of the trebuchet: machine pictures, the plain stones' pictures and the launch
// sound. Constant data for the whole process.

namespace Gravelkeep
{

struct TrebuchetSkin
{
    int m_id; // equal to the row's index
    const char* m_name;
    const char* m_armTexture;
    const char* m_ballastTexture;
    const char* m_foregroundTexture;
    const char* m_backgroundTexture;
    const char* m_ammoTextures[6]; // the plain types 0 to 5
    const char* m_launchSound;     // null: none
    float m_launchVolume;
};

constexpr int kTrebuchetSkinCount = 7;

// Null for an id outside 0 to 6.
const TrebuchetSkin* getTrebuchetSkin(int id);

} // namespace Gravelkeep
