#pragma once
// The editor's HUD as the edit mode sets it up: a game view (with its World) as the stage's first
// child, then the HUD, initialised and added last, on the sized-texture stage of the UI fixture.
#include "game/editor/HUDEditing.h"
#include "game/world/Game.h"
#include "support/UITestFixture.h"

namespace GravelkeepTest
{

class EditorHUDTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        game = new Gravelkeep::Game("game");
        stage().addChildAt(game, 0);
        hud = new Gravelkeep::HUDEditing("HUDEditing");
        hud->init();
        stage().addChild(hud);
    }
    void TearDown() override
    {
        hud = nullptr;
        stage().removeChild(game);
        game = nullptr;
        UITest::TearDown();
    }

    // Shown at once, as the edit mode does when it enters.
    void showHUD() { hud->setShown(true, true, true); }
    // Long enough for every timed show, hide and slide (0.24 s) to end.
    void settle() { step(10); }

    Weft::DisplayObject& child(const std::string& path) { return *find(hud, path); }

    Gravelkeep::Game::Ptr game;
    Gravelkeep::HUDEditing::Ptr hud;
};

} // namespace GravelkeepTest
