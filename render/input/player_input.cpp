/*
 * Collects pointer, key, script and replayed input as it arrives and hands it to the game in
 * input(), called for the frame's input phase. A press is offered to the ad overlay first, then to
 * the driving controls, then to the UI, and waits in m_adInput or m_ui until input() takes it. Hit
 * tests read m_screen, which points at live objects, so it is emptied when an object goes and
 * rebuilt by layOutForEvent() before the next use. With a recorder set, what reaches the game is
 * written down; with a replay set, the record's entries replace the devices' presses and driving.
 */
#include "render/input/player_input.hpp"

#include <SDL_scancode.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/parts/vehicle_controller.hpp"
#include "render/platform/window.hpp"
#include "render/ui/hud_widgets.hpp"
#include "render/ui/screen_layout.hpp"
#include "runtime/session_player.hpp"
#include "runtime/session_recorder.hpp"

namespace render {

namespace {
// What a window opens at, in the units pointer events use.
const WindowOptions kDefaultWindow;

// The buttons that take a screen back a step, by object name.
constexpr std::string_view kBackButtons[] = {"Back", "No", "OK", "Save", "Exit"};

bool pausesOrResumes(const engine::Object& obj) {
    HudRole role = HudWidgets::roleOf(obj);
    return role == HudRole::Pause || role == HudRole::Resume;
}

// Names are compared whole, so an object called "Back" passes and one called "BackButton" does
// not.
bool takesAStepBack(const engine::Object& obj) {
    return pausesOrResumes(obj) || std::find(std::begin(kBackButtons), std::end(kBackButtons),
                                             obj.name()) != std::end(kBackButtons);
}
}  // namespace

// The handlers capture this object, so it has to outlive any script command that `systems` may
// still run. Hold also gets the world, because it looks its target up by path.
void PlayerInput::installCommands(runtime::Systems& systems) {
    using Kind = runtime::ScriptCommand::Kind;
    systems.setCommandHandler(Kind::Key,
                              [this](const runtime::ScriptCommand& c) { m_script.key(c); });
    systems.setCommandHandler(Kind::Hold,
                              [this](const runtime::ScriptCommand& c) { m_script.hold(m_rt, c); });
    systems.setCommandHandler(Kind::Release,
                              [this](const runtime::ScriptCommand& c) { m_script.release(c); });
}

// Asked for at each use and not stored, so a changed scheme counts from the next event or frame.
engine::ControlScheme PlayerInput::scheme() const {
    return engine::VehicleController::controlScheme();
}

void PlayerInput::layOut(float width, float height) {
    // Never set back: after a view's first call, layOutForEvent() stops using the default window
    // size.
    m_viewDraws = true;
    layOutAt(width, height);
}

void PlayerInput::layOutAt(float width, float height) {
    // At least 1 each way, so that pointerTilt() never divides by zero for a window with no area.
    m_screenW = std::max(width, 1.0f);
    m_screenH = std::max(height, 1.0f);
    m_screen.build(m_rt.tree(), m_rt.engine().adDisplay.banners, scheme(), m_screenW, m_screenH);
    m_layoutStale = false;
    // Has to follow the build, because placing a new ad's close button reads the elements just
    // laid out.
    watchFullScreenAd();
}

void PlayerInput::layOutForEvent() {
    // With no view, each call lays out afresh, so headless events see the current objects. With a
    // view, the drawn layout is kept unless an object has gone since, so presses hit what the
    // player sees.
    if (!m_viewDraws) {
        layOutAt(static_cast<float>(kDefaultWindow.width),
                 static_cast<float>(kDefaultWindow.height));
    } else if (m_layoutStale) {
        layOutAt(m_screenW, m_screenH);
    }
}

void PlayerInput::forgetLayout() {
    // Emptied at once and not merely marked stale, because the elements hold pointers to objects
    // that may be about to go.
    m_screen.clear();
    m_layoutStale = true;
}

// Gives nothing for an object that the layout does not hold, or for a driving control that the
// current scheme does not use, so a caller never presses at a place where nothing is drawn.
std::optional<UiBox> PlayerInput::boxOf(const engine::Object& obj) {
    layOutForEvent();
    const UiElement* element = UiLayout::find(m_screen.elements(), &obj);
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

bool PlayerInput::adBlocksGame() const {
    // With kAfterAdSeconds at 0.4, an ad last seen at 10.0 s still blocks at 10.3 s and no longer
    // at 10.4 s. Unscaled time lets the wait run out even while game time is stopped. The consent
    // form blocks while it is up but leaves no wait behind, since m_adLastSeen is set for
    // full-screen ads alone.
    return adModal() || (m_adLastSeen && m_rt.engine().clock.unscaledNow() - *m_adLastSeen <
                                             engine::toMicros(kAfterAdSeconds));
}

std::vector<AdButton> PlayerInput::adButtons() const {
    return AdOverlayLayout::buttons(m_rt.engine().adDisplay, m_adBoxes, m_screenW, m_screenH);
}

void PlayerInput::watchFullScreenAd() {
    const auto& shown = m_rt.engine().adDisplay.fullScreen;
    if (!shown) {
        // m_adLastSeen is kept here, as adBlocksGame() counts the wait after the ad from it.
        m_adBoxesFor = 0;
        return;
    }
    // Renewed on each call while the ad is up, so the wait runs from when it was last seen and not
    // from when it opened.
    m_adLastSeen = m_rt.engine().clock.unscaledNow();
    const UiBox screen{0, 0, m_screenW, m_screenH};
    // The same ad on the same screen size keeps its boxes, so the close button does not move under
    // a finger when the controls beneath change. A new handle or a resize places them again.
    if (shown->handle == m_adBoxesFor && screen.w == m_adBoxesScreen.w &&
        screen.h == m_adBoxesScreen.h) {
        return;
    }
    m_adBoxesFor = shown->handle;
    m_adBoxesScreen = screen;
    m_adBoxes = AdOverlayLayout::fullScreen(m_screenW, m_screenH, controlBoxes());
}

// Everything under the ad that a tap could press, and the banners, which take taps too.
std::vector<UiBox> PlayerInput::controlBoxes() const {
    std::vector<UiBox> boxes = m_screen.bannerBoxes();
    for (const UiElement& element : m_screen.elements()) {
        if (element.object->get<engine::Button>() != nullptr ||
            element.object->get<engine::InputField>() != nullptr) {
            boxes.push_back(element.box);
        }
    }
    const DriveControlBoxes drive = HudWidgets::driveBoxes(m_screen.elements(), scheme());
    // Each entry is optional: a control without a box in this scheme is skipped.
    for (const auto* control : {&drive.accelerator, &drive.brake, &drive.left, &drive.right,
                                &drive.wheel, &drive.handbrake, &drive.calibrate}) {
        if (*control) {
            boxes.push_back(**control);
        }
    }
    return boxes;
}

void PlayerInput::pointerTilt(float x) {
    if (scheme() == engine::ControlScheme::Tilt) {
        // Maps the screen's width to -1..1: on an 800 wide screen, x = 0 gives -1, 400 gives 0 and
        // 600 gives 0.5. The clamp covers a pointer reported beyond the edges.
        m_drive.setTilt(std::clamp(x / m_screenW * 2 - 1, -1.0f, 1.0f));
    }
}

void PlayerInput::pointerMove(int id, float x, float y) {
    if (adBlocksGame()) {
        return;
    }
    layOutForEvent();
    m_ui.pointerMove(x, y, m_screen.elements());
    m_drive.pointerMove(id, x, y, HudWidgets::driveBoxes(m_screen.elements(), scheme()));
    // A pointer resting on a pedal must not steer by where that pedal happens to be, so tilt
    // follows the pointer only while neither pedal is held.
    if (!m_drive.held(DriveControl::Accelerator) && !m_drive.held(DriveControl::Brake)) {
        pointerTilt(x);
    }
}

void PlayerInput::pointerDown(int id, float x, float y) {
    layOutForEvent();
    watchFullScreenAd();
    const engine::AdDisplay& ads = m_rt.engine().adDisplay;
    // The order matters: the ad overlay is tried first, so its buttons work while adBlocksGame()
    // holds everything else back. A press on a banner also stops here and does not reach a control
    // beneath it.
    if (m_adInput.pointerDown(id, x, y, adButtons()) || adBlocksGame() ||
        AdOverlayLayout::onBanner(ads, x, y, m_screenW, m_screenH)) {
        return;
    }
    // A driving control that takes the press keeps it from the UI, so one finger does not work
    // both.
    if (m_drive.pointerDown(id, x, y, HudWidgets::driveBoxes(m_screen.elements(), scheme()))) {
        return;
    }
    m_ui.pointerDown(id, x, y, m_screen.elements());
}

void PlayerInput::pointerUp(int id, float x, float y) {
    layOutForEvent();
    watchFullScreenAd();
    // The release goes to all three, whichever took the press, and even while an ad blocks the
    // game. Otherwise a pedal held when the ad came up would stay down after the finger had left.
    m_adInput.pointerUp(id, x, y, adButtons());
    m_drive.pointerUp(id);
    // A button held since before the overlay came up is let go without a press.
    m_ui.pointerUp(id, x, y, adBlocksGame() ? std::vector<UiElement>{} : m_screen.elements());
}

void PlayerInput::pressPause() {
    pressTopmost(pausesOrResumes);
}

// A full-screen ad's close button answers the back key once it shows, as on a phone.
void PlayerInput::pressBack() {
    layOutForEvent();
    // Places a new ad's boxes first, because adButtons() works from them.
    watchFullScreenAd();
    for (const AdButton& button : adButtons()) {
        if (button.kind == AdButtonKind::CloseFullScreen) {
            m_adInput.press(button);
            return;
        }
    }
    // Reached while an ad shows no close button yet too; pressTopmost() then presses nothing.
    pressTopmost(takesAStepBack);
}

void PlayerInput::pressTopmost(bool (*wanted)(const engine::Object&)) {
    layOutForEvent();
    watchFullScreenAd();
    if (adBlocksGame()) {
        return;
    }
    m_ui.pressFirst(m_screen.elements(), wanted);
}

// While a field has focus, Esc ends the typing and does not go back as well. Repeats of a held Esc
// are ignored after that, so going back takes a fresh press, whereas a held Backspace goes on
// deleting.
void PlayerInput::keyDown(int scancode, bool repeat) {
    layOutForEvent();
    if (typing()) {
        if (scancode == SDL_SCANCODE_BACKSPACE) {
            backspace();
        } else if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_ESCAPE) {
            stopTyping();
        }
    } else if (scancode == SDL_SCANCODE_ESCAPE && !repeat) {
        pressBack();
    }
}

void PlayerInput::scriptKey(int scancode, bool down) {
    // Guards the index into m_scriptKeys; 0 is SDL's unknown key.
    if (scancode <= 0 || scancode >= kScancodes) {
        return;
    }
    bool wasDown = m_scriptKeys[scancode] != 0;
    m_scriptKeys[scancode] = down ? 1 : 0;
    // Only the change from up to down counts as a key press. A second "down" for a key already
    // held leaves it held and does not press Esc again.
    if (down && !wasDown) {
        keyDown(scancode, false);
    }
}

void PlayerInput::typeText(const std::string& utf8) {
    m_ui.typeText(utf8);
    // Must come after the edit, since the record takes the text the field holds now.
    recordTyping();
}

void PlayerInput::backspace() {
    m_ui.backspace();
    recordTyping();
}

void PlayerInput::record(const runtime::SessionInput& input) {
    if (m_recorder != nullptr) {
        m_recorder->input(input);
    }
}

// Typing reaches a field as its new text, which is what a replay sets.
void PlayerInput::recordTyping() {
    if (m_recorder == nullptr) {
        return;
    }
    // The whole text is written, not the change: adding "e" to "Al" records "Ale". Without a
    // focused field there is nothing to record.
    if (engine::InputField* field = m_ui.focused()) {
        runtime::SessionInput typed;
        typed.kind = runtime::SessionInput::Kind::Text;
        typed.path = field->object().path();
        typed.text = field->text;
        record(typed);
    }
}

void PlayerInput::setBackground(runtime::World& rt, bool background) {
    runtime::SessionInput input;
    input.kind = runtime::SessionInput::Kind::Background;
    input.number = background ? 1 : 0;
    record(input);
    rt.setBackground(background);
}

void PlayerInput::windowSized(int width, int height) {
    // Repeated reports of one size are dropped. The remembered size starts at 0 × 0, so the first
    // real one passes.
    if (width == m_recordedWidth && height == m_recordedHeight) {
        return;
    }
    m_recordedWidth = width;
    m_recordedHeight = height;
    runtime::SessionInput input;
    input.kind = runtime::SessionInput::Kind::WindowSize;
    input.number = width;
    input.height = height;
    record(input);
}

// Needs a replay set. Entries of other kinds are passed over here; presses, driving, ad answers
// and quitting belong to replayFrameInputs(). A path that finds no field is logged and the replay
// goes on.
void PlayerInput::replayBeforeStep(runtime::World& rt) {
    using Kind = runtime::SessionInput::Kind;
    for (const runtime::SessionInput& input : m_replay->inputsOf(rt.engine().clock.frame())) {
        if (input.kind == Kind::Text) {
            engine::Object* obj = rt.tree().find(input.path);
            auto* field = obj != nullptr ? obj->get<engine::InputField>() : nullptr;
            if (field == nullptr) {
                rt.engine().log.error("replay: no input field at " + input.path);
            } else {
                field->setText(input.text);
            }
        } else if (input.kind == Kind::Background) {
            rt.setBackground(input.number != 0);
        } else if (input.kind == Kind::Network) {
            rt.engine().device.setNetworkReachable(input.number != 0);
        } else if (input.kind == Kind::Memory) {
            rt.engine().device.setMemoryMB(input.number);
        }
    }
}

// In a replay the sample is overwritten with the latest recorded one, which stays in force until
// the next Drive entry. That is why recording writes changes only: full throttle held for 60
// frames makes one entry. A first sample equal to the default is not written either, and a replay
// starts from the same default.
void PlayerInput::SessionTap::tap(DriveSample& sample) {
    if (m_input.m_replay != nullptr) {
        sample = recorded;
        return;
    }
    if (m_input.m_recorder == nullptr ||
        (sample.controls == recorded.controls && sample.engaged == recorded.engaged)) {
        return;
    }
    recorded = sample;
    runtime::SessionInput input;
    input.kind = runtime::SessionInput::Kind::Drive;
    input.throttle = sample.controls.throttle;
    input.brake = sample.controls.brake;
    input.steer = sample.controls.steering;
    input.handbrake = sample.controls.handbrake;
    input.engaged = sample.engaged;
    m_input.record(input);
}

// Does not check its range, so `scancode` must lie in 0..kScancodes - 1. Either source holds the
// key: the script letting go of W does not release it on the keyboard.
bool PlayerInput::keyHeld(int scancode) const {
    return m_scriptKeys[scancode] != 0 || (m_keyboard != nullptr && m_keyboard[scancode] != 0);
}

void PlayerInput::readKeys() {
    if (typing()) {
        // Clears the driving keys, so that a W or a space typed into a field does not move the
        // truck, nor does a key held since before the typing began.
        m_drive.setKeys(false, false, false, false, false);
        return;
    }
    m_drive.setKeys(keyHeld(SDL_SCANCODE_UP) || keyHeld(SDL_SCANCODE_W),
                    keyHeld(SDL_SCANCODE_DOWN) || keyHeld(SDL_SCANCODE_S),
                    keyHeld(SDL_SCANCODE_LEFT) || keyHeld(SDL_SCANCODE_A),
                    keyHeld(SDL_SCANCODE_RIGHT) || keyHeld(SDL_SCANCODE_D),
                    keyHeld(SDL_SCANCODE_SPACE));
}

// The devices' presses of this frame, written down when recording.
void PlayerInput::runFrameInputs(runtime::World& rt) {
    std::vector<AdButton> adPresses = m_adInput.takePresses();
    for (const AdButton& press : adPresses) {
        runtime::SessionInput input;
        input.kind = press.kind == AdButtonKind::CloseFullScreen
                         ? runtime::SessionInput::Kind::AdClose
                         : runtime::SessionInput::Kind::Consent;
        // One number carries the answer: the ad's handle for a close, 1 for consent given, 0 for
        // consent declined. replayFrameInputs() decodes it the same way.
        input.number = press.kind == AdButtonKind::CloseFullScreen
                           ? press.handle
                           : (press.kind == AdButtonKind::AcceptConsent ? 1 : 0);
        record(input);
    }
    AdOverlayInput::run(rt.engine().adDisplay, adPresses);
    // Presses made before an overlay came up still count.
    for (engine::Button* button : m_ui.takePresses()) {
        if (m_recorder != nullptr) {
            runtime::SessionInput input;
            input.kind = runtime::SessionInput::Kind::Press;
            // The path is read before press() runs, so it names the button as it stood when
            // pressed.
            input.path = button->object().path();
            record(input);
        }
        button->press();
    }
}

// The record's presses of this frame in place of the devices' (those a run script's keys make
// are in the record already).
void PlayerInput::replayFrameInputs(runtime::World& rt) {
    using Kind = runtime::SessionInput::Kind;
    // Taken and thrown away, so that device presses do not pile up during a replay and go off once
    // it ends.
    m_adInput.takePresses();
    m_ui.takePresses();
    std::vector<AdButton> adPresses;
    const auto& inputs = m_replay->inputsOf(rt.engine().clock.frame());
    for (const runtime::SessionInput& input : inputs) {
        if (input.kind == Kind::AdClose) {
            adPresses.push_back({AdButtonKind::CloseFullScreen, {}, input.number});
        } else if (input.kind == Kind::Consent) {
            adPresses.push_back(
                {input.number != 0 ? AdButtonKind::AcceptConsent : AdButtonKind::DeclineConsent,
                 {},
                 0});
        }
    }
    // Ad answers run before button presses, in the order runFrameInputs() uses, whatever their
    // order in the record.
    AdOverlayInput::run(rt.engine().adDisplay, adPresses);
    for (const runtime::SessionInput& input : inputs) {
        if (input.kind == Kind::Press) {
            engine::Object* obj = rt.tree().find(input.path);
            auto* button = obj != nullptr ? obj->get<engine::Button>() : nullptr;
            if (button == nullptr) {
                rt.engine().log.error("replay: no button at " + input.path);
            } else {
                button->press();
            }
        } else if (input.kind == Kind::Drive) {
            // Only stored here; it reaches the truck when m_driver.apply() passes its sample
            // through the tap later in the same input(). The record has no field for mayReverse,
            // so it is filled in as true.
            m_tap.recorded = {
                {input.throttle, input.brake, input.steer, input.handbrake, /*mayReverse=*/true},
                input.engaged};
        } else if (input.kind == Kind::Quit) {
            m_replayQuit.store(true);
        }
    }
}

void PlayerInput::input(runtime::World& rt) {
    const auto& shown = rt.engine().adDisplay.fullScreen;
    // A new ad needs a current layout before it is placed, or its close button could land on a
    // control that a stale, emptied layout does not show.
    if (shown && shown->handle != m_adBoxesFor) {
        layOutForEvent();
    }
    watchFullScreenAd();
    if (m_replay != nullptr) {
        replayFrameInputs(rt);
    } else {
        runFrameInputs(rt);
    }
    // Read after the presses, so a press that moves the focus already decides whether these keys
    // drive or type.
    readKeys();
    m_drive.update(static_cast<float>(engine::toSeconds(rt.engine().clock.unscaledDelta())));
    // Checked after the presses, so an ad that one of them brought up counts at once, and before
    // apply(), so the truck gets the released controls in this same frame.
    if (adModal()) {
        // Keys and held pedals stop driving the truck while the overlay covers the game.
        m_drive.releaseAll();
        m_ui.unfocus();
    }
    m_driver.apply(rt, m_drive, scheme(), &m_tap);
}

void PlayerInput::sceneUnloading(runtime::World&) {
    forgetLayout();
}

void PlayerInput::sceneLoaded(runtime::World&, runtime::Scene&) {
    // The old scene's objects are gone: nothing laid out before may be touched.
    forgetLayout();
    // A pedal held through the change must be pressed again in the new scene. Keys still held come
    // back with readKeys() in the next input().
    m_drive.releaseAll();
    m_ui.unfocus();
}

void PlayerInput::objectDestroyed(engine::Object&) {
    // The layout points at objects; the next drawn frame or event lays it out again.
    forgetLayout();
}

}  // namespace render
