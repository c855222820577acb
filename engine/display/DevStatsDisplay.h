#pragma once
// A developer overlay: the measured frame rate and frame time as text, over a bar graph of the
// last 200 frame rates coloured by frame-rate thresholds. Created only by class name.
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Weft
{

class DevStatsDisplay : public Sprite
{
    WEFT_DECLARE_CLASS(DevStatsDisplay)
public:
    struct Threshold
    {
        double fps;
        Color color;
    };

    static constexpr size_t s_sampleCount = 200;

    // Children "history" (the graph) and then "text" (drawn over it); thresholds red at half the
    // target rate, orange at three quarters, green at 95 %.
    explicit DevStatsDisplay(const std::string& name = s_defaultName);
    ~DevStatsDisplay() override;

    virtual void clearThresholds();
    // Kept sorted by ascending fps.
    virtual void addThreshold(Color color, double fps);
    // Rebuilds the history's graphics in its unit box (x right, y down, 1 at the bottom).
    virtual void drawGraph();

    // Samples the stage's time stamp, rewrites the text and redraws the graph; the display's own
    // update count, lifespan and children's updates are not run.
    void update() override;

    double m_lastTime = 0.0; // stage time stamp of the previous update; 0: none
    SmartPtr<TextField> m_pText;
    SmartPtr<Sprite> m_pHistory;
    Rectangle<float> m_graphRect{0.0f, 20.0f, 200.0f, 70.0f};
    std::vector<double> m_samples; // ring of frame rates; m_sampleIndex is the oldest
    size_t m_sampleIndex = 0;
    double m_targetFps = 30.0;
    double m_maxFps = 35.0; // the graph's full scale
    std::vector<Threshold> m_thresholds;
};

} // namespace Weft
