/*
 * Flattens the canvases' object trees into one list of screen boxes, then answers presses and
 * lookups from that list. Each box is computed from its parent's box and the canvas scale, so the
 * walk goes from the top down. The order of the list is what ties the parts together: later
 * entries lie on top, so drawing reads it forwards and hit testing backwards.
 */
#include "render/ui/ui_layout.hpp"

#include <algorithm>

#include "engine/parts/canvas_scaler.hpp"
#include "engine/parts/image.hpp"

namespace render {

namespace {

// The canvases the UI starts from: an enabled canvas inside another is laid out as part of it.
bool topmostCanvas(const engine::Canvas& canvas) {
    if (!canvas.enabled()) {
        return false;
    }
    for (const engine::Object* o = canvas.object().parent(); o != nullptr; o = o->parent()) {
        // A disabled outer canvas does not count, so an enabled canvas beneath it can still be a
        // starting point.
        if (const auto* outer = o->get<engine::Canvas>(); outer != nullptr && outer->enabled()) {
            return false;
        }
    }
    return true;
}

// With reference 1920, parent 1280 and scale 0.5, a size of 400 gives 200, 1920 gives 1280, and
// -100 gives 1230: a negative size is the parent less a scaled margin, stopped at 0.
float extent(float size, float reference, float parent, float scale) {
    if (size <= 0) {
        return std::max(0.0f, parent + size * scale);
    }
    return size >= reference ? parent : size * scale;
}

}  // namespace

UiBox UiLayout::place(const engine::UiRect& rect, const UiBox& parent, const UiScale& scale) {
    UiBox box;
    box.w = extent(rect.size.x, scale.referenceWidth, parent.w, scale.factor);
    box.h = extent(rect.size.y, scale.referenceHeight, parent.h, scale.factor);
    // Half the size comes off because the anchor and offset give the centre. In a 1280-wide parent
    // at x 0 and scale 0.5, anchor 1 with offset -100 centres a 200-wide box at 1230, so its left
    // edge is 1130.
    box.x = parent.x + rect.anchor.x * parent.w + rect.offset.x * scale.factor - box.w / 2;
    box.y = parent.y + rect.anchor.y * parent.h + rect.offset.y * scale.factor - box.h / 2;
    return box;
}

UiScale UiLayout::canvasScale(const engine::Object& canvas, float width, float height) {
    // A canvas without a scaler is treated as if it had a default one; the result copies the
    // numbers, so nothing points at this local.
    engine::CanvasScaler fallback;
    const engine::CanvasScaler* scaler = canvas.get<engine::CanvasScaler>();
    if (scaler == nullptr) {
        scaler = &fallback;
    }
    return {scaler->scaleFor(width, height), scaler->referenceWidth, scaler->referenceHeight};
}

void UiLayout::layout(engine::SceneTree& tree, float width, float height,
                      std::vector<UiElement>& out) {
    out.clear();
    // Kept between calls, so that a steady frame allocates nothing.
    thread_local std::vector<engine::Canvas*> canvases;
    // The pointers left from the last call may belong to objects that are gone, so they are
    // dropped before use.
    canvases.clear();
    for (engine::Canvas* canvas : tree.active<engine::Canvas>()) {
        if (topmostCanvas(*canvas)) {
            canvases.push_back(canvas);
        }
    }
    // An insertion sort: stable (tree order among equals) and, unlike std::stable_sort, free
    // of a scratch buffer; a scene has a handful of canvases.
    for (size_t i = 1; i < canvases.size(); ++i) {
        // The strict > leaves canvases with equal sortOrder in tree order; >= would swap them.
        for (size_t j = i; j > 0 && canvases[j - 1]->sortOrder > canvases[j]->sortOrder; --j) {
            std::swap(canvases[j - 1], canvases[j]);
        }
    }
    for (const engine::Canvas* found : canvases) {
        engine::Object& canvas = found->object();
        UiScale scale = canvasScale(canvas, width, height);
        UiBox screen{0, 0, width, height};
        // The canvas is an element itself, covering the screen, and comes before its children.
        out.push_back({&canvas, screen, scale.factor});
        placeChildren(canvas, screen, scale, out);
    }
}

std::vector<UiElement> UiLayout::layout(engine::SceneTree& tree, float width, float height) {
    std::vector<UiElement> out;
    layout(tree, width, height, out);
    return out;
}

void UiLayout::placeChildren(engine::Object& obj, const UiBox& box, const UiScale& scale,
                             std::vector<UiElement>& out) {
    for (const auto& child : obj.children()) {
        // Skipping an inactive child skips its whole subtree too.
        if (!child->activeSelf()) {
            continue;
        }
        const engine::UiRect* rect = child->get<engine::UiRect>();
        // A child without a UiRect takes its parent's box unchanged, so plain grouping objects do
        // not disturb the layout.
        UiBox childBox = rect != nullptr ? place(*rect, box, scale) : box;
        out.push_back({child.get(), childBox, scale.factor});
        placeChildren(*child, childBox, scale, out);
    }
}

UiHit UiLayout::hit(const std::vector<UiElement>& elements, float x, float y) {
    // Backwards, because the last element drawn is the one on top.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        engine::Object* obj = it->object;
        // Text labels are not in this test, so a press on a bare caption goes on to whatever lies
        // beneath it.
        bool takesPresses = obj->get<engine::Image>() != nullptr ||
                            obj->get<engine::Button>() != nullptr ||
                            obj->get<engine::InputField>() != nullptr;
        if (!takesPresses || !it->box.contains(x, y)) {
            continue;
        }
        UiHit result;
        result.target = obj;
        // A press on a button's picture or caption is a press on the button.
        for (engine::Object* at = obj; at != nullptr && at->get<engine::Canvas>() == nullptr;
             at = at->parent()) {
            if (auto* field = at->get<engine::InputField>()) {
                // A disabled field still ends the climb, so the press does not pass to a button
                // further up.
                result.field = field->enabled() ? field : nullptr;
                break;
            }
            if (auto* button = at->get<engine::Button>()) {
                // A button that is not interactable leaves `button` null but `target` set, so the
                // press still stops here and reaches nothing underneath.
                result.button = button->interactable() ? button : nullptr;
                result.locked = button->answersWhenLocked() ? button : nullptr;
                break;
            }
        }
        return result;
    }
    return {};
}

// The result points into `elements` and is good only until that vector is refilled.
const UiElement* UiLayout::find(const std::vector<UiElement>& elements, const engine::Object* obj) {
    for (const UiElement& e : elements) {
        if (e.object == obj) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace render
