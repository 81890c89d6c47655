#pragma once
// The installed analytics service, or the null one.

#include "engine/sdk/analytics_sdk.hpp"

namespace engine {

AnalyticsSdk& analytics();

}  // namespace engine
