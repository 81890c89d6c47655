#include "engine/parts/image.hpp"

#include "engine/object.hpp"

namespace engine {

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
