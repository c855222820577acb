#include "game/world/Game.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "game/data/Tuning.h"
#include "game/world/World.h"

#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(Game, Weft::DisplayObjectContainer)
void Game::bindClass(Weft::ClassInfo&) {}

Game::Game(const std::string& name) : Weft::DisplayObjectContainer(name)
{
    m_pCamera = new Weft::Camera(s_defaultName);

    m_pBackground = new Weft::SpriteBackground("background");
    m_pBackground->setTrackingObject(this);
    m_pBackground->m_textureOffset =
        tuningVector2(Tuning::m_GAME_BACKGROUND_TEXTURE_OFFSET, Weft::Vector2f(0.0f, 0.555f));
    m_pBackground->m_textureScale =
        tuningVector2(Tuning::m_GAME_BACKGROUND_TEXTURE_SCALE, Weft::Vector2f(0.19f, 0.19f));
    // The picture repeats sideways only (below its earth more earth, above its sky more sky), so
    // the copy that the offset puts at the ground must be the picture itself: a shift by whole
    // pictures, which changes nothing where it repeats.
    const Weft::Stage* stage = Weft::Stage::getInstance();
    const float halfWidth = stage ? stage->getSize().x / 2.0f : 512.0f;
    Weft::Vector2f& offset = m_pBackground->m_textureOffset;
    offset.y += std::floor(m_pBackground->m_textureScale.y * (World::kGroundY / halfWidth) - offset.y);
    setBackgroundTile("bgTile.jpg");
    addChild(m_pBackground.get());
    m_isTouchEnabled = false;

    static const char* const layers[] = {
        "Vortices", "Trebuchet", "Pieces", "PieceDecorators", "InFrontOfPieceDecorators", "EditorFloor"};
    for (const char* layer : layers)
        addChild(Weft::SmartPtr<Weft::DisplayObjectContainer>(new Weft::DisplayObjectContainer(layer)).get());
    static const char* const canvases[] = {"EditorCanvasSelectionBox", "EditorCanvasSnapGuides",
                                           "EditorCanvasGizmo"};
    for (const char* canvas : canvases)
        addChild(Weft::SmartPtr<Weft::Sprite>(new Weft::Sprite(canvas)).get());

    m_pWorld = new World(s_defaultName);
}

Game::~Game()
{
    while (getNumChildren() > 0)
        removeChildAt(0);
    m_pWorld = nullptr;
    m_pBackground = nullptr;
    m_pCamera = nullptr;
}

void Game::update()
{
    if (m_isMarkedForDeletion)
        return;
    if (m_pWorld)
        m_pWorld->update();
    applyCamera();
    Weft::DisplayObjectContainer::update();
}

void Game::applyCamera()
{
    if (!m_pCamera)
        return;
    m_pCamera->update();
    m_scale = m_pCamera->getScale();
    m_position = m_pCamera->getOffset();
}

void Game::setBackgroundTile(const std::string& textureName)
{
    Weft::Renderer* renderer = Weft::Renderer::getInstance();
    const Weft::SmartPtr<Weft::Texture> texture =
        renderer ? renderer->loadTexture(textureName, Weft::Color(0u), false)
                 : Weft::SmartPtr<Weft::Texture>();
    if (m_pBackground)
        m_pBackground->setTexture(texture.get());
    // The landscape repeats sideways only: below the earth more earth, above the sky more sky,
    // however far the camera pulls back.
    if (texture)
        texture->setClampToEdge(false, true);
}

std::string Game::getBackgroundTileName() const
{
    const Weft::Texture* texture = m_pBackground ? m_pBackground->getTexture() : nullptr;
    return texture ? texture->getName() : std::string();
}

Weft::DisplayObjectContainer* Game::getLayer(const std::string& name) const
{
    return dynamic_cast<Weft::DisplayObjectContainer*>(getChildByName(name));
}

} // namespace Gravelkeep
