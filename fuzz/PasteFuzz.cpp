// The editor's paste path: the input is the pasteboard's text, pasted through the game stage
// into the edit mode on a small castle, as the application's paste command does. Nothing may
// crash; the coin budget holds; the selection is exactly the pieces added; and one undo gives
// back the castle's pieces as they were before the paste (a background prefix is not undone).
#include "FuzzTarget.h"

#include "engine/audio/AudioSystemNull.h"
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "game/data/ConfigGVK.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "game/editor/InteractionModeEdit.h"
#include "game/flow/StageGVK.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"

#include <cstdlib>
#include <string>

using namespace Gravelkeep;
using GravelkeepFuzz::fuzzCheck;

namespace
{

// Two walls and a board across them.
const char* const kCastle = "1~w_w:150,364@0|w_s:250,364@0|fl_w:200,298@0|";

// The piece records of the castle as saving it gives them (without the background part).
std::string castleRecords()
{
    std::string text;
    World::getInstance()->saveLevelData(text);
    const size_t tilde = text.find('~');
    return tilde == std::string::npos ? text : text.substr(tilde + 1);
}

// The game without a window or renderer, its stage in the editor on the castle. Made once.
StageGVK& editorStage()
{
    // Held for the whole run, like the application's stage.
    static StageGVK::Ptr stage;
    if (stage)
        return *stage;
    if (!std::getenv("WEFT_USER_DATA_DIR"))
    {
        static char folder[] = "/tmp/gravelkeep-paste-fuzz-XXXXXX";
        if (mkdtemp(folder))
            setenv("WEFT_USER_DATA_DIR", folder, 1);
    }
    new Weft::ObjectRegistry();
    new Weft::AssetManager("");
    new Weft::AudioSystemNull("audioSystem");
    ConfigGVK* config = new ConfigGVK("config");
    const std::string configFile = Weft::Platform::getResourcePath("config.xml");
    if (!configFile.empty())
        config->loadFromFile(configFile);
    new Universe("universe");
    new PlayerInfo("playerInfo");
    Weft::Platform::useMemoryClipboard(true);
    stage = new StageGVK(Weft::Vector2f(1024.0f, 768.0f), "", StageGVK::s_framesPerSecond);
    stage->setInteractionMode(stage->getInteractionModeEdit(), kCastle, true);
    stage->getInteractionModeEdit()->resetHistory();
    for (int i = 0; i < 10; ++i)
        stage->update();
    return *stage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StageGVK& stage = editorStage();
    InteractionModeEdit& edit = *stage.getInteractionModeEdit();
    PieceSet& pieces = *World::getInstance()->getPieceSet();
    const std::string before = castleRecords();
    const int piecesBefore = pieces.getPieceCount();
    const int coinsBefore = edit.getCoinsUsed();

    // The pasteboard holds C text: what follows a NUL never reaches the paste.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Weft::Platform::setClipboardText(text.c_str());
    stage.paste();

    const int added = pieces.getPieceCount() - piecesBefore;
    fuzzCheck(added >= 0, "a paste removed pieces");
    fuzzCheck(edit.getCoinsUsed() >= 0 && edit.getCoinsUsed() <= edit.getMaxCoins(), "coins outside the budget");
    fuzzCheck(edit.getCoinsUsed() - coinsBefore == added, "coins do not follow the pieces added");
    if (added > 0)
    {
        fuzzCheck(static_cast<int>(edit.getSelection().size()) == added, "the selection is not the pasted pieces");
        stage.undo();
        fuzzCheck(castleRecords() == before, "one undo does not give back the castle before the paste");
        fuzzCheck(edit.getCoinsUsed() == coinsBefore, "one undo does not give back the coins");
    }
    else
    {
        fuzzCheck(castleRecords() == before, "a paste that added nothing changed the castle");
    }
    stage.update();
    return 0;
}
