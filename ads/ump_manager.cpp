/*
 * Runs the consent sequence as a chain of callbacks. The delayed FuncStart asks for a consent
 * update, its answer leads to the form step, and the form's answer starts the ads. An error at
 * either step is logged and ends the chain there.
 */
#include "ads/ump_manager.hpp"

#include "ads/ads_manager.hpp"
#include "engine/access/ad_services.hpp"
#include "engine/access/log.hpp"

void UmpManager::describe(engine::ClassBuilder<UmpManager>& c) {
    WC_OP(c, FuncStart);
    WC_OP(c, ShowPrivacyOptionsForm);
}

// The callbacks hold weak copies of this pointer, so they expire with the object and a late answer
// never touches a destroyed `this`.
UmpManager::UmpManager() : m_self(std::make_shared<UmpManager*>(this)) {}

void UmpManager::start() {
    invoke(&UmpManager::FuncStart, startDelay);
}

void UmpManager::FuncStart() {
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    std::weak_ptr<UmpManager*> self = m_self;
    engine::consentSdk().requestConsentInfoUpdate(
        parameters, [self, this](const std::optional<engine::ConsentError>& error) {
            if (!self.expired()) {
                OnConsentInfoUpdated(error);
            }
        });
}

void UmpManager::OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error) {
    if (error) {
        engine::log().error("consent information update failed: " + error->message);
        return;
    }
    std::weak_ptr<UmpManager*> self = m_self;
    engine::consentSdk().loadAndShowConsentFormIfRequired(
        [self, this](const std::optional<engine::ConsentError>& formError) {
            if (!self.expired()) {
                OnConsentFormDone(formError);
            }
        });
}

void UmpManager::OnConsentFormDone(const std::optional<engine::ConsentError>& error) {
    if (error) {
        engine::log().error("consent form failed: " + error->message);
        return;
    }
    // A form step without an error does not yet mean consent, so the SDK is asked again here. With
    // no live ads manager nothing is started.
    if (engine::consentSdk().canRequestAds() && AdsManager::live() != nullptr) {
        AdsManager::live()->InitializeAdmob();
    }
}

void UmpManager::ShowPrivacyOptionsForm() {
    std::weak_ptr<UmpManager*> self = m_self;
    // Captures no `this`, since a failure only goes to the log.
    engine::consentSdk().showPrivacyOptionsForm(
        [self](const std::optional<engine::ConsentError>& error) {
            if (!self.expired() && error) {
                engine::log().error("privacy options form failed: " + error->message);
            }
        });
}
