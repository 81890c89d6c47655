/*
 * Records the memory size on waking; start() derives the far clip from it.
 */
#include "environment/camfar.hpp"

#include "engine/access/device.hpp"

void camfar::awake() {
    ram = engine::device().memoryMB();
}

void camfar::start() {
    cam->setFarClip(engine::tierSettings(engine::memoryTierOf(ram)).camfarFarClip);
}
