#pragma once
// The app as the platform sees it: links, clipboard, quitting.

#include "engine/app.hpp"

namespace engine {

App& app();

}  // namespace engine
