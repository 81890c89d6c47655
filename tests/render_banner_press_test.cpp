// In the window, the fail panel under the banners the game shows with it (the top-left banner
// and the bottom-left medium rectangle): Restart is drawn clear of the rectangle, and a press
// where it is drawn restarts the level, while a press where it used to be lands on the banner.
// Skipped when no OpenGL ES 3 context can be had.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/parts/vehicle_controller.hpp"
#include "frontend/level_selection.hpp"
#include "render/game_view.hpp"
#include "render/platform/screenshot.hpp"
#include "render/platform/window.hpp"
#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/screen_layout.hpp"
#include "support/leak_checks_off.hpp"
#include "support/picture.hpp"
#include "support/test_runtime.hpp"

namespace {

using render::UiBox;

// The GL driver keeps allocations for the life of the process, which the sanitizer build's
// leak checker would report (see render_ads_screenshot_test).
using testing_support::LeakChecksOff;

engine::BannerOnScreen bannerOf(engine::AdBannerSize size, engine::AdScreenPosition position) {
    engine::BannerOnScreen b;
    b.handle = static_cast<int>(position) + 1;
    b.size = size;
    b.position = position;
    b.unitId = "ca-app-pub-3940256099942544/6300978111";
    return b;
}

// The share of the box's pixels in the button colour of the game's panels.
float orangeShare(const testing_support::Picture& pic, const UiBox& box) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
            auto p = pic.at(x, y);
            hits += p.r > 0.7f && p.g > 0.35f && p.g < 0.8f && p.b < 0.35f ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

TEST(BannerPress, TheFailPanelsRestartIsDrawnAndPressedClearOfTheRectangle) {
    [[maybe_unused]] LeakChecksOff leakChecksOff;
    std::string why;
    render::WindowOptions options;
    options.vsync = false;
    auto window = render::Window::open(options, /*allowOffscreen=*/true, why);
    if (!window) {
        GTEST_SKIP() << "no window could be opened here: " << why;
    }
    testing_support::TestRuntime game;
    game.start("GamePlayed");
    game.runUntil(0.5);
    runtime::Runtime& rt = game.rt();
    engine::Object* restart = rt.find("Canvas/FailPanel/Restart");
    engine::Object* loading = rt.find("Canvas/loadingpnl");
    ASSERT_NE(restart, nullptr);
    ASSERT_NE(loading, nullptr);
    rt.find("Canvas/FailPanel")->setActiveSilently(true);
    auto& banners = rt.engine().adDisplay.banners;
    banners = {bannerOf(engine::AdBannerSize::Standard320x50, engine::AdScreenPosition::TopLeft),
               bannerOf(engine::AdBannerSize::MediumRectangle300x250,
                        engine::AdScreenPosition::BottomLeft)};

    auto view = std::make_unique<render::GameView>(rt, game.input());
    int w = 0, h = 0, pw = 0, ph = 0;
    window->windowSize(w, h);
    window->drawableSize(pw, ph);
    ASSERT_EQ(pw, w) << "the frame's pixels are screen units here";
    const float sw = static_cast<float>(w), sh = static_cast<float>(h);
    const auto bannerBoxes = render::AdBannerLayout::boxes(banners, sw, sh);
    const UiBox rectangle = bannerBoxes[1];
    auto layout = render::UiLayout::layout(rt.tree(), sw, sh);
    const UiBox before = render::UiLayout::find(layout, restart)->box;
    ASSERT_TRUE(before.overlaps(rectangle)) << "without room made, the rectangle covers Restart";
    render::ScreenLayout screen;
    screen.build(rt.tree(), banners, engine::VehicleController::controlScheme(), sw, sh);
    const UiBox drawn = render::UiLayout::find(screen.elements(), restart)->box;
    EXPECT_FALSE(drawn.overlaps(rectangle));

    view->draw(pw, ph, sw, sh, 1.0f / 60);
    auto dir = testing_support::freshDirectory("banner-press");
    std::string png = (dir / "frame.png").string(), error;
    ASSERT_TRUE(render::Screenshot::write(png, pw, ph, error)) << error;
    auto loaded = testing_support::Picture::load(png);
    ASSERT_TRUE(loaded) << png;
    const testing_support::Picture& pic = *loaded;
    // Below the caption, where the face has its full colour.
    const UiBox face{drawn.x + drawn.w * 0.1f, drawn.y + drawn.h * 0.72f, drawn.w * 0.8f,
                     drawn.h * 0.16f};
    EXPECT_GT(orangeShare(pic, face), 0.5f) << "Restart's face, where the layout put it";
    EXPECT_LT(orangeShare(pic, rectangle), 0.01f) << "nothing of a button shows on the banner";

    auto tap = [&](float x, float y) {
        game.input().pointerDown(1, x, y);
        game.input().pointerUp(1, x, y);
        game.input().input(rt);
    };
    // Restart and Home both bring the loading panel up; only Restart waits in "Restartwait".
    auto started = [&](const std::string& name) {
        auto seqs = game.trace("seq");
        return std::any_of(seqs.begin(), seqs.end(), [&](const nlohmann::json& line) {
            return line.value("name", "") == name && line.value("op", "") == "start";
        });
    };
    tap(before.centreX(), before.centreY());
    EXPECT_FALSE(loading->activeSelf()) << "a press where Restart was lands on the banner";
    tap(drawn.centreX(), drawn.centreY());
    EXPECT_TRUE(started("Restartwait")) << "a press where Restart is drawn restarts";
    EXPECT_FALSE(started("homedelay"));
    std::filesystem::remove_all(dir);
}

}  // namespace
