#pragma once
// The simulated consent service behind engine::ConsentSdk: whether consent is required, the
// player's answer (the configured one in headless runs, the window's dialog otherwise) and
// injected update and form errors. The answer, accept or decline, is kept in the data directory
// with the revision of the form it answered, so the player is asked again only when the form
// changes; the privacy options show the form again and keep the new answer. Once answered,
// either way, ads may be requested. Every step is one `consent` trace line.

#include <filesystem>
#include <optional>

#include "engine/sdk/consent_sdk.hpp"
#include "sdk/ad_callback_worker.hpp"
#include "sdk/ad_config.hpp"
#include "sdk/consent_store.hpp"

namespace engine {
class Engine;
}

namespace sdk {

class ConsentSimulator final : public engine::ConsentSdk {
  public:
    ConsentSimulator(engine::Engine& engine, std::filesystem::path dataDir, bool headless,
                     ConsentSettings settings);
    ~ConsentSimulator() override;

    ConsentSettings& settings() { return m_settings; }

    void requestConsentInfoUpdate(const engine::ConsentRequestParameters& parameters,
                                  Done onUpdated) override;
    void loadAndShowConsentFormIfRequired(Done onDone) override;
    void showPrivacyOptionsForm(Done onDone) override;
    bool canRequestAds() const override;
    // The kept answer to the current form is a decline: the network may use no personal data.
    bool declined() const;

  private:
    // Puts the form up (the headless player answers at once) for the trace step `op`.
    void showForm(const char* op, Done onDone);
    void answer(bool accepted);
    bool answered() const;
    std::optional<StoredConsent> readStored() const;
    void store(const StoredConsent& stored) const;
    static void traceStep(const char* op, const std::string& result);

    engine::Engine& m_engine;
    ConsentStore m_store;
    bool m_headless;
    ConsentSettings m_settings;
    bool m_read = false;
    std::optional<StoredConsent> m_stored;
    Done m_formDone;
    const char* m_formOp = "form";  // the step the form on screen answers
    AdCallbackWorker m_worker;
};

}  // namespace sdk
