/*
 * Measures the time between updates and shows it as text and as a graph of past rates. Each update
 * turns the time since the previous one into a rate, stores it in a ring buffer, then has
 * drawGraph rebuild the lines from that buffer. The threshold list, kept in ascending order, gives
 * the lines their colours.
 */
#include "engine/display/DevStatsDisplay.h"

#include "engine/core/Property.h"
#include "engine/display/Graphics.h"
#include "engine/display/Stage.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace Weft
{

namespace
{
const Color kRed(0xFFFF0000u);
const Color kOrange(0xFFFF7700u);
const Color kGreen(0xFF00FF00u);
} // namespace

WEFT_CLASS(DevStatsDisplay, Sprite)
void DevStatsDisplay::bindClass(ClassInfo&) {}

DevStatsDisplay::DevStatsDisplay(const std::string& name)
    : Sprite(name), m_pText(new TextField("text")), m_pHistory(new Sprite("history")),
      m_samples(s_sampleCount, 0.0)
{
    // The text has no font: it lays out and draws nothing unless one is set.
    addChild(m_pHistory);
    addChild(m_pText);
    // With the default target of 30 these are 15, 22.5 and 28.5. They are computed once here, so a
    // later change of m_targetFps does not move them.
    addThreshold(kRed, m_targetFps * 0.5);
    addThreshold(kOrange, m_targetFps * 0.75);
    addThreshold(kGreen, m_targetFps * 0.95);
}

DevStatsDisplay::~DevStatsDisplay() = default;

void DevStatsDisplay::clearThresholds()
{
    m_thresholds.clear();
}

void DevStatsDisplay::addThreshold(Color color, double fps)
{
    m_thresholds.push_back(Threshold{fps, color});
    // drawGraph's search relies on this order. The sort is stable, so of two thresholds with equal
    // fps the one added first is found first.
    std::stable_sort(m_thresholds.begin(), m_thresholds.end(),
                     [](const Threshold& a, const Threshold& b) { return a.fps < b.fps; });
}

void DevStatsDisplay::drawGraph()
{
    Graphics* g = m_pHistory ? m_pHistory->getGraphics() : nullptr;
    if (!g)
        return;
    // The graph is redrawn from scratch; without this, lines would pile up with each update.
    g->clear();
    const float k = static_cast<float>(m_targetFps / m_maxFps);
    const size_t n = m_samples.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Starting at the oldest sample puts time from left to right, with the newest at x =
        // 199/200. An empty buffer skips the loop, so the modulo never divides by zero.
        const double s = m_samples[(m_sampleIndex + i) % n];
        Color color(0xFFFFFFFFu);
        if (!m_thresholds.empty())
        {
            // The first threshold at or above the sample gives the colour, and the last one serves
            // rates above them all. With the defaults, 20 is orange (15 is too low, 22.5 fits) and
            // 29 is green.
            color = m_thresholds.back().color;
            for (const Threshold& threshold : m_thresholds)
            {
                if (threshold.fps >= s)
                {
                    color = threshold.color;
                    break;
                }
            }
        }
        const float x = static_cast<float>(i) / static_cast<float>(n);
        g->lineStyle(color);
        g->moveTo(x, 1.0f);
        g->lineTo(x, static_cast<float>(std::max(1.0 - k * s / m_maxFps, 0.0)));
    }
    g->lineStyle(kGreen);
    g->moveTo(0.0f, 1.0f - k);
    g->lineTo(1.0f, 1.0f - k);
    g->lineStyle(0.6f, 0.6f, 0.6f, 1.0f);
    g->drawRect(Rectangle<float>(0.0f, 0.0f, 1.0f, 1.0f));
}

void DevStatsDisplay::update()
{
    const Stage* stage = Stage::getInstance();
    const double now = stage ? stage->getTimeStamp() : 0.0;
    std::ostringstream text;
    // The first update has no earlier time to compare with, so it leaves the text empty and just
    // records the time.
    if (m_lastTime != 0.0 && !m_samples.empty())
    {
        const double d = now - m_lastTime;
        const double fps = 1.0 / d;
        // The width applies to the first item only: " fps: ".
        text << std::fixed << std::setprecision(1) << std::setw(6) << std::setfill(' ') << "fps: " << fps
             << " ms: " << d * 1000.0 << '\n';
        // Overwrites the oldest sample; the index then moves to the next oldest, wrapping from 199
        // to 0.
        m_samples[m_sampleIndex] = fps;
        m_sampleIndex = (m_sampleIndex + 1) % m_samples.size();
    }
    if (m_pText)
        m_pText->m_text = text.str();
    if (m_pHistory)
    {
        // The graph is drawn in a unit box, so position and scale alone fit it to the rectangle:
        // the default one gives a scale of 200 by 50.
        m_pHistory->m_position = Vector2f(m_graphRect.minX, m_graphRect.minY);
        m_pHistory->m_scale = Vector2f(m_graphRect.width(), m_graphRect.height());
        drawGraph();
        m_pHistory->m_isVisible = true;
    }
    m_lastTime = now;
}

} // namespace Weft
