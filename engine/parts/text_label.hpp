#pragma once
// A line of user-interface text.

#include "engine/class_registry.hpp"

namespace engine {

class TextLabel : public Part {
  public:
    static constexpr const char* kKind = "TextLabel";
    static void describe(ClassBuilder<TextLabel>& c);

    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    std::string align = "center";  // left, center or right

    // A `label` trace line only when the shown text changes.
    void setText(const std::string& value);
};

}  // namespace engine
