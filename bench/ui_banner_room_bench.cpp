// What keeping banners off the UI adds to a frame's layout: the gameplay scene's canvas with
// its fail panel or its pause panel up, and the main menu under its settings dialog, laid out
// at 1280×720 without banners, then with the top-left banner and the bottom-left medium
// rectangle the game shows there, with the HUD's and the panels' clearance. No window: the
// layout is plain arithmetic.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "app/game_classes.hpp"
#include "bench/alloc_counter.hpp"
#include "bench/bench_config.hpp"
#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/screen_layout.hpp"
#include "render/ui/ui_layout.hpp"
#include "runtime/runtime.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kW = 1280;
constexpr float kH = 720;

struct Screen {
    const char* scene;
    const char* panel;
};
const Screen kScreens[] = {{"GamePlayed", "Canvas/FailPanel"},
                           {"GamePlayed", "Canvas/pausepnl"},
                           {"MainMenued", "Canvas/SettingsDialog"}};

class SceneCanvas {
  public:
    explicit SceneCanvas(const Screen& screen) {
        m_data = fs::temp_directory_path() / ("wildcargo-ui-bench-" + std::to_string(::getpid()));
        app::registerGameClasses(m_registry);
        runtime::RuntimeConfig config = bench::runtimeConfig(bench::gameContent(), m_data);
        m_rt = std::make_unique<runtime::Runtime>(m_registry, config);
        m_rt->start(screen.scene);
        // The menu as a returning player sees it, not the first start's profile panel.
        if (engine::Object* profile = m_rt->find("Canvas/ProfilePanel")) {
            profile->setActiveSilently(false);
            m_rt->find("Canvas/menupnl")->setActiveSilently(true);
        }
        m_rt->find(screen.panel)->setActiveSilently(true);
    }
    ~SceneCanvas() {
        m_rt.reset();
        fs::remove_all(m_data);
    }
    engine::SceneTree& tree() { return m_rt->tree(); }

  private:
    engine::ClassRegistry m_registry;
    fs::path m_data;
    std::unique_ptr<runtime::Runtime> m_rt;
};

std::vector<render::UiBox> gameBanners() {
    engine::BannerOnScreen topLeft, rectangle;
    topLeft.position = engine::AdScreenPosition::TopLeft;
    rectangle.size = engine::AdBannerSize::MediumRectangle300x250;
    rectangle.position = engine::AdScreenPosition::BottomLeft;
    return render::AdBannerLayout::boxes({topLeft, rectangle}, kW, kH);
}

// range(0): the screen; range(1): 1 with the banners, 0 without.
void BM_UiLayoutWithBanners(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    SceneCanvas canvas(screen);
    const std::vector<render::UiBox> banners =
        state.range(1) != 0 ? gameBanners() : std::vector<render::UiBox>{};
    const auto scheme = engine::ControlScheme::TouchButtons;
    render::ScreenLayout layout;
    layout.build(canvas.tree(), banners, scheme, kW, kH);
    uint64_t allocs = bench::allocationCount();
    for (auto _ : state) {
        layout.build(canvas.tree(), banners, scheme, kW, kH);
        benchmark::DoNotOptimize(layout.elements().data());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - allocs) /
                                         static_cast<double>(state.iterations());
    state.counters["elements"] = static_cast<double>(layout.elements().size());
    state.SetLabel(std::string(screen.scene) + " " + screen.panel);
}
BENCHMARK(BM_UiLayoutWithBanners)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
