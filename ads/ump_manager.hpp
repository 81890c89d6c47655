#pragma once
// Gathers the player's consent through the consent SDK and then starts the ad service; it is
// the only caller of AdsManager::InitializeAdmob. Nothing retries a failed or refused step.

#include <memory>
#include <optional>

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/consent_sdk.hpp"

class UmpManager : public engine::Behaviour {
  public:
    WC_CLASS(UmpManager);
    static void describe(engine::ClassBuilder<UmpManager>& c);

    UmpManager();
    void start() override;
    void FuncStart();

  private:
    void OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error);
    void OnConsentFormDone(const std::optional<engine::ConsentError>& error);

    std::shared_ptr<UmpManager*> m_self;
};
