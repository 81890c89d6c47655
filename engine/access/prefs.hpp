#pragma once
// The run's preference store; std::logic_error when none is open.

#include "engine/services/preference_store.hpp"

namespace engine {

PreferenceStore& prefs();

}  // namespace engine
