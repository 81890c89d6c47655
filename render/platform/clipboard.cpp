#include "render/platform/clipboard.hpp"

#include <SDL.h>

#include "engine/access/log.hpp"

namespace render {

void writeClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::log().error(std::string("could not copy to the clipboard: ") + SDL_GetError());
    }
}

}  // namespace render
