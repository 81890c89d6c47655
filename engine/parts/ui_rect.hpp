#pragma once
// Where a user-interface element sits on its parent: an anchor point (0..1 of the parent's
// width and height), an offset and a size in the canvas's reference pixels.

#include "engine/core/class_registry.hpp"

namespace engine {

class UiRect : public Part {
  public:
    WC_CLASS(UiRect);

    WC_FIELD(Vec3, anchor){0.5f, 0.5f, 0};  // x, y; y = 0 is the top
    WC_FIELD(Vec3, offset);                 // x, y in reference pixels
    WC_FIELD(Vec3, size){200, 80, 0};       // width, height in reference pixels
};

// A user-interface root drawn over the 3D view; higher sort orders draw on top.
class Canvas : public Part {
  public:
    WC_CLASS(Canvas);

    WC_FIELD(int, sortOrder) = 0;
};

}  // namespace engine
