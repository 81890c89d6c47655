// UI hit testing and presses: a click reaches the button under the pointer and not a
// disabled, hidden or covered one; typing goes to the focused name field.

#include <gtest/gtest.h>

#include "engine/parts/input_field.hpp"
#include "render/input/ui_input.hpp"
#include "render/ui/ui_layout.hpp"
#include "support/test_runtime.hpp"

namespace {

using render::UiLayout;

// Each test gets its own runtime with the RenderMenu scene started and laid out. Clicks go through
// UiInput as pointer events, and the outcome is read from objects under Marks that the buttons
// switch on.
class MenuClicks : public ::testing::Test {
  protected:
    MenuClicks() : t(testing_support::fixtureContent()) {
        t.start("RenderMenu");
        relayout();
    }

    void relayout() {
        engine::SceneTree& tree = t.rt().tree();
        // The layout is a result kept for a 1280 by 720 screen; it does not follow later changes
        // to the tree, so a test that moves or shows things must call this again.
        layout = UiLayout::layout(tree, 1280, 720);
    }

    render::UiBox boxOf(const std::string& path) {
        const auto* e = UiLayout::find(layout, t.rt().find(path));
        EXPECT_NE(e, nullptr) << path << " is not laid out";
        // A path that is not laid out fails the test but still yields an empty box, so the caller
        // can go on.
        return e != nullptr ? e->box : render::UiBox{};
    }

    // Presses and releases at the centre of `path`, then runs what the press queued.
    void clickAt(float x, float y, float upX, float upY) {
        ui.pointerDown(0, x, y, layout);
        ui.pointerUp(0, upX, upY, layout);
        // Releasing only queues the press; nothing runs until the queue is taken and each button
        // is pressed here.
        for (engine::Button* b : ui.takePresses()) {
            b->press();
        }
    }
    void click(const std::string& path) {
        render::UiBox b = boxOf(path);
        clickAt(b.centreX(), b.centreY(), b.centreX(), b.centreY());
    }
    bool marked(const std::string& mark) { return t.rt().find("Marks/" + mark)->activeSelf(); }

    testing_support::TestRuntime t;
    std::vector<render::UiElement> layout;
    render::UiInput ui;
};

TEST_F(MenuClicks, ReachOnlyTheButtonThatCanTakeThem) {
    struct Case {
        const char* path;
        const char* mark;
        bool runs;
        const char* why;
    };
    const Case cases[] = {
        {"Canvas/Panel/Play", "Played", true, "an enabled button"},
        {"Canvas/Panel/Locked", "Unlocked", false, "a disabled button ignores presses"},
        {"Canvas/Panel/Avatar", "Revealed", false, "the hidden button under the avatar"},
        {"Canvas/Panel/Avatar", "Avatared", true, "a picture button"},
        {"Canvas/Panel/Covered", "Covered", false, "the lock image lies over it"},
    };
    // The cases share one runtime and run in order. Avatar is clicked twice: first to see that the
    // button beneath stays untouched, then to see that its own action ran.
    for (const Case& c : cases) {
        click(c.path);
        EXPECT_EQ(marked(c.mark), c.runs) << c.path << ": " << c.why;
    }
}

TEST_F(MenuClicks, ReleasingOffTheButtonCancelsThePress) {
    render::UiBox play = boxOf("Canvas/Panel/Play");
    // The release lands 40 units beyond the right edge, at the same height.
    clickAt(play.centreX(), play.centreY(), play.x + play.w + 40, play.centreY());
    EXPECT_FALSE(marked("Played"));
    EXPECT_EQ(ui.held(), nullptr);
}

TEST_F(MenuClicks, AButtonEnabledLaterTakesPresses) {
    // The layout from the constructor is used again, so the click must go by the button's present
    // state.
    t.rt().find("Canvas/Panel/Locked")->get<engine::Button>()->setInteractable(true);
    click("Canvas/Panel/Locked");
    EXPECT_TRUE(marked("Unlocked"));
}

TEST_F(MenuClicks, TypingFillsTheFocusedFieldUpToItsLimit) {
    auto* field = t.rt().find("Canvas/Panel/Name")->get<engine::InputField>();
    ui.typeText("ignored");
    EXPECT_EQ(field->text, "") << "no field has focus yet";
    click("Canvas/Panel/Name");
    ui.typeText("Zoë the farmer, from the hills");
    // The kept text has 12 characters but 13 bytes, because ë takes two in UTF-8. A limit counted
    // in bytes would lose the m.
    EXPECT_EQ(field->text, "Zoë the farm") << "clipped to 12 characters, ë counting as one";
    ui.backspace();
    ui.backspace();
    // Two backspaces take 12 characters down to 10.
    EXPECT_EQ(field->text, "Zoë the fa");
    click("Canvas/Panel/Play");
    ui.typeText("x");
    EXPECT_EQ(field->text, "Zoë the fa") << "pressing elsewhere ends typing";
}

}  // namespace
