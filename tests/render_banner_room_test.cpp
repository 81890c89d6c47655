// Banners never cover a button or a text: every panel of the real scenes, shown in turn over
// what lies under it, at the screen shapes of phones and tablets, under the banners the game
// shows (alone and together) and under every size at every position. No button, field or text
// ends up under a banner or off the screen, and a press at a button that could be pressed
// without banners still reaches it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/parts/image.hpp"
#include "engine/parts/text_label.hpp"
#include "frontend/level_selection.hpp"
#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/ad_overlay_layout.hpp"
#include "render/ui/hud_widgets.hpp"
#include "render/ui/screen_layout.hpp"
#include "render/ui/ui_layout.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::AdBannerSize;
using engine::AdScreenPosition;
using render::UiBox;
using render::UiElement;
using render::UiLayout;

struct Shape {
    const char* name;
    float width, height;
};
const Shape kShapes[] = {{"16:9", 1280, 720}, {"19.5:9", 2340, 1080}, {"4:3", 1024, 768}};

engine::BannerOnScreen bannerOf(AdBannerSize size, AdScreenPosition position) {
    engine::BannerOnScreen b;
    b.size = size;
    b.position = position;
    return b;
}

std::string describe(const std::vector<engine::BannerOnScreen>& banners) {
    std::string out;
    for (const auto& b : banners) {
        out += " size " + std::to_string(static_cast<int>(b.size)) + " at " +
               std::to_string(static_cast<int>(b.position)) + ";";
    }
    return out;
}

// The banners the screens ask for: the standard banner at the top, top left and top right,
// the medium rectangle at the bottom left; every mix of them, since a screen's banners stay
// up until another hides them. Then every size at every position, one at a time.
std::vector<std::vector<engine::BannerOnScreen>> bannerSets() {
    const engine::BannerOnScreen game[] = {
        bannerOf(AdBannerSize::Standard320x50, AdScreenPosition::Top),
        bannerOf(AdBannerSize::Standard320x50, AdScreenPosition::TopLeft),
        bannerOf(AdBannerSize::Standard320x50, AdScreenPosition::TopRight),
        bannerOf(AdBannerSize::MediumRectangle300x250, AdScreenPosition::BottomLeft)};
    std::vector<std::vector<engine::BannerOnScreen>> sets;
    for (unsigned mask = 1; mask < 16; ++mask) {
        std::vector<engine::BannerOnScreen> set;
        for (unsigned i = 0; i < 4; ++i) {
            if ((mask & (1u << i)) != 0) {
                set.push_back(game[i]);
            }
        }
        sets.push_back(set);
    }
    for (AdBannerSize size : {AdBannerSize::Standard320x50, AdBannerSize::MediumRectangle300x250,
                              AdBannerSize::AdaptiveFullWidth, AdBannerSize::Adaptive500}) {
        for (AdScreenPosition pos :
             {AdScreenPosition::Top, AdScreenPosition::Bottom, AdScreenPosition::TopLeft,
              AdScreenPosition::TopRight, AdScreenPosition::BottomLeft,
              AdScreenPosition::BottomRight, AdScreenPosition::Center}) {
            sets.push_back({bannerOf(size, pos)});
        }
    }
    return sets;
}

// The driving controls' own clearance is tested under every scheme in render_layout_test.
constexpr auto kScheme = engine::ControlScheme::TouchButtons;

// The layout the window draws and takes presses from.
std::vector<UiElement> layoutWith(engine::SceneTree& tree, const Shape& shape,
                                  const std::vector<UiBox>& banners) {
    render::ScreenLayout screen;
    screen.build(tree, banners, kScheme, shape.width, shape.height);
    return screen.elements();
}

bool pressable(const UiElement& e) {
    return e.object->get<engine::Button>() != nullptr ||
           e.object->get<engine::InputField>() != nullptr;
}

// Where the topmost backdrop lies in a layout: what is drawn before it lies under it, where
// no press reaches and little shows, so banners may cover it.
size_t topLayerStart(const std::vector<UiElement>& layout, const Shape& shape) {
    size_t start = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto* image = layout[i].object->get<engine::Image>();
        bool screenSized =
            layout[i].box.w >= shape.width * 0.95f && layout[i].box.h >= shape.height * 0.95f;
        if (image != nullptr && image->shownAlpha() > 0 && screenSized) {
            start = i + 1;
        }
    }
    return start;
}

// Buttons, fields and texts; of the HUD's own controls those that the scheme shows.
bool keptClear(const UiElement& e) {
    render::HudRole role = render::HudWidgets::roleOf(*e.object);
    if (render::HudWidgets::isDriveControl(role)) {
        return render::HudWidgets::controlIn(role, kScheme) != render::DriveControl::None;
    }
    const auto* label = e.object->get<engine::TextLabel>();
    return pressable(e) || (label != nullptr && !label->text.empty());
}

// Whether a press at the middle of the element reaches it (or the button it belongs to).
bool reaches(const std::vector<UiElement>& layout, const UiElement& e) {
    render::UiHit hit = UiLayout::hit(layout, e.box.centreX(), e.box.centreY());
    for (const engine::Object* at = hit.target; at != nullptr; at = at->parent()) {
        if (at->get<engine::Button>() != nullptr || at->get<engine::InputField>() != nullptr) {
            return at == e.object;
        }
    }
    return false;
}

void checkScreen(runtime::Runtime& rt, const std::string& what) {
    engine::SceneTree& tree = rt.tree();
    static const auto sets = bannerSets();
    for (const Shape& shape : kShapes) {
        const UiBox screen{0, 0, shape.width, shape.height};
        const auto plain = UiLayout::layout(tree, shape.width, shape.height);
        std::vector<const engine::Object*> reachable;
        for (const UiElement& e : plain) {
            if (pressable(e) && reaches(plain, e)) {
                reachable.push_back(e.object);
            }
        }
        for (const auto& set : sets) {
            engine::AdDisplay display;
            display.banners = set;
            const auto banners = render::AdBannerLayout::boxes(set, shape.width, shape.height);
            const auto layout = layoutWith(tree, shape, banners);
            const std::string where = what + " at " + shape.name + " with" + describe(set);
            const size_t topLayer = topLayerStart(layout, shape);
            for (size_t i = 0; i < layout.size(); ++i) {
                const UiElement& e = layout[i];
                if (!keptClear(e)) {
                    continue;
                }
                if (i < topLayer) {
                    continue;  // BannerRoom.WhatLiesUnderADialogStaysPut
                }
                for (const UiBox& b : banners) {
                    EXPECT_FALSE(e.box.overlaps(b))
                        << where << ": " << e.object->path() << " is under a banner";
                }
                EXPECT_TRUE(e.box.inside(screen)) << where << ": " << e.object->path();
            }
            for (const engine::Object* obj : reachable) {
                const UiElement* e = UiLayout::find(layout, obj);
                ASSERT_NE(e, nullptr) << where << ": " << obj->path();
                EXPECT_TRUE(reaches(layout, *e))
                    << where << ": a press at " << obj->path() << " reaches something else";
                EXPECT_FALSE(render::AdOverlayLayout::onBanner(
                    display, e->box.centreX(), e->box.centreY(), shape.width, shape.height))
                    << where << ": a press at " << obj->path() << " lands on a banner";
            }
        }
    }
}

void showEverything(engine::Object& obj) {
    obj.setActiveSilently(true);
    for (const auto& child : obj.children()) {
        showEverything(*child);
    }
}

// The hidden things of a canvas that a screen shows: every inactive object whose parents are
// all shown. Each is shown in turn, with everything inside it, over the scene as it is.
void hiddenRoots(engine::Object& obj, std::vector<engine::Object*>& out) {
    for (const auto& child : obj.children()) {
        if (!child->activeSelf()) {
            out.push_back(child.get());
        } else {
            hiddenRoots(*child, out);
        }
    }
}

void checkEveryPanel(runtime::Runtime& rt, const std::string& scene) {
    engine::Object* canvas = rt.find("Canvas");
    ASSERT_NE(canvas, nullptr) << scene;
    checkScreen(rt, scene);
    std::vector<engine::Object*> panels;
    hiddenRoots(*canvas, panels);
    ASSERT_FALSE(panels.empty()) << scene;
    for (engine::Object* panel : panels) {
        showEverything(*panel);
        checkScreen(rt, scene + " showing " + panel->path());
        panel->setActiveSilently(false);
    }
}

TEST(BannerRoom, NoBannerCoversTheSplash) {
    testing_support::TestRuntime t;
    t.start("Splash");
    checkEveryPanel(t.rt(), "Splash");
}

// The main menu under its dialogs and beside its other panels; the profile panel, which a
// first start opens, is one of the panels.
TEST(BannerRoom, NoBannerCoversTheMainMenu) {
    testing_support::TestRuntime t;
    t.start("MainMenued");
    t.rt().find("Canvas/menupnl")->setActiveSilently(true);
    t.rt().find("Canvas/ProfilePanel")->setActiveSilently(false);
    checkEveryPanel(t.rt(), "MainMenued");
}

TEST(BannerRoom, NoBannerCoversTheGameplayScreens) {
    testing_support::TestRuntime t;
    t.start("GamePlayed");
    checkEveryPanel(t.rt(), "GamePlayed");
}

// The fail panel shown over level 1 at 16:9 under the banners a failure asks for (top left,
// rectangle at the bottom left): its layout without banners and with them.
struct FailPanelUnderBanners {
    FailPanelUnderBanners() {
        t.start("GamePlayed");
        panel = t.rt().find("Canvas/FailPanel");
        panel->setActiveSilently(true);
        banners = render::AdBannerLayout::boxes(
            {bannerOf(AdBannerSize::Standard320x50, AdScreenPosition::TopLeft),
             bannerOf(AdBannerSize::MediumRectangle300x250, AdScreenPosition::BottomLeft)},
            shape.width, shape.height);
        plain = UiLayout::layout(t.rt().tree(), shape.width, shape.height);
        moved = layoutWith(t.rt().tree(), shape, banners);
    }
    UiBox before(const engine::Object* obj) const { return UiLayout::find(plain, obj)->box; }
    UiBox after(const engine::Object* obj) const { return UiLayout::find(moved, obj)->box; }

    testing_support::TestRuntime t;
    const Shape shape = kShapes[0];
    engine::Object* panel = nullptr;
    std::vector<UiBox> banners;
    std::vector<UiElement> plain, moved;
};

// A dialog moves as one: every element of the fail panel keeps its place on the frame, at the
// frame's scale, and the frame lies clear of the rectangle.
TEST(BannerRoom, ADialogMovesAsOne) {
    FailPanelUnderBanners screen;
    engine::Object* frame = screen.t.rt().find("Canvas/FailPanel/Frame");
    ASSERT_NE(frame, nullptr);
    const UiBox frameBefore = screen.before(frame);
    const UiBox frameAfter = screen.after(frame);
    ASSERT_TRUE(frameBefore.overlaps(screen.banners[1])) << "the rectangle would cover the panel";
    EXPECT_FALSE(frameAfter.overlaps(screen.banners[1]));
    const float scale = frameAfter.w / frameBefore.w;
    for (const auto& child : screen.panel->children()) {
        const UiBox before = screen.before(child.get());
        const UiBox after = screen.after(child.get());
        EXPECT_NEAR(after.x - frameAfter.x, (before.x - frameBefore.x) * scale, 0.5f)
            << child->path();
        EXPECT_NEAR(after.y - frameAfter.y, (before.y - frameBefore.y) * scale, 0.5f)
            << child->path();
        EXPECT_NEAR(after.w, before.w * scale, 0.5f) << child->path();
    }
    EXPECT_FLOAT_EQ(screen.after(screen.panel).w, screen.shape.width) << "the backdrop stays";
}

// The HUD keeps still whichever screen's banners show: driving under the top banner, and the
// pause, fail and completion screens under the top-left banner and the rectangle below it.
// Every control is where it is without banners, and the coin counter and the look buttons lie
// clear of every banner on every screen.
TEST(BannerRoom, TheHudKeepsStillUnderEveryScreensBanners) {
    struct Screen {
        const char* panel;  // shown over the drive; null for the drive itself
        std::vector<engine::BannerOnScreen> banners;
    };
    const std::vector<engine::BannerOnScreen> dialogBanners = {
        bannerOf(AdBannerSize::Standard320x50, AdScreenPosition::TopLeft),
        bannerOf(AdBannerSize::MediumRectangle300x250, AdScreenPosition::BottomLeft)};
    const Screen screens[] = {
        {nullptr, {bannerOf(AdBannerSize::Standard320x50, AdScreenPosition::Top)}},
        {"Canvas/pausepnl", dialogBanners},
        {"Canvas/FailPanel", dialogBanners},
        {"Canvas/Complete_Pannel", dialogBanners},
    };
    const char* still[] = {"Canvas/DriveControls/ViewButton",
                           "Canvas/DriveControls/Arrows/Left",
                           "Canvas/DriveControls/Arrows/Right",
                           "Canvas/DriveControls/RouteArrow",
                           "Canvas/Objectives/Deliver",
                           "Canvas/Coins",
                           "Canvas/WeatherBtn",
                           "Canvas/PaintBtn",
                           "Canvas/Pause"};
    const char* clear[] = {"Canvas/Coins", "Canvas/WeatherBtn", "Canvas/PaintBtn",
                           "Canvas/DriveControls/ViewButton"};
    testing_support::TestRuntime t;
    LevelSelection::Level_No = 0;
    t.start("GamePlayed");
    showEverything(*t.rt().find("Canvas/DriveControls"));
    showEverything(*t.rt().find("Canvas/Objectives/Deliver"));
    for (const Screen& screen : screens) {
        engine::Object* panel = screen.panel ? t.rt().find(screen.panel) : nullptr;
        if (panel != nullptr) {
            showEverything(*panel);
        }
        for (const Shape& shape : kShapes) {
            const auto banners =
                render::AdBannerLayout::boxes(screen.banners, shape.width, shape.height);
            const auto plain = UiLayout::layout(t.rt().tree(), shape.width, shape.height);
            const auto moved = layoutWith(t.rt().tree(), shape, banners);
            const std::string where =
                std::string(screen.panel ? screen.panel : "the drive") + " at " + shape.name;
            for (const char* path : still) {
                const engine::Object* obj = t.rt().find(path);
                ASSERT_NE(obj, nullptr) << path;
                const UiBox before = UiLayout::find(plain, obj)->box;
                const UiBox after = UiLayout::find(moved, obj)->box;
                EXPECT_FLOAT_EQ(after.x, before.x) << where << ": " << path << " moved";
                EXPECT_FLOAT_EQ(after.y, before.y) << where << ": " << path << " moved";
            }
            for (const char* path : clear) {
                const UiBox box = UiLayout::find(moved, t.rt().find(path))->box;
                for (const UiBox& b : banners) {
                    EXPECT_FALSE(box.overlaps(b)) << where << ": a banner covers " << path;
                }
            }
        }
        if (panel != nullptr) {
            panel->setActiveSilently(false);
        }
    }
}

// The weather and paint choosers open clear of the farmer's dialogue boxes, which an intro may
// show at the same time.
TEST(BannerRoom, TheLookChoosersStandClearOfTheDialogueBoxes) {
    testing_support::TestRuntime t;
    LevelSelection::Level_No = 0;
    t.start("GamePlayed");
    for (const char* chooser : {"Canvas/weatherpnl", "Canvas/paintpnl"}) {
        showEverything(*t.rt().find(chooser));
        for (const char* box : {"Canvas/dialogbox1", "Canvas/dialogbox2", "Canvas/dialogbox3"}) {
            engine::Object* dialog = t.rt().find(box);
            ASSERT_NE(dialog, nullptr) << box;
            dialog->setActiveSilently(true);
            for (const Shape& shape : kShapes) {
                const auto layout = UiLayout::layout(t.rt().tree(), shape.width, shape.height);
                const UiBox frame =
                    UiLayout::find(layout, t.rt().find(std::string(chooser) + "/Frame"))->box;
                EXPECT_FALSE(frame.overlaps(UiLayout::find(layout, dialog)->box))
                    << chooser << " over " << box << " at " << shape.name;
            }
            dialog->setActiveSilently(false);
        }
        t.rt().find(chooser)->setActiveSilently(false);
    }
}

struct TopTextCase {
    const char* scene;
    const char* show;  // shown for the case, with everything inside it
    const char* text;
    AdScreenPosition banner;
};

// Counters and titles at the top step down below a top banner that covers them, at their size
// and across from where they were (the gameplay HUD's sit below the banners from the start).
TEST(BannerRoom, TopTextsStepDownBelowTheTopBanners) {
    const TopTextCase cases[] = {
        {"MainMenued", "Canvas/menupnl", "Canvas/menupnl/Coins/totelcoins",
         AdScreenPosition::TopRight},
        {"MainMenued", "Canvas/LevelPanel", "Canvas/LevelPanel/Title", AdScreenPosition::TopLeft},
    };
    for (const TopTextCase& c : cases) {
        testing_support::TestRuntime t;
        t.start(c.scene);
        showEverything(*t.rt().find(c.show));
        const engine::Object* text = t.rt().find(c.text);
        ASSERT_NE(text, nullptr) << c.text;
        for (const Shape& shape : kShapes) {
            const UiBox banner = render::AdBannerLayout::box(
                bannerOf(AdBannerSize::Standard320x50, c.banner), shape.width, shape.height);
            const auto plain = UiLayout::layout(t.rt().tree(), shape.width, shape.height);
            const auto moved = layoutWith(t.rt().tree(), shape, {banner});
            const UiElement* before = UiLayout::find(plain, text);
            const UiElement* after = UiLayout::find(moved, text);
            const std::string where = std::string(c.text) + " at " + shape.name;
            ASSERT_TRUE(before->box.overlaps(banner)) << where << ": the banner would cover it";
            EXPECT_GE(after->box.y, banner.y + banner.h) << where;
            EXPECT_NEAR(after->box.centreX(), before->box.centreX(), 0.5f) << where;
            EXPECT_FLOAT_EQ(after->scale, before->scale) << where;
        }
    }
}

}  // namespace
