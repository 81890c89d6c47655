#include "render/input/ui_input.hpp"

#include "engine/parts/text_editing.hpp"

namespace render {

std::weak_ptr<engine::Object> UiInput::weak(engine::Part* part) {
    if (part == nullptr) {
        return {};
    }
    return part->object().weak_from_this();
}

engine::Button* UiInput::buttonOf(const std::weak_ptr<engine::Object>& obj) {
    auto locked = obj.lock();
    return locked ? locked->get<engine::Button>() : nullptr;
}

engine::InputField* UiInput::focused() const {
    auto locked = m_focused.lock();
    if (!locked || !locked->activeInHierarchy()) {
        return nullptr;
    }
    return locked->get<engine::InputField>();
}

void UiInput::pointerMove(float x, float y, const std::vector<UiElement>& layout) {
    m_hovered = weak(UiLayout::hit(layout, x, y).button);
}

bool UiInput::pointerDown(int id, float x, float y, const std::vector<UiElement>& layout) {
    UiHit hit = UiLayout::hit(layout, x, y);
    if (hit.field != nullptr) {
        m_focused = weak(hit.field);
    } else if (hit.target != nullptr) {
        m_focused.reset();
    }
    if (engine::Button* button = hit.button != nullptr ? hit.button : hit.locked) {
        m_held = weak(button);
        m_heldPointer = id;
    }
    return hit.target != nullptr;
}

void UiInput::pointerUp(int id, float x, float y, const std::vector<UiElement>& layout) {
    if (id != m_heldPointer) {
        return;
    }
    engine::Button* down = buttonOf(m_held);
    UiHit hit = UiLayout::hit(layout, x, y);
    engine::Button* up = hit.button != nullptr ? hit.button : hit.locked;
    if (down != nullptr && down == up) {
        m_presses.push_back(m_held);
    }
    m_held.reset();
    m_heldPointer = -1;
}

void UiInput::typeText(const std::string& utf8) {
    if (engine::InputField* field = focused()) {
        field->setText(engine::TextEditing::appended(field->text, utf8, field->characterLimit));
    }
}

void UiInput::backspace() {
    engine::InputField* field = focused();
    if (field != nullptr && !field->text.empty()) {
        field->setText(engine::TextEditing::backspaced(field->text));
    }
}

bool UiInput::pressFirst(const std::vector<UiElement>& layout,
                         const std::function<bool(const engine::Object&)>& wanted) {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        engine::Button* button = it->object->get<engine::Button>();
        if (button != nullptr && button->interactable() && wanted(*it->object) &&
            UiLayout::hit(layout, it->box.centreX(), it->box.centreY()).button == button) {
            m_presses.push_back(weak(button));
            return true;
        }
    }
    return false;
}

std::vector<engine::Button*> UiInput::takePresses() {
    std::vector<engine::Button*> out;
    for (const auto& obj : m_presses) {
        if (engine::Button* b = buttonOf(obj)) {
            out.push_back(b);
        }
    }
    m_presses.clear();
    return out;
}

}  // namespace render
