/*
 * Counts, cuts and deletes whole characters by taking every byte that is not a continuation byte
 * as the start of one.
 */
#include "engine/parts/text_editing.hpp"

namespace engine {

size_t TextEditing::characterCount(const std::string& utf8) {
    size_t count = 0;
    for (char byte : utf8) {
        count += continuation(byte) ? 0 : 1;
    }
    return count;
}

std::string TextEditing::clipped(const std::string& utf8, int limit) {
    if (limit <= 0) {
        return utf8;
    }
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // The cut falls at the lead byte of the first character over the limit: "aéb" with limit 2
        // is cut at byte 3, after both bytes of é.
        if (!continuation(utf8[i]) && characters++ == static_cast<size_t>(limit)) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

std::string TextEditing::appended(const std::string& text, const std::string& typed, int limit) {
    return clipped(text + typed, limit);
}

std::string TextEditing::backspaced(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && continuation(text[end - 1])) {
        --end;
    }
    // A stray continuation byte with no lead byte before it goes on its own.
    if (end == 0) {
        return text.empty() ? text : text.substr(0, text.size() - 1);
    }
    // Drops the lead byte along with the continuation bytes skipped above.
    return text.substr(0, end - 1);
}

}  // namespace engine
