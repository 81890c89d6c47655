#pragma once
// The advertising services of the run: the ad network and the consent service, each the null
// one when none is installed.

#include "engine/sdk/ads_sdk.hpp"
#include "engine/sdk/consent_sdk.hpp"

namespace engine {

AdServices& adServices();
AdsSdk& adsSdk();
ConsentSdk& consentSdk();

}  // namespace engine
