#include "render/platform/screenshot.hpp"

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/file_writing.hpp"
#include "render/platform/gl.hpp"

namespace render {

namespace {

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

bool Screenshot::write(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = path + ": the window has no pixels to write";
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top; PNG's top to bottom. The window is opaque.
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        uint8_t* dst = flipped.data() + static_cast<size_t>(y) * row;
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    // Encoded in memory, then written under the writing rule: a full disk is an error, not an
    // empty PNG, and a link planted at the name is replaced, not followed.
    std::string png;
    if (stbi_write_png_to_func(appendBytes, &png, width, height, 4, flipped.data(),
                               static_cast<int>(row)) == 0) {
        error = path + ": cannot encode the PNG image";
        return false;
    }
    error = engine::writeFileAtomically(path, png, {.durable = false});
    return error.empty();
}

}  // namespace render
