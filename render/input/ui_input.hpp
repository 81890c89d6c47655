#pragma once
// Pointer and text input for the game UI: which button the pointer hovers and holds, a press
// when it lifts over the button it went down on, and typing into the focused input field.
// Presses are queued and run in the next frame's input phase, in the frame order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/ui/ui_layout.hpp"
#include "render/ui/ui_pointer_state.hpp"

namespace render {

class UiInput {
  public:
    void pointerMove(float x, float y, const std::vector<UiElement>& layout);
    // Returns whether the UI took the press (it landed on an image, button or field).
    bool pointerDown(int id, float x, float y, const std::vector<UiElement>& layout);
    void pointerUp(int id, float x, float y, const std::vector<UiElement>& layout);

    void typeText(const std::string& utf8);
    void backspace();
    void unfocus() { m_focused.reset(); }

    // Queues a press of the topmost laid-out, interactable button whose object passes `wanted`
    // and that a tap at its middle would reach (nothing drawn over it takes the tap); returns
    // whether one was found.
    bool pressFirst(const std::vector<UiElement>& layout,
                    const std::function<bool(const engine::Object&)>& wanted);

    // The buttons pressed since the last call, to run now.
    std::vector<engine::Button*> takePresses();

    engine::Button* hovered() const { return buttonOf(m_hovered); }
    engine::Button* held() const { return buttonOf(m_held); }
    engine::InputField* focused() const;
    // What the painters show of the pointer this frame.
    UiPointerState pointerState() const { return {hovered(), held(), focused()}; }

  private:
    static engine::Button* buttonOf(const std::weak_ptr<engine::Object>& obj);
    static std::weak_ptr<engine::Object> weak(engine::Part* part);

    std::weak_ptr<engine::Object> m_hovered;
    std::weak_ptr<engine::Object> m_held;
    int m_heldPointer = -1;
    std::weak_ptr<engine::Object> m_focused;
    std::vector<std::weak_ptr<engine::Object>> m_presses;
};

}  // namespace render
