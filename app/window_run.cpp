/*
 * Drives a game in a window: real time is turned into game steps, and each pass draws once however
 * many steps it ran. attach must come first, since the later calls use the input and view it
 * stores. run then calls begin, repeats frame with a sleep after each, and finishes with end,
 * which returns the status that frame left. Within frame, m_source supplies events, speed and the
 * minimised state, so live play and a replay share the same loop.
 */
#include "app/window_run.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "audio/install_audio.hpp"
#include "render/game_view.hpp"
#include "render/input/event_pump.hpp"
#include "render/input/replay_controls.hpp"
#include "render/platform/frame_stats.hpp"
#include "render/platform/screenshot.hpp"
#include "render/platform/window.hpp"
#include "runtime/session_player.hpp"

namespace app {

namespace {

// Beyond this many game steps in one drawn frame the game slows down instead of trying to
// catch up, so a slow machine does not fall further behind with every frame.
constexpr int kMaxStepsPerFrame = 5;

double secondsBetween(std::chrono::steady_clock::time_point a,
                      std::chrono::steady_clock::time_point b) {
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

// Returns true when the run is over. m_pending carries unused time to the next call: with steps of
// 16.7 ms, 40 ms gives two steps and leaves about 6.7 ms.
bool WindowRun::advance(runtime::Runtime& rt, double realSeconds, int maxSteps) {
    // The first frame runs one step, so the scene has started before it is drawn.
    m_pending += m_steppedOnce ? realSeconds : engine::toSeconds(rt.frameLength());
    m_steppedOnce = true;
    int steps = 0;
    const runtime::SessionPlayer* replay = m_settings.replay;
    // The 0.999 lets a step run when the time is short by a rounding error or slight jitter;
    // m_pending then dips just below zero and the next frame makes it up. The length is asked for
    // anew on each pass, as it can differ between frames.
    while (steps < maxSteps && m_pending >= engine::toSeconds(rt.frameLength()) * 0.999) {
        // Checked before stepping, so no step runs beyond the recorded input.
        if (replay != nullptr && rt.engine().clock.frame() >= replay->frames()) {
            return true;
        }
        m_pending -= engine::toSeconds(rt.frameLength());
        if (replay != nullptr) {
            m_input->replayBeforeStep(rt);
        }
        rt.step();
        ++steps;
        // A step that lands exactly on the `until` time does not end the run; the next one does.
        if ((m_until && rt.engine().clock.now() > *m_until) || rt.quitRequested()) {
            return true;
        }
    }
    // Time left at the limit is dropped. With 250 ms pending and five steps of 16.7 ms, about 83
    // ms are played and the other 167 ms forgotten.
    if (steps == maxSteps) {
        m_pending = 0;
    }
    return false;
}

void WindowRun::pace(runtime::Runtime& rt, Clock::time_point frameStart) const {
    int target = rt.engine().device.targetFrameRate();
    if (target <= 0) {
        return;
    }
    // With vsync at the target rate the swap waits already; the sleep then stops short of the
    // refresh, and still keeps a display whose swap does not wait from spinning.
    int refresh = m_window->refreshRate();
    bool vsyncPaces = m_window->vsync() && refresh > 0 && std::abs(refresh - target) <= 2;
    // For a target of 60 on a 59 or 60 Hz display with vsync, the sleep ends about 14.7 ms after
    // the frame began, not 16.7. Counting from frameStart means the time spent stepping and
    // drawing is not added on top.
    double period = 1.0 / target - (vsyncPaces ? 0.002 : 0.0);
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(period)));
}

void WindowRun::attach(runtime::Runtime& rt, SystemSet& systems, render::PlayerInput& input) {
    m_input = &input;
    auto view = std::make_unique<render::GameView>(rt, input, rt.config().texturesDir);
    // `systems` takes ownership of the view below; m_view only borrows it, so no frame may be
    // drawn once that system is destroyed.
    m_view = view.get();
    systems.add("game view", std::move(view));
    // A screenshot run is a picture, not a play session: it keeps the sound device closed.
    audio::installAudio(rt, systems, /*withDevice=*/m_settings.screenshot.empty());
}

// Relies on the size finishFrame noted for the last drawn frame. When no screenshot was asked for,
// this counts as success.
bool WindowRun::writeScreenshot(std::ostream& err) {
    std::string error;
    if (!m_settings.screenshot.empty() &&
        !render::Screenshot::write(m_settings.screenshot, m_drawnW, m_drawnH, error)) {
        err << "wildcargo: --screenshot: " << error << "\n";
        return false;
    }
    return true;
}

// Draws the frame (the last one even when minimised) and notes the window's size.
void WindowRun::finishFrame(runtime::Runtime& rt, bool done, bool minimised, double real) {
    m_screenSleep.follow(rt.engine().device.sleepTimeout());
    int ww = 0, wh = 0;
    m_window->drawableSize(m_drawnW, m_drawnH);
    m_window->windowSize(ww, wh);
    m_input->windowSized(ww, wh);
    if (!minimised || done) {
        m_view->draw(m_drawnW, m_drawnH, static_cast<float>(ww), static_cast<float>(wh),
                     static_cast<float>(real));
    }
}

int WindowRun::run(runtime::Runtime& rt, std::ostream& out, std::ostream& err) {
    begin(rt);
    while (frame(rt, err)) {
        pace(rt, m_frameStart);
    }
    return end(out);
}

void WindowRun::begin(runtime::Runtime& rt) {
    if (m_settings.until) {
        m_until = engine::toMicros(*m_settings.until);
    }
    // A replay makes no EventPump, so window events do not reach m_input that way; its input comes
    // from replayBeforeStep. The live pump's lambda holds `rt` by reference, so the runtime must
    // outlive its use.
    if (m_settings.replay != nullptr) {
        m_replayControls = std::make_unique<render::ReplayControls>();
        m_source = {[this] { return m_replayControls->pump(*m_window); },
                    [this] { return m_replayControls->pace(); },
                    [this] { return m_replayControls->minimised(); }};
    } else {
        m_events = std::make_unique<render::EventPump>(*m_input);
        m_source = {[this, &rt] { return m_events->pump(*m_window, rt); }, [] { return 1.0; },
                    [this] { return m_events->minimised(); }};
    }
    m_stats = std::make_unique<render::FrameStats>();
    m_status = 0;
    m_screenSleep.follow(rt.engine().device.sleepTimeout());
    m_last = Clock::now();
    m_lastFrameLoaded = true;
}

bool WindowRun::frame(runtime::Runtime& rt, std::ostream& err) {
    if (!m_source.pump() || rt.quitRequested()) {
        return false;
    }
    m_frameStart = Clock::now();
    double real = secondsBetween(m_last, m_frameStart);
    // `real` spans the previous frame, from its start to this one's, so it is filed with that
    // frame's load flag. The first pass has no frame before it to measure.
    if (m_steppedOnce) {
        m_stats->add(real * 1000, engine::toSeconds(rt.engine().clock.now()), m_lastFrameLoaded);
    }
    m_last = m_frameStart;
    const int loads = rt.scenes().scenesLoaded();
    const double speed = m_source.pace();
    // A stall of three seconds counts as 0.25 s, while the statistics above keep the full time.
    // Speed scales both arguments: at 2, a 16 ms frame counts as 32 ms and up to ten steps may
    // run.
    bool done =
        advance(rt, std::min(real, 0.25) * speed, static_cast<int>(kMaxStepsPerFrame * speed));
    finishFrame(rt, done, m_source.minimised(), real);
    m_lastFrameLoaded = rt.scenes().scenesLoaded() != loads;
    // The last frame is captured after it is drawn and without a swap in between.
    if (done) {
        m_status = writeScreenshot(err) ? 0 : 2;
        return false;
    }
    m_window->swap();
    return true;
}

int WindowRun::end(std::ostream& out) {
    if (m_settings.frameStats) {
        out << m_stats->summary() << "\n";
    }
    return m_status;
}

// The pump was built on *m_input, so this lets it go before that input does. m_source still points
// to it, so frame must not be called afterwards.
void WindowRun::closeEvents() {
    m_events.reset();
}

}  // namespace app
