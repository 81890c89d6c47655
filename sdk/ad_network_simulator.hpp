#pragma once
// The simulated mobile ad network behind engine::AdsSdk: banners and the four full-screen
// formats, with the fill chance per format drawn from the seeded generator, a load latency and
// a display time. Test unit identifiers always fill; an identifier not of the network's form
// fails its load, and without a network connection every load fails. Nothing is sent to the
// network before the SDK has been initialised (after consent): loads asked for earlier are held
// and go out when the start-up completes. A frequency cap, as networks set per ad unit, fails a
// full-screen show that comes too soon after the last one. Results reach the game from a worker
// thread through the main-thread queue.
// It keeps engine::adDisplay() up to date, and sends the app to the background while a
// full-screen ad is up. Every call and event is one `adsdk` trace line.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/trace.hpp"
#include "engine/sdk/ads_sdk.hpp"
#include "runtime/system.hpp"
#include "sdk/ad_callback_worker.hpp"
#include "sdk/ad_config.hpp"

namespace engine {
class Engine;
}

namespace runtime {
class World;
}

namespace sdk {

class AdNetworkSimulator final : public engine::AdsSdk, public runtime::System {
  public:
    AdNetworkSimulator(engine::Engine& engine, runtime::World& world, bool headless,
                       AdNetworkSettings settings);
    ~AdNetworkSimulator() override;

    AdNetworkSettings& settings() { return m_settings; }
    // Whether the player declined the use of personal data; the requests made then are marked
    // so in the trace. Unset: never.
    void readConsentWith(std::function<bool()> declined) { m_declined = std::move(declined); }

    static bool isTestUnit(const std::string& unitId);
    // "ca-app-pub-" digits "/" digits.
    static bool isWellFormedUnit(const std::string& unitId);

    // engine::AdsSdk
    void initialize(Done onComplete) override;
    engine::AdHandle createBanner(const std::string& unitId, engine::AdBannerSize size,
                                  engine::AdScreenPosition position) override;
    void loadBanner(engine::AdHandle view, const engine::AdRequest& request) override;
    void onBannerLoaded(engine::AdHandle view, Done handler) override;
    void onBannerLoadFailed(engine::AdHandle view, Failed handler) override;
    void showBanner(engine::AdHandle view) override;
    void hideBanner(engine::AdHandle view) override;
    void destroyBanner(engine::AdHandle view) override;
    void load(engine::AdFormat format, const std::string& unitId, const engine::AdRequest& request,
              Loaded onLoaded) override;
    bool canShow(engine::AdHandle ad) const override;
    void show(engine::AdHandle ad, Done onReward) override;
    void destroy(engine::AdHandle ad) override;
    void onImpression(engine::AdHandle ad, Done handler) override;
    void onClosed(engine::AdHandle ad, Done handler) override;
    void onFailedToShow(engine::AdHandle ad, Failed handler) override;

    // runtime::System: counts down the ad on screen.
    void lateUpdate(runtime::World& world, engine::Micros delta) override;

  private:
    struct Banner {
        std::string unit;
        engine::AdBannerSize size = engine::AdBannerSize::Standard320x50;
        engine::AdScreenPosition position = engine::AdScreenPosition::Bottom;
        bool loaded = false;
        bool visible = true;
        std::vector<Done> onLoaded;
        std::vector<Failed> onFailed;
    };
    // A load asked for before the start-up: a banner view's, or a full-screen one's callback.
    struct HeldLoad {
        engine::AdFormat format = engine::AdFormat::Banner;
        std::string unit;
        engine::AdHandle view = engine::kNoAd;
        Loaded onLoaded;
    };
    struct FullScreenAd {
        engine::AdFormat format = engine::AdFormat::Interstitial;
        std::string unit;
        bool shown = false;
        bool onScreen = false;
        Done onReward;
        std::vector<Done> onImpression;
        std::vector<Done> onClosed;
        std::vector<Failed> onFailedToShow;
    };

    // Whether a load of this unit fills; an error when it cannot.
    std::optional<engine::AdError> drawLoad(engine::AdFormat format, const std::string& unitId);
    void later(double seconds, engine::MainThreadQueue::Callback callback);
    void releaseHeld();
    void requestBanner(engine::AdHandle view);
    void requestFullScreen(engine::AdFormat format, const std::string& unitId, Loaded onLoaded);
    static engine::TraceFields traceFields(const char* op, engine::AdFormat format,
                                           const std::string& unit, engine::AdHandle handle,
                                           const Banner* banner);
    void traceOp(const char* op, engine::AdFormat format, const std::string& unit,
                 engine::AdHandle handle, const Banner* banner = nullptr) const;
    // A load or request line, marked when the consent answer allows no personal data.
    void traceRequest(const char* op, engine::AdFormat format, const std::string& unit,
                      engine::AdHandle handle, const Banner* banner) const;
    void traceLoad(engine::AdFormat format, const std::string& unit, engine::AdHandle handle,
                   const Banner* banner = nullptr) const;
    void traceFailure(engine::AdFormat format, const std::string& unit, engine::AdHandle handle,
                      const Banner* banner, const engine::AdError& error) const;
    void bannerLoadDone(engine::AdHandle view, std::optional<engine::AdError> error);
    // Inside the frequency cap's window: a full-screen show now fails.
    bool capped() const;
    void failShow(engine::AdHandle ad, const engine::AdError& error);
    void impression(engine::AdHandle ad);
    void close(engine::AdHandle ad);
    void refreshBanners();
    void refreshFullScreen();

    engine::Engine& m_engine;
    runtime::World& m_world;
    bool m_headless;
    AdNetworkSettings m_settings;
    AdCallbackWorker m_worker;
    bool m_started = false;  // initialised: loads go to the network
    std::vector<HeldLoad> m_held;
    engine::AdHandle m_next = 1;
    std::map<engine::AdHandle, Banner> m_banners;
    std::map<engine::AdHandle, FullScreenAd> m_ads;
    std::vector<engine::AdHandle> m_bannerOrder;  // in the order they were shown
    std::vector<engine::AdHandle> m_screen;       // full-screen ads up, latest last
    std::map<engine::AdHandle, engine::Micros> m_closesAt;
    std::optional<engine::Micros> m_lastShownAt;
    std::function<bool()> m_declined;  // of the last full-screen ad put on screen
};

}  // namespace sdk
