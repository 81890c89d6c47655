#pragma once
// GLSL ES 3.00 sources of the 3D view: lit surfaces, the shadow-map depth pass and the sky.

#include <string>

namespace render {

struct SceneShaders {
    static constexpr int kMaxLights = 8;

    static const char* litVertex();
    // shadowMode 0 none, 1 hard, 2 soft (4 taps), 3 softer (9 taps); pointLights (0 to
    // kMaxLights) is the number of point and spot lights shaded.
    static std::string litFragment(int shadowMode, int pointLights);
    static const char* depthVertex();
    static const char* depthFragment();
    static const char* skyVertex();
    static const char* skyFragment();
};

}  // namespace render
