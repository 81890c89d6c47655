/*
 * Stores a new label text and, while tracing is on, records it; assigning the same text again does
 * nothing.
 */
#include "engine/parts/text_label.hpp"

#include "engine/core/object.hpp"

namespace engine {

void TextLabel::setText(const std::string& value) {
    if (value == text) {
        return;
    }
    text = value;
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["text"] = value;
        trace("label", std::move(fields));
    }
}

}  // namespace engine
