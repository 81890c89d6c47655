#pragma once
// The user-consent SDK as UmpManager sees it: update the consent information, show the form if
// it is required, and say whether ads may be requested. Callbacks arrive on the main thread.
// A run without a consent service gets the null one, which never calls back.

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

class ConsentSdk {
  public:
    using Done = std::function<void(const std::optional<ConsentError>& error)>;

    virtual ~ConsentSdk() = default;
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          Done onUpdated) = 0;
    // Shows the form only when consent is required and the current form has no answer yet;
    // `onDone` runs once.
    virtual void loadAndShowConsentFormIfRequired(Done onDone) = 0;
    // Shows the form again, whatever was answered, so that the player can change the answer;
    // the new answer is kept in place of the old. `onDone` runs once.
    virtual void showPrivacyOptionsForm(Done onDone) = 0;
    virtual bool canRequestAds() const = 0;
};

// No consent service: consent is never required. What consentSdk() answers when none is
// installed.
ConsentSdk& nullConsentSdk();

}  // namespace engine
