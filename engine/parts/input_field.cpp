/*
 * Replaces the entry's text, clipping before it is stored so that the field and the trace line
 * hold the same string.
 */
#include "engine/parts/input_field.hpp"

#include "engine/core/object.hpp"
#include "engine/parts/text_editing.hpp"

namespace engine {

void InputField::setText(const std::string& value) {
    text = TextEditing::clipped(value, characterLimit);
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["text"] = text;
        trace("label", std::move(fields));
    }
}

}  // namespace engine
