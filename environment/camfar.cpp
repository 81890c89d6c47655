/*
 * Awake must run before start, which compares the stored memory size; a size still 0 would choose
 * the short distance.
 */
#include "environment/camfar.hpp"

#include "engine/engine.hpp"

int camfar::ram = 0;

void camfar::awake() {
    ram = engine::device().memoryMB();
}

void camfar::start() {
    cam->setFarClip(ram > kSmallDeviceMB ? kLargeFarClip : kSmallFarClip);
}
