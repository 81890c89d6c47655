#pragma once
// The window's view of the running game: each frame it draws the 3D scene and the canvases,
// laid out by the player's input so that presses reach what is drawn.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/input/player_input.hpp"
#include "render/scene/material_library.hpp"
#include "render/scene/scene_collector.hpp"
#include "render/ui/save_notice.hpp"
#include "runtime/system.hpp"
#include "runtime/world.hpp"

struct ImGuiContext;

namespace render {

class SceneRenderer;
class ImGuiGlBackend;
class UiFonts;
class PictureLibrary;
class UiPainter;
class AdOverlayPainter;

class GameView : public runtime::System {
  public:
    // Needs the window's GL context to be current. `texturesDir`: the build's textures folder
    // (empty: every texture is made in memory).
    GameView(runtime::World& rt, PlayerInput& input, const std::filesystem::path& texturesDir = {});
    ~GameView() override;

    // Draws a frame: `pixelW` × `pixelH` is the framebuffer, `screenW` × `screenH` the window
    // in the units pointer events use.
    void draw(int pixelW, int pixelH, float screenW, float screenH, float seconds);

    // What the last frame's 3D view drew.
    const SceneRenderer& sceneRenderer() const { return *m_scene; }

    // runtime::System
    void sceneUnloading(runtime::World& rt) override;
    void sceneLoaded(runtime::World& rt, runtime::Scene& scene) override;
    void objectDestroyed(engine::Object& obj) override;

  private:
    runtime::World& m_rt;
    PlayerInput& m_input;
    MaterialLibrary m_materials;
    ImGuiContext* m_imgui = nullptr;
    std::unique_ptr<UiFonts> m_fonts;
    std::unique_ptr<ImGuiGlBackend> m_backend;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<PictureLibrary> m_pictures;
    std::unique_ptr<UiPainter> m_painter;
    std::unique_ptr<AdOverlayPainter> m_adPainter;
    SceneCollector m_collector;
    const SceneSnapshot m_nothing;  // drawn while an opaque panel covers the screen
    SaveNotice m_saveNotice;
};

}  // namespace render
