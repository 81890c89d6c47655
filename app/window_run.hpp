#pragma once
// The window's frame loop: events, then as many fixed game steps as real time asks for, then
// one drawn frame, paced to the engine's target frame rate (with vsync when the display runs
// at that rate). Writes the `--screenshot` picture at `--until` and prints `--frame-stats`.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "runtime/runtime.hpp"

namespace render {
class Window;
}

namespace app {

struct WindowRunSettings {
    std::optional<double> until;  // game seconds; the window otherwise runs until closed
    std::string screenshot;
    bool frameStats = false;
};

class WindowRun {
  public:
    // Opens the window; without a display, writes one line to `err` and returns null so the
    // run goes headless. Screenshots may use SDL's display-less driver.
    static std::unique_ptr<WindowRun> open(WindowRunSettings settings, std::ostream& err);
    ~WindowRun();

    // Runs the game in the window; returns the exit status.
    int run(runtime::Runtime& rt, std::ostream& out, std::ostream& err);

  private:
    WindowRun(std::unique_ptr<render::Window> window, WindowRunSettings settings);

    std::unique_ptr<render::Window> m_window;
    WindowRunSettings m_settings;
};

}  // namespace app
