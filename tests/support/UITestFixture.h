#pragma once
// Widgets and screens without GL: a recording renderer whose textures have the sizes of the
// bundle's images (read from the file headers; 64 by 64 for a name the bundle lacks), a plain
// stage of the tablet's size at 30 frames per second for the clock and the stage listeners, and
// touches synthesised at display objects through the stage's touch entry.
#include "engine/core/EventDispatcher.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Stage.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"

#include <map>
#include <string>
#include <vector>

namespace WeftTest
{

class SizedTextureRenderer : public RecordingRenderer
{
public:
    explicit SizedTextureRenderer(const std::string& name = "renderer") : RecordingRenderer(name) {}

    // One texture per name, made on first use; loading is not logged, so long runs stay small.
    Weft::SmartPtr<Weft::Texture> loadTexture(const std::string& name, Weft::Color colorKey,
                                              bool retain) override;
    // Sizes a name before its first load.
    void setTextureSize(const std::string& name, uint32_t width, uint32_t height);
    // The names asked for so far.
    const std::map<std::string, Weft::SmartPtr<Weft::Texture>>& loaded() const { return m_loaded; }

    // The image size of a bundle picture from its PNG or JPEG header; false when it cannot be read.
    static bool readImageSize(const std::string& path, uint32_t& width, uint32_t& height);

private:
    std::map<std::string, Weft::SmartPtr<Weft::Texture>> m_loaded;
};

// The centre of what an object draws, in stage space.
Weft::Vector2f centreOnStage(Weft::DisplayObject& object);
// The descendant at a path of object names separated by "/", or null.
Weft::DisplayObject* findByPath(Weft::DisplayObject* root, const std::string& path);

// Sends touches with positions in stage space (the recording renderer unprojects without change);
// every touch gets a new id. Into the stage's own touch entry, or, for a plain engine stage,
// delivered as the game stage delivers them: routed through the display list to the object under
// the finger, then dispatched once to the stage's own listeners (a cancelled touch also as a
// touch end).
class TouchDriver
{
public:
    TouchDriver(Weft::Stage& stage, bool routeLikeGameStage)
        : m_stage(stage), m_routeLikeGameStage(routeLikeGameStage)
    {}

    void begin(const Weft::Vector2f& p);
    void move(const Weft::Vector2f& p);
    void end(const Weft::Vector2f& p);
    void cancel(const Weft::Vector2f& p);
    // Begin and end at the same point.
    void tap(const Weft::Vector2f& p);
    void tap(Weft::DisplayObject& object) { tap(centreOnStage(object)); }

private:
    Weft::EventTouch make(const std::string& type, const Weft::Vector2f& p);
    void deliver(Weft::EventTouch& e, void (Weft::TouchListener::*entry)(Weft::EventTouch&));

    Weft::Stage& m_stage;
    bool m_routeLikeGameStage;
    uint64_t m_touchId = 0;
    Weft::Vector2f m_last;
};

// A fresh registry, the sized renderer and a 1024 by 768 stage at 30 frames per second.
class UITest : public RegistryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stage updates (each one frame of stage time).
    void step(int frames = 1);
    static Weft::DisplayObject* find(Weft::DisplayObject* root, const std::string& path)
    {
        return findByPath(root, path);
    }

    SizedTextureRenderer& renderer() { return *m_pRenderer; }
    Weft::Stage& stage() { return *m_pStage; }
    TouchDriver& touches() { return *m_pTouches; }

private:
    SizedTextureRenderer* m_pRenderer = nullptr;
    Weft::Stage::Ptr m_pStage;
    TouchDriver* m_pTouches = nullptr;
};

// The names of the buttons whose "Tapped" events reach callback, in order.
class TappedButtons : public Weft::Object
{
public:
    TappedButtons() : Weft::Object("taps", true) {}
    void onTapped(Weft::SimpleButton::EventTapped& e) { buttons.push_back(e.m_pButton->getName()); }
    std::vector<std::string> buttons;
    Weft::Callback<TappedButtons, Weft::SimpleButton::EventTapped>::Ptr callback{
        new Weft::Callback<TappedButtons, Weft::SimpleButton::EventTapped>("onTapped", this,
                                                                           &TappedButtons::onTapped)};
};

} // namespace WeftTest
