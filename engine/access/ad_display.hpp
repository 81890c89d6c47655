#pragma once
// What the ad network shows on screen, for the window to draw.

#include "engine/sdk/ad_display.hpp"

namespace engine {

AdDisplay& adDisplay();

}  // namespace engine
