#pragma once
// Where every user-interface element sits on the screen, from its UiRect and its canvas's
// CanvasScaler, and which element a press at a point reaches. Plain arithmetic over the live
// objects, so the layout tests need no GL.
//
// An element is centred on its parent's anchor point moved by the offset (reference pixels,
// +y down). A size of 0 or less, or one as large as the canvas's reference resolution, fills
// the parent in that direction: backdrops and fades cover every screen shape.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/parts/button.hpp"
#include "engine/parts/input_field.hpp"
#include "engine/parts/ui_rect.hpp"

namespace render {

struct UiBox {
    float x = 0, y = 0, w = 0, h = 0;

    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    bool overlaps(const UiBox& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool inside(const UiBox& o) const {
        return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h;
    }
    float centreX() const { return x + w / 2; }
    float centreY() const { return y + h / 2; }
};

// A canvas's scale factor (reference pixels to screen pixels) and its reference resolution.
struct UiScale {
    float factor = 1;
    float referenceWidth = 1920;
    float referenceHeight = 1080;
};

struct UiElement {
    engine::Object* object = nullptr;
    UiBox box;
    float scale = 1;  // reference pixels to screen pixels
};

// What a press at a point reaches: the topmost element that takes presses (an image, a button
// or an input field) and, through it, the nearest button or input field at or above it.
struct UiHit {
    engine::Object* target = nullptr;
    engine::Button* button = nullptr;  // null when the target belongs to no button
    engine::Button* locked = nullptr;  // a disabled button that says why when pressed
    engine::InputField* field = nullptr;
};

class UiLayout {
  public:
    // Every active element of every active canvas, in drawing order: canvases by sort order
    // (then scene order), each canvas's elements parents first. The first form refills `out`,
    // keeping its storage from frame to frame.
    static void layout(engine::SceneTree& tree, float width, float height,
                       std::vector<UiElement>& out);
    static std::vector<UiElement> layout(engine::SceneTree& tree, float width, float height);
    static UiBox place(const engine::UiRect& rect, const UiBox& parent, const UiScale& scale);
    static UiScale canvasScale(const engine::Object& canvas, float width, float height);
    static UiHit hit(const std::vector<UiElement>& elements, float x, float y);
    // The element of an object, or null when it is not laid out (inactive, not under a canvas).
    static const UiElement* find(const std::vector<UiElement>& elements, const engine::Object* obj);

  private:
    static void placeChildren(engine::Object& obj, const UiBox& box, const UiScale& scale,
                              std::vector<UiElement>& out);
};

}  // namespace render
