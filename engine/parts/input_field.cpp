#include "engine/parts/input_field.hpp"

#include "engine/object.hpp"

namespace engine {

void InputField::setText(const std::string& value) {
    text = value;
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) {
        // Cut on a character boundary, not inside a UTF-8 sequence.
        size_t cut = static_cast<size_t>(characterLimit);
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
    }
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["text"] = text;
        trace("label", std::move(fields));
    }
}

}  // namespace engine
