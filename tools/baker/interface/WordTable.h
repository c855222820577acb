#pragma once
// Every lettered picture of the interface: what it says and how it is lettered. Sizes come
// from the bundle table; the baker letters these entries and the tests check their ink.
#include <cstddef>
#include <cstring>

namespace Bake
{
namespace Ui
{

enum class WordStyle
{
    Button,  // bold roman in gilt with a dark outline: button labels and menu words
    Heading, // the same lettering for panel headers
    Light,   // bold roman in parchment cream with a dark outline, over dark pictures
    Quill,   // calligraphic dark ink: messages and prompts on parchment
    Numeral, // tall bold numerals in gilt with a dark outline
    Banner,  // painted banner or board carrying its word (drawn by its own painter)
};

enum class WordState
{
    Rest,
    Pressed, // lighter and 1 pixel lower than its rest twin
};

struct WordImage
{
    const char* name;
    const char* text; // UTF-8; '\n' forces a line break
    WordStyle style;
    WordState state;
};

using S = WordStyle;
using T = WordState;

inline constexpr WordImage wordImages[] = {
    {"textOK_up.png", "OK", S::Button, T::Rest},
    {"textOK_down.png", "OK", S::Button, T::Pressed},
    {"textYes_up.png", "YES", S::Button, T::Rest},
    {"textYes_down.png", "YES", S::Button, T::Pressed},
    {"textNo_up.png", "NO", S::Button, T::Rest},
    {"textNo_down.png", "NO", S::Button, T::Pressed},
    {"textClose_up.png", "CLOSE", S::Button, T::Rest},
    {"textClose_down.png", "CLOSE", S::Button, T::Pressed},
    {"TextReplayUp.png", "REPLAY", S::Button, T::Rest},
    {"TextReplayDown.png", "REPLAY", S::Button, T::Pressed},
    // Shown at rest and pressed on the dark play plate: the light lettering reads best there.
    {"text_attack_down.png", "ATTACK", S::Button, T::Pressed},

    {"text_NewGame_up.png", "NEW GAME", S::Button, T::Rest},
    {"text_NewGame_down.png", "NEW GAME", S::Button, T::Pressed},
    {"text_Continue_up.png", "CONTINUE", S::Button, T::Rest},
    {"text_Continue_down.png", "CONTINUE", S::Button, T::Pressed},
    {"text_Create_up.png", "CREATE", S::Button, T::Rest},
    {"text_Create_down.png", "CREATE", S::Button, T::Pressed},
    {"text_Credits_up.png", "CREDITS", S::Button, T::Rest},
    {"text_Credits_down.png", "CREDITS", S::Button, T::Pressed},
    {"text_AttackContinent_up.png", "ATTACK!", S::Button, T::Rest},

    {"header_walls.png", "WALLS", S::Heading, T::Rest},
    {"header_floors.png", "FLOORS", S::Heading, T::Rest},
    {"header_characters.png", "CHARACTERS", S::Heading, T::Rest},
    {"header_props.png", "PROPS", S::Heading, T::Rest},
    {"header_backgrounds.png", "BACKGROUNDS", S::Heading, T::Rest},
    {"rank_toptext.png", "ACHIEVEMENTS", S::Heading, T::Rest},

    {"textUnlockHint.png", "Win bronze on every castle of Arcturia to unlock", S::Light, T::Rest},
    {"textUnlockHint2.png", "Win bronze on every castle of Skull Island to unlock", S::Light, T::Rest},
    {"MainMenuCopyright.png", "\xC2\xA9 The Gravelkeep Authors \xC2\xB7 visit our web page", S::Light, T::Rest},

    // Yes leaves a castle in play for the area map it was started from.
    {"MessageConfirmMainMenuGame.png", "Abandon this siege and\nreturn to the area map?", S::Quill, T::Rest},
    {"MessageConfirmMainMenuEdit.png", "Return to the main menu?\nUnsaved changes are lost.", S::Quill, T::Rest},
    {"MessageConfirmNewGame.png", "Start a new campaign?\nAll progress will be lost.", S::Quill, T::Rest},
    {"popupConfirmNew.png", "Start a new castle?", S::Quill, T::Rest},
    {"popupConfirmLoad.png", "Load this castle?\nUnsaved changes are lost.", S::Quill, T::Rest},
    {"popupConfirmSave.png", "Overwrite this slot?", S::Quill, T::Rest},
    {"MapPromptLoad.png", "Choose a castle to load", S::Quill, T::Rest},
    {"MapPromptSave.png", "Choose a slot to save into", S::Quill, T::Rest},

    {"numeralOldEnglishText60_1.png", "1", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_2.png", "2", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_3.png", "3", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_4.png", "4", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_5.png", "5", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_6.png", "6", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_7.png", "7", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_8.png", "8", S::Numeral, T::Rest},
    {"numeralOldEnglishText60_9.png", "9", S::Numeral, T::Rest},

    {"continentName_placardRegionA.png", "Arcturia", S::Banner, T::Rest},
    {"continentName_placardRegionB.png", "Skull Island", S::Banner, T::Rest},
    {"continentName_placardRegionC.png", "Orvel Isles", S::Banner, T::Rest},
    {"ranks_header.png", "RANKS", S::Banner, T::Rest},
};

inline constexpr size_t wordImageCount = sizeof(wordImages) / sizeof(wordImages[0]);

// The entry of a name, or null.
inline const WordImage* findWordImage(const char* name)
{
    for (const WordImage& word : wordImages)
        if (std::strcmp(word.name, name) == 0)
            return &word;
    return nullptr;
}

} // namespace Ui
} // namespace Bake
