#include "support/UITestFixture.h"

#include "engine/core/Platform.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Sprite.h"

#include <algorithm>

#include <cstdio>
#include <sstream>
#include <vector>

using namespace Weft;

namespace WeftTest
{

namespace
{
const uint32_t s_defaultTextureSize = 64;

uint32_t bigEndian(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

bool readJpegSize(FILE* file, uint32_t& width, uint32_t& height)
{
    unsigned char marker[4];
    while (std::fread(marker, 1, 4, file) == 4)
    {
        if (marker[0] != 0xFF)
            return false;
        const uint32_t length = bigEndian(marker + 2, 2);
        // Start-of-frame markers hold precision, height and width.
        if (marker[1] >= 0xC0 && marker[1] <= 0xCF && marker[1] != 0xC4 && marker[1] != 0xC8 &&
            marker[1] != 0xCC)
        {
            unsigned char frame[5];
            if (std::fread(frame, 1, 5, file) != 5)
                return false;
            height = bigEndian(frame + 1, 2);
            width = bigEndian(frame + 3, 2);
            return true;
        }
        if (length < 2 || std::fseek(file, static_cast<long>(length) - 2, SEEK_CUR) != 0)
            return false;
    }
    return false;
}
} // namespace

bool SizedTextureRenderer::readImageSize(const std::string& path, uint32_t& width, uint32_t& height)
{
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char header[24];
    bool ok = false;
    if (std::fread(header, 1, 2, file) == 2 && header[0] == 0xFF && header[1] == 0xD8)
    {
        ok = readJpegSize(file, width, height);
    }
    else if (std::fread(header + 2, 1, 22, file) == 22 && header[1] == 'P' && header[2] == 'N' &&
             header[3] == 'G')
    {
        width = bigEndian(header + 16, 4);
        height = bigEndian(header + 20, 4);
        ok = true;
    }
    std::fclose(file);
    return ok;
}

SmartPtr<Texture> SizedTextureRenderer::loadTexture(const std::string& name, Color, bool)
{
    if (name.empty())
        return SmartPtr<Texture>();
    auto found = m_loaded.find(name);
    if (found != m_loaded.end())
        return found->second;
    uint32_t width = s_defaultTextureSize;
    uint32_t height = s_defaultTextureSize;
    readImageSize(Platform::getResourcePath(name), width, height);
    setTextureSize(name, width, height);
    return m_loaded[name];
}

void SizedTextureRenderer::setTextureSize(const std::string& name, uint32_t width, uint32_t height)
{
    SmartPtr<Texture> texture(new Texture(name));
    texture->m_imageWidth = width;
    texture->m_imageHeight = height;
    texture->m_width = width;
    texture->m_height = height;
    m_loaded[name] = texture;
}

namespace
{
// What an object draws, in its own space: its picture or text and its renderable children's;
// invisible parts (a closed palette inside a button) are left out. False when it draws nothing.
bool drawnBounds(DisplayObject& object, Rectangle<float>& out)
{
    if (!object.isRenderable())
        return false;
    bool any = false;
    const auto widen = [&](const Rectangle<float>& r) {
        if (!any)
            out = r;
        out.minX = std::min(out.minX, r.minX);
        out.minY = std::min(out.minY, r.minY);
        out.maxX = std::max(out.maxX, r.maxX);
        out.maxY = std::max(out.maxY, r.maxY);
        any = true;
    };
    DisplayObjectContainer* container = dynamic_cast<DisplayObjectContainer*>(&object);
    Sprite* sprite = dynamic_cast<Sprite*>(&object);
    if (sprite && sprite->getTexture())
    {
        const Vector2f half = sprite->getTextureWindowSize() * 0.5f;
        widen(Rectangle<float>(sprite->m_pivot.x - half.x, sprite->m_pivot.y - half.y,
                               sprite->m_pivot.x + half.x, sprite->m_pivot.y + half.y));
    }
    else if (!container)
    {
        widen(object.getBounds());
    }
    if (container)
    {
        for (const DisplayObject::Ptr& child : container->getChildren())
        {
            Rectangle<float> childBounds;
            if (drawnBounds(*child, childBounds))
                widen(child->localBoundsToParent(childBounds));
        }
    }
    return any;
}
} // namespace

Vector2f centreOnStage(DisplayObject& object)
{
    Rectangle<float> bounds;
    if (!drawnBounds(object, bounds))
        bounds = object.getBounds();
    return object.localToGlobal(
        Vector2f((bounds.minX + bounds.maxX) * 0.5f, (bounds.minY + bounds.maxY) * 0.5f));
}

EventTouch TouchDriver::make(const std::string& type, const Vector2f& p)
{
    EventTouch e(type, nullptr, nullptr, m_touchId, 1, p, m_last, 1, 0);
    m_last = p;
    return e;
}

void TouchDriver::deliver(EventTouch& e, void (TouchListener::*entry)(EventTouch&))
{
    if (!m_routeLikeGameStage)
    {
        (m_stage.*entry)(e);
        return;
    }
    const DisplayObject::Ptr target = m_stage.getObjectUnderPoint(e.m_position);
    EventTouch routed(e.m_type, target ? target.get() : &m_stage, nullptr, e.m_touchId, e.m_tapCount,
                      e.m_position, e.m_previousPosition, e.m_touchCount, e.m_touchIndex);
    m_stage.routeTouchToChild(entry, routed);
    EventTouch own(routed, EP_Capture);
    own.m_pCurrentTarget = &m_stage;
    m_stage.dispatchEvent(own);
    if (own.m_type == Event::TouchCancelled)
    {
        own.m_type = Event::TouchEnd;
        m_stage.dispatchEvent(own);
    }
}

void TouchDriver::begin(const Vector2f& p)
{
    ++m_touchId;
    m_last = p;
    EventTouch e = make(Event::TouchBegin, p);
    deliver(e, &TouchListener::onTouchBegin);
}

void TouchDriver::move(const Vector2f& p)
{
    EventTouch e = make(Event::TouchMove, p);
    deliver(e, &TouchListener::onTouchMove);
}

void TouchDriver::end(const Vector2f& p)
{
    EventTouch e = make(Event::TouchEnd, p);
    deliver(e, &TouchListener::onTouchEnd);
}

void TouchDriver::cancel(const Vector2f& p)
{
    EventTouch e = make(Event::TouchCancelled, p);
    deliver(e, &TouchListener::onTouchCancelled);
}

void TouchDriver::tap(const Vector2f& p)
{
    begin(p);
    end(p);
}

void UITest::SetUp()
{
    RegistryTest::SetUp();
    m_pRenderer = new SizedTextureRenderer();
    m_pStage = new Stage(Vector2f(1024.0f, 768.0f), "stage", 30.0);
    m_pTouches = new TouchDriver(*m_pStage, true);
}

void UITest::TearDown()
{
    delete m_pTouches;
    m_pTouches = nullptr;
    m_pStage = nullptr;
    m_pRenderer = nullptr;
    Renderer::releaseInstance();
    RegistryTest::TearDown();
}

void UITest::step(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_pStage->update();
}

DisplayObject* findByPath(DisplayObject* root, const std::string& path)
{
    std::istringstream parts(path);
    std::string name;
    DisplayObject* current = root;
    while (current && std::getline(parts, name, '/'))
    {
        DisplayObjectContainer* container = dynamic_cast<DisplayObjectContainer*>(current);
        current = container ? container->getChildByName(name) : nullptr;
    }
    return current;
}

} // namespace WeftTest
