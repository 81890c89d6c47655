/*
 * Plays the part of an ad network: it loads, shows and closes banners and full-screen ads, and
 * puts what is on screen into the engine's adDisplay. Loads asked for before the start-up has
 * completed are held and go out then. A load's outcome is drawn when it is requested and reported
 * after the latency; results and screen changes go through later, which brings them back on the
 * main thread, so the maps here need no lock. Callbacks can outlive the ad they were made for, so
 * they carry a handle and look it up again.
 */
#include "sdk/ad_network_simulator.hpp"

#include <algorithm>

#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "runtime/world.hpp"

namespace sdk {

namespace {

// A well-formed unit under this prefix skips the fill draw and is marked as a test ad on the
// display.
constexpr const char* kTestPublisher = "ca-app-pub-3940256099942544/";
constexpr int kErrorInvalidRequest = 1;
constexpr int kErrorNoConnection = 2;
constexpr int kErrorNoFill = 3;
constexpr int kErrorNotReady = 4;
constexpr int kErrorFrequencyCapped = 5;

}  // namespace

AdNetworkSimulator::AdNetworkSimulator(engine::Engine& engine, runtime::World& world, bool headless,
                                       AdNetworkSettings settings)
    : m_engine(engine),
      m_world(world),
      m_headless(headless),
      m_settings(std::move(settings)),
      m_worker(engine.mainThread) {
    // The engine now holds a pointer to this object and a callback that captures it; the
    // destructor takes both back.
    m_engine.adServices.ads = this;
    // The player's close button answers only once the ad's display time is over.
    m_engine.adDisplay.closeFullScreen = [this](int handle) {
        // Posted and not run in place, so the check and the close take their turn in the
        // main-thread queue, where the state they use is changed.
        m_engine.mainThread.post([this, handle] {
            auto due = m_closesAt.find(handle);
            if (due != m_closesAt.end() && due->second <= m_engine.clock.now()) {
                close(handle);
            }
        });
    };
}

AdNetworkSimulator::~AdNetworkSimulator() {
    // Cleared only if it is still this object, so a service registered since then stays in place.
    if (m_engine.adServices.ads == this) {
        m_engine.adServices.ads = nullptr;
    }
    m_engine.adDisplay.closeFullScreen = nullptr;
    m_engine.adDisplay.banners.clear();
    m_engine.adDisplay.fullScreen.reset();
}

bool AdNetworkSimulator::isTestUnit(const std::string& unitId) {
    // The prefix alone is not enough: a test unit with a malformed rest is refused like any other
    // bad id.
    return unitId.rfind(kTestPublisher, 0) == 0 && isWellFormedUnit(unitId);
}

// Wants the prefix, digits, one slash and digits. In "ca-app-pub-12/34" the slash is at 13, so
// "12" and "34" are checked. An empty part fails, and so does a second slash, since it lands in
// the last part.
bool AdNetworkSimulator::isWellFormedUnit(const std::string& unitId) {
    const std::string prefix = "ca-app-pub-";
    if (unitId.rfind(prefix, 0) != 0) {
        return false;
    }
    size_t slash = unitId.find('/', prefix.size());
    auto digits = [](const std::string& s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return slash != std::string::npos &&
           digits(unitId.substr(prefix.size(), slash - prefix.size())) &&
           digits(unitId.substr(slash + 1));
}

// Unit, handle and banner details are left out when there are none, so a trace line has no empty
// fields.
engine::TraceFields AdNetworkSimulator::traceFields(const char* op, engine::AdFormat format,
                                                    const std::string& unit,
                                                    engine::AdHandle handle, const Banner* banner) {
    engine::TraceFields fields = {{"op", op}, {"format", engine::adFormatName(format)}};
    if (!unit.empty()) {
        fields["unit"] = unit;
    }
    if (banner != nullptr) {
        fields["size"] = engine::adBannerSizeName(banner->size);
        fields["pos"] = engine::adPositionName(banner->position);
    }
    if (handle != engine::kNoAd) {
        fields["handle"] = handle;
    }
    return fields;
}

void AdNetworkSimulator::traceOp(const char* op, engine::AdFormat format, const std::string& unit,
                                 engine::AdHandle handle, const Banner* banner) const {
    if (engine::tracing()) {
        engine::trace("adsdk", traceFields(op, format, unit, handle, banner));
    }
}

void AdNetworkSimulator::traceRequest(const char* op, engine::AdFormat format,
                                      const std::string& unit, engine::AdHandle handle,
                                      const Banner* banner) const {
    if (!engine::tracing()) {
        return;
    }
    engine::TraceFields fields = traceFields(op, format, unit, handle, banner);
    // Marks a load that will wait in m_held. When it goes out, releaseHeld traces it again as
    // "request", so a held load leaves two lines.
    if (std::string(op) == "load" && !m_started) {
        fields["held"] = true;
    }
    // Asked at each request, so the mark follows the player's answer at that moment, and a held
    // load can differ between its "load" and "request" lines.
    if (m_declined && m_declined()) {
        fields["non_personalised"] = true;
    }
    engine::trace("adsdk", std::move(fields));
}

// A load asked for before the SDK has started says so: it reaches the network only then.
void AdNetworkSimulator::traceLoad(engine::AdFormat format, const std::string& unit,
                                   engine::AdHandle handle, const Banner* banner) const {
    traceRequest("load", format, unit, handle, banner);
}

void AdNetworkSimulator::traceFailure(engine::AdFormat format, const std::string& unit,
                                      engine::AdHandle handle, const Banner* banner,
                                      const engine::AdError& error) const {
    if (engine::tracing()) {
        engine::TraceFields fields = traceFields("load_failed", format, unit, handle, banner);
        fields["error"] = error.message;
        engine::trace("adsdk", std::move(fields));
    }
}

void AdNetworkSimulator::later(double seconds, engine::MainThreadQueue::Callback callback) {
    // The due time is in game time. A delay of 0 still goes through the worker and the queue, so
    // the result is promised for the current time and not called from here.
    m_worker.deliverAt(m_engine.clock.now() + engine::toMicros(seconds), std::move(callback));
}

// The draw happens on the main thread, in call order, so a seed gives the same run.
std::optional<engine::AdError> AdNetworkSimulator::drawLoad(engine::AdFormat format,
                                                            const std::string& unitId) {
    // The order of the checks decides which error is reported: a malformed id fails as invalid
    // even with no network, and a test unit still needs the network.
    if (!isWellFormedUnit(unitId)) {
        return engine::AdError{kErrorInvalidRequest, "invalid ad unit id '" + unitId + "'"};
    }
    if (!m_engine.device.networkReachable()) {
        return engine::AdError{kErrorNoConnection, "no network connection"};
    }
    if (isTestUnit(unitId)) {
        return std::nullopt;
    }
    // With a chance of 0.25, a draw of 0.2 fills and 0.3 does not. Only this path takes a random
    // number, so moving a check past it changes what a seed gives for later loads. A format
    // without an entry gets a chance of 0.
    double chance = m_settings.fill[engine::adFormatName(format)];
    if (m_engine.random.value() < chance) {
        return std::nullopt;
    }
    return engine::AdError{kErrorNoFill, "no fill"};
}

void AdNetworkSimulator::initialize(Done onComplete) {
    if (engine::tracing()) {
        engine::trace("adsdk", {{"op", "init"}});
    }
    // A second initialize releases nothing, because m_started is already set, but its onComplete
    // is still called.
    later(0, [this, onComplete = std::move(onComplete)] {
        releaseHeld();
        onComplete();
    });
}

// The held loads go out in the order they were asked for, before anything the start-up asks.
void AdNetworkSimulator::releaseHeld() {
    if (m_started) {
        return;
    }
    // Set before the loop, so a load asked for from now on goes straight out and is not held
    // again.
    m_started = true;
    // Taken out of the member first, so the loop walks a list that nothing else can change.
    std::vector<HeldLoad> held = std::move(m_held);
    m_held.clear();
    for (HeldLoad& load : held) {
        // A view handle marks a held banner load; full-screen loads are held with kNoAd, as they
        // get a handle only once loaded.
        if (load.view != engine::kNoAd) {
            // The lookup cannot miss: destroyBanner removes the held loads of its view.
            const Banner& banner = m_banners.at(load.view);
            traceRequest("request", engine::AdFormat::Banner, banner.unit, load.view, &banner);
            requestBanner(load.view);
        } else {
            traceRequest("request", load.format, load.unit, engine::kNoAd, nullptr);
            requestFullScreen(load.format, load.unit, std::move(load.onLoaded));
        }
    }
}

engine::AdHandle AdNetworkSimulator::createBanner(const std::string& unitId,
                                                  engine::AdBannerSize size,
                                                  engine::AdScreenPosition position) {
    // Banners and full-screen ads draw from the same counter, so a handle never stands for one of
    // each.
    engine::AdHandle view = m_next++;
    Banner& banner = m_banners[view];
    banner.unit = unitId;
    banner.size = size;
    banner.position = position;
    traceOp("create_banner", engine::AdFormat::Banner, unitId, view, &banner);
    return view;
}

void AdNetworkSimulator::loadBanner(engine::AdHandle view, const engine::AdRequest&) {
    auto it = m_banners.find(view);
    if (it == m_banners.end()) {
        return;
    }
    traceLoad(engine::AdFormat::Banner, it->second.unit, view, &it->second);
    if (!m_started) {
        // No callback is kept for a banner: its result goes to the handlers registered on the
        // view. Two loads before the start are held as two requests.
        m_held.push_back({engine::AdFormat::Banner, it->second.unit, view, {}});
        return;
    }
    requestBanner(view);
}

void AdNetworkSimulator::requestBanner(engine::AdHandle view) {
    std::optional<engine::AdError> error =
        drawLoad(engine::AdFormat::Banner, m_banners.at(view).unit);
    // The outcome is already fixed here; losing the network during the latency does not change it.
    later(m_settings.latency, [this, view, error] { bannerLoadDone(view, error); });
}

// A view destroyed while loading still reports, as the network does; its handlers were
// dropped with it, so the report reaches no one.
void AdNetworkSimulator::bannerLoadDone(engine::AdHandle view,
                                        std::optional<engine::AdError> error) {
    auto it = m_banners.find(view);
    Banner* banner = it != m_banners.end() ? &it->second : nullptr;
    const std::string unit = banner != nullptr ? banner->unit : "";
    if (error) {
        traceFailure(engine::AdFormat::Banner, unit, view, banner, *error);
    } else {
        traceOp("loaded", engine::AdFormat::Banner, unit, view, banner);
    }
    if (banner == nullptr) {
        return;
    }
    // A failed reload also clears the flag, so a banner that was on screen leaves it until a load
    // succeeds.
    banner->loaded = !error;
    // Done before the handlers run, so they find the display up to date.
    refreshBanners();
    if (error) {
        // Runs over a copy: a handler may register another or destroy the view, which would change
        // or free the list being walked.
        for (const Failed& handler : std::vector<Failed>(banner->onFailed)) {
            handler(*error);
        }
    } else {
        for (const Done& handler : std::vector<Done>(banner->onLoaded)) {
            handler();
        }
    }
}

void AdNetworkSimulator::onBannerLoaded(engine::AdHandle view, Done handler) {
    if (auto it = m_banners.find(view); it != m_banners.end()) {
        // Handlers stay registered and run on each later load too. For an unknown view the handler
        // is dropped.
        it->second.onLoaded.push_back(std::move(handler));
    }
}

void AdNetworkSimulator::onBannerLoadFailed(engine::AdHandle view, Failed handler) {
    if (auto it = m_banners.find(view); it != m_banners.end()) {
        it->second.onFailed.push_back(std::move(handler));
    }
}

void AdNetworkSimulator::showBanner(engine::AdHandle view) {
    auto it = m_banners.find(view);
    if (it == m_banners.end()) {
        return;
    }
    traceOp("show", engine::AdFormat::Banner, it->second.unit, view, &it->second);
    it->second.visible = true;
    // Taken out so that refreshBanners adds it again at the end: with 1 and 2 on screen, showing 1
    // gives the order 2, 1. A banner not loaded yet joins when its load succeeds.
    m_bannerOrder.erase(std::remove(m_bannerOrder.begin(), m_bannerOrder.end(), view),
                        m_bannerOrder.end());
    refreshBanners();
}

void AdNetworkSimulator::hideBanner(engine::AdHandle view) {
    auto it = m_banners.find(view);
    if (it == m_banners.end()) {
        return;
    }
    traceOp("hide", engine::AdFormat::Banner, it->second.unit, view, &it->second);
    // The loaded flag is left alone, so a later show brings the banner back without a new load.
    it->second.visible = false;
    refreshBanners();
}

void AdNetworkSimulator::destroyBanner(engine::AdHandle view) {
    auto it = m_banners.find(view);
    if (it == m_banners.end()) {
        return;
    }
    traceOp("destroy", engine::AdFormat::Banner, it->second.unit, view, &it->second);
    // A held load of a destroyed view never goes out.
    std::erase_if(m_held, [view](const HeldLoad& load) { return load.view == view; });
    m_banners.erase(it);
    // m_bannerOrder still has the handle at this point; the refresh drops it because the view is
    // no longer found.
    refreshBanners();
}

// Loaded, visible banners, drawn in the order they came on screen.
void AdNetworkSimulator::refreshBanners() {
    // Views already on screen keep their places, and the ones that have just become visible are
    // added after them.
    std::vector<engine::AdHandle> order;
    for (engine::AdHandle view : m_bannerOrder) {
        auto it = m_banners.find(view);
        if (it != m_banners.end() && it->second.loaded && it->second.visible) {
            order.push_back(view);
        }
    }
    for (const auto& [view, banner] : m_banners) {
        if (banner.loaded && banner.visible &&
            std::find(order.begin(), order.end(), view) == order.end()) {
            order.push_back(view);
        }
    }
    // Kept as the starting order for the next refresh.
    m_bannerOrder = order;
    auto& shown = m_engine.adDisplay.banners;
    shown.clear();
    for (engine::AdHandle view : order) {
        const Banner& banner = m_banners.at(view);
        shown.push_back({view, banner.size, banner.position, banner.unit, isTestUnit(banner.unit)});
    }
}

void AdNetworkSimulator::load(engine::AdFormat format, const std::string& unitId,
                              const engine::AdRequest&, Loaded onLoaded) {
    traceLoad(format, unitId, engine::kNoAd);
    if (!m_started) {
        m_held.push_back({format, unitId, engine::kNoAd, std::move(onLoaded)});
        return;
    }
    requestFullScreen(format, unitId, std::move(onLoaded));
}

void AdNetworkSimulator::requestFullScreen(engine::AdFormat format, const std::string& unitId,
                                           Loaded onLoaded) {
    // Drawn now and not in the callback, so the random numbers are used in the order of the
    // requests.
    std::optional<engine::AdError> error = drawLoad(format, unitId);
    later(m_settings.latency, [this, format, unitId, error, onLoaded] {
        if (error) {
            traceFailure(format, unitId, engine::kNoAd, nullptr, *error);
            onLoaded(engine::kNoAd, error);
            return;
        }
        // A handle is given only to a load that succeeded; a failure reports kNoAd with its error.
        engine::AdHandle ad = m_next++;
        FullScreenAd& loaded = m_ads[ad];
        loaded.format = format;
        loaded.unit = unitId;
        traceOp("loaded", format, unitId, ad);
        // Called last, when the ad is in m_ads, so the callback can register handlers on it or
        // show it at once.
        onLoaded(ad, std::nullopt);
    });
}

bool AdNetworkSimulator::canShow(engine::AdHandle ad) const {
    auto it = m_ads.find(ad);
    // The frequency cap is not looked at, so a show can still fail as capped after this has
    // returned true.
    return it != m_ads.end() && !it->second.shown;
}

void AdNetworkSimulator::show(engine::AdHandle ad, Done onReward) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end()) {
        return;
    }
    FullScreenAd& shown = it->second;
    traceOp("show", shown.format, shown.unit, ad);
    if (shown.shown) {
        failShow(ad, {kErrorNotReady, "the ad was already shown"});
        return;
    }
    // A capped show spends nothing: the ad stays ready for a show after the window.
    if (capped()) {
        failShow(ad, {kErrorFrequencyCapped, "frequency capped"});
        return;
    }
    // Set here and not at the impression, so a second show before the ad appears is refused.
    shown.shown = true;
    shown.onReward = std::move(onReward);
    m_lastShownAt = m_engine.clock.now();
    later(0, [this, ad] { impression(ad); });
    // With nobody to press the close button, a headless run closes the ad itself once its display
    // time is over. Otherwise the ad stays up until closeFullScreen is called.
    if (m_headless) {
        later(m_settings.display, [this, ad] { close(ad); });
    }
}

// One window for every full-screen format, from the last show that went on screen (its
// impression follows in the same frame), so two shows in one frame count as two.
bool AdNetworkSimulator::capped() const {
    // With a cap of 30 seconds and a show at 10, a show at 39 is refused and one at 40 goes
    // through. Before the first show there is no time to compare with.
    return m_settings.frequencyCap > 0 && m_lastShownAt &&
           m_engine.clock.now() - *m_lastShownAt < engine::toMicros(m_settings.frequencyCap);
}

void AdNetworkSimulator::failShow(engine::AdHandle ad, const engine::AdError& error) {
    // Reported through the queue, and the handlers are read on delivery, so one registered just
    // after show is still told. An ad destroyed in between reports nothing.
    later(0, [this, ad, error] {
        auto it = m_ads.find(ad);
        if (it == m_ads.end()) {
            return;
        }
        if (engine::tracing()) {
            engine::TraceFields fields =
                traceFields("show_failed", it->second.format, it->second.unit, ad, nullptr);
            fields["error"] = error.message;
            engine::trace("adsdk", std::move(fields));
        }
        for (const Failed& handler : std::vector<Failed>(it->second.onFailedToShow)) {
            handler(error);
        }
    });
}

// The ad covers the game from its impression: the app goes to the background, as on a phone.
void AdNetworkSimulator::impression(engine::AdHandle ad) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end()) {
        return;
    }
    it->second.onScreen = true;
    m_screen.push_back(ad);
    // The display time counts from the impression, not from the call to show. It has to be set
    // before the refresh, which reads it for the time left.
    m_closesAt[ad] = m_engine.clock.now() + engine::toMicros(m_settings.display);
    refreshFullScreen();
    // Only the first ad on screen sends the game to the background; one shown over it finds it
    // there already.
    if (m_screen.size() == 1 && m_settings.backgroundOnShow) {
        m_world.setBackground(true);
    }
    traceOp("impression", it->second.format, it->second.unit, ad);
    for (const Done& handler : std::vector<Done>(it->second.onImpression)) {
        handler();
    }
}

// The rewarded formats grant their reward when watched to the close.
void AdNetworkSimulator::close(engine::AdHandle ad) {
    auto at = std::find(m_screen.begin(), m_screen.end(), ad);
    // An ad not on screen is ignored, so a second close, or the headless timer of a destroyed ad,
    // grants no reward and calls no handler.
    if (at == m_screen.end()) {
        return;
    }
    m_screen.erase(at);
    m_closesAt.erase(ad);
    refreshFullScreen();
    // The game comes back only when no other ad is left, and before the reward and the closed
    // handlers run.
    if (m_screen.empty() && m_settings.backgroundOnShow) {
        m_world.setBackground(false);
    }
    auto it = m_ads.find(ad);
    if (it == m_ads.end()) {
        return;
    }
    it->second.onScreen = false;
    // The reward comes before the closed handlers, so they can rely on it having been given.
    if (it->second.onReward) {
        it->second.onReward();
    }
    traceOp("closed", it->second.format, it->second.unit, ad);
    for (const Done& handler : std::vector<Done>(it->second.onClosed)) {
        handler();
    }
}

void AdNetworkSimulator::destroy(engine::AdHandle ad) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end()) {
        return;
    }
    traceOp("destroy", it->second.format, it->second.unit, ad);
    // Read before the erase, which ends the life of the record.
    bool wasUp = it->second.onScreen;
    m_ads.erase(it);
    if (wasUp) {
        // Must come before the refresh, which looks up the top ad in m_ads and would not find this
        // one. An ad destroyed while on screen gives no reward and calls no closed handlers.
        m_screen.erase(std::remove(m_screen.begin(), m_screen.end(), ad), m_screen.end());
        refreshFullScreen();
        if (m_screen.empty() && m_settings.backgroundOnShow) {
            m_world.setBackground(false);
        }
    }
}

void AdNetworkSimulator::onImpression(engine::AdHandle ad, Done handler) {
    // As with banners, a handler for an unknown ad is dropped without a word.
    if (auto it = m_ads.find(ad); it != m_ads.end()) {
        it->second.onImpression.push_back(std::move(handler));
    }
}

void AdNetworkSimulator::onClosed(engine::AdHandle ad, Done handler) {
    if (auto it = m_ads.find(ad); it != m_ads.end()) {
        it->second.onClosed.push_back(std::move(handler));
    }
}

void AdNetworkSimulator::onFailedToShow(engine::AdHandle ad, Failed handler) {
    if (auto it = m_ads.find(ad); it != m_ads.end()) {
        it->second.onFailedToShow.push_back(std::move(handler));
    }
}

void AdNetworkSimulator::refreshFullScreen() {
    auto& display = m_engine.adDisplay.fullScreen;
    if (m_screen.empty()) {
        display.reset();
        return;
    }
    // The ad that came on screen last is the one displayed; when it closes, the one below shows
    // again with its own time left.
    engine::AdHandle top = m_screen.back();
    const FullScreenAd& ad = m_ads.at(top);
    // Held at 0 once the time is over: with an impression at 12 seconds and a display time of 5,
    // there are 3 left at 14 and 0 at 18. Reaching 0 matches the test in closeFullScreen, so the
    // display and the button agree.
    engine::Micros left = std::max<engine::Micros>(0, m_closesAt[top] - m_engine.clock.now());
    display = engine::FullScreenAdOnScreen{top,       engine::adFormatName(ad.format),
                                           ad.unit,   engine::toSeconds(left),
                                           left == 0, isTestUnit(ad.unit)};
}

void AdNetworkSimulator::lateUpdate(runtime::World&, engine::Micros) {
    // The time left runs down with the game clock, so it is worked out again here while an ad is
    // up.
    if (!m_screen.empty()) {
        refreshFullScreen();
    }
}

}  // namespace sdk
