#include "render/player_input.hpp"

#include <SDL_scancode.h>

#include <algorithm>

#include "engine/parts/vehicle_controller.hpp"
#include "render/ad_banner_layout.hpp"
#include "render/ad_hud_clearance.hpp"
#include "render/ad_panel_clearance.hpp"
#include "render/hud_widgets.hpp"
#include "render/window.hpp"

namespace render {

namespace {
// What a window opens at, in the units pointer events use.
const WindowOptions kDefaultWindow;
}  // namespace

void PlayerInput::installCommands(runtime::Systems& systems) {
    using Kind = runtime::ScriptCommand::Kind;
    systems.setCommandHandler(Kind::Key,
                              [this](const runtime::ScriptCommand& c) { m_script.key(c); });
    systems.setCommandHandler(Kind::Hold,
                              [this](const runtime::ScriptCommand& c) { m_script.hold(m_rt, c); });
    systems.setCommandHandler(Kind::Release,
                              [this](const runtime::ScriptCommand& c) { m_script.release(c); });
}

engine::ControlScheme PlayerInput::scheme() const {
    return engine::VehicleController::controlScheme();
}

void PlayerInput::layOut(float width, float height) {
    m_viewDraws = true;
    layOutAt(width, height);
}

void PlayerInput::layOutAt(float width, float height) {
    m_screenW = std::max(width, 1.0f);
    m_screenH = std::max(height, 1.0f);
    UiLayout::layout(m_rt.tree(), m_screenW, m_screenH, m_layout);
    AdBannerLayout::boxes(m_rt.engine().adDisplay.banners, m_screenW, m_screenH, m_bannerBoxes);
    AdHudClearance::makeRoom(m_layout, m_bannerBoxes, scheme(), m_screenW, m_screenH);
    AdPanelClearance::makeRoom(m_layout, m_bannerBoxes, scheme(), m_screenW, m_screenH);
    m_layoutStale = false;
}

void PlayerInput::layOutForEvent() {
    if (!m_viewDraws) {
        layOutAt(static_cast<float>(kDefaultWindow.width),
                 static_cast<float>(kDefaultWindow.height));
    } else if (m_layoutStale) {
        layOutAt(m_screenW, m_screenH);
    }
}

void PlayerInput::forgetLayout() {
    m_layout.clear();
    m_layoutStale = true;
}

std::optional<UiBox> PlayerInput::boxOf(const engine::Object& obj) {
    layOutForEvent();
    const UiElement* element = UiLayout::find(m_layout, &obj);
    if (element == nullptr) {
        return std::nullopt;
    }
    HudRole role = HudWidgets::roleOf(obj);
    DriveControl control = HudWidgets::controlIn(role, scheme());
    if (HudWidgets::isDriveControl(role) && control == DriveControl::None) {
        return std::nullopt;  // another scheme's control, not drawn
    }
    // The tilt level takes presses only on its bar.
    if (control == DriveControl::Calibrate) {
        return HudWidgets::tiltLevelBox(element->box);
    }
    return element->box;
}

bool PlayerInput::adModal() const {
    return AdOverlayLayout::modal(m_rt.engine().adDisplay);
}

std::vector<AdButton> PlayerInput::adButtons() const {
    return AdOverlayLayout::buttons(m_rt.engine().adDisplay, m_screenW, m_screenH);
}

void PlayerInput::pointerTilt(float x) {
    if (scheme() == engine::ControlScheme::Tilt) {
        m_drive.setTilt(std::clamp(x / m_screenW * 2 - 1, -1.0f, 1.0f));
    }
}

void PlayerInput::pointerMove(int id, float x, float y) {
    if (adModal()) {
        return;
    }
    layOutForEvent();
    m_ui.pointerMove(x, y, m_layout);
    m_drive.pointerMove(id, x, y, HudWidgets::driveBoxes(m_layout, scheme()));
    if (!m_drive.held(DriveControl::Accelerator) && !m_drive.held(DriveControl::Brake)) {
        pointerTilt(x);
    }
}

void PlayerInput::pointerDown(int id, float x, float y) {
    layOutForEvent();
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

void PlayerInput::pointerUp(int id, float x, float y) {
    layOutForEvent();
    m_adInput.pointerUp(id, x, y, adButtons());
    m_drive.pointerUp(id);
    // A button held since before the overlay came up is let go without a press.
    m_ui.pointerUp(id, x, y, adModal() ? std::vector<UiElement>{} : m_layout);
}

void PlayerInput::pressPause() {
    if (adModal()) {
        return;
    }
    layOutForEvent();
    m_ui.pressFirst(m_layout, [](const engine::Object& obj) {
        HudRole role = HudWidgets::roleOf(obj);
        return role == HudRole::Pause || role == HudRole::Resume;
    });
}

void PlayerInput::keyDown(int scancode, bool repeat) {
    layOutForEvent();
    if (typing()) {
        if (scancode == SDL_SCANCODE_BACKSPACE) {
            backspace();
        } else if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_ESCAPE) {
            stopTyping();
        }
    } else if (scancode == SDL_SCANCODE_ESCAPE && !repeat) {
        pressPause();
    }
}

void PlayerInput::scriptKey(int scancode, bool down) {
    if (scancode <= 0 || scancode >= kScancodes) {
        return;
    }
    bool wasDown = m_scriptKeys[scancode] != 0;
    m_scriptKeys[scancode] = down ? 1 : 0;
    if (down && !wasDown) {
        keyDown(scancode, false);
    }
}

void PlayerInput::typeText(const std::string& utf8) {
    m_ui.typeText(utf8);
}

void PlayerInput::backspace() {
    m_ui.backspace();
}

bool PlayerInput::keyHeld(int scancode) const {
    return m_scriptKeys[scancode] != 0 || (m_keyboard != nullptr && m_keyboard[scancode] != 0);
}

void PlayerInput::readKeys() {
    if (typing()) {
        m_drive.setKeys(false, false, false, false, false);
        return;
    }
    m_drive.setKeys(keyHeld(SDL_SCANCODE_UP) || keyHeld(SDL_SCANCODE_W),
                    keyHeld(SDL_SCANCODE_DOWN) || keyHeld(SDL_SCANCODE_S),
                    keyHeld(SDL_SCANCODE_LEFT) || keyHeld(SDL_SCANCODE_A),
                    keyHeld(SDL_SCANCODE_RIGHT) || keyHeld(SDL_SCANCODE_D),
                    keyHeld(SDL_SCANCODE_SPACE));
}

void PlayerInput::input(runtime::World& rt) {
    m_adInput.runPresses(rt.engine().adDisplay);
    // Presses made before an overlay came up still count.
    for (engine::Button* button : m_ui.takePresses()) {
        button->press();
    }
    readKeys();
    m_drive.update(static_cast<float>(engine::toSeconds(rt.engine().clock.unscaledDelta())));
    if (adModal()) {
        // Keys and held pedals stop driving the truck while the overlay covers the game.
        m_drive.releaseAll();
        m_ui.unfocus();
    }
    m_driver.apply(rt, m_drive, scheme());
}

void PlayerInput::sceneUnloading(runtime::World&) {
    forgetLayout();
}

void PlayerInput::sceneLoaded(runtime::World&, runtime::Scene&) {
    // The old scene's objects are gone: nothing laid out before may be touched.
    forgetLayout();
    m_drive.releaseAll();
    m_ui.unfocus();
}

void PlayerInput::objectDestroyed(engine::Object&) {
    // The layout points at objects; the next drawn frame or event lays it out again.
    forgetLayout();
}

}  // namespace render
