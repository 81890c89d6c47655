#pragma once
// Gathers the player's consent through the consent SDK and then starts the ad service; it is
// the only caller of AdsManager::InitializeAdmob. Nothing retries a failed or refused step.
// The privacy options let the player change the answer later; the ad service is not started
// or stopped by them (the network reads the kept answer for each request).

#include <memory>
#include <optional>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/sdk/consent_sdk.hpp"

class UmpManager : public engine::Behaviour {
  public:
    WC_CLASS(UmpManager);
    static void describe(engine::ClassBuilder<UmpManager>& c);

    // Seconds from the start to the consent step. The splash's prefab waits out the logo, so the
    // first start's form never covers it.
    WC_FIELD(float, startDelay) = 0.25f;

    UmpManager();
    void start() override;
    void FuncStart();
    // Shows the consent form again (Settings' "Privacy choices"); the new answer is kept.
    void ShowPrivacyOptionsForm();

  private:
    void OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error);
    void OnConsentFormDone(const std::optional<engine::ConsentError>& error);

    std::shared_ptr<UmpManager*> m_self;
};
