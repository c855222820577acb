#pragma once
// The bottom screen of the front end, always present behind the others: new campaign, continue,
// ranks, the level editor and the credits, plus the copyright button that opens the maker's web
// site. A new campaign over existing progress asks first, in the front end's popup.
#include "engine/display/ButtonLabeled.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class MainMenu : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(MainMenu)
public:
    typedef Weft::Callback<MainMenu, Weft::SimpleButton::EventTapped> TappedCallback;

    explicit MainMenu(const std::string& name = s_defaultName);
    ~MainMenu() override;

    virtual void onNewGameTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onContinueTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onEditTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onRankTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onCreditsTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onCopyrightTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onCreditsBackTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onNewGameConfirmed(Weft::SimpleButton::EventTapped& e);
    virtual void onPopupDenied(Weft::SimpleButton::EventTapped& e);

    // A negative index takes the next free place; places are m_UI_MAIN_MENU_BUTTON_SPACING apart
    // from m_UI_MAIN_MENU_BUTTON_TOP_OFFSET down.
    Weft::ButtonLabeled* createMenuButton(const std::string& name, const char* textureUp,
                                          const char* textureDown, const char* textureDisabled,
                                          const char* labelUp, const char* labelDown,
                                          TappedCallback* listener, int index);
    // "continue" is enabled exactly when some castle is crushed, and then takes the upper of the
    // two top places, "newGame" the lower; without progress the reverse.
    void updateContinueButton();

    // The maker's web site, opened by the copyright button (http or https only). A setting of the
    // program, not of the player.
    static void setCopyrightAddress(const std::string& address);
    static const std::string& getCopyrightAddress();

    int m_buttonCount = 0;
    Weft::Sprite::Ptr m_pBackground;
    Weft::MovieClip::Ptr m_pMainContainer;
    Weft::Sprite::Ptr m_pCreditsScreen;
    TappedCallback::Ptr m_pCallbackNewGameTapped;
    TappedCallback::Ptr m_pCallbackContinueTapped;
    TappedCallback::Ptr m_pCallbackEditTapped;
    TappedCallback::Ptr m_pCallbackRankTapped;
    TappedCallback::Ptr m_pCallbackCreditsTapped;
    TappedCallback::Ptr m_pCallbackCopyrightTapped;
    TappedCallback::Ptr m_pCallbackCreditsBackTapped;
    TappedCallback::Ptr m_pCallbackNewGameConfirmed;
    TappedCallback::Ptr m_pCallbackPopupDenied;

private:
    static std::string s_copyrightAddress;
};

} // namespace Gravelkeep
