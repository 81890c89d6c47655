// The ads in the window, drawn over the fixture's driving scene in this process: a banner's
// pixels at the bottom, a full-screen ad covering the whole frame with its countdown and then
// its close button, the consent dialog, and presses on their buttons reaching the display's
// hooks while the game under them gets none. Skipped when no OpenGL ES 3 context can be had.

#include <gtest/gtest.h>

#include <stb_image.h>

#include "render/game_view.hpp"
#include "render/platform/screenshot.hpp"
#include "render/platform/window.hpp"
#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/ad_overlay_layout.hpp"
#include "support/leak_checks_off.hpp"
#include "support/test_runtime.hpp"

namespace {

// Channels run from 0 to 1, so a threshold such as 0.93 passes bytes from 238 up (238 / 255 =
// 0.933).
struct Pixel {
    float r, g, b;
};

// Rows are packed without padding, top row first, three bytes a pixel; `rgb` stays empty when the
// picture could not be decoded.
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // x and y must lie inside the frame, as nothing is checked here; share() clamps its loops for
    // that reason.
    Pixel at(int x, int y) const {
        const unsigned char* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The share of pixels of the box (in pixels) that pass `test`.
    template <class Test>
    float share(const render::UiBox& box, Test test) const {
        // Box edges are cut to whole pixels with the far edge left out: x = 10.6 and w = 3 cover
        // columns 10, 11 and 12.
        int hits = 0, all = 0;
        for (int y = std::max(0, static_cast<int>(box.y));
             y < std::min(height, static_cast<int>(box.y + box.h)); ++y) {
            for (int x = std::max(0, static_cast<int>(box.x));
                 x < std::min(width, static_cast<int>(box.x + box.w)); ++x) {
                hits += test(at(x, y)) ? 1 : 0;
                ++all;
            }
        }
        // A box that is empty or wholly off the frame gives 0 instead of dividing by zero.
        return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0;
    }
};

bool bannerWhite(Pixel p) {
    return p.r > 0.93f && p.g > 0.93f && p.b > 0.95f;
}
bool networkBlue(Pixel p) {
    return p.b > 0.8f && p.r < 0.25f && p.g > 0.35f && p.g < 0.6f;
}
bool backdrop(Pixel p) {
    return p.r < 0.09f && p.g < 0.1f && p.b < 0.12f;
}
bool white(Pixel p) {
    return p.r > 0.95f && p.g > 0.95f && p.b > 0.95f;
}
// Green is measured against the other two channels, so shaded greens pass while white and grey,
// whose channels are equal, fail.
bool acceptGreen(Pixel p) {
    return p.g > p.r + 0.25f && p.g > p.b + 0.25f;
}
bool pedalGreen(Pixel p) {
    return p.g > p.r + 0.2f;
}

using testing_support::LeakChecksOff;

class AdsInTheWindow : public ::testing::Test {
  protected:
    // A skip here also skips the test body, but TearDown still runs, with both pointers null. The
    // window opens before the view is made, since the view draws with the window's context.
    void SetUp() override {
        std::string why;
        render::WindowOptions options;
        options.vsync = false;
        m_window = render::Window::open(options, /*allowOffscreen=*/true, why);
        if (!m_window) {
            GTEST_SKIP() << "no window could be opened here: " << why;
        }
        m_game.start("RenderShowcase");
        m_game.runUntil(0.5);
        m_view = std::make_unique<render::GameView>(m_game.rt(), m_game.input());
        int w = 0, h = 0;
        m_window->windowSize(w, h);
        m_w = static_cast<float>(w);
        m_h = static_cast<float>(h);
    }
    void TearDown() override {
        // The view goes before the window, while the context it drew with still exists.
        m_view.reset();
        m_window.reset();
    }

    // Tests put ads up by writing to this state directly and catch the answers by setting its
    // hooks.
    engine::AdDisplay& ads() { return m_game.rt().engine().adDisplay; }

    // Draws a frame and reads it back through the game's own screenshot writer.
    Frame frame() {
        int pw = 0, ph = 0;
        m_window->drawableSize(pw, ph);
        // Layout boxes are in screen units but share() reads them as pixels, so both sizes must
        // agree. EXPECT is used because ASSERT cannot return from a function that gives back a
        // value.
        EXPECT_EQ(pw, static_cast<int>(m_w)) << "the frame's pixels are screen units here";
        m_view->draw(pw, ph, m_w, m_h, 1.0f / 60);
        auto dir = testing_support::freshDirectory("ads-shot");
        std::string png = (dir / "frame.png").string(), error;
        EXPECT_TRUE(render::Screenshot::write(png, pw, ph, error)) << error;
        Frame f;
        int channels = 0;
        // The last argument asks for three channels whatever the file holds, which fits the
        // three-byte step in Frame::at().
        unsigned char* data = stbi_load(png.c_str(), &f.width, &f.height, &channels, 3);
        if (data != nullptr) {
            f.rgb.assign(data, data + static_cast<size_t>(f.width * f.height * 3));
            stbi_image_free(data);
        }
        std::filesystem::remove_all(dir);
        return f;
    }

    // Both events arrive before any input phase, so a test calls inputPhase() after a tap and only
    // then looks at the hooks.
    void tap(float x, float y) {
        m_game.input().pointerDown(1, x, y);
        m_game.input().pointerUp(1, x, y);
    }
    void inputPhase() { m_game.input().input(m_game.rt()); }

    // Replaces the whole ad, so a second call with true jumps from the countdown to the closable
    // state without waiting. The handle 42 is what the close hook must report.
    void showAd(bool closable) {
        engine::FullScreenAdOnScreen ad;
        ad.handle = 42;
        ad.format = "interstitial";
        ad.unitId = "ca-app-pub-3940256099942544/1033173712";
        ad.secondsLeft = closable ? 0 : 2.4;
        ad.closable = closable;
        ads().fullScreen = ad;
    }

    // Declared first, so it is made before the runtime, window and view and destroyed after them.
    LeakChecksOff m_leakChecksOff;
    testing_support::TestRuntime m_game{testing_support::fixtureContent()};
    std::unique_ptr<render::Window> m_window;
    std::unique_ptr<render::GameView> m_view;
    float m_w = 0, m_h = 0;
};

TEST_F(AdsInTheWindow, ABannerAtTheBottomIsDrawnAsAFramedTestAd) {
    engine::BannerOnScreen banner;
    banner.handle = 1;
    banner.size = engine::AdBannerSize::Standard320x50;
    banner.position = engine::AdScreenPosition::Bottom;
    banner.unitId = "ca-app-pub-3940256099942544/6300978111";
    const render::UiBox box = render::AdBannerLayout::box(banner, m_w, m_h);
    // A patch of the banner's face away from its frame and badge: for a box of 320 by 50 it starts
    // at (96, 5) and is 128 by 15.
    const render::UiBox middle{box.x + box.w * 0.3f, box.y + box.h * 0.1f, box.w * 0.4f,
                               box.h * 0.3f};

    // Taken before the banner is added, to show that the white found later is not part of the
    // scene.
    Frame without = frame();
    EXPECT_LT(without.share(middle, bannerWhite), 0.1f) << "the road, before the banner";

    ads().banners.push_back(banner);
    Frame with = frame();
    EXPECT_FLOAT_EQ(box.y + box.h, m_h);
    EXPECT_GT(with.share(middle, bannerWhite), 0.6f) << "the banner's face";
    EXPECT_GT(with.share({box.x, box.y, 3, box.h}, networkBlue), 0.8f) << "its frame";
    const render::UiBox badge{box.x + box.w * 0.01f, box.y + box.h * 0.05f, box.w * 0.1f,
                              box.h * 0.2f};
    EXPECT_GT(with.share(badge, networkBlue), 0.4f) << "the Test Ad badge";
}

TEST_F(AdsInTheWindow, AFullScreenAdCoversTheFrameAndShowsItsCloseButtonAfterTheCountdown) {
    // Placed by fractions of the screen: at 1280 by 720 it spans x 1152 to 1216 and y 561.6 to
    // 612.
    const render::UiBox gas{m_w * 0.9f, m_h * 0.78f, m_w * 0.05f, m_h * 0.07f};
    Frame game = frame();
    // Without a visible pedal here, finding no green under the ad would prove nothing, so the test
    // stops.
    ASSERT_GT(game.share(gas, pedalGreen), 0.5f) << "the GAS pedal, before the ad";

    showAd(false);
    Frame counting = frame();
    const render::FullScreenAdBoxes boxes = m_game.input().fullScreenAdBoxes();
    EXPECT_GT(counting.share({0, 0, m_w * 0.15f, m_h}, backdrop), 0.97f) << "left of the card";
    EXPECT_GT(counting.share({0, m_h * 0.85f, m_w, m_h * 0.15f}, backdrop), 0.97f)
        << "below the card, over the pedals";
    EXPECT_LT(counting.share(gas, pedalGreen), 0.01f) << "nothing of the game shows through";
    EXPECT_LT(counting.share(boxes.corner, white), 0.05f) << "a countdown, no close button yet";

    showAd(true);
    Frame closable = frame();
    EXPECT_GT(closable.share(boxes.corner, white), 0.4f) << "the close button in its corner";
}

TEST_F(AdsInTheWindow, ThePressOnCloseCallsTheHookAndNothingUnderTheAdIsPressed) {
    std::vector<int> closed;
    ads().closeFullScreen = [&](int handle) { closed.push_back(handle); };
    showAd(false);
    // The picture is not needed; the frame is drawn so that the ad is up before its boxes are
    // asked for.
    frame();
    const render::FullScreenAdBoxes boxes = m_game.input().fullScreenAdBoxes();
    tap(boxes.corner.centreX(), boxes.corner.centreY());
    inputPhase();
    EXPECT_TRUE(closed.empty()) << "the countdown is still running";

    // The GAS pedal's place: the press stays on the ad.
    m_game.input().pointerDown(2, m_w * 0.925f, m_h * 0.82f);
    // Checked between down and up, because a released pointer would hold nothing in any case.
    EXPECT_FALSE(m_game.input().drive().held(render::DriveControl::Accelerator));
    m_game.input().pointerUp(2, m_w * 0.925f, m_h * 0.82f);

    showAd(true);
    frame();
    tap(boxes.corner.centreX(), boxes.corner.centreY());
    inputPhase();
    // Exactly one call: the tap made during the countdown was neither reported nor kept for later.
    EXPECT_EQ(closed, std::vector<int>{42});

    // The hook above only records the handle, so the test takes the ad down itself.
    ads().fullScreen.reset();
    frame();
    m_game.input().pointerDown(2, m_w * 0.925f, m_h * 0.82f);
    EXPECT_FALSE(m_game.input().drive().held(render::DriveControl::Accelerator))
        << "nor just after it has gone";
    m_game.input().pointerUp(2, m_w * 0.925f, m_h * 0.82f);
    // Moves the game clock from 0.5 to 1.0, past the 0.4 s during which presses are still refused,
    // and the pedal is then pressed afresh.
    m_game.runUntil(1.0);
    frame();
    m_game.input().pointerDown(2, m_w * 0.925f, m_h * 0.82f);
    EXPECT_TRUE(m_game.input().drive().held(render::DriveControl::Accelerator))
        << "0.4 s after the ad has gone the pedal takes presses again";
    m_game.input().pointerUp(2, m_w * 0.925f, m_h * 0.82f);
}

TEST_F(AdsInTheWindow, TheConsentDialogShowsItsButtonsAndAnswersThroughTheHook) {
    std::vector<bool> answers;
    ads().answerConsent = [&](bool accepted) { answers.push_back(accepted); };
    ads().consentFormShown = true;
    const render::ConsentDialogBoxes form = render::AdOverlayLayout::consent(m_w, m_h);
    Frame shown = frame();
    // A strip from 2% to 10% of the card's width, starting 6 pixels below its top edge.
    const render::UiBox cardTop{form.card.x + form.card.w * 0.02f, form.card.y + 6,
                                form.card.w * 0.08f, form.card.h * 0.05f};
    EXPECT_GT(shown.share(cardTop, white), 0.8f) << "the dialog's card";
    EXPECT_GT(shown.share(form.accept, acceptGreen), 0.3f) << "the Accept button";
    EXPECT_LT(shown.share(form.decline, acceptGreen), 0.05f) << "Decline is not green";

    tap(form.accept.centreX(), form.accept.centreY());
    inputPhase();
    // The hook only records, so `consentFormShown` is still true and the dialog takes this second
    // tap too. An input phase after each tap keeps the two answers apart and in order.
    tap(form.decline.centreX(), form.decline.centreY());
    inputPhase();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

}  // namespace
