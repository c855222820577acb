#pragma once
// The game application run the way the desktop shell runs it, on a headless tablet: one engine
// frame per tick on an offscreen OpenGL ES surface of 1024 by 768 pixels, touches handed to the
// application's stage in frame-buffer pixels (origin at the bottom left), and a screenshot of
// each screen written to one folder.
#include "engine/app/ApplicationDelegate.h"
#include "engine/display/DisplayObject.h"
#include "game/flow/GravelkeepApp.h"
#include "playthrough/Screenshot.h"

#include <functional>
#include <memory>
#include <string>

namespace Playthrough
{

// What the shell would answer for a 1024 by 768 tablet whose GL context is the headless one.
class HeadlessTablet : public Weft::ApplicationDelegate
{
public:
    explicit HeadlessTablet(const std::string& rendererClass) : m_rendererClass(rendererClass) {}
    std::string getSelectedRendererClass() const override { return m_rendererClass; }
    Weft::Vector2f getGameViewSize() const override { return Weft::Vector2f(kWidth, kHeight); }
    float getScreenScale() const override { return 1.0f; }
    Weft::Vector2f getScreenSize() const override { return Weft::Vector2f(kWidth, kHeight); }
    bool isPad() const override { return true; }
    void showConsole(bool) override {}

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

private:
    std::string m_rendererClass;
};

class GamePlayer
{
public:
    // shotFolder receives the screenshots, named by a running number (from firstShot) and the
    // screen.
    GamePlayer(const std::string& rendererClass, const std::string& shotFolder, int firstShot = 1);
    ~GamePlayer();

    // Ticks until the game stage has taken over from the preloader; false after limit ticks.
    bool boot(int limit = 600);
    void run(int frames);
    // Ticks until done() holds, at most limit frames; false when it never did.
    bool runUntil(const std::function<bool()>& done, int limit);
    // Ticks until no movie clip under root is in a tween, at most limit frames.
    bool runUntilAtRest(Weft::DisplayObject& root, int limit);

    Gravelkeep::GravelkeepApp& app() { return *m_pApp; }
    Gravelkeep::StageGVK& stage();
    // The display object at a path of object names from the stage (or from root), or null.
    Weft::DisplayObject* find(const std::string& path);
    static Weft::DisplayObject* find(Weft::DisplayObject& root, const std::string& path);

    // A finger put down at the centre of what the object draws and lifted a frame later. False
    // (and no touch) when the object is missing or not drawn.
    bool tap(const std::string& path);
    bool tap(Weft::DisplayObject& root, const std::string& path);
    void tapAt(const Weft::Vector2f& stagePoint);
    // A finger put down, and lifted again, at a stage point, with no frame in between.
    void press(const Weft::Vector2f& stagePoint);
    void lift();
    // A finger put down at from, moved to to in even steps over frames frames, and lifted there.
    void swipe(const Weft::Vector2f& from, const Weft::Vector2f& to, int frames);
    // Frame-buffer pixels of a stage point, as the shell would report a touch there.
    Weft::Vector2f toPixels(const Weft::Vector2f& stagePoint) const;

    // The frame drawn last, also written as "<number>-<name>.png"; a fault of the screen's layout
    // (LayoutCheck) fails the test.
    Screenshot shoot(const std::string& name);
    // The number the next screenshot gets.
    int nextShot() const { return m_nextShot; }
    // The stage dropped and the application ended, as when the player quits.
    void quit();

private:
    void touch(const std::string& type, const Weft::Vector2f& pixels);

    std::unique_ptr<HeadlessTablet> m_pTablet;
    std::unique_ptr<Gravelkeep::GravelkeepApp> m_pApp;
    std::string m_shotFolder;
    int m_nextShot;
    uint64_t m_touchId = 0;
    Weft::Vector2f m_lastTouch;
};

} // namespace Playthrough
