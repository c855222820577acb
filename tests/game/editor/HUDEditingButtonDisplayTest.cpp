/*
 * Tests the editor's tool bar: where its buttons stand, how the two mode buttons share one
 * selected mode, and how tool buttons react to touches. The fixture creates the bar by class name
 * on a stage with a known image size, and tests then tap its children or call setSelectedMode and
 * compare the mode, frames and scales together. The remaining tests cover the mode's conversion to
 * and from text and its reflected property, where an unknown name or value gives a warning on
 * stderr.
 */
#include "game/editor/HUDEditingButtonDisplay.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "engine/core/TextForms.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

typedef HUDEditingButtonDisplay Bar;

class Taps : public Object
{
public:
    Taps() : Object("taps", true) {}
    // The cast relies on the callback being attached to display objects only, as it is below with
    // a SimpleButton.
    void onTapped(Event& e) { tapped.push_back(static_cast<DisplayObject*>(e.m_pTarget)->getName()); }
    std::vector<std::string> tapped;
    Callback<Taps>::Ptr callback{new Callback<Taps>("onTapped", this, &Taps::onTapped)};
};

class HUDEditingButtonDisplayTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // A bar image of 400 by 50: buttons stand at (X - 200, Y - 25).
        renderer().setTextureSize("editor_button_area.png", 400, 50);
        // The image size is set before the bar exists, so the bar finds it whenever it measures
        // its image.
        bar = dynamic_cast<Bar*>(
            registry().createObject("HUDEditingButtonDisplay", "buttonDisplay", nullptr, false));
        ASSERT_NE(bar, nullptr);
        bar->setPosition(Vector2f(300.0f, 100.0f));
        stage().addChild(bar);
    }
    void TearDown() override
    {
        bar = nullptr;
        UITest::TearDown();
    }

    // The name must belong to a SimpleButton child of the bar, as the result is dereferenced
    // unchecked. Once a test has removed a button, it can't be asked for here.
    SimpleButton& button(const char* name) { return *dynamic_cast<SimpleButton*>(bar->getChildByName(name)); }
    // A button without a texture gives an empty name, which lets a test clear a frame and see
    // whether it comes back.
    std::string frameOf(const char* name)
    {
        Texture* texture = button(name).getTexture();
        return texture ? texture->getName() : "";
    }
    // The tint is read from the picture inside the button, since pressing and disabling recolour
    // that child.
    Color decorationColor(const char* name) { return button(name).getChildByName("decoration")->m_color; }

    // Both mode buttons' frames and the mirroring expected for a mode.
    void expectModeShown(Bar::EditingMode mode)
    {
        const bool create = mode == Bar::EM_Create;
        EXPECT_EQ(mode, bar->m_selectedMode);
        EXPECT_EQ(create ? "editor_mode_frame_selected.png" : "editor_mode_frame_unselected.png",
                  frameOf("buttonModeCreate"));
        EXPECT_EQ(create ? "editor_mode_frame_unselected.png" : "editor_mode_frame_selected.png",
                  frameOf("buttonModeModify"));
        // The mirroring applies to both buttons at once, whichever is selected: a horizontal scale
        // of -1 in create mode and 1 in modify mode.
        const Vector2f scale(create ? -1.0f : 1.0f, 1.0f);
        EXPECT_EQ(scale, button("buttonModeCreate").m_scale);
        EXPECT_EQ(scale, button("buttonModeModify").m_scale);
    }

    Bar::Ptr bar;
};

TEST_F(HUDEditingButtonDisplayTest, EightButtonsInOrderMeasuredFromTheBarsTopLeftCorner)
{
    const struct
    {
        const char* name;
        const char* image;
        float x;
        float y;
    } expected[] = {
        {"buttonModeCreate", "editor_button_mode_create.png", 47, 21},
        {"buttonModeModify", "editor_button_mode_modify.png", 109, 21},
        {"buttonDelete", "editor_button_delete.png", 170, 23},
        {"buttonSnapToFloor", "editor_button_snap_to_floor.png", 226, 23},
        {"buttonUndo", "editor_button_undo.png", 282, 23},
        {"buttonRedo", "editor_button_redo.png", 340, 23},
        {"buttonZoomIn", "editor_button_zoom_in.png", 391, 11},
        {"buttonZoomOut", "editor_button_zoom_out.png", 391, 33},
    };
    // Fatal checks, because the loop below indexes both lists up to 7.
    ASSERT_EQ(8, bar->getNumChildren());
    ASSERT_EQ(8u, bar->m_buttons.size());
    EXPECT_EQ("editor_button_area.png", bar->getTexture()->getName());
    for (int i = 0; i < 8; ++i)
    {
        SimpleButton* b = dynamic_cast<SimpleButton*>(bar->getChildAt(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(expected[i].name, b->getName());
        // The list and the children hold the same objects in the same order, so an index means the
        // same button in either.
        EXPECT_EQ(b, bar->m_buttons[static_cast<size_t>(i)].get());
        // Half the bar's size is taken off each coordinate: buttonModeCreate at (47, 21) on the
        // image stands at (-153, -4) from the bar's centre.
        EXPECT_EQ(Vector2f(expected[i].x - 200.0f, expected[i].y - 25.0f), b->m_position) << b->getName();
        ASSERT_EQ(1, b->getNumChildren());
        Sprite* decoration = dynamic_cast<Sprite*>(b->getChildAt(0));
        ASSERT_NE(decoration, nullptr);
        EXPECT_EQ("decoration", decoration->getName());
        EXPECT_EQ(expected[i].image, decoration->getTexture()->getName());
        EXPECT_EQ(Color(0xFFFFFFFFu), decoration->m_color);
    }
    EXPECT_EQ(&button("buttonModeCreate"), bar->m_modeIndicators[0].get());
    EXPECT_EQ(&button("buttonModeModify"), bar->m_modeIndicators[1].get());
}

TEST_F(HUDEditingButtonDisplayTest, StartsInCreateModeWithTheFramesMirrored)
{
    expectModeShown(Bar::EM_Create);
}

TEST_F(HUDEditingButtonDisplayTest, TappingTheModeButtonsSwitchesTheModeAndItsFrames)
{
    touches().tap(button("buttonModeModify"));
    expectModeShown(Bar::EM_Modify);

    // Tapping the selected mode sets nothing again.
    button("buttonModeModify").setTexture(nullptr);
    touches().tap(button("buttonModeModify"));
    EXPECT_EQ(Bar::EM_Modify, bar->m_selectedMode);
    // The frame cleared above works as a probe. Setting the mode again would have put the selected
    // frame back, so an empty name shows that the tap changed nothing.
    EXPECT_EQ("", frameOf("buttonModeModify"));

    // A real change assigns both frames, so the one that was cleared returns as unselected.
    touches().tap(button("buttonModeCreate"));
    expectModeShown(Bar::EM_Create);
}

TEST_F(HUDEditingButtonDisplayTest, ModesOtherThanCreateAndModifyAreIgnored)
{
    // Modify is chosen first because the bar starts in create mode; a rejected value that fell
    // back to the starting mode would be noticed.
    bar->setSelectedMode(Bar::EM_Modify);
    for (int value : {0, 3, 7, -1})
    {
        bar->setSelectedMode(static_cast<Bar::EditingMode>(value));
        expectModeShown(Bar::EM_Modify);
    }
}

TEST_F(HUDEditingButtonDisplayTest, ToolButtonsDarkenWhilePressedGreyWhenDisabledAndRaiseTapped)
{
    Taps taps;
    button("buttonUndo").addEventListener(Event::Tapped, taps.callback, false);
    // Taken once and used for the press, the release and the later tap on the disabled button, so
    // the three land on the same spot.
    const Vector2f at = WeftTest::centreOnStage(button("buttonUndo"));

    touches().begin(at);
    EXPECT_EQ(Color(0xFF333333u), decorationColor("buttonUndo"));
    touches().end(at);
    EXPECT_EQ(Color(0xFFFFFFFFu), decorationColor("buttonUndo"));
    EXPECT_EQ(std::vector<std::string>{"buttonUndo"}, taps.tapped);
    // Tool buttons leave the mode alone.
    EXPECT_EQ(Bar::EM_Create, bar->m_selectedMode);

    button("buttonUndo").setEnabled(false);
    EXPECT_EQ(Color(0x99999999u), decorationColor("buttonUndo"));
    touches().tap(at);
    // Still one entry, the tap from before the button was disabled.
    EXPECT_EQ(1u, taps.tapped.size());
}

TEST_F(HUDEditingButtonDisplayTest, GettersFindTheToolButtonsByName)
{
    const struct
    {
        SimpleButton* (Bar::*getter)() const;
        const char* name;
    } cases[] = {
        {&Bar::getButtonDelete, "buttonDelete"}, {&Bar::getButtonUndo, "buttonUndo"},
        {&Bar::getButtonRedo, "buttonRedo"},     {&Bar::getButtonSnapToFloor, "buttonSnapToFloor"},
        {&Bar::getButtonZoomIn, "buttonZoomIn"}, {&Bar::getButtonZoomOut, "buttonZoomOut"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(&button(c.name), (bar.get()->*c.getter)()) << c.name;

    // The getters look among the bar's present children, so a removed button yields null and
    // callers have to allow for that.
    bar->removeChild(&button("buttonRedo"));
    EXPECT_EQ(nullptr, bar->getButtonRedo());
}

TEST(EditingModeText, EnumerantNamesAndWarnings)
{
    const struct
    {
        const char* text;
        Bar::EditingMode expected;
        const char* warning;
    } reads[] = {
        {"EM_Unknown", Bar::EM_Unknown, ""},
        {"EM_Create", Bar::EM_Create, ""},
        {"EM_Modify", Bar::EM_Modify, ""},
        {"em_modify", Bar::EM_Create,
         "WARNING: While loading from stream: Unrecognized Enumerant 'em_modify'.\n"},
        {"", Bar::EM_Create, "WARNING: While loading from stream: Unrecognized Enumerant ''.\n"},
    };
    for (const auto& c : reads)
    {
        // The preset shows what a failed read leaves behind: unknown text, including a name in the
        // wrong case, ends with EM_Create still in place. For the EM_Create row itself the missing
        // warning is the only proof that the name was recognised.
        Bar::EditingMode mode = Bar::EM_Create;
        // Google Test allows one stderr capture at a time, so each is collected before the next
        // begins.
        testing::internal::CaptureStderr();
        readValue(c.text, mode);
        EXPECT_EQ(c.warning, testing::internal::GetCapturedStderr()) << c.text;
        EXPECT_EQ(c.expected, mode) << c.text;
    }

    std::ostringstream out;
    out << Bar::EM_Modify;
    EXPECT_EQ("EM_Modify", out.str());
    std::ostringstream invalid;
    testing::internal::CaptureStderr();
    // An invalid value writes nothing to the stream, not even its number; only the warning
    // mentions the 7.
    invalid << static_cast<Bar::EditingMode>(7);
    EXPECT_EQ("WARNING: While saving to stream: Invalid enumerant value '7'.\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ("", invalid.str());
}

TEST_F(HUDEditingButtonDisplayTest, SelectedModeIsAReflectedMemberWithItsDefault)
{
    const PropertyAbstract* property = Bar::getClassInfoStatic()->findProperty("m_selectedMode");
    ASSERT_NE(property, nullptr);
    // The declared default differs from the value a new bar holds, because setting the bar up
    // selects create mode.
    EXPECT_EQ("EM_Unknown", property->getDefaultAsString());
    EXPECT_EQ("EM_Create", property->getValueAsString(bar.get()));
}

} // namespace
