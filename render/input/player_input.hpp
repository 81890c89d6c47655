#pragma once
// The player's input, one path for the window and headless runs alike: pointer presses on the
// ad overlay, the on-screen driving controls and the UI; keys by SDL scancode (Esc pauses,
// editing keys while typing, the driving keys read every frame); and, in the frame's input
// phase, the UI presses and the driving input handed to the truck. Needs no GL. The window's
// view lays the UI out for each frame it draws, and presses reach what it drew; until a view
// does, the UI is laid out at the window's default size whenever an event needs it.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/input/ad_overlay_input.hpp"
#include "render/input/drive_input.hpp"
#include "render/input/script_input.hpp"
#include "render/input/truck_driver.hpp"
#include "render/input/ui_input.hpp"
#include "render/ui/screen_layout.hpp"
#include "render/ui/ui_layout.hpp"
#include "runtime/system.hpp"
#include "runtime/systems.hpp"
#include "runtime/world.hpp"

namespace runtime {
class SessionPlayer;
class SessionRecorder;
struct SessionInput;
}  // namespace runtime

namespace render {

class PlayerInput : public runtime::System {
  public:
    // SDL's scancodes fit below this.
    static constexpr int kScancodes = 512;

    explicit PlayerInput(runtime::World& rt) : m_rt(rt) {}

    // Answers the run-script commands that act as the player's keyboard and fingers.
    void installCommands(runtime::Systems& systems);

    // Lays the UI out for a screen of `width` × `height`, the HUD making room for the
    // banners. Called by the window's view for every frame it draws.
    void layOut(float width, float height);
    const std::vector<UiElement>& layout() const { return m_screen.elements(); }
    const std::vector<UiBox>& bannerBoxes() const { return m_screen.bannerBoxes(); }
    // Where a laid-out object is on the screen now; nothing when it is not shown.
    std::optional<UiBox> boxOf(const engine::Object& obj);

    // Pointer (mouse or finger) events in screen units.
    void pointerMove(int id, float x, float y);
    void pointerDown(int id, float x, float y);
    void pointerUp(int id, float x, float y);

    // A key went down (SDL scancode): Esc is the back key (pressBack); while a field has focus,
    // Backspace deletes and Return or Esc ends the typing.
    void keyDown(int scancode, bool repeat);
    // The pause button, or resume while paused (a gamepad's Start).
    void pressPause();
    // The back key of a phone (Esc, or a gamepad's Back): pause or resume a drive, dismiss the
    // dialog on top (its Back, No, OK or Save), or on the main menu ask to exit. Presses
    // nothing where none of these can be tapped (the first start's profile, a failed level).
    void pressBack();
    // The window's keyboard state by scancode, read every frame; null for none.
    void setKeyboard(const uint8_t* state) { m_keyboard = state; }
    // A key held or let go by the run script, read every frame beside the keyboard's.
    void scriptKey(int scancode, bool down);

    void typeText(const std::string& utf8);
    void backspace();
    bool typing() const { return m_ui.focused() != nullptr; }
    void stopTyping() { m_ui.unfocus(); }

    // The app leaves for the background or comes back (the window's minimise and focus).
    void setBackground(runtime::World& rt, bool background);

    // A record written of every input that reaches the game; null for none.
    void setRecorder(runtime::SessionRecorder* recorder) { m_recorder = recorder; }
    // A record whose inputs take the place of the devices' from now on; null for the devices.
    void setReplay(const runtime::SessionPlayer* replay) { m_replay = replay; }
    // A replay's inputs that the window's events gave before this frame's step.
    void replayBeforeStep(runtime::World& rt);
    // Raised in the frame a replayed record quits in; the frame loop quits on it (quitWhen).
    const std::atomic<bool>& replayQuit() const { return m_replayQuit; }
    // The window's size in pointer units, recorded when it changes.
    void windowSized(int width, int height);

    DriveInput& drive() { return m_drive; }
    const UiInput& ui() const { return m_ui; }
    const AdOverlayInput& adInput() const { return m_adInput; }
    // The full-screen ad's parts as drawn, its close button placed when the ad came up.
    const FullScreenAdBoxes& fullScreenAdBoxes() const { return m_adBoxes; }
    // How long after a full-screen ad has gone presses still do not reach the game, so that
    // the second tap of a double tap on its close button lands on nothing.
    static constexpr double kAfterAdSeconds = 0.4;

    // runtime::System
    void input(runtime::World& rt) override;
    void sceneUnloading(runtime::World& rt) override;
    void sceneLoaded(runtime::World& rt, runtime::Scene& scene) override;
    void objectDestroyed(engine::Object& obj) override;

  private:
    // The seam where a record meets the drive controller's output.
    class SessionTap : public DriveTap {
      public:
        explicit SessionTap(PlayerInput& input) : m_input(input) {}
        void tap(DriveSample& sample) override;
        DriveSample recorded;  // as last written, or as the replay has it now

      private:
        PlayerInput& m_input;
    };

    engine::ControlScheme scheme() const;
    void record(const runtime::SessionInput& input);
    void recordTyping();
    void runFrameInputs(runtime::World& rt);
    void replayFrameInputs(runtime::World& rt);
    void layOutAt(float width, float height);
    // Lays the UI out at the default size while no view draws it, and again at the drawn size
    // when objects it held have gone since the view drew.
    void layOutForEvent();
    // A key's press of the topmost button a tap could reach that passes `wanted`; none while a
    // full-screen ad is up.
    void pressTopmost(bool (*wanted)(const engine::Object&));
    void forgetLayout();
    bool keyHeld(int scancode) const;
    void readKeys();
    void pointerTilt(float x);
    // A full-screen ad or the consent form is up: presses reach only its buttons.
    bool adModal() const;
    // The overlay is up, or a full-screen ad went less than kAfterAdSeconds ago.
    bool adBlocksGame() const;
    std::vector<AdButton> adButtons() const;
    // Keeps the time a full-screen ad was last seen up, and places a new ad's close button
    // clear of what the layout shows under it.
    void watchFullScreenAd();
    std::vector<UiBox> controlBoxes() const;

    runtime::World& m_rt;
    UiInput m_ui;
    AdOverlayInput m_adInput;
    FullScreenAdBoxes m_adBoxes;
    int m_adBoxesFor = 0;  // the ad they were placed for, 0 for none
    UiBox m_adBoxesScreen;
    std::optional<engine::Micros> m_adLastSeen;  // real time
    DriveInput m_drive;
    TruckDriver m_driver;
    ScriptInput m_script{*this};
    ScreenLayout m_screen;
    float m_screenW = 1, m_screenH = 1;
    bool m_viewDraws = false;
    bool m_layoutStale = false;
    const uint8_t* m_keyboard = nullptr;
    std::array<uint8_t, kScancodes> m_scriptKeys{};
    runtime::SessionRecorder* m_recorder = nullptr;
    const runtime::SessionPlayer* m_replay = nullptr;
    std::atomic<bool> m_replayQuit{false};
    SessionTap m_tap{*this};
    int m_recordedWidth = 0, m_recordedHeight = 0;
};

}  // namespace render
