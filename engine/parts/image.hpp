#pragma once
// A user-interface picture (a panel background, an avatar, a logo), tinted by a colour.

#include "engine/class_registry.hpp"

namespace engine {

class Image : public Part {
  public:
    static constexpr const char* kKind = "Image";
    static void describe(ClassBuilder<Image>& c);

    Picture picture;
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;

    // An `image` trace line only when the shown picture changes.
    void setPicture(const Picture& value);
};

}  // namespace engine
