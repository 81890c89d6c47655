// The driving controls that the HUD draws in the gameplay scene: every scheme shows each of its
// controls once, so no two widgets are drawn over each other.

#include <gtest/gtest.h>

#include <map>

#include "render/ui/hud_widgets.hpp"
#include "render/ui/ui_layout.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::ControlScheme;
using render::DriveControl;

TEST(DrivingControlWidgets, EachSchemeDrawsEachOfItsControlsOnce) {
    testing_support::TestRuntime t;
    t.start("GamePlayed");
    engine::Object* controls = t.rt().find("Canvas/DriveControls");
    ASSERT_NE(controls, nullptr);
    // The layout leaves out hidden branches, so without this no driving control would be found and
    // the counts would be 0.
    controls->setActiveSilently(true);
    auto layout = render::UiLayout::layout(t.rt().tree(), 1280, 720);
    struct Case {
        ControlScheme scheme;
        DriveControl steering;
    };
    const Case cases[] = {{ControlScheme::TouchButtons, DriveControl::Left},
                          {ControlScheme::SteeringWheel, DriveControl::Wheel},
                          {ControlScheme::Tilt, DriveControl::Calibrate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::toString(c.scheme));
        // The one layout above holds the widgets of all schemes, and controlIn returns None for a
        // widget that the scheme does not use. What is counted is therefore what the HUD draws
        // under this scheme. Reading a missing control from the map gives 0, so a control that is
        // absent fails just as a doubled one does.
        std::map<DriveControl, int> drawn;
        for (const render::UiElement& e : layout) {
            DriveControl control =
                render::HudWidgets::controlIn(render::HudWidgets::roleOf(*e.object), c.scheme);
            if (control != DriveControl::None) {
                ++drawn[control];
            }
        }
        EXPECT_EQ(drawn[c.steering], 1) << "one steering control of the scheme";
        EXPECT_EQ(drawn[DriveControl::Accelerator], 1);
        EXPECT_EQ(drawn[DriveControl::Brake], 1);
        EXPECT_EQ(drawn[DriveControl::Handbrake], 1);
        // This also covers the controls not named above, such as the right arrow under the touch
        // buttons, where two widgets with one role would be drawn together.
        for (auto [control, count] : drawn) {
            EXPECT_EQ(count, 1) << "control " << static_cast<int>(control) << " is drawn twice";
        }
    }
}

}  // namespace
