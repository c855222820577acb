/*
 * Places the meta panel through two levels of keyframes: the meta host's minimized and restored
 * states move the panel inside it, while the HUD's own show and hide labels move the whole host.
 * init creates the panel, lays it out and listens to its tab before the base init runs. Opening
 * and closing pair a tween of the host with setRestored on the tab over the same duration, so
 * arrow and panel move together.
 */
#include "game/ui/HUD.h"

#include "engine/core/Property.h"
#include "game/ui/DesignScreen.h"
#include "game/ui/LayoutState.h"

namespace Gravelkeep
{

namespace
{
const char* const s_metaHostName = "meta-host";
const char* const s_metaName = "meta";
// Half the meta panel's width: outside the right edge with its tab showing, or inside it.
const float s_metaHalfWidth = 94.5f;
// The panel's centre lies this far below the top edge.
const float s_metaTopOffset = 309.0f;
// How much further right a hidden HUD slides the whole meta panel.
const float s_metaHiddenShift = 52.0f;
} // namespace

WEFT_CLASS_NO_FACTORY(HUD, UIHost)
void HUD::bindClass(Weft::ClassInfo&) {}

HUD::HUD(const std::string& name)
    : UIHost(name), m_pMetaHost(new HUDPanelContainer(s_metaHostName)),
      m_pCallbackMetaHideShowTapped(
          new Weft::Callback<HUD>("onMetaHideShowTapped", this, &HUD::onMetaHideShowTapped))
{}

HUD::~HUD() = default;

void HUD::init()
{
    // createMetaPanel is pure virtual, so it is called from init and not from the constructor,
    // where the subclass's version cannot be reached yet. With a null result the host stays empty.
    m_pMetaPanel = createMetaPanel();
    addChild(m_pMetaHost);
    if (m_pMetaPanel)
        m_pMetaHost->addChild(m_pMetaPanel);
    // The base init hides the HUD, so the show and hide keyframes must be in place by now.
    layoutPanels();
    if (m_pMetaPanel && m_pMetaPanel->getHideShowButton())
        m_pMetaPanel->getHideShowButton()->addEventListener(Weft::Event::Tapped,
                                                            m_pCallbackMetaHideShowTapped, false);
    UIHost::init();
}

void HUD::setShown(bool show, bool immediate, bool hideWhenDone)
{
    if (!show)
        hidePanels(true);
    UIHost::setShown(show, immediate, hideWhenDone);
}

void HUD::layoutPanels()
{
    const Weft::Vector2f screen = designScreenSize();
    // Positions count from the screen centre, y downwards. On a 1024 x 768 screen y is 309 - 384 =
    // -75, and the panel's centre lies at x = 606.5 minimized or 417.5 restored.
    const float y = s_metaTopOffset - screen.y / 2.0f;

    Keyframe minimized;
    minimized.setChildState(s_metaName, layoutState(Weft::Vector2f(screen.x / 2.0f + s_metaHalfWidth, y)));
    Keyframe restored;
    restored.setChildState(s_metaName, layoutState(Weft::Vector2f(screen.x / 2.0f - s_metaHalfWidth, y)));
    m_pMetaHost->setMinimizedState(minimized);
    m_pMetaHost->setRestoredState(restored);

    // Edits a copy of the stored keyframe, so the entries of other children survive a new layout;
    // the first call starts from an empty one.
    const Keyframe* currentShow = getKeyframe(s_labelShow);
    Keyframe show = currentShow ? *currentShow : Keyframe();
    show.setChildState(s_metaHostName, layoutState(Weft::Vector2f(0.0f, 0.0f)));
    setKeyframe(s_labelShow, show);
    const Keyframe* currentHide = getKeyframe(s_labelHide);
    Keyframe hide = currentHide ? *currentHide : Keyframe();
    hide.setChildState(s_metaHostName, layoutState(Weft::Vector2f(s_metaHiddenShift, 0.0f)));
    setKeyframe(s_labelHide, hide);
}

bool HUD::capturesTouch(Weft::EventTouch&)
{
    return false;
}

HUDPanelMeta* HUD::getMetaPanel() const
{
    return m_pMetaPanel.get();
}

void HUD::showMeta(bool immediate)
{
    const double seconds = immediate ? 0.0 : static_cast<double>(m_showHideDuration);
    m_pMetaHost->restore(seconds);
    if (m_pMetaPanel && m_pMetaPanel->getHideShowButton())
        m_pMetaPanel->getHideShowButton()->setRestored(true, static_cast<float>(seconds));
}

void HUD::hideMeta(bool immediate)
{
    const double seconds = immediate ? 0.0 : static_cast<double>(m_showHideDuration);
    m_pMetaHost->minimize(seconds);
    if (m_pMetaPanel && m_pMetaPanel->getHideShowButton())
        m_pMetaPanel->getHideShowButton()->setRestored(false, static_cast<float>(seconds));
}

bool HUD::isMetaShown() const
{
    return m_pMetaHost->isRestored();
}

void HUD::hidePanels(bool immediate)
{
    hideMeta(immediate);
}

void HUD::onMetaHideShowTapped(Weft::Event&)
{
    ButtonHideShow* tab = m_pMetaPanel ? m_pMetaPanel->getHideShowButton() : nullptr;
    // The current label picks the direction, and the tween's target tells whether that move has
    // already begun.
    if (m_pMetaHost->isMinimized())
    {
        if (m_pMetaHost->isRestoring())
            return;
        m_pMetaHost->restore(m_showHideDuration);
        if (tab)
            tab->setRestored(true, m_showHideDuration);
    }
    else
    {
        if (m_pMetaHost->isMinimizing())
            return;
        m_pMetaHost->minimize(m_showHideDuration);
        if (tab)
            tab->setRestored(false, m_showHideDuration);
    }
}

} // namespace Gravelkeep
