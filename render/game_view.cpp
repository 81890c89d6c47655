/*
 * Draws each frame in a fixed order: lay out the canvases, render the 3D scene, then paint the UI,
 * the ads and the save notice in one ImGui frame. The layout made at the start of a draw serves
 * both the test for a covered screen and the painting, so the two agree. Between frames, the scene
 * callbacks prepare textures after a load and drop collector entries for objects that go. The
 * painters are built on the fonts and pictures, and everything on the ImGui context, so setup and
 * teardown run in opposite orders.
 */
#include "render/game_view.hpp"

#include <imgui.h>

#include <algorithm>
#include <set>

#include "engine/core/object.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/engine.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/mesh_renderer.hpp"
#include "engine/parts/route.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "engine/services/preference_store.hpp"
#include "render/platform/clipboard.hpp"
#include "render/platform/imgui_gl_backend.hpp"
#include "render/scene/scene_collector.hpp"
#include "render/scene/scene_renderer.hpp"
#include "render/scene/texture_folder.hpp"
#include "render/ui/ad_overlay_painter.hpp"
#include "render/ui/picture_library.hpp"
#include "render/ui/ui_fonts.hpp"
#include "render/ui/ui_painter.hpp"
#include "runtime/scene.hpp"

namespace render {

namespace {

MaterialLibrary loadMaterials(runtime::World& rt) {
    std::vector<std::string> problems;
    const auto& content = rt.contentDir();
    // Named as the scene loader names files: from the content folder's own name. The scene
    // loader has read the file (and reported a broken one); its document is shared here.
    std::string label = (content.filename() / "materials.json").string();
    const nlohmann::json* table = rt.materialsTable();
    // Without a table the library is a default one and nothing is logged here; with one, each
    // problem found is logged and the library is still used.
    MaterialLibrary lib =
        table != nullptr ? MaterialLibrary::parse(*table, label, problems) : MaterialLibrary{};
    for (const std::string& p : problems) {
        rt.engine().log.error(p);
    }
    return lib;
}

// An active, opaque image as large as the screen on a canvas hides the whole 3D view.
bool screenCovered(const std::vector<UiElement>& layout, float width, float height) {
    UiBox screen{0, 0, width, height};
    for (const UiElement& e : layout) {
        // An image with a named picture does not count, since its pixels may be transparent. The
        // box test asks whether the screen lies inside the element, so a larger panel counts too.
        // A panel fading at alpha 0.99 keeps the 3D view drawn, and two half-screen panels are not
        // added together.
        const auto* img = e.object->get<engine::Image>();
        if (img != nullptr && img->picture.name.empty() && img->shownAlpha() >= 1 &&
            img->fillAmount >= 1 && img->cornerRadius <= 0 && screen.inside(e.box)) {
            return true;
        }
    }
    return false;
}

// The first enabled route in the tree's order wins; null when there is none, which leaves the HUD
// without route guidance.
const engine::Route* activeRoute(runtime::World& rt) {
    for (const engine::Route* route : rt.tree().active<engine::Route>()) {
        if (route->enabled()) {
            return route;
        }
    }
    return nullptr;
}

}  // namespace

GameView::GameView(runtime::World& rt, PlayerInput& input, const std::filesystem::path& texturesDir)
    : m_rt(rt), m_input(input), m_materials(loadMaterials(rt)) {
    IMGUI_CHECKVERSION();
    m_imgui = ImGui::CreateContext();
    // CreateContext makes the new context current only if there was none, so it is selected
    // explicitly before its settings are touched.
    ImGui::SetCurrentContext(m_imgui);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::string fontProblem;
    m_fonts = std::make_unique<UiFonts>(fontProblem);
    if (!fontProblem.empty()) {
        rt.engine().log.error(fontProblem);
    }
    rt.engine().app.setClipboardWriter(writeClipboard);
    m_backend = std::make_unique<ImGuiGlBackend>();
    m_scene = std::make_unique<SceneRenderer>(m_materials, rt.engine().log, texturesDir);
    m_pictures = std::make_unique<PictureLibrary>(
        rt.contentDir(), std::string(UiFonts::kFontDir) + "/DejaVuSans-Bold.ttf", rt.engine().log,
        texturesDir);
    m_painter = std::make_unique<UiPainter>(*m_fonts, *m_pictures);
    m_adPainter = std::make_unique<AdOverlayPainter>(*m_fonts);
}

GameView::~GameView() {
    m_rt.engine().app.setClipboardWriter(nullptr);
    // Released by hand, last built first: members are otherwise destroyed after this body ends,
    // when the ImGui context is already gone.
    m_adPainter.reset();
    m_painter.reset();
    m_pictures.reset();
    m_scene.reset();
    m_backend.reset();
    m_fonts.reset();
    ImGui::DestroyContext(m_imgui);
}

void GameView::sceneUnloading(runtime::World&) {
    // The collector lives across scenes, so it is emptied here and told of each destroyed object
    // in between; otherwise it could keep entries for objects that no longer exist.
    m_collector.clear();
}

namespace {

void collectMaterials(const engine::Object& obj, std::set<std::string>& names) {
    // Walks the whole subtree without asking whether an object is active. The set merges repeats,
    // so ten objects sharing one material ask for its textures once.
    if (const auto* renderer = obj.get<engine::MeshRenderer>()) {
        for (const engine::Material& m : renderer->materials) {
            names.insert(m.name);
        }
    }
    for (const auto& child : obj.children()) {
        collectMaterials(*child, names);
    }
}

}  // namespace

// Once per load, inactive objects included: what a level shows later is ready before its
// first frame, while the previous scene's loading panel is still on screen.
void GameView::sceneLoaded(runtime::World&, runtime::Scene& scene) {
    std::set<std::string> names;
    for (const auto& root : scene.roots) {
        collectMaterials(*root, names);
    }
    m_scene->prepareTextures({names.begin(), names.end()});
}

void GameView::objectDestroyed(engine::Object& obj) {
    m_collector.forget(obj);
}

void GameView::draw(int pixelW, int pixelH, float screenW, float screenH, float seconds) {
    // A window reported as 0 wide or high is treated as 1, so layout and ImGui get a positive
    // size.
    screenW = std::max(screenW, 1.0f);
    screenH = std::max(screenH, 1.0f);
    engine::Engine& eng = m_rt.engine();
    m_input.layOut(screenW, screenH);
    const std::vector<UiElement>& layout = m_input.layout();
    const engine::AdDisplay& ads = eng.adDisplay;
    // A covered screen skips the walk over the scene tree but still renders, with an empty
    // snapshot.
    const SceneSnapshot& snapshot =
        screenCovered(layout, screenW, screenH) ? m_nothing : m_collector.collect(m_rt.tree());
    // The scene's textures are read while it draws; what goes wrong there is this game's log.
    TextureFolder::ReportTo texturesReport(eng.log);
    m_scene->render(snapshot, eng.render, eng.device.qualityLevel(), pixelW, pixelH,
                    eng.clock.seconds(), nullptr);

    HudState hud;
    hud.time = eng.clock.seconds();
    hud.scheme = engine::VehicleController::controlScheme();
    hud.drive = m_input.drive().state();
    // With no player the speed, steering and route keep their HudState defaults.
    if (engine::Object* truck = m_rt.player()) {
        if (auto* vc = truck->get<engine::VehicleController>()) {
            hud.speedKmh = vc->speedKmh;
            hud.steering = vc->steering;
        }
        if (const engine::Route* route = activeRoute(m_rt)) {
            hud.route = RouteGuide::guide(route->points, truck->position(), truck->forward());
        }
    }
    ImGui::SetCurrentContext(m_imgui);
    ImGuiIO& io = ImGui::GetIO();
    // ImGui works in window units and the backend gets the framebuffer size apart: a 1280 × 720
    // window may have 2560 × 1440 pixels, and the UI still uses the coordinates pointer events
    // use.
    io.DisplaySize = ImVec2(screenW, screenH);
    // ImGui asserts that the time step is above zero, so a frame of 0 seconds is passed as 0.0001.
    io.DeltaTime = std::max(seconds, 1e-4f);
    ImGui::NewFrame();
    m_painter->paint(*ImGui::GetBackgroundDrawList(), layout, m_input.ui().pointerState(), hud);
    // Goes to the same background list after the UI, so ads cover it; the save notice uses the
    // foreground list and stays above both.
    m_adPainter->paint(*ImGui::GetBackgroundDrawList(), ads, m_input.bannerBoxes(),
                       m_input.fullScreenAdBoxes(), screenW, screenH, m_input.adInput().held());
    m_saveNotice.update(eng.prefs != nullptr && eng.prefs->saveFailing());
    m_saveNotice.paint(*ImGui::GetForegroundDrawList(), screenW);
    ImGui::Render();
    m_backend->render(*ImGui::GetDrawData(), pixelW, pixelH);
}

}  // namespace render
