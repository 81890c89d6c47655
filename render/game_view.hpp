#pragma once
// The window's view of the running game: each frame it draws the 3D scene and the canvases,
// and in the frame's input phase it runs the UI presses and hands the player's driving input
// to the truck while its driving controls are active. Pointer and key events reach it from
// the window loop.

#include <memory>
#include <string>
#include <vector>

#include "render/ad_overlay_input.hpp"
#include "render/drive_input.hpp"
#include "render/material_library.hpp"
#include "render/save_notice.hpp"
#include "render/scene_collector.hpp"
#include "render/truck_driver.hpp"
#include "render/ui_input.hpp"
#include "render/ui_layout.hpp"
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
    // Needs the window's GL context to be current.
    explicit GameView(runtime::World& rt);
    ~GameView() override;

    // Draws a frame: `pixelW` × `pixelH` is the framebuffer, `screenW` × `screenH` the window
    // in the units pointer events use.
    void draw(int pixelW, int pixelH, float screenW, float screenH, float seconds);

    // Input from the window, in screen units.
    void pointerMove(int id, float x, float y);
    void pointerDown(int id, float x, float y);
    void pointerUp(int id, float x, float y);
    // Esc: the pause button, or resume while paused.
    void pressPause();
    void typeText(const std::string& utf8) { m_ui.typeText(utf8); }
    void backspace() { m_ui.backspace(); }
    bool typing() const { return m_ui.focused() != nullptr; }
    void stopTyping() { m_ui.unfocus(); }
    DriveInput& drive() { return m_drive; }
    // What the last frame's 3D view drew.
    const SceneRenderer& sceneRenderer() const { return *m_scene; }

    // runtime::System
    void input(runtime::World& rt) override;
    void sceneUnloading(runtime::World& rt) override;
    void sceneLoaded(runtime::World& rt, runtime::Scene& scene) override;
    void objectDestroyed(engine::Object& obj) override;

  private:
    engine::ControlScheme scheme() const;
    void pointerTilt(float x);
    // A full-screen ad or the consent form is up: presses reach only its buttons.
    bool adModal() const;
    std::vector<AdButton> adButtons() const;

    runtime::World& m_rt;
    MaterialLibrary m_materials;
    ImGuiContext* m_imgui = nullptr;
    std::unique_ptr<UiFonts> m_fonts;
    std::unique_ptr<ImGuiGlBackend> m_backend;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<PictureLibrary> m_pictures;
    std::unique_ptr<UiPainter> m_painter;
    std::unique_ptr<AdOverlayPainter> m_adPainter;
    UiInput m_ui;
    AdOverlayInput m_adInput;
    DriveInput m_drive;
    std::vector<UiElement> m_layout;
    SceneCollector m_collector;
    const SceneSnapshot m_nothing;  // drawn while an opaque panel covers the screen
    float m_screenW = 1, m_screenH = 1;
    SaveNotice m_saveNotice;
    TruckDriver m_driver;
};

}  // namespace render
