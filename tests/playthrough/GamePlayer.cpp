/*
 * Plays the application by hand: time passes one tick at a time, through run or runUntil. Touches
 * start as stage points, become frame-buffer pixels and go to the application's stage, while
 * m_touchId and m_lastTouch carry one finger from press to lift. boot has to succeed before stage,
 * tap or shoot, since they work on the game stage, and after quit no application is left to tick.
 */
#include "playthrough/GamePlayer.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/EventTouch.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "playthrough/LayoutCheck.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using namespace Weft;

namespace Playthrough
{

namespace
{
// mkdir -p.
void makeFolders(const std::string& path)
{
    // The search starts at index 1 so that a leading slash gives no empty name: "/a/b" makes "/a",
    // then "/a/b". mkdir fails on a folder that exists, which does no harm here.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos)
            return;
    }
}
} // namespace

GamePlayer::GamePlayer(const std::string& rendererClass, const std::string& shotFolder, int firstShot)
    : m_pTablet(new HeadlessTablet(rendererClass)), m_pApp(new Gravelkeep::GravelkeepApp()),
      m_shotFolder(shotFolder), m_nextShot(firstShot)
{
    makeFolders(m_shotFolder);
}

GamePlayer::~GamePlayer()
{
    quit();
}

void GamePlayer::quit()
{
    // Resetting an empty pointer does nothing, so the destructor may follow an explicit quit.
    m_pApp.reset();
}

bool GamePlayer::boot(int limit)
{
    return runUntil([this] { return m_pApp->getGameStage() != nullptr; }, limit);
}

void GamePlayer::run(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_pApp->tick();
}

bool GamePlayer::runUntil(const std::function<bool()>& done, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        if (done())
            return true;
        m_pApp->tick();
    }
    // With the test before each tick and this last one, a limit of 3 allows 3 ticks and 4 tests; a
    // limit of 0 still tests once.
    return done();
}

Gravelkeep::StageGVK& GamePlayer::stage()
{
    return *m_pApp->getGameStage();
}

DisplayObject* GamePlayer::find(const std::string& path)
{
    return WeftTest::findByPath(m_pApp->getGameStage(), path);
}

DisplayObject* GamePlayer::find(DisplayObject& root, const std::string& path)
{
    return WeftTest::findByPath(&root, path);
}

namespace
{
bool isTweening(const DisplayObject& object)
{
    if (const MovieClip* clip = dynamic_cast<const MovieClip*>(&object))
        if (clip->isTweening())
            return true;
    if (const DisplayObjectContainer* container = dynamic_cast<const DisplayObjectContainer*>(&object))
        for (const DisplayObject::Ptr& child : container->getChildren())
            if (isTweening(*child))
                return true;
    return false;
}
} // namespace

bool GamePlayer::runUntilAtRest(DisplayObject& root, int limit)
{
    return runUntil([&] { return !isTweening(root); }, limit);
}

Vector2f GamePlayer::toPixels(const Vector2f& p) const
{
    // The origin moves from the centre to the bottom left and y turns over: (-300, 200) becomes
    // (212, 184).
    return Vector2f(p.x + HeadlessTablet::kWidth * 0.5f, HeadlessTablet::kHeight * 0.5f - p.y);
}

void GamePlayer::touch(const std::string& type, const Vector2f& pixels)
{
    // As the shell does: the application's current stage, the position in frame-buffer pixels.
    Stage::Ptr stage = m_pApp->getStage();
    // The event carries the new position and the previous one, so m_lastTouch may change only
    // after it is built.
    EventTouch e(type, nullptr, nullptr, m_touchId, 1, pixels, m_lastTouch, 1, 0);
    m_lastTouch = pixels;
    if (type == Event::TouchBegin)
        stage->onTouchBegin(e);
    else if (type == Event::TouchMove)
        stage->onTouchMove(e);
    else if (type == Event::TouchEnd)
        stage->onTouchEnd(e);
    else
        stage->onTouchCancelled(e);
}

void GamePlayer::press(const Vector2f& stagePoint)
{
    const Vector2f pixels = toPixels(stagePoint);
    ++m_touchId;
    // Makes both positions of the begin event equal, so a new finger does not seem to come from
    // where the last one lifted.
    m_lastTouch = pixels;
    touch(Event::TouchBegin, pixels);
}

void GamePlayer::lift()
{
    touch(Event::TouchEnd, m_lastTouch);
}

void GamePlayer::swipe(const Vector2f& from, const Vector2f& to, int frames)
{
    press(from);
    run(1);
    for (int i = 1; i <= frames; ++i)
    {
        // Counting from 1 to frames makes the last move land on the end point; 600 units over 40
        // frames are steps of 15.
        touch(Event::TouchMove, toPixels(from + (to - from) * (float(i) / frames)));
        run(1);
    }
    lift();
    run(1);
}

void GamePlayer::tapAt(const Vector2f& stagePoint)
{
    press(stagePoint);
    run(1);
    lift();
    run(1);
}

bool GamePlayer::tap(const std::string& path)
{
    return tap(*m_pApp->getGameStage(), path);
}

bool GamePlayer::tap(DisplayObject& root, const std::string& path)
{
    DisplayObject* object = find(root, path);
    if (!object)
        return false;
    // A hidden ancestor hides the object too, so the whole chain up to the root is tested.
    for (const DisplayObject* o = object; o; o = o->getParent())
        if (!o->isRenderable())
            return false;
    tapAt(WeftTest::centreOnStage(*object));
    return true;
}

Screenshot GamePlayer::shoot(const std::string& name)
{
    const LayoutCheck layout(*m_pApp->getGameStage(), HeadlessTablet::kWidth, HeadlessTablet::kHeight);
    // ADD_FAILURE does not end the test, so the screenshot is still written for a faulty screen.
    for (const std::string& fault : layout.faults())
        ADD_FAILURE() << "screen \"" << name << "\": " << fault;
    Screenshot shot = Screenshot::grab();
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", m_nextShot++);
    shot.writePng(m_shotFolder + "/" + number + name + ".png");
    return shot;
}

} // namespace Playthrough
