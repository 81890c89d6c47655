// The window's mouse and fingers on the driving controls: several fingers at once, each its own
// pointer, and SDL's mouse copies of touches dropped so that nothing is pressed twice.

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/input/player_input.hpp"
#include "render/input/pointer_events.hpp"
#include "render/ui/hud_widgets.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::ControlScheme;

constexpr int kWidth = 1280, kHeight = 720;

SDL_Event finger(Uint32 type, SDL_FingerID id, const render::UiBox& on) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = on.centreX() / kWidth;
    e.tfinger.y = on.centreY() / kHeight;
    return e;
}

// What SDL sends beside each touch, or for a real mouse (`which` 0).
SDL_Event mouseButton(Uint32 type, Uint32 which, const render::UiBox& on) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(on.centreX());
    e.button.y = static_cast<Sint32>(on.centreY());
    return e;
}

class PointerEvents : public testing::Test {
  protected:
    PointerEvents() : t(testing_support::fixtureContent()) {
        t.start("RenderShowcase");
        input = std::make_unique<render::PlayerInput>(t.rt());
        input->layOut(kWidth, kHeight);
        boxes = render::HudWidgets::driveBoxes(input->layout(), ControlScheme::TouchButtons);
    }

    bool feed(const SDL_Event& e) { return render::feedPointerEvent(e, kWidth, kHeight, *input); }
    engine::DriveControls controls() const {
        return input->drive().controls(ControlScheme::TouchButtons);
    }

    testing_support::TestRuntime t;
    std::unique_ptr<render::PlayerInput> input;
    render::DriveControlBoxes boxes;
};

TEST_F(PointerEvents, GasStaysHeldWhileASecondFingerSteersAndLifts) {
    ASSERT_TRUE(boxes.accelerator && boxes.right && boxes.left);
    // Browser touch identifiers are large and count up; the mouse copies come in between.
    feed(finger(SDL_FINGERDOWN, 70001, *boxes.accelerator));
    EXPECT_FALSE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, *boxes.accelerator)));
    feed(finger(SDL_FINGERDOWN, 70002, *boxes.right));
    EXPECT_FALSE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, *boxes.right)));
    EXPECT_EQ(controls().throttle, 1);
    EXPECT_EQ(controls().steering, 1);

    // The steering finger slides off the arrow and lifts; its mouse copy lifts on the left
    // arrow, and must let go of nothing else.
    feed(finger(SDL_FINGERMOTION, 70002, *boxes.left));
    feed(finger(SDL_FINGERUP, 70002, *boxes.left));
    EXPECT_FALSE(feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, *boxes.left)));
    EXPECT_EQ(controls().throttle, 1) << "the gas finger is still down";
    EXPECT_EQ(controls().steering, 0);

    feed(finger(SDL_FINGERDOWN, 70003, *boxes.left));
    EXPECT_EQ(controls().steering, -1);
    feed(finger(SDL_FINGERUP, 70001, *boxes.accelerator));
    EXPECT_EQ(controls().throttle, 0);
    EXPECT_EQ(controls().steering, -1) << "lifting the gas leaves the other finger steering";
    feed(finger(SDL_FINGERUP, 70003, *boxes.left));
    EXPECT_FALSE(input->drive().engaged(ControlScheme::TouchButtons));
}

TEST_F(PointerEvents, ARealMouseHoldsAControlBesideAFinger) {
    ASSERT_TRUE(boxes.accelerator && boxes.right);
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 0, *boxes.accelerator)));
    feed(finger(SDL_FINGERDOWN, 1, *boxes.right));
    EXPECT_EQ(controls().throttle, 1);
    EXPECT_EQ(controls().steering, 1);
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 0, *boxes.accelerator)));
    EXPECT_EQ(controls().throttle, 0);
    EXPECT_EQ(controls().steering, 1);
}

}  // namespace
