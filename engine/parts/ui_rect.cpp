/*
 * Registers the placement fields of UiRect and the sort order of Canvas with their class builders.
 */
#include "engine/parts/ui_rect.hpp"

namespace engine {

void UiRect::describe(ClassBuilder<UiRect>& c) {
    c.field("anchor", &UiRect::anchor)
        .field("offset", &UiRect::offset)
        .field("size", &UiRect::size);
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
