#pragma once
// The editor's tool bar: a strip of eight image buttons over "editor_button_area.png". The two
// mode buttons switch between creating and modifying, which the bar keeps in m_selectedMode; the
// other six only raise "Tapped" for the edit mode's handlers.
#include "engine/core/EventDispatcher.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace Gravelkeep
{

class HUDEditingButtonDisplay : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(HUDEditingButtonDisplay)
public:
    enum EditingMode : int
    {
        EM_Unknown = 0, // the declared default; never selected
        EM_Create = 1,  // a touch on empty ground adds a piece
        EM_Modify = 2,  // touches pick, drag and box-select pieces
    };

    explicit HUDEditingButtonDisplay(const std::string& name = s_defaultName);
    ~HUDEditingButtonDisplay() override;

    virtual void onButtonModeCreate(Weft::Event& event);
    virtual void onButtonModeModify(Weft::Event& event);

    // A button with one child "decoration" showing the image, darkened while pressed and greyed
    // while disabled, at (x, y); the callback (may be null) becomes its weak "Tapped" listener.
    Weft::SimpleButton::Ptr addButton(const std::string& name, const std::string& image,
                                      Weft::EventDispatcher::CallbackFunctionAbstract* onTapped, float x,
                                      float y);
    // The mode's button gets the selected frame, the other the unselected one, and both are
    // mirrored in create mode. Values other than EM_Create and EM_Modify are ignored.
    void setSelectedMode(EditingMode mode);

    // Null when the child is missing or no button.
    Weft::SimpleButton* getButtonDelete() const;
    Weft::SimpleButton* getButtonUndo() const;
    Weft::SimpleButton* getButtonRedo() const;
    Weft::SimpleButton* getButtonSnapToFloor() const;
    Weft::SimpleButton* getButtonZoomIn() const;
    Weft::SimpleButton* getButtonZoomOut() const;

    std::vector<Weft::SimpleButton::Ptr> m_buttons; // in creation order
    Weft::SimpleButton::Ptr m_modeIndicators[2];    // the create button, the modify button
    EditingMode m_selectedMode = EM_Unknown;
    Weft::Callback<HUDEditingButtonDisplay>::Ptr m_pCallbackButtonModeCreate;
    Weft::Callback<HUDEditingButtonDisplay>::Ptr m_pCallbackButtonModeModify;

private:
    Weft::SimpleButton* getButton(const char* name) const;
};

std::istream& operator>>(std::istream& in, HUDEditingButtonDisplay::EditingMode& mode);
std::ostream& operator<<(std::ostream& out, HUDEditingButtonDisplay::EditingMode mode);

} // namespace Gravelkeep
