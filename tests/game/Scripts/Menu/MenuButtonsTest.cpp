/*
 * Runs the real menu scene and checks its buttons, sounds, scrolling, camera fit and selection.
 * Most tests boot the menu with a stored level, then act through the mouse, a key, the event
 * system or a direct button press, and read the result from the live components. Pointer moves and
 * selections often take effect on the next engine step, so actions and checks are separated by
 * steps. The banner test needs no menu and builds its own scene.
 */
#include "game/Scripts/Menu/MenuFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/LocalScripts/Menu/BannerActivator.h"
#include "game/Scripts/LocalScripts/Menu/ButtonFade.h"
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"
#include "game/Scripts/LocalScripts/Menu/SelectionSound.h"
#include "game/Scripts/LocalScripts/Menu/selectonenable.h"

#include <functional>
#include <string>

using namespace engine;
using namespace Veskal;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::KeyCode;

namespace {

// The menu scene as the program reaches it, with a highest level reached stored beforehand.
class MenuButtons : public menutest::MenuTest {
protected:
    // The level is stored before the boot so that the menu finds it when it starts.
    MenuManager& boot(int level) {
        storeLevel(level);
        MenuManager& m = bootUntil([](MenuManager& menu) { return shown(menu.mainMenu); });
        // The panel's buttons start on the frame after it is shown; no pointer can reach them sooner.
        engine().step();
        return m;
    }
    static ui::EventSystem& events() { return *ui::EventSystem::current(); }
    static GameObject& object(const char* name) {
        GameObject* g = find(name);
        EXPECT_TRUE(g) << name;
        return *g;
    }
    // Corners run from the lower left (0) over the upper left (1) to the upper right (2), so the
    // mean of 0 and 2 is the middle: (100, 40) and (300, 80) give (200, 60).
    static Vector2 centre(const char* name) {
        const auto c = ui::rectTransformOf(object(name)).worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    // Moves the mouse onto a UI element (screen pixels under the overlay canvas) and lets it be seen.
    void hover(Vector2 at) {
        InputSystem::current()->push(InputEvent::mouseMove(at));
        engine().step();
    }
    void hover(const char* name) { hover(centre(name)); }
};

// A point near the screen's corner, away from the buttons; hovering here makes the pointer leave
// the one it was over.
const Vector2 kNowhere{5, 5};

TEST_F(MenuButtons, TheLabelIsHighlightedWhileThePointerIsOverItsButtonAndNormalOnceHidden) {
    boot(0);
    GameObject& settings = object("Settings");
    const ButtonFade& fade = *settings.getComponent<ButtonFade>();
    const ui::Text& label = *fade.text;
    // Equal colours would let the checks below pass without any highlighting.
    ASSERT_NE(fade.normalColor, fade.highlightedColor);
    EXPECT_EQ(label.color, fade.normalColor);
    hover("Settings");
    EXPECT_EQ(label.color, fade.highlightedColor);
    hover(kNowhere);
    EXPECT_EQ(label.color, fade.normalColor);
    // The label is highlighted again before the press, and the pointer does not move afterwards,
    // so the return to the normal colour comes from the hiding.
    hover("Settings");
    settings.getComponent<ui::Button>()->press();
    EXPECT_FALSE(settings.activeInHierarchy()) << "the settings panel replaces the main panel";
    EXPECT_EQ(label.color, fade.normalColor);
}

TEST_F(MenuButtons, TheSelectSoundIsNotRestartedWhileItPlaysAndSubmitPlaysTheClick) {
    boot(0);
    SelectionSound& quit = *object("Quit").getComponent<SelectionSound>();
    ASSERT_FALSE(quit.Instance.IsPlaying());
    hover("Quit");
    EXPECT_TRUE(quit.Instance.IsPlaying()) << "the first hover plays";
    // Gives the sound a position above 0 to compare with later.
    frames(3);
    const int played = quit.Instance.getTime();
    EXPECT_GT(played, 0);
    hover(kNowhere);
    hover("Quit");
    // Two more frames have passed in the hovers, so a sound that simply played on is further
    // along, while a restarted one would be behind.
    EXPECT_GT(quit.Instance.getTime(), played) << "a second hover while it plays does not restart it";
    ASSERT_TRUE(runUntil([&] { return !quit.Instance.IsPlaying(); }));
    hover(kNowhere);
    hover("Quit");
    EXPECT_TRUE(quit.Instance.IsPlaying()) << "once it has ended, a hover plays it again";

    SelectionSound& settings = *object("Settings").getComponent<SelectionSound>();
    // Selects without the pointer, the way moving through the menu by keys does.
    events().setSelected(&object("Settings"));
    EXPECT_TRUE(settings.Instance.IsPlaying()) << "selection by keys";
    EXPECT_FALSE(settings.Clickstance.IsPlaying());
    tap(KeyCode::Return);
    EXPECT_TRUE(settings.Clickstance.IsPlaying());
}

TEST_F(MenuButtons, TheSelectedEpisodeIsScrolledIntoViewFromBelowAndAboveAndLeftAloneInView) {
    boot(14);
    object("Episodes").getComponent<ui::Button>()->press();
    // One step lets the newly shown page be laid out before its corners are read.
    engine().step();
    const ui::RectTransform& view = ui::rectTransformOf(object("EpisodesMenu"));
    const ui::RectTransform& content = ui::rectTransformOf(object("Content"));
    ASSERT_EQ(content.anchoredPosition.y, 0);
    const float viewBottom = view.worldCorners()[0].y;
    const float viewTop = view.worldCorners()[1].y;

    // The list scrolls no further than needed: an entry from below stops at the bottom edge, one
    // from above at the top edge.
    enum class Lands { OnTheBottomEdge, OnTheTopEdge, Unmoved };
    struct Case {
        const char* entry;
        Lands lands;
    };
    // Episode9 lies below the first page; Episode6 is then in view; Episode2 is then above it.
    for (const Case& c : {Case{"Episode9", Lands::OnTheBottomEdge}, Case{"Episode6", Lands::Unmoved},
                          Case{"Episode2", Lands::OnTheTopEdge}}) {
        // The cases share one scroll position, so their order matters: each starts from where the
        // one before left the list.
        SCOPED_TRACE(c.entry);
        const float before = content.anchoredPosition.y;
        events().setSelected(&object(c.entry));
        engine().step();
        const auto corners = ui::rectTransformOf(object(c.entry)).worldCorners();
        switch (c.lands) {
        case Lands::OnTheBottomEdge: EXPECT_NEAR(corners[0].y, viewBottom, 0.01f); break;
        case Lands::OnTheTopEdge: EXPECT_NEAR(corners[1].y, viewTop, 0.01f); break;
        case Lands::Unmoved:
            EXPECT_EQ(content.anchoredPosition.y, before);
            // Strictly inside both edges, which proves that the entry really was in view and had
            // no reason to move the list.
            EXPECT_GT(corners[0].y, viewBottom);
            EXPECT_LT(corners[1].y, viewTop);
            break;
        }
        EXPECT_EQ(content.anchoredPosition.x, 0);
    }
}

TEST_F(MenuButtons, TheViewsLowerLeftCornerMeetsTheBackgroundsAtEachScreenSize) {
    boot(0);
    const render::Camera& cam = *object("Main Camera").getComponent<render::Camera>();
    const float depth = cam.transform().position().z;
    // Read once, because the camera is fitted to the background and the background stays put when
    // the resolution changes.
    const Vector3 corner = object("Background").getComponent<render::Renderer>()->bounds().min();
    // One wide screen (16:9) and one narrower (4:3), since the width of the view depends on the
    // aspect ratio.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(width);
        render::Display::setResolution(width, height, false);
        // The camera is fitted again on a frame after the resolution changes.
        engine().step();
        const Vector3 lowerLeft = cam.viewportToWorldPoint({0, 0, 0});
        EXPECT_NEAR(lowerLeft.x, corner.x, 1e-4f);
        EXPECT_NEAR(lowerLeft.y, corner.y, 1e-4f);
        EXPECT_EQ(cam.transform().position().z, depth);
    }
}

TEST_F(MenuButtons, APageSelectsItsFirstEntryAMomentAfterItIsShownOrItsOwnObjectAtOnceWhenHard) {
    boot(3);
    object("Settings").getComponent<ui::Button>()->press();
    GameObject& volume = object("MenuCanvas/SettingsPanel/Volume");
    // Still not selected right after the press, which separates this delayed selection from the
    // immediate one below.
    EXPECT_NE(events().selected(), &volume);
    engine().step();
    EXPECT_EQ(events().selected(), &volume);

    // A panel with no selectable of its own.
    GameObject& panel = GameObject::create("Panel");
    panel.setActive(false);
    // Set while the panel is inactive, as the flag is read when it is enabled.
    panel.addComponent<selectonenable>().hard = true;
    panel.setActive(true);
    // No step runs in between: the hard variant selects within setActive itself.
    EXPECT_EQ(events().selected(), &panel);
}

TEST_F(MenuButtons, ABannerSwitchesItsPartsWithItselfAndSkipsEmptySlots) {
    SceneManager::createScene("Test");
    GameObject& parts = GameObject::create("Parts");
    ui::Image& picture = parts.addComponent<ui::Image>();
    ui::Button& button = parts.addComponent<ui::Button>();
    GameObject& banner = GameObject::create("Banner");
    banner.setActive(false);
    BannerActivator& b = banner.addComponent<BannerActivator>();
    // Just two slots are filled; the others stay empty, and switching on and off has to pass over
    // them.
    b.a2 = &picture;
    b.b4 = &button;
    // Both parts start switched off, so finding them on afterwards can only be the banner's work.
    picture.setEnabled(false);
    button.setInteractable(false);

    banner.setActive(true);
    EXPECT_TRUE(picture.enabled());
    EXPECT_TRUE(button.interactable);
    banner.setActive(false);
    EXPECT_FALSE(picture.enabled());
    EXPECT_FALSE(button.interactable);
}

} // namespace
