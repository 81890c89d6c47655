#include "render/game_view.hpp"

#include <imgui.h>

#include <algorithm>

#include "engine/parts/image.hpp"
#include "engine/parts/route.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "engine/preference_store.hpp"
#include "render/ad_banner_layout.hpp"
#include "render/ad_hud_clearance.hpp"
#include "render/ad_overlay_painter.hpp"
#include "render/ad_panel_clearance.hpp"
#include "render/hud_widgets.hpp"
#include "render/imgui_gl_backend.hpp"
#include "render/picture_library.hpp"
#include "render/scene_collector.hpp"
#include "render/scene_renderer.hpp"
#include "render/ui_fonts.hpp"
#include "render/ui_painter.hpp"

namespace render {

namespace {

MaterialLibrary loadMaterials(runtime::World& rt) {
    std::vector<std::string> problems;
    const auto& content = rt.contentDir();
    // Named as the scene loader names files: from the content folder's own name.
    std::string label = (content.filename() / "materials.json").string();
    MaterialLibrary lib = MaterialLibrary::load(content / "materials.json", label, problems);
    for (const std::string& p : problems) {
        rt.engine().log.error(p);
    }
    return lib;
}

// An active, opaque image as large as the screen on a canvas hides the whole 3D view.
bool screenCovered(const std::vector<UiElement>& layout, float width, float height) {
    UiBox screen{0, 0, width, height};
    for (const UiElement& e : layout) {
        const auto* img = e.object->get<engine::Image>();
        if (img != nullptr && img->picture.name.empty() && img->shownAlpha() >= 1 &&
            img->fillAmount >= 1 && img->cornerRadius <= 0 && screen.inside(e.box)) {
            return true;
        }
    }
    return false;
}

// Beside the stored preferences, in the data directory.
std::filesystem::path textureCacheDir(runtime::World& rt) {
    const engine::PreferenceStore* prefs = rt.engine().prefs;
    if (prefs == nullptr) {
        return {};
    }
    return prefs->file().parent_path() / "cache" / "textures";
}

const engine::Route* activeRoute(runtime::World& rt) {
    for (const engine::Route* route : rt.tree().active<engine::Route>()) {
        if (route->enabled()) {
            return route;
        }
    }
    return nullptr;
}

}  // namespace

GameView::GameView(runtime::World& rt) : m_rt(rt), m_materials(loadMaterials(rt)) {
    IMGUI_CHECKVERSION();
    m_imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::string fontProblem;
    m_fonts = std::make_unique<UiFonts>(fontProblem);
    if (!fontProblem.empty()) {
        rt.engine().log.error(fontProblem);
    }
    m_backend = std::make_unique<ImGuiGlBackend>();
    m_scene = std::make_unique<SceneRenderer>(m_materials, rt.engine().log, textureCacheDir(rt));
    m_pictures = std::make_unique<PictureLibrary>(
        rt.contentDir(), std::string(UiFonts::kFontDir) + "/DejaVuSans-Bold.ttf", rt.engine().log);
    m_painter = std::make_unique<UiPainter>(*m_fonts, *m_pictures);
    m_adPainter = std::make_unique<AdOverlayPainter>(*m_fonts);
}

GameView::~GameView() {
    m_adPainter.reset();
    m_painter.reset();
    m_pictures.reset();
    m_scene.reset();
    m_backend.reset();
    m_fonts.reset();
    ImGui::DestroyContext(m_imgui);
}

engine::ControlScheme GameView::scheme() const {
    return engine::VehicleController::controlScheme();
}

void GameView::sceneUnloading(runtime::World&) {
    m_collector.clear();
}

void GameView::objectDestroyed(engine::Object& obj) {
    m_collector.forget(obj);
}

void GameView::sceneLoaded(runtime::World&, runtime::Scene&) {
    // The old scene's objects are gone: nothing laid out last frame may be touched.
    m_layout.clear();
    m_drive.releaseAll();
    m_ui.unfocus();
}

void GameView::draw(int pixelW, int pixelH, float screenW, float screenH, float seconds) {
    m_screenW = std::max(screenW, 1.0f);
    m_screenH = std::max(screenH, 1.0f);
    m_drive.update(seconds);
    engine::Engine& eng = m_rt.engine();
    UiLayout::layout(m_rt.tree(), m_screenW, m_screenH, m_layout);
    const engine::AdDisplay& ads = eng.adDisplay;
    std::vector<UiBox> bannerBoxes = AdBannerLayout::boxes(ads.banners, m_screenW, m_screenH);
    AdHudClearance::makeRoom(m_layout, bannerBoxes, scheme(), m_screenW, m_screenH);
    AdPanelClearance::makeRoom(m_layout, bannerBoxes, scheme(), m_screenW, m_screenH);
    const SceneSnapshot& snapshot = screenCovered(m_layout, m_screenW, m_screenH)
                                        ? m_nothing
                                        : m_collector.collect(m_rt.tree());
    m_scene->render(snapshot, eng.render, eng.device.qualityLevel(), pixelW, pixelH,
                    eng.clock.seconds(), nullptr);

    HudState hud;
    hud.time = eng.clock.seconds();
    hud.scheme = scheme();
    hud.drive = &m_drive;
    if (engine::Object* truck = m_rt.player()) {
        if (auto* vc = truck->get<engine::VehicleController>()) {
            hud.speedKmh = vc->speedKmh;
        }
        if (const engine::Route* route = activeRoute(m_rt)) {
            hud.route = RouteGuide::guide(route->points, truck->position(), truck->forward());
        }
    }
    ImGui::SetCurrentContext(m_imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(m_screenW, m_screenH);
    io.DeltaTime = std::max(seconds, 1e-4f);
    ImGui::NewFrame();
    m_painter->paint(*ImGui::GetBackgroundDrawList(), m_layout, m_ui, hud);
    m_adPainter->paint(*ImGui::GetBackgroundDrawList(), ads, bannerBoxes, m_screenW, m_screenH,
                       m_adInput.held());
    m_saveNotice.update(eng.prefs != nullptr && eng.prefs->saveFailing());
    m_saveNotice.paint(*ImGui::GetForegroundDrawList(), m_screenW);
    ImGui::Render();
    m_backend->render(*ImGui::GetDrawData(), pixelW, pixelH);
}

void GameView::pointerTilt(float x) {
    if (scheme() == engine::ControlScheme::Tilt) {
        m_drive.setTilt(std::clamp(x / m_screenW * 2 - 1, -1.0f, 1.0f));
    }
}

bool GameView::adModal() const {
    return AdOverlayLayout::modal(m_rt.engine().adDisplay);
}

std::vector<AdButton> GameView::adButtons() const {
    return AdOverlayLayout::buttons(m_rt.engine().adDisplay, m_screenW, m_screenH);
}

void GameView::pointerMove(int id, float x, float y) {
    if (adModal()) {
        return;
    }
    m_ui.pointerMove(x, y, m_layout);
    m_drive.pointerMove(id, x, y, HudWidgets::driveBoxes(m_layout, scheme()));
    if (!m_drive.held(DriveControl::Accelerator) && !m_drive.held(DriveControl::Brake)) {
        pointerTilt(x);
    }
}

void GameView::pointerDown(int id, float x, float y) {
    const engine::AdDisplay& ads = m_rt.engine().adDisplay;
    if (m_adInput.pointerDown(id, x, y, adButtons()) || adModal() ||
        AdOverlayLayout::onBanner(ads, x, y, m_screenW, m_screenH)) {
        return;
    }
    if (m_drive.pointerDown(id, x, y, HudWidgets::driveBoxes(m_layout, scheme()))) {
        return;
    }
    m_ui.pointerDown(id, x, y, m_layout);
}

void GameView::pointerUp(int id, float x, float y) {
    m_adInput.pointerUp(id, x, y, adButtons());
    m_drive.pointerUp(id);
    // A button held since before the overlay came up is let go without a press.
    m_ui.pointerUp(id, x, y, adModal() ? std::vector<UiElement>{} : m_layout);
}

void GameView::pressPause() {
    if (adModal()) {
        return;
    }
    m_ui.pressFirst(m_layout, [](const engine::Object& obj) {
        HudRole role = HudWidgets::roleOf(obj);
        return role == HudRole::Pause || role == HudRole::Resume;
    });
}

void GameView::input(runtime::World& rt) {
    m_adInput.runPresses(rt.engine().adDisplay);
    // Presses made before an overlay came up still count.
    for (engine::Button* button : m_ui.takePresses()) {
        button->press();
    }
    if (adModal()) {
        // Keys and held pedals stop driving the truck while the overlay covers the game.
        m_drive.releaseAll();
        m_ui.unfocus();
    }
    m_driver.apply(rt, m_drive, scheme());
}

}  // namespace render
