// The full-screen ad's close button over the real screens: it stands clear of every control and
// banner laid out under it, a double tap on it presses nothing once the ad has gone, and the
// game takes presses again 0.4 s later. The back key closes the ad once its close button
// shows, and does nothing before.

#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <fstream>

#include "engine/parts/vehicle_controller.hpp"
#include "frontend/level_selection.hpp"
#include "render/ui/ad_overlay_layout.hpp"
#include "render/ui/hud_widgets.hpp"
#include "support/test_runtime.hpp"
#include "support/window_shot.hpp"

namespace {

using render::UiBox;

// Sets just the size and position; the other members keep their defaults.
engine::BannerOnScreen bannerAt(engine::AdBannerSize size, engine::AdScreenPosition position) {
    engine::BannerOnScreen b;
    b.size = size;
    b.position = position;
    return b;
}

// A scene with a full-screen ad put over it by hand; its close hook takes the ad off at once,
// as the network does.
struct AdOverScene {
    explicit AdOverScene(const std::string& scene) {
        // A static that outlives a single test, so it is set before the scene starts.
        LevelSelection::Level_No = 0;
        t.start(scene);
        t.runUntil(1);
        // The hook captures this, so the object must stay where it was built. It records the
        // handle before clearing the ad, which lets tests check both which ad was closed and how
        // often.
        display().closeFullScreen = [this](int ad) {
            closed.push_back(ad);
            display().fullScreen.reset();
        };
    }
    // The scheme is static state and would carry over into the next test. Restoring it in the
    // destructor also covers a test that leaves early through ASSERT.
    ~AdOverScene() { engine::VehicleController::setControlScheme(kDefaultScheme); }

    engine::AdDisplay& display() { return t.rt().engine().adDisplay; }
    // Handles count up from 1 within a scene, so a second call puts up ad 2 in place of whatever
    // was showing; the tests compare these numbers with closed.
    void showAd(bool closable) {
        engine::FullScreenAdOnScreen ad;
        ad.handle = ++shown;
        ad.format = "interstitial";
        ad.closable = closable;
        display().fullScreen = ad;
    }
    // runUntil takes an absolute clock time, so this adds the current one: at 1.05 s, runFor(0.3)
    // runs to 1.35 s.
    void runFor(double seconds) { t.runUntil(t.rt().engine().clock.seconds() + seconds); }
    UiBox corner() { return t.input().fullScreenAdBoxes().corner; }
    // Press and release happen at the same clock time. Unlike back(), this does not run the game,
    // so the caller runs it before looking for an effect.
    void tap(const UiBox& box) {
        t.input().pointerDown(1, box.centreX(), box.centreY());
        t.input().pointerUp(1, box.centreX(), box.centreY());
    }
    void back() {
        t.input().keyDown(SDL_SCANCODE_ESCAPE, false);
        runFor(0.05);
    }
    bool active(const char* path) { return t.rt().find(path)->activeInHierarchy(); }

    static constexpr engine::ControlScheme kDefaultScheme = engine::ControlScheme::TouchButtons;
    testing_support::TestRuntime t;
    std::vector<int> closed;
    int shown = 0;  // ads put up so far
};

struct ClearCase {
    const char* name;
    const char* scene;
    engine::ControlScheme scheme;
    std::vector<engine::BannerOnScreen> banners;
};

// The boxes a press could reach: buttons, fields, the scheme's driving controls, banners.
std::vector<UiBox> pressableBoxes(render::PlayerInput& input, engine::ControlScheme scheme) {
    std::vector<UiBox> boxes = input.bannerBoxes();
    for (const render::UiElement& e : input.layout()) {
        if (e.object->get<engine::Button>() != nullptr ||
            e.object->get<engine::InputField>() != nullptr) {
            boxes.push_back(e.box);
        }
    }
    // The driving controls are collected separately because the scheme decides which of them have
    // a box.
    const render::DriveControlBoxes drive = render::HudWidgets::driveBoxes(input.layout(), scheme);
    for (const auto* c : {&drive.accelerator, &drive.brake, &drive.left, &drive.right, &drive.wheel,
                          &drive.handbrake, &drive.calibrate}) {
        // A control the scheme does not use has no box and is skipped.
        if (*c) {
            boxes.push_back(**c);
        }
    }
    return boxes;
}

TEST(AdCloseButton, StandsClearOfEveryControlAndBannerUnderIt) {
    using engine::AdBannerSize;
    using engine::AdScreenPosition;
    using engine::ControlScheme;
    const std::vector<engine::BannerOnScreen> pauseBanners = {
        bannerAt(AdBannerSize::Standard320x50, AdScreenPosition::TopLeft),
        bannerAt(AdBannerSize::MediumRectangle300x250, AdScreenPosition::BottomLeft)};
    // The banners sit in different places from case to case, so the close button has to stay clear
    // of several arrangements and three control schemes.
    const ClearCase cases[] = {
        {"the drive, touch buttons", "GamePlayed", ControlScheme::TouchButtons, {}},
        {"the drive, wheel, top banner",
         "GamePlayed",
         ControlScheme::SteeringWheel,
         {bannerAt(AdBannerSize::Standard320x50, AdScreenPosition::Top)}},
        {"the drive, tilt, a fail's banners", "GamePlayed", ControlScheme::Tilt, pauseBanners},
        {"the menu, its banner at the top right",
         "MainMenued",
         ControlScheme::TouchButtons,
         {bannerAt(AdBannerSize::Standard320x50, AdScreenPosition::TopRight)}},
    };
    for (const ClearCase& c : cases) {
        AdOverScene s(c.scene);
        // Set after the scene has started but before the next run, so the boxes compared below
        // belong to this scheme.
        engine::VehicleController::setControlScheme(c.scheme);
        s.display().banners = c.banners;
        // Not yet closable: the corner must already be clear while the countdown runs.
        s.showAd(false);
        s.runFor(0.05);
        const UiBox corner = s.corner();
        // A box outside the 1280x720 screen would overlap nothing and pass the loop below without
        // proving anything.
        EXPECT_TRUE(corner.inside({0, 0, 1280, 720})) << c.name;
        for (const UiBox& box : pressableBoxes(s.t.input(), c.scheme)) {
            EXPECT_FALSE(corner.overlaps(box))
                << c.name << ": close at " << corner.x << "," << corner.y << " over a control at "
                << box.x << "," << box.y << " " << box.w << "x" << box.h;
        }
    }
}

// The top-right corner, where the close button stood before, is the pause button's.
TEST(AdCloseButton, ADoubleTapOnItPressesNothingAndTheGameAnswersAgainAfterAMoment) {
    AdOverScene s("GamePlayed");
    const UiBox pause = *s.t.input().boxOf(*s.t.rt().find("Canvas/Pause"));
    // Makes sure the test means something: the plain layout's corner does lie over the pause
    // button, so a press leaking through there would open the pause panel.
    ASSERT_TRUE(render::AdOverlayLayout::fullScreen(1280, 720).corner.overlaps(pause));

    s.showAd(true);
    s.runFor(0.05);
    const UiBox corner = s.corner();
    s.tap(corner);
    s.runFor(0.05);
    EXPECT_EQ(s.closed, std::vector<int>{1});
    // Three presses follow the close: the second half of the double tap, one on the pause button
    // itself, and the back key. None may reach the game.
    s.tap(corner);
    s.tap(pause);
    s.back();
    s.runFor(0.1);
    // About 0.2 s have passed since the closing tap: 0.05 before the second tap, 0.05 inside
    // back(), and 0.1 here.
    EXPECT_FALSE(s.active("Canvas/pausepnl")) << "no press within 0.4 s of the close";

    // Brings the time since the close to about 0.5 s, past the 0.4 s pause.
    s.runFor(0.3);
    s.tap(pause);
    s.runFor(0.05);
    EXPECT_TRUE(s.active("Canvas/pausepnl")) << "the pause button answers again";
}

TEST(AdCloseButton, TheBackKeyClosesTheAdOnceItsCloseButtonShows) {
    AdOverScene s("GamePlayed");
    s.showAd(false);
    s.runFor(0.05);
    s.back();
    EXPECT_TRUE(s.closed.empty()) << "the countdown is still running";
    EXPECT_FALSE(s.active("Canvas/pausepnl")) << "nor does the key reach the game";

    // Replaces the first ad, which was never closed, so the closed list must hold handle 2 alone.
    s.showAd(true);
    s.back();
    EXPECT_EQ(s.closed, std::vector<int>{2});
    // Waits out the 0.4 s after the close; a back key pressed sooner would be ignored.
    s.runFor(0.5);
    s.back();
    EXPECT_TRUE(s.active("Canvas/pausepnl")) << "back pauses the drive again";
}

// In the window, with the simulated network: Esc during the countdown does nothing, Esc after
// it closes the interstitial (and does not also ask to leave the menu), and the next Esc asks.
TEST(AdCloseButton, EscClosesAnInterstitialInTheWindowAfterItsCountdown) {
    const auto dir = testing_support::freshDirectory("ad-back-key");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "consent.json") << R"({"answer": "accept", "revision": 1})";
    // The leading space joins it to a time, so "at 7" + esc becomes "at 7 key Escape down".
    const std::string esc = " key Escape down\n";
    // The ad is requested at 6 s. Esc at 7 falls in the countdown, Esc at 8.5 comes after it, and
    // Esc at 9.5 is a full second after the close, well past the 0.4 s during which presses are
    // ignored.
    auto shot = testing_support::takeWindowShot(
        "--scene MainMenued --until 10 --trace " + (dir / "trace.jsonl").string(),
        testing_support::ShotSetup()
            .in(dir)
            .withPrefs(R"({"ints":{"GetInfo":1},"version":1})")
            .withAdsConfig(R"({"simulator": {"display": 2}})")
            .withScript("at 6 call AdsManager.showAdmobInterstitial\n"
                        "at 7" +
                        esc +
                        "at 7.1 key Escape up\n"
                        "at 8.5" +
                        esc +
                        "at 8.6 key Escape up\n"
                        "at 9.5" +
                        esc + "at 9.6 key Escape up\n"));
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_EQ(shot.status, 0) << shot.output;
    std::vector<double> closed, exitShown;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.value("ev", "") == "adsdk" && j.value("op", "") == "closed") {
            closed.push_back(j["t"]);
        }
        // Counts only the dialog being switched on; value() supplies a default for records that
        // lack these keys.
        if (j.value("ev", "") == "active" && j.value("obj", "") == "Canvas/ExitDialog" &&
            j.value("on", false)) {
            exitShown.push_back(j["t"]);
        }
    }
    // Removed once the trace has been read and before the checks, so a failing ASSERT below does
    // not leave the directory behind.
    std::filesystem::remove_all(dir);
    // Exactly one close, near 8.5 s, shows that the Esc at 7 s did nothing.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NEAR(closed[0], 8.5, 0.1);
    // One dialog, near 9.5 s, shows that the Esc that closed the ad did not also reach the menu.
    ASSERT_EQ(exitShown.size(), 1u);
    EXPECT_NEAR(exitShown[0], 9.5, 0.1);
}

}  // namespace
