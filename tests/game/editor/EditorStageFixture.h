#pragma once
// The editor as the player reaches it: the game stage with the edit mode current on a castle,
// its HUD shown, the camera in place and the in-memory pasteboard. Fingers with chosen ids go
// through the stage's touch entry at points of the game view's space, frame by frame; the HUD's
// widgets are tapped by their object names.
#include "engine/core/Platform.h"
#include "game/editor/InteractionModeEdit.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"

#include <map>
#include <string>

namespace GravelkeepTest
{

class EditorStageTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        Weft::Platform::useMemoryClipboard(true);
        Weft::Platform::setClipboardText("");
        createStage();
    }
    void TearDown() override
    {
        Weft::Platform::setClipboardText("");
        GameStageTest::TearDown();
    }

    // The editor on that castle with nothing to undo, settled.
    void openEditor(const std::string& castle)
    {
        stage().setInteractionMode(stage().getInteractionModeEdit(), castle, true);
        edit().resetHistory();
        step(10);
    }

    Gravelkeep::InteractionModeEdit& edit() { return *stage().getInteractionModeEdit(); }
    Gravelkeep::HUDEditing& hud() { return *edit().getHUD(); }
    Gravelkeep::PieceSet& pieces() { return *Gravelkeep::World::getInstance()->getPieceSet(); }
    Gravelkeep::Piece& piece(int i) { return *pieces().m_pieces.at(static_cast<size_t>(i)); }
    Weft::Camera& camera() { return *Gravelkeep::Game::getInstance()->getCamera(); }

    // The castle's level text as saving it gives it.
    static std::string castle()
    {
        std::string text;
        if (Gravelkeep::World* world = Gravelkeep::World::getInstance())
            world->saveLevelData(text);
        return text;
    }

    static Weft::Vector2f onStage(const Weft::Vector2f& gamePoint)
    {
        return Gravelkeep::Game::getInstance()->localToGlobal(gamePoint);
    }

    // A finger at a point of the stage.
    void down(uint64_t id, const Weft::Vector2f& p) { send(Weft::Event::TouchBegin, id, p); }
    void drag(uint64_t id, const Weft::Vector2f& p) { send(Weft::Event::TouchMove, id, p); }
    void up(uint64_t id, const Weft::Vector2f& p) { send(Weft::Event::TouchEnd, id, p); }
    // The same at a point of the game view's space.
    void downAt(uint64_t id, const Weft::Vector2f& p) { down(id, onStage(p)); }
    void dragTo(uint64_t id, const Weft::Vector2f& p) { drag(id, onStage(p)); }
    void upAt(uint64_t id, const Weft::Vector2f& p) { up(id, onStage(p)); }
    // Down, a move to each point in turn, up at the last; a frame after every event.
    void stroke(uint64_t id, const Weft::Vector2f& from, std::initializer_list<Weft::Vector2f> to)
    {
        downAt(id, from);
        step();
        Weft::Vector2f last = from;
        for (const Weft::Vector2f& p : to)
        {
            dragTo(id, p);
            step();
            last = p;
        }
        upAt(id, last);
        step();
    }
    void tapAt(uint64_t id, const Weft::Vector2f& p) { stroke(id, p, {}); }

    // The HUD's widget at that path of object names, tapped and settled.
    void tapWidget(const std::string& path)
    {
        Weft::DisplayObject* widget = find(&hud(), path);
        ASSERT_NE(widget, nullptr) << path;
        touches().tap(*widget);
        step(10);
    }
    void tapToolBar(const std::string& button) { tapWidget("buttonDisplay/" + button); }
    bool toolBarEnabled(const std::string& button)
    {
        auto* b = dynamic_cast<Weft::SimpleButton*>(find(&hud(), "buttonDisplay/" + button));
        return b && b->isEnabled();
    }
    // A piece type chosen from the palette, as the player does.
    void choosePaletteItem(const std::string& tab, const std::string& code)
    {
        tapWidget("palette-host/palette/tab-host/" + tab + "-tab/button");
        tapWidget("palette-host/palette/" + tab + "-page/" + code + "/item");
    }

    std::vector<std::string> selectedCodes() const
    {
        std::vector<std::string> codes;
        for (const Gravelkeep::Piece::Ptr& p : const_cast<EditorStageTest*>(this)->edit().getSelection())
            codes.push_back(p->getCode() + "@" + std::to_string(pieces().indexOfPiece(p.get())));
        return codes;
    }
    Gravelkeep::PieceSet& pieces() const { return *Gravelkeep::World::getInstance()->getPieceSet(); }

private:
    void send(const std::string& type, uint64_t id, const Weft::Vector2f& p)
    {
        const auto known = m_last.find(id);
        const Weft::Vector2f previous = known != m_last.end() ? known->second : p;
        Weft::EventTouch e(type, nullptr, nullptr, id, 1, p, type == Weft::Event::TouchBegin ? p : previous, 1, 0);
        m_last[id] = p;
        if (type == Weft::Event::TouchBegin)
            stage().onTouchBegin(e);
        else if (type == Weft::Event::TouchMove)
            stage().onTouchMove(e);
        else
            stage().onTouchEnd(e);
    }

    std::map<uint64_t, Weft::Vector2f> m_last;
};

} // namespace GravelkeepTest
