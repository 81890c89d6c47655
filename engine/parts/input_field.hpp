#pragma once
// A one-line text entry (the player's name).

#include "engine/core/class_registry.hpp"

namespace engine {

class InputField : public Part {
  public:
    WC_CLASS(InputField);

    WC_FIELD(std::string, text);
    WC_FIELD(std::string, placeholder);
    WC_FIELD(int, characterLimit) = 0;  // in characters; 0: no limit

    // Sets the text as if typed, clipped to the character limit.
    void setText(const std::string& value);
};

}  // namespace engine
