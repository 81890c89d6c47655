#pragma once
// A line of user-interface text.

#include "engine/core/class_registry.hpp"

namespace engine {

class TextLabel : public Part {
  public:
    WC_CLASS(TextLabel);

    WC_FIELD(std::string, text);
    WC_FIELD(float, fontSize) = 32;
    WC_FIELD(Color, color){1, 1, 1, 1};
    WC_FIELD(std::string, align) = "center";  // left, center or right

    // A `label` trace line only when the shown text changes.
    void setText(const std::string& value);
};

}  // namespace engine
