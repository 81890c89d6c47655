// Presses on the ad overlay: the close button exists only once the ad is closable, a press
// counts when the pointer lifts over the button it went down on, and it reaches the services
// through the display's hooks in the input phase, once, and only for the ad still shown.

#include <gtest/gtest.h>

#include "render/input/ad_overlay_input.hpp"

namespace {

using render::AdButtonKind;
using render::AdOverlayInput;
using render::AdOverlayLayout;

// Drives AdOverlayInput with hand-built AdDisplay values and checks what its hooks receive. A test
// sets the display, taps at coordinates taken from AdOverlayLayout, then calls runPresses, which
// is when a waiting press reaches a hook. Hooks records those calls in order, so a test can tell a
// missing call from a repeated one. Layout and taps share one 1280 × 720 screen, because a box
// worked out for another size would put the taps elsewhere.
constexpr float kW = 1280, kH = 720;

struct Hooks {
    std::vector<int> closed;
    std::vector<bool> answers;
};

// The lambdas hold a reference to the caller's Hooks, so it must outlive the returned display; the
// tests declare it first for that reason.
engine::AdDisplay displayWith(Hooks& hooks) {
    engine::AdDisplay d;
    d.closeFullScreen = [&hooks](int handle) { hooks.closed.push_back(handle); };
    d.answerConsent = [&hooks](bool accepted) { hooks.answers.push_back(accepted); };
    return d;
}

// Assigning a whole new record replaces any ad already shown, while the hooks and the consent flag
// stay as they were.
void showAd(engine::AdDisplay& d, int handle, bool closable) {
    engine::FullScreenAdOnScreen ad;
    ad.handle = handle;
    ad.format = "interstitial";
    ad.secondsLeft = closable ? 0 : 3;
    ad.closable = closable;
    d.fullScreen = ad;
}

// Both events get one button list, built from the display as it is now, so a tap made after a
// state change sees the new buttons. It only leaves a press waiting; the caller still has to call
// runPresses.
void tap(AdOverlayInput& input, const engine::AdDisplay& d, float x, float y) {
    auto buttons = AdOverlayLayout::buttons(d, kW, kH);
    input.pointerDown(1, x, y, buttons);
    input.pointerUp(1, x, y, buttons);
}

TEST(AdOverlayInput, TheCloseButtonAppearsOnlyOnceTheAdIsClosable) {
    Hooks hooks;
    engine::AdDisplay d = displayWith(hooks);
    const render::UiBox corner = AdOverlayLayout::fullScreen(kW, kH).corner;
    AdOverlayInput input;

    showAd(d, 7, false);
    EXPECT_TRUE(AdOverlayLayout::modal(d));
    EXPECT_TRUE(AdOverlayLayout::buttons(d, kW, kH).empty());
    // The tap lands where the button will later be, so only the ad's state can keep it from
    // closing.
    tap(input, d, corner.centreX(), corner.centreY());
    input.runPresses(d);
    EXPECT_TRUE(hooks.closed.empty()) << "no close during the countdown";

    showAd(d, 7, true);
    tap(input, d, corner.centreX(), corner.centreY());
    EXPECT_TRUE(hooks.closed.empty()) << "the press waits for the input phase";
    input.runPresses(d);
    // Braces make this a list holding the single handle 7, not seven zeros, so a second close
    // would fail too.
    EXPECT_EQ(hooks.closed, std::vector<int>{7});
}

TEST(AdOverlayInput, PressesThatMustNotCloseTheAd) {
    const render::UiBox corner = AdOverlayLayout::fullScreen(kW, kH).corner;
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the corner comes in as
        // an argument. The display is mutable because some cases change it between the tap and
        // runPresses.
        void (*act)(AdOverlayInput&, engine::AdDisplay&, const render::UiBox&);
    };
    const Case cases[] = {
        {"lifted away from the button",
         [](AdOverlayInput& in, engine::AdDisplay& d, const render::UiBox& c) {
             auto buttons = AdOverlayLayout::buttons(d, kW, kH);
             in.pointerDown(1, c.centreX(), c.centreY(), buttons);
             // The release is at (640, 360), well outside the corner button, although the press
             // began on it.
             in.pointerUp(1, kW / 2, kH / 2, buttons);
         }},
        {"lifted by another finger",
         [](AdOverlayInput& in, engine::AdDisplay& d, const render::UiBox& c) {
             auto buttons = AdOverlayLayout::buttons(d, kW, kH);
             in.pointerDown(1, c.centreX(), c.centreY(), buttons);
             in.pointerUp(2, c.centreX(), c.centreY(), buttons);
         }},
        {"the ad was replaced by another before the input phase",
         [](AdOverlayInput& in, engine::AdDisplay& d, const render::UiBox& c) {
             tap(in, d, c.centreX(), c.centreY());
             // Ad 8 is closable as well, so the waiting press for ad 7 must not be passed on to
             // its successor.
             showAd(d, 8, true);
         }},
        {"the ad went before the input phase",
         [](AdOverlayInput& in, engine::AdDisplay& d, const render::UiBox& c) {
             tap(in, d, c.centreX(), c.centreY());
             d.fullScreen.reset();
         }},
        {"a press in the middle of the ad",
         [](AdOverlayInput& in, engine::AdDisplay& d, const render::UiBox&) {
             tap(in, d, kW / 2, kH / 2);
         }},
    };
    // Fresh objects in each round keep a press left waiting by one case from reaching the next.
    for (const Case& c : cases) {
        Hooks hooks;
        engine::AdDisplay d = displayWith(hooks);
        // The start state is one where a proper tap does close the ad, so an empty record is down
        // to the case itself.
        showAd(d, 7, true);
        AdOverlayInput input;
        c.act(input, d, corner);
        input.runPresses(d);
        EXPECT_TRUE(hooks.closed.empty()) << c.what;
    }
}

TEST(AdOverlayInput, TwoTapsInOneFrameCloseOnce) {
    Hooks hooks;
    engine::AdDisplay d = displayWith(hooks);
    showAd(d, 3, true);
    const render::UiBox corner = AdOverlayLayout::fullScreen(kW, kH).corner;
    AdOverlayInput input;
    tap(input, d, corner.centreX(), corner.centreY());
    // The recording hook leaves ad 3 on display, so the second press still finds its ad there and
    // must be dropped by the input code.
    tap(input, d, corner.centreX(), corner.centreY());
    input.runPresses(d);
    EXPECT_EQ(hooks.closed, std::vector<int>{3});
}

TEST(AdOverlayInput, TheConsentFormsButtonsAnswerAndTakeOverTheAdsClose) {
    Hooks hooks;
    engine::AdDisplay d = displayWith(hooks);
    showAd(d, 5, true);
    d.consentFormShown = true;
    // These boxes depend on the screen size alone, so they remain usable below after the form is
    // hidden.
    const render::ConsentDialogBoxes form = AdOverlayLayout::consent(kW, kH);
    const render::UiBox corner = AdOverlayLayout::fullScreen(kW, kH).corner;
    AdOverlayInput input;

    tap(input, d, corner.centreX(), corner.centreY());
    input.runPresses(d);
    EXPECT_TRUE(hooks.closed.empty()) << "the form is on top of the ad";

    tap(input, d, form.accept.centreX(), form.accept.centreY());
    input.runPresses(d);
    // The hook only records, so the form is still up after the first answer and can take a second
    // one.
    tap(input, d, form.decline.centreX(), form.decline.centreY());
    input.runPresses(d);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(hooks.answers, (std::vector<bool>{true, false}));

    d.consentFormShown = false;
    tap(input, d, form.accept.centreX(), form.accept.centreY());
    input.runPresses(d);
    EXPECT_EQ(hooks.answers.size(), 2u) << "a form that has gone takes no answer";
}

TEST(AdOverlayInput, PressesWithNobodyListeningDoNothing) {
    // Built without displayWith, so neither hook is assigned when the accept and close presses are
    // run.
    engine::AdDisplay d;
    showAd(d, 1, true);
    d.consentFormShown = true;
    AdOverlayInput input;
    const render::ConsentDialogBoxes form = AdOverlayLayout::consent(kW, kH);
    tap(input, d, form.accept.centreX(), form.accept.centreY());
    input.runPresses(d);
    // The form covers the ad's close button, so it has to go before the corner tap can test the
    // other unassigned hook.
    d.consentFormShown = false;
    const render::UiBox corner = AdOverlayLayout::fullScreen(kW, kH).corner;
    tap(input, d, corner.centreX(), corner.centreY());
    input.runPresses(d);
    // The input code does not take the ad down itself; with no hook to act on the press, the ad
    // stays.
    EXPECT_TRUE(d.fullScreen.has_value());
}

}  // namespace
