/*
 * Works out the alpha an image is drawn with and swaps its picture, skipping equal ones.
 */
#include "engine/parts/image.hpp"

#include "engine/core/object.hpp"
#include "engine/parts/animator.hpp"

namespace engine {

float Image::shownAlpha() const {
    const Animator* animator = object().get<Animator>();
    // A colour alpha of 0.8 halfway through a fade shows 0.4; color itself stays unchanged.
    return animator != nullptr ? color.a * animator->fadeLevel() : color.a;
}

void Image::setPicture(const Picture& value) {
    if (value == picture) {
        return;
    }
    picture = value;
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["picture"] = value.name;
        trace("image", std::move(fields));
    }
}

}  // namespace engine
