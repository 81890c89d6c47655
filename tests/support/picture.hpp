#pragma once
// A screenshot read back as RGB, with the measures the screenshot tests judge it by.

#include <stb_image.h>

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace testing_support {

struct Pixel {
    float r, g, b;
};

struct Picture {
    using Pixel = testing_support::Pixel;

    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // The PNG at `path`, or nothing when there is none (the run made no picture).
    static std::optional<Picture> load(const std::filesystem::path& path) {
        Picture pic;
        int channels = 0;
        unsigned char* data =
            stbi_load(path.string().c_str(), &pic.width, &pic.height, &channels, 3);
        if (data == nullptr) {
            return std::nullopt;
        }
        pic.rgb.assign(data, data + static_cast<size_t>(pic.width * pic.height * 3));
        stbi_image_free(data);
        return pic;
    }

    Pixel at(int x, int y) const {
        const unsigned char* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The share of pixels in the rectangle (fractions of the picture) that pass `test`.
    template <class Test>
    float share(float x0, float y0, float x1, float y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                hits += test(at(x, y)) ? 1 : 0;
                ++all;
            }
        }
        return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0;
    }
    size_t distinctColours() const {
        std::set<unsigned> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            seen.insert(static_cast<unsigned>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
        }
        return seen.size();
    }
    // A 4×4×4 colour histogram of the picture below `top` (a fraction: the sky is left out).
    std::array<float, 64> histogram(float top) const {
        std::array<float, 64> bins{};
        int all = 0;
        for (int y = static_cast<int>(top * height); y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
                bins[static_cast<size_t>((p[0] / 64) * 16 + (p[1] / 64) * 4 + p[2] / 64)] += 1;
                ++all;
            }
        }
        for (float& b : bins) {
            b /= static_cast<float>(all > 0 ? all : 1);
        }
        return bins;
    }
};

}  // namespace testing_support
