#pragma once
// GLSL ES 3.00 sources of the 3D view: lit surfaces, the shadow-map depth pass and the sky.

namespace render {

struct SceneShaders {
    static constexpr int kMaxLights = 8;

    static const char* litVertex();
    static const char* litFragment();
    static const char* depthVertex();
    static const char* depthFragment();
    static const char* skyVertex();
    static const char* skyFragment();
};

}  // namespace render
