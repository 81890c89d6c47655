#pragma once
// A one-line text entry (the player's name).

#include "engine/class_registry.hpp"

namespace engine {

class InputField : public Part {
  public:
    static constexpr const char* kKind = "InputField";
    static void describe(ClassBuilder<InputField>& c);

    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit

    // Sets the text as if typed, clipped to the character limit.
    void setText(const std::string& value);
};

}  // namespace engine
