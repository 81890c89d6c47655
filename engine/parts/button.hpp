#pragma once
// A user-interface button. A press runs its click list, like a persistent event: calls of
// behaviours' operations and activations, in the order the scene file lists them.

#include <functional>
#include <memory>

#include "engine/core/class_registry.hpp"

namespace engine {

struct ClickAction {
    enum class Kind { Call, Activate, Deactivate };
    Kind kind = Kind::Call;
    std::string description;     // "GamePlayVorn.Pause_Button", "activate HUD/pausepnl"
    std::function<void()> call;  // Call: bound to the behaviour when the scene loads
    SceneRef target;             // Activate, Deactivate
};

class Button : public Part {
  public:
    WC_CLASS(Button);
    const char* traceName() const override { return "button"; }

    WC_FIELD(std::string, text);  // caption drawn on the button
    WC_FIELD(Picture, icon);
    WC_CUSTOM_FIELD(std::vector<ClickAction>, onClick, bindClicks);
    // Run instead when the button is pressed while disabled, to say why it is (a locked level
    // names the level that opens it). Empty: a disabled button ignores presses.
    WC_CUSTOM_FIELD(std::vector<ClickAction>, onLockedClick, bindLockedClicks);
    // A stored integer (a preference key) that reads 1 once this button's goal is reached,
    // such as a level's completion flag; the window marks the button then. Empty for none.
    WC_FIELD(std::string, doneFlag);

    // Whether this button stands for the choice currently in force (a control scheme, an
    // avatar); the window highlights it. Set by the behaviour that watches the choice.
    bool selected = false;

    // Interactable is the enabled flag: a disabled button looks disabled and ignores presses.
    bool interactable() const { return enabled(); }
    void setInteractable(bool on) { setEnabled(on); }

    // Runs the click list if the button is active in the hierarchy and interactable; returns
    // whether it ran. A disabled button runs its locked list instead and returns false. An
    // action that fails is logged and the rest still run.
    bool press();

    // Whether a press of this disabled button does something (its locked list).
    bool answersWhenLocked() const { return !interactable() && !onLockedClick.empty(); }

  private:
    void bindClicks(FieldSource& src);
    void bindLockedClicks(FieldSource& src);
    void run(const std::vector<ClickAction>& list);
};

}  // namespace engine
