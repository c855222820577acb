#pragma once
// The game view: the display container of one castle's world. It owns the World, the camera and
// the tiled background, and holds the named layers the world's sprites are drawn in, back to
// front: "background", "Vortices", "Trebuchet", "Pieces", "PieceDecorators",
// "InFrontOfPieceDecorators", "EditorFloor", "EditorCanvasSelectionBox", "EditorCanvasSnapGuides",
// "EditorCanvasGizmo". Each frame it steps the World, applies the camera, then updates the layers.
#include "engine/core/Singleton.h"
#include "engine/display/Camera.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/SpriteBackground.h"

#include <string>

namespace Gravelkeep
{

class World;

class Game : public Weft::DisplayObjectContainer, public Weft::Singleton<Game, Game*>
{
    WEFT_DECLARE_CLASS(Game)
public:
    // Becomes the singleton; camera, background, layers, then the World.
    explicit Game(const std::string& name = s_defaultName);
    // The children (and so the pieces) go before the World.
    ~Game() override;

    void update() override;
    // The camera's update, then the view's scale and position from it.
    void applyCamera();
    // The background's texture, loaded not retained; repeats.
    void setBackgroundTile(const std::string& textureName);
    // The object name (file name) of the background's texture; "" without one.
    std::string getBackgroundTileName() const;

    Weft::Camera* getCamera() const { return m_pCamera.get(); }
    World* getWorld() const { return m_pWorld.get(); }
    // The layer of that name (a direct child), or null.
    Weft::DisplayObjectContainer* getLayer(const std::string& name) const;

    Weft::SmartPtr<Weft::Camera> m_pCamera;
    Weft::SmartPtr<World> m_pWorld;
    Weft::SmartPtr<Weft::SpriteBackground> m_pBackground;
};

} // namespace Gravelkeep
