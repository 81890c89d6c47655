// The UI layout: where a UiRect lands under its canvas scaler, that the driving HUD keeps its
// corners at the screen shapes of phones and tablets, that banners never cover its controls,
// and that each front-end screen fits them.

#include <gtest/gtest.h>

#include "engine/parts/hud_widget.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/input_field.hpp"
#include "engine/parts/text_label.hpp"
#include "frontend/level_selection.hpp"
#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/hud_widgets.hpp"
#include "render/ui/screen_layout.hpp"
#include "render/ui/ui_layout.hpp"
#include "support/test_runtime.hpp"

namespace {

using render::HudRole;
using render::UiBox;
using render::UiLayout;

// One input to UiLayout::place with the box it must give. The anchor is a fraction of the parent
// with y running downwards, so {1, 0} is the top-right corner; offset and size are in canvas
// units, which the scale turns into pixels.
struct PlaceCase {
    const char* what;
    engine::Vec3 anchor, offset, size;
    UiBox expected;
};

// Each expected box can be worked by hand. For the top-right case the anchor point is (900, 50),
// the offset (-70, 60) halves to (-35, 30), so the centre is (865, 80); the size halves to 50 x
// 50, which puts the box's corner at (840, 55).
TEST(UiLayoutPlace, CentresOnAnchorPlusOffsetAndStretchesFullSizes) {
    // The parent starts away from the origin, so a result that left out the parent's own position
    // would fail in each case.
    const UiBox parent{100, 50, 800, 400};
    // Half a pixel to the canvas unit, with a reference resolution of 1920 x 1080. A size equal to
    // that reference is a special case: it fills the parent (800 x 400 here) where plain scaling
    // would give 960 x 540. A negative size is taken off the parent instead: -100 becomes -50,
    // leaving a width of 750.
    const render::UiScale half{0.5f, 1920, 1080};
    const PlaceCase cases[] = {
        {"centred", {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 100, 0}, {450, 225, 100, 50}},
        {"top-right corner, pulled in", {1, 0, 0}, {-70, 60, 0}, {100, 100, 0}, {840, 55, 50, 50}},
        {"bottom-left, offset up", {0, 1, 0}, {100, -100, 0}, {40, 40, 0}, {140, 390, 20, 20}},
        {"zero size fills", {0.5f, 0.5f, 0}, {0, 0, 0}, {0, 0, 0}, {100, 50, 800, 400}},
        {"negative size leaves a margin",
         {0.5f, 0.5f, 0},
         {0, 0, 0},
         {-100, -40, 0},
         {125, 60, 750, 380}},
        {"the reference resolution fills",
         {0.5f, 0.5f, 0},
         {0, 0, 0},
         {1920, 1080, 0},
         {100, 50, 800, 400}},
    };
    // The rect is built afresh for each case, so nothing set for one case carries over to the
    // next.
    for (const PlaceCase& c : cases) {
        engine::UiRect rect;
        rect.anchor = c.anchor;
        rect.offset = c.offset;
        rect.size = c.size;
        UiBox box = UiLayout::place(rect, parent, half);
        EXPECT_FLOAT_EQ(box.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(box.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(box.w, c.expected.w) << c.what;
        EXPECT_FLOAT_EQ(box.h, c.expected.h) << c.what;
    }
}

// A screen size in pixels; the name only labels failure messages.
struct ScreenShape {
    const char* name;
    float width, height;
};
const ScreenShape kShapes[] = {{"16:9", 1280, 720}, {"19.5:9", 2340, 1080}, {"4:3", 1024, 768}};

// The pointers lead into the vector given to groupsOf, so that vector must outlive the groups and
// must not grow or be reordered while they are in use.
struct Groups {
    std::vector<const render::UiElement*> hud, pedals, steering;
};

// The HUD is every button shown while driving, the gauges and the coin counter; the pedals
// and the steering are the driving controls of every scheme.
Groups groupsOf(const std::vector<render::UiElement>& layout) {
    Groups g;
    for (const auto& e : layout) {
        // The role is looked at before the Button part, so a pedal or steering control that is
        // also a button lands in its own group and not in the HUD, where it would be reported as
        // overlapping itself.
        HudRole w = render::HudWidgets::roleOf(*e.object);
        if (w == HudRole::Accelerator || w == HudRole::Brake || w == HudRole::Handbrake) {
            g.pedals.push_back(&e);
        } else if (w == HudRole::Left || w == HudRole::Right || w == HudRole::SteeringWheel ||
                   w == HudRole::TiltCalibrate) {
            g.steering.push_back(&e);
        } else if (w != HudRole::None || e.object->get<engine::Button>() != nullptr) {
            g.hud.push_back(&e);
        } else if (auto* label = e.object->get<engine::TextLabel>();
                   label != nullptr && e.object->name() == "totelcoins") {
            // The counter is recognised by its label, but the label's parent goes into the group,
            // so the checks cover the counter's whole box and not just the text.
            g.hud.push_back(UiLayout::find(layout, e.object->parent()));
        }
    }
    return g;
}

// Compares across the two groups only; overlaps within one group are not reported. The groups must
// share no element, since a box would overlap itself.
void expectApart(const std::vector<const render::UiElement*>& a,
                 const std::vector<const render::UiElement*>& b, const char* shape) {
    for (const auto* x : a) {
        for (const auto* y : b) {
            EXPECT_FALSE(x->box.overlaps(y->box))
                << shape << ": " << x->object->path() << " overlaps " << y->object->path();
        }
    }
}

// Lays out the scene's canvases with its driving controls showing, at each screen shape.
void checkDrivingHud(runtime::Runtime& rt) {
    engine::Object* controls = rt.find("Canvas/DriveControls");
    ASSERT_NE(controls, nullptr) << "the scene has no Canvas/DriveControls";
    // Layout leaves out inactive branches, so without this the pedals and steering would be
    // missing from it.
    controls->setActiveSilently(true);
    engine::SceneTree& tree = rt.tree();
    for (const ScreenShape& shape : kShapes) {
        // No control scheme is passed in, so the steering controls of different schemes can be
        // present together here, and they may lie over one another: steering is never compared
        // with itself.
        auto layout = UiLayout::layout(tree, shape.width, shape.height);
        Groups g = groupsOf(layout);
        // An empty group would let the loops below pass without checking anything. A failed ASSERT
        // leaves this helper at once, so the remaining shapes are not tried.
        ASSERT_FALSE(g.hud.empty()) << shape.name;
        ASSERT_FALSE(g.pedals.empty()) << shape.name;
        ASSERT_FALSE(g.steering.empty()) << shape.name;
        const UiBox screen{0, 0, shape.width, shape.height};
        // The lower right quarter of the screen: at 1280 x 720 it starts at (640, 360) and
        // measures 640 x 360.
        const UiBox bottomRight{shape.width / 2, shape.height / 2, shape.width / 2,
                                shape.height / 2};
        const UiBox bottomLeft{0, shape.height / 2, shape.width / 2, shape.height / 2};
        for (const auto* e : g.hud) {
            EXPECT_TRUE(e->box.inside(screen)) << shape.name << ": " << e->object->path();
        }
        for (const auto* e : g.pedals) {
            EXPECT_TRUE(e->box.inside(bottomRight)) << shape.name << ": " << e->object->path();
        }
        for (const auto* e : g.steering) {
            EXPECT_TRUE(e->box.inside(bottomLeft)) << shape.name << ": " << e->object->path();
        }
        // Pedals and steering need no comparison with each other, because the checks above already
        // hold them to opposite halves of the screen.
        expectApart(g.hud, g.pedals, shape.name);
        expectApart(g.hud, g.steering, shape.name);
    }
}

TEST(DrivingHudLayout, KeepsItsCornersAtEveryScreenShapeInTheFixture) {
    // This runs the check on the fixture content; the gameplay test below uses the runtime's
    // default content instead.
    testing_support::TestRuntime t(testing_support::fixtureContent());
    t.start("RenderShowcase");
    checkDrivingHud(t.rt());
}

TEST(DrivingHudLayout, KeepsItsCornersAtEveryScreenShapeInTheGameplayScene) {
    testing_support::TestRuntime t;
    t.start("GamePlayed");
    checkDrivingHud(t.rt());
}

// The controls a banner must never cover under a scheme: the pedals, the steering it shows and
// the pause button.
std::vector<const render::UiElement*> guardedControls(const std::vector<render::UiElement>& layout,
                                                      engine::ControlScheme scheme) {
    // As with Groups, these point into the layout passed in, so the caller has to keep it alive in
    // a variable.
    std::vector<const render::UiElement*> out;
    for (const auto& e : layout) {
        HudRole role = render::HudWidgets::roleOf(*e.object);
        // controlIn gives None for a control that the scheme does not use, so the wheel is not
        // guarded under touch buttons. The pause button is let in by its role, whatever the
        // scheme.
        bool shown = render::HudWidgets::controlIn(role, scheme) != render::DriveControl::None;
        if (shown || role == HudRole::Pause) {
            out.push_back(&e);
        }
    }
    return out;
}

// These three tables are multiplied together with the screen shapes: 3 shapes x 3 schemes x 4
// sizes x 7 positions make 252 layouts per scene. A new scheme, size or position is covered only
// once it is added here.
const engine::ControlScheme kSchemes[] = {engine::ControlScheme::TouchButtons,
                                          engine::ControlScheme::Tilt,
                                          engine::ControlScheme::SteeringWheel};
const engine::AdBannerSize kBannerSizes[] = {
    engine::AdBannerSize::Standard320x50, engine::AdBannerSize::MediumRectangle300x250,
    engine::AdBannerSize::AdaptiveFullWidth, engine::AdBannerSize::Adaptive500};
const engine::AdScreenPosition kBannerPositions[] = {
    engine::AdScreenPosition::Top,        engine::AdScreenPosition::Bottom,
    engine::AdScreenPosition::TopLeft,    engine::AdScreenPosition::TopRight,
    engine::AdScreenPosition::BottomLeft, engine::AdScreenPosition::BottomRight,
    engine::AdScreenPosition::Center};

// Fields other than size and position keep their defaults.
engine::BannerOnScreen banner(engine::AdBannerSize size, engine::AdScreenPosition position) {
    engine::BannerOnScreen b;
    b.size = size;
    b.position = position;
    return b;
}

// As the window lays out: the HUD's controls step aside first, then its buttons and panels.
std::vector<render::UiElement> layoutWith(engine::SceneTree& tree,
                                          const std::vector<UiBox>& banners,
                                          engine::ControlScheme scheme, float width, float height) {
    // The ScreenLayout is local, so the elements are returned by value and stay valid after it is
    // gone.
    render::ScreenLayout screen;
    screen.build(tree, banners, scheme, width, height);
    return screen.elements();
}

// Every banner at every position, at every shape and under every scheme: the banner stays at
// its place and the pedals, steering and pause button end up on the screen, clear of it.
void checkBannersClearTheControls(runtime::Runtime& rt) {
    engine::Object* controls = rt.find("Canvas/DriveControls");
    ASSERT_NE(controls, nullptr) << "the scene has no Canvas/DriveControls";
    controls->setActiveSilently(true);
    engine::SceneTree& tree = rt.tree();
    for (const ScreenShape& shape : kShapes) {
        const UiBox screen{0, 0, shape.width, shape.height};
        for (engine::ControlScheme scheme : kSchemes) {
            for (engine::AdBannerSize size : kBannerSizes) {
                for (engine::AdScreenPosition pos : kBannerPositions) {
                    // The same box goes into the layout and into the overlap check, so the
                    // controls have to do the moving: the banner is a fixed obstacle.
                    UiBox ad =
                        render::AdBannerLayout::box(banner(size, pos), shape.width, shape.height);
                    auto layout = layoutWith(tree, {ad}, scheme, shape.width, shape.height);
                    auto guarded = guardedControls(layout, scheme);
                    // Guards against a pass on too few controls. Three is the least that can
                    // include a pedal, some steering and the pause button.
                    ASSERT_GE(guarded.size(), 3u) << shape.name;
                    for (const auto* e : guarded) {
                        // Size and position are printed as the integer values of their
                        // enumerators, not as indexes into the tables above.
                        EXPECT_FALSE(e->box.overlaps(ad))
                            << shape.name << ", scheme " << engine::toString(scheme) << ", size "
                            << static_cast<int>(size) << " at " << static_cast<int>(pos) << ": "
                            << e->object->path() << " is under the banner";
                        // Without this a control could get clear of the banner by being pushed off
                        // the edge.
                        EXPECT_TRUE(e->box.inside(screen))
                            << shape.name << ": " << e->object->path() << " left the screen";
                    }
                }
            }
        }
    }
}

TEST(BannerClearance, NoBannerCoversTheDrivingControlsInTheFixture) {
    testing_support::TestRuntime t(testing_support::fixtureContent());
    t.start("RenderShowcase");
    checkBannersClearTheControls(t.rt());
}

TEST(BannerClearance, NoBannerCoversTheDrivingControlsInTheGameplayScene) {
    testing_support::TestRuntime t;
    t.start("GamePlayed");
    checkBannersClearTheControls(t.rt());
}

// The game puts a medium rectangle at the bottom left, where the wheel is: the wheel steps
// aside only while that banner is there; the pedals stay where they were.
TEST(BannerClearance, TheWheelMovesAsideOnlyWhileABannerCoversIt) {
    testing_support::TestRuntime t;
    t.start("GamePlayed");
    t.rt().find("Canvas/DriveControls")->setActiveSilently(true);
    engine::SceneTree& tree = t.rt().tree();
    const float w = 1280, h = 720;
    const auto scheme = engine::ControlScheme::SteeringWheel;
    engine::Object* wheel = t.rt().find("Canvas/DriveControls/Wheel/SteeringWheel");
    engine::Object* gas = t.rt().find("Canvas/DriveControls/Pedals/Accelerator");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(gas, nullptr);
    // The baseline comes from the plain layout, which knows nothing of banners, so the home
    // positions are where the scene itself puts the controls.
    const auto plain = UiLayout::layout(tree, w, h);
    const UiBox wheelHome = UiLayout::find(plain, wheel)->box;
    const UiBox gasHome = UiLayout::find(plain, gas)->box;

    // Takes banners by size and position, unlike layoutWith, which takes finished boxes; here
    // ScreenLayout has to work out the banner's box itself. A new ScreenLayout is made for each
    // call.
    auto boxesWith = [&](const std::vector<engine::BannerOnScreen>& banners) {
        render::ScreenLayout screen;
        screen.build(tree, banners, scheme, w, h);
        return screen.elements();
    };
    // Must describe the same banner, on the same screen size, as the one handed to boxesWith
    // below, or the comparisons with the moved wheel mean nothing.
    const UiBox rect = render::AdBannerLayout::box(
        banner(engine::AdBannerSize::MediumRectangle300x250, engine::AdScreenPosition::BottomLeft),
        w, h);
    auto covered = boxesWith({banner(engine::AdBannerSize::MediumRectangle300x250,
                                     engine::AdScreenPosition::BottomLeft)});
    const UiBox moved = UiLayout::find(covered, wheel)->box;
    // Checks the premise: if the wheel's home were clear of the banner, the wheel would have no
    // reason to move and the next checks would prove little.
    EXPECT_TRUE(wheelHome.overlaps(rect)) << "the banner would cover the wheel where it is";
    // The wheel's left edge has to be at or beyond the banner's right edge, so moving up above the
    // banner would not do.
    EXPECT_GE(moved.x, rect.x + rect.w) << "beside the banner";
    // This is the top edge of the box, so the whole wheel has to stay below y = 360.
    EXPECT_GT(moved.y, h / 2) << "still low, where the thumb is";
    EXPECT_FLOAT_EQ(UiLayout::find(covered, gas)->box.x, gasHome.x);
    EXPECT_FLOAT_EQ(UiLayout::find(covered, gas)->box.y, gasHome.y);

    // This layout is built from the same tree after the covered one, so finding the wheel at home
    // also shows that stepping aside left no lasting change in the tree.
    auto elsewhere = boxesWith(
        {banner(engine::AdBannerSize::Standard320x50, engine::AdScreenPosition::TopLeft)});
    EXPECT_FLOAT_EQ(UiLayout::find(elsewhere, wheel)->box.x, wheelHome.x);
    EXPECT_FLOAT_EQ(UiLayout::find(elsewhere, wheel)->box.y, wheelHome.y);
}

// The HUD goes by the HudWidget part alone: a renamed control keeps working, and an element
// that merely carries a control's name is an ordinary element.
TEST(HudWidgetRoles, DriveBoxesFollowTheRoleNotTheName) {
    // The names mislead on purpose: the pedal with the role has an unrelated name, while the
    // object named like a control has no HudWidget part at all.
    engine::Object pedal("GasPedal"), named("Accelerator"), wheel("Wheel");
    pedal.add<engine::HudWidget>().role = HudRole::Accelerator;
    wheel.add<engine::HudWidget>().role = HudRole::SteeringWheel;
    const std::vector<render::UiElement> layout = {
        {&pedal, {10, 10, 50, 80}}, {&named, {100, 10, 50, 80}}, {&wheel, {200, 10, 90, 90}}};

    EXPECT_EQ(render::HudWidgets::roleOf(named), HudRole::None);
    // Each box in the result is optional, and is tested before it is read. The accelerator's x of
    // 10 tells it from the decoy at 100.
    auto wheelScheme = render::HudWidgets::driveBoxes(layout, engine::ControlScheme::SteeringWheel);
    ASSERT_TRUE(wheelScheme.accelerator);
    EXPECT_FLOAT_EQ(wheelScheme.accelerator->x, 10);
    ASSERT_TRUE(wheelScheme.wheel);
    EXPECT_FLOAT_EQ(wheelScheme.wheel->x, 200);
    // The layout is unchanged and still holds the wheel; only the scheme decides that its box is
    // left out.
    auto buttons = render::HudWidgets::driveBoxes(layout, engine::ControlScheme::TouchButtons);
    EXPECT_FALSE(buttons.wheel) << "the wheel is hidden under the touch-button scheme";
}

TEST(UiLayoutOrder, ParentsComeBeforeChildrenAndHiddenBranchesAreLeftOut) {
    testing_support::TestRuntime t(testing_support::fixtureContent());
    t.start("RenderMenu");
    engine::SceneTree& tree = t.rt().tree();
    auto layout = UiLayout::layout(tree, 1280, 720);
    EXPECT_EQ(UiLayout::find(layout, t.rt().find("Canvas/Panel/Hidden")), nullptr);
    const auto* panel = UiLayout::find(layout, t.rt().find("Canvas/Panel"));
    const auto* play = UiLayout::find(layout, t.rt().find("Canvas/Panel/Play"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(play, nullptr);
    // Both pointers lead into the same vector, so the lower address is the earlier element. The
    // comparison would mean nothing between two separate layouts.
    EXPECT_LT(panel, play) << "a parent draws before its children";
    EXPECT_TRUE(play->box.inside(panel->box));
}

// The front end is laid out for the shapes of phones (16:9, 19.5:9) and tablets (4:3).
const ScreenShape kFrontEndShapes[] = {
    {"16:9", 1280, 720}, {"19.5:9", 1560, 720}, {"4:3", 960, 720}};

// What the player looks at or presses: buttons, fields and pictures, but not backdrops that
// fill the screen or a label written over one of them.
bool isControl(const render::UiElement& e, const UiBox& screen) {
    // Buttons and fields count at any size, even when they fill the screen; the size test below is
    // for pictures alone.
    if (e.object->get<engine::Button>() != nullptr ||
        e.object->get<engine::InputField>() != nullptr) {
        return true;
    }
    // A picture is a backdrop only when it reaches 95% of the screen both ways. At 1280 x 720 the
    // limits are 1216 and 684, so a 1280 x 600 picture still counts as a control.
    return e.object->get<engine::Image>() != nullptr &&
           (e.box.w < screen.w * 0.95f || e.box.h < screen.h * 0.95f);
}

// A plain picture behind siblings that lie within it, like a dialog's frame, is their backing.
bool framedBy(const render::UiElement& inner, const render::UiElement& frame) {
    // A button is never accepted as a frame, so a control lying wholly inside a sibling button is
    // still reported as an overlap.
    return frame.object->get<engine::Button>() == nullptr && inner.box.inside(frame.box);
}

// With only `shown` active among `panels`, every control under it lies on the screen and no
// two sibling controls overlap, at every front-end screen shape.
void checkScreen(runtime::Runtime& rt, const std::vector<std::string>& panels,
                 const std::string& shown) {
    for (const std::string& path : panels) {
        // Earlier calls leave the other panels inactive, so this relies on find returning inactive
        // objects too.
        engine::Object* panel = rt.find(path);
        ASSERT_NE(panel, nullptr) << path;
        // The paths are compared as text, so `shown` must be spelled exactly as in `panels`;
        // otherwise every panel is switched off.
        panel->setActiveSilently(path == shown);
    }
    engine::Object* root = rt.find(shown);
    engine::SceneTree& tree = rt.tree();
    for (const ScreenShape& shape : kFrontEndShapes) {
        const UiBox screen{0, 0, shape.width, shape.height};
        const auto layout = UiLayout::layout(tree, shape.width, shape.height);
        std::vector<const render::UiElement*> controls;
        for (const auto& e : layout) {
            bool under = false;
            // The walk starts at the parent, so the panel itself is not one of its own controls,
            // and it goes up the whole chain so that deeply nested controls are found.
            for (const engine::Object* o = e.object->parent(); o != nullptr; o = o->parent()) {
                under = under || o == root;
            }
            if (under && isControl(e, screen)) {
                controls.push_back(&e);
            }
        }
        // With fewer than two controls there would be no pair to compare, and a panel that failed
        // to show would go unnoticed.
        ASSERT_GE(controls.size(), 2u) << shown << " at " << shape.name;
        for (size_t i = 0; i < controls.size(); ++i) {
            const auto* a = controls[i];
            EXPECT_TRUE(a->box.inside(screen)) << shape.name << ": " << a->object->path();
            // Starting at i + 1 takes each pair once and never sets a control against itself.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const auto* b = controls[j];
                // Only siblings are compared, since a child normally lies on top of its parent.
                // The frame test runs both ways because either of the two may be the backing.
                if (a->object->parent() == b->object->parent() && !framedBy(*a, *b) &&
                    !framedBy(*b, *a)) {
                    EXPECT_FALSE(a->box.overlaps(b->box)) << shape.name << ": " << a->object->path()
                                                          << " overlaps " << b->object->path();
                }
            }
        }
    }
}

TEST(FrontEndLayout, TheSplashFitsEveryScreenShape) {
    testing_support::TestRuntime t;
    t.start("Splash");
    const std::vector<std::string> panels = {"Canvas/logo", "Canvas/loading"};
    // Both panels are passed each time, so the one shown on the previous turn is switched off
    // again.
    for (const std::string& shown : panels) {
        checkScreen(t.rt(), panels, shown);
    }
}

TEST(FrontEndLayout, EveryMenuScreenFitsEveryScreenShape) {
    testing_support::TestRuntime t;
    t.start("MainMenued");
    const std::vector<std::string> panels = {"Canvas/menupnl",      "Canvas/LevelPanel",
                                             "Canvas/ProfilePanel", "Canvas/SettingsDialog",
                                             "Canvas/modepnl",      "Canvas/ExitDialog"};
    for (const std::string& shown : panels) {
        checkScreen(t.rt(), panels, shown);
    }
}

// Every label and every touch target of a scene, hidden panels included, stays legible and
// pressable at every screen shape above: text at least 12 px high, targets at least 44 px.
constexpr float kMinTextPixels = 12;
constexpr float kMinTargetPixels = 44;

// Sets the object itself and everything beneath it, since one inactive ancestor would keep a whole
// branch out of the layout. Nothing is switched back, so the tree is of no use afterwards for
// checks on normal visibility.
void showEverything(engine::Object& obj) {
    obj.setActiveSilently(true);
    for (const auto& child : obj.children()) {
        showEverything(*child);
    }
}

void checkMinimumSizes(const std::string& scene) {
    // Each scene gets its own runtime, so the panels forced open here do not carry over to the
    // next one.
    testing_support::TestRuntime t;
    t.start(scene);
    runtime::Runtime& rt = t.rt();
    engine::Object* canvas = rt.find("Canvas");
    ASSERT_NE(canvas, nullptr) << scene;
    // Dialogs and panels now lie over one another, which does no harm because only sizes are
    // measured here, not overlaps.
    showEverything(*canvas);
    engine::SceneTree& tree = rt.tree();
    // Joins both shape tables into six entries; 1280 x 720 is in both and is simply measured
    // twice.
    std::vector<ScreenShape> shapes(std::begin(kShapes), std::end(kShapes));
    shapes.insert(shapes.end(), std::begin(kFrontEndShapes), std::end(kFrontEndShapes));
    for (const ScreenShape& shape : shapes) {
        size_t labels = 0;
        for (const auto& e : UiLayout::layout(tree, shape.width, shape.height)) {
            if (const auto* label = e.object->get<engine::TextLabel>()) {
                ++labels;
                // The font size is in canvas units and the element's scale turns it into pixels:
                // at a scale of 0.5 a label needs a font size of at least 24 to reach 12 px.
                EXPECT_GE(label->fontSize * e.scale, kMinTextPixels)
                    << scene << " at " << shape.name << ": " << e.object->path();
            }
            if (e.object->get<engine::Button>() != nullptr ||
                e.object->get<engine::InputField>() != nullptr) {
                // The shorter side decides, so a button 200 px wide and 40 px high fails. The box
                // is already in pixels and is not scaled again.
                EXPECT_GE(std::min(e.box.w, e.box.h), kMinTargetPixels)
                    << scene << " at " << shape.name << ": " << e.object->path();
            }
        }
        // Makes sure that the text check ran at this shape; buttons and fields are not counted.
        EXPECT_GT(labels, 0u) << scene << " at " << shape.name;
    }
}

TEST(MinimumSizes, LabelsAndTouchTargetsOfEveryScene) {
    for (const char* scene : {"Splash", "MainMenued", "GamePlayed"}) {
        // Adds the scene to every failure reported within this turn. A fatal failure in the helper
        // ends only that call, so the remaining scenes are still checked.
        SCOPED_TRACE(scene);
        checkMinimumSizes(scene);
    }
}

}  // namespace
