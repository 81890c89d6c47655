#pragma once
// The truck's contact handler as the gameplay controller holds it. PlayerVORN (truck/) derives
// from this: truck/ sits above gameplay/ and calls the controller's operations, so the
// controller's reference to the truck must not need truck/ in return.

#include "engine/core/behaviour.hpp"

class TruckContactHandler : public engine::Behaviour {
  public:
    // What a scene binds here is a PlayerVORN part; load errors name it so.
    static constexpr const char* kKind = "PlayerVORN";
};
