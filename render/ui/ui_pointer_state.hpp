#pragma once
// What the painters show of the pointer: the button under it, the one held down, the field
// being typed into. The input layer fills it each frame; the painters never see the input.

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace render {

struct UiPointerState {
    const engine::Button* hovered = nullptr;
    const engine::Button* held = nullptr;
    const engine::InputField* focused = nullptr;
};

}  // namespace render
