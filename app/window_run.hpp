#pragma once
// The window's frame loop: events, then as many fixed game steps as real time asks for, then
// one drawn frame, paced to the engine's target frame rate (with vsync when the display runs
// at that rate). Keeps the display awake while the device says never sleep. Writes the
// `--screenshot` picture at `--until` and prints `--frame-stats`.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/system_table.hpp"
#include "render/platform/screen_sleep.hpp"
#include "runtime/runtime.hpp"

namespace runtime {
class SessionPlayer;
}

namespace render {
class EventPump;
class FrameStats;
class GameView;
class ReplayControls;
class PlayerInput;
class Window;
}  // namespace render

namespace app {

struct WindowRunSettings {
    std::optional<double> until;  // game seconds; the window otherwise runs until closed
    std::string screenshot;
    bool frameStats = false;
    // Shows this record's frames at their recorded pace instead of taking the devices' input.
    const runtime::SessionPlayer* replay = nullptr;
};

class WindowRun {
  public:
    // Opens the window; without a display, writes one line to `err` and returns null so the
    // run goes headless. Screenshots may use SDL's display-less driver.
    static std::unique_ptr<WindowRun> open(WindowRunSettings settings, std::ostream& err);
    ~WindowRun();

    // Adds the window's view of the game, drawing what `input` lays out and taking the
    // window's events to it, and the window's sound to the run's systems.
    void attach(runtime::Runtime& rt, SystemSet& systems, render::PlayerInput& input);
    // Runs the game in the window, once attached; returns the exit status.
    int run(runtime::Runtime& rt, std::ostream& out, std::ostream& err);

    // The same loop a frame at a time, for a caller that paces the frames itself (a browser
    // calls one frame per display refresh): begin, then frame until it returns false, then end
    // for the exit status.
    void begin(runtime::Runtime& rt);
    bool frame(runtime::Runtime& rt, std::ostream& err);
    int end(std::ostream& out);
    // Lets go of the player's input, which the runtime owns: before the runtime goes.
    void closeEvents();

  private:
    using Clock = std::chrono::steady_clock;

    WindowRun(std::unique_ptr<render::Window> window, WindowRunSettings settings);
    // Runs the game steps that real time asks for, at most `maxSteps`; true once the run should
    // end.
    bool advance(runtime::Runtime& rt, double realSeconds, int maxSteps);
    // Where a window's frames come from: the player's events, or a replay's controls (its
    // recorded pace, or faster).
    struct FrameSource {
        std::function<bool()> pump;       // false once the window closes
        std::function<double()> pace;     // game seconds per real second
        std::function<bool()> minimised;  // the window is hidden
    };
    void finishFrame(runtime::Runtime& rt, bool done, bool minimised, double real);
    bool writeScreenshot(std::ostream& err);
    void pace(runtime::Runtime& rt, Clock::time_point frameStart) const;

    std::unique_ptr<render::Window> m_window;
    render::GameView* m_view = nullptr;  // owned by the runtime once attached
    render::PlayerInput* m_input = nullptr;
    WindowRunSettings m_settings;
    std::optional<engine::Micros> m_until;
    render::ScreenSleep m_screenSleep;
    // The frame loop's own state, kept here so that it lasts from one frame to the next.
    std::unique_ptr<render::EventPump> m_events;
    std::unique_ptr<render::ReplayControls> m_replayControls;
    FrameSource m_source;
    std::unique_ptr<render::FrameStats> m_stats;
    Clock::time_point m_last;
    // A frame's time is taken when the next one starts; it counts as a scene load when its
    // steps put a new scene in place (it also draws that scene for the first time), as the
    // first frame does for the scene the run opens with.
    bool m_lastFrameLoaded = true;
    Clock::time_point m_frameStart;
    int m_status = 0;
    double m_pending = 0;  // real seconds not yet stepped
    bool m_steppedOnce = false;
    int m_drawnW = 0, m_drawnH = 0;
};

}  // namespace app
