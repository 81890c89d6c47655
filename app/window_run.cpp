#include "app/window_run.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "render/event_pump.hpp"
#include "render/frame_stats.hpp"
#include "render/game_view.hpp"
#include "render/screenshot.hpp"
#include "render/window.hpp"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Beyond this many game steps in one drawn frame the game slows down instead of trying to
// catch up, so a slow machine does not fall further behind with every frame.
constexpr int kMaxStepsPerFrame = 5;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

WindowRun::WindowRun(std::unique_ptr<render::Window> window, WindowRunSettings settings)
    : m_window(std::move(window)), m_settings(std::move(settings)) {}

WindowRun::~WindowRun() = default;

std::unique_ptr<WindowRun> WindowRun::open(WindowRunSettings settings, std::ostream& err) {
    std::string why;
    auto window = render::Window::open({}, !settings.screenshot.empty(), why);
    if (!window) {
        err << "wildcargo: " << why << "; running headless.\n";
        return nullptr;
    }
    return std::unique_ptr<WindowRun>(new WindowRun(std::move(window), std::move(settings)));
}

int WindowRun::run(runtime::Runtime& rt, std::ostream& out, std::ostream& err) {
    auto owned = std::make_unique<render::GameView>(rt);
    render::GameView& view = *owned;
    rt.addSystem(std::move(owned));
    render::EventPump events;
    render::FrameStats stats;
    std::optional<engine::Micros> until;
    if (m_settings.until) {
        until = engine::toMicros(*m_settings.until);
    }
    auto last = Clock::now();
    double pending = 0;
    bool first = true;
    int status = 0;
    while (true) {
        if (!events.pump(*m_window, view, rt) || rt.quitRequested()) {
            break;
        }
        auto now = Clock::now();
        double real = secondsBetween(last, now);
        last = now;
        if (!first) {
            stats.add(real * 1000);
        }
        // The first frame runs one step, so the scene has started before it is drawn.
        pending += first ? engine::toSeconds(rt.frameLength()) : std::min(real, 0.25);
        first = false;
        bool done = false;
        int steps = 0;
        while (!done && steps < kMaxStepsPerFrame &&
               pending >= engine::toSeconds(rt.frameLength()) * 0.999) {
            pending -= engine::toSeconds(rt.frameLength());
            rt.step();
            ++steps;
            done = (until && rt.engine().clock.now() > *until) || rt.quitRequested();
        }
        if (steps == kMaxStepsPerFrame) {
            pending = 0;
        }
        int pw = 0, ph = 0, ww = 0, wh = 0;
        m_window->drawableSize(pw, ph);
        m_window->windowSize(ww, wh);
        if (!events.minimised() || done) {
            view.draw(pw, ph, static_cast<float>(ww), static_cast<float>(wh),
                      static_cast<float>(real));
        }
        if (done) {
            if (!m_settings.screenshot.empty()) {
                std::string error;
                if (!render::Screenshot::write(m_settings.screenshot, pw, ph, error)) {
                    err << "wildcargo: --screenshot: " << error << "\n";
                    status = 2;
                }
            }
            break;
        }
        m_window->swap();
        // Pace to the target frame rate unless vsync already waits for a display at that rate.
        int target = rt.engine().device.targetFrameRate();
        int refresh = m_window->refreshRate();
        bool vsyncPaces = m_window->vsync() && refresh > 0 && std::abs(refresh - target) <= 2;
        if (target > 0 && !vsyncPaces) {
            auto next = now + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(next);
        }
    }
    if (m_settings.frameStats) {
        out << stats.summary() << "\n";
    }
    return status;
}

}  // namespace app
