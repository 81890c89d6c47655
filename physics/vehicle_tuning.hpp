#pragma once
// Everything that makes the truck drive like a loaded truck, read from its tuning file
// (content/vehicles/NAME.json, where every parameter is documented beside its value). Forces
// are given as accelerations, so the same file suits whatever mass the scene's body has.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"

namespace physics {

struct VehicleTuning {
    struct Chassis {
        engine::Vec3 centreOfMass{0, 0.55f, -0.3f};  // object frame, metres
        float rollPitchAngularFactor = 0.5f;
        float downforcePerKmh = 0.01f;          // m/s² per km/h, all wheels down
        float airborneRollPitchDamping = 2.0f;  // 1/s
        float rollDamping = 4;                  // 1/s, a wheel on the ground
        float yawDamping = 3;                   // 1/s, of yaw beyond the steered turn
        float restitution = 0;
    } chassis;

    // One axle: a wheel on each side at `z` in the object frame.
    struct Axle {
        float z = 0;
        bool steers = false;
        bool driven = false;
    };

    struct Wheels {
        float radius = 0.55f;
        std::vector<Axle> axles{{3.3f, true, false}, {-2.1f, false, true}, {-3.5f, false, true}};
        float halfTrack = 1.08f;
        float connectionHeight = 0.85f;
        float suspensionRestLength = 0.4f;
        float suspensionTravel = 0.3f;
        float suspensionStiffness = 17;  // (N/m) per kg of chassis
        float dampingCompression = 1.7f;
        float dampingRelaxation = 2.4f;
        float maxSuspensionForceFactor = 4;  // × the static load of one wheel
        float frictionSlip = 1.6f;
        float rollInfluence = 0.1f;
    } wheels;

    struct Engine {
        engine::Curve accelerationBySpeed{{{0, 3.2f}, {50, 2.0f}, {90, 0.8f}, {110, 0}}};
        float coastDeceleration = 0.5f;
        float idleRpm = 700;
        float launchRpm = 1300;
        float maxRpm = 2400;
        std::vector<float> gearTopSpeedsKmh{12, 25, 40, 60, 85, 110};
        float rpmResponse = 0.15f;  // seconds
    } engine;

    struct Brakes {
        float deceleration = 7;
        float handbrakeDeceleration = 4;
        float holdBelowKmh = 3;
        float holdDeceleration = 2;
        // A fresh press of the brake below this speed backs the truck up, with this pull by
        // backward speed: a truck stopped against a post can always get clear.
        float reverseBelowKmh = 1.5f;
        engine::Curve reverseAccelerationBySpeed{{{0, 2.0f}, {8, 1.5f}, {12, 0}}};
    } brakes;

    struct Steering {
        engine::Curve turnRadiusBySpeed{{{0, 10}, {20, 15}, {50, 45}, {80, 90}, {110, 150}}};
        float secondsToFullLock = 0.2f;  // at the full rate
        // Share of the standstill steering rate, by speed.
        engine::Curve steeringRateBySpeed{{{0, 0.4f}, {50, 0.4f}, {80, 0.5f}, {110, 0.55f}}};
        float secondsToCentre = 0.1f;
    } steering;

    struct Autopilot {
        float lookaheadMin = 5;
        float lookaheadPerKmh = 0.15f;
        float lookaheadMax = 25;
        float lateralAcceleration = 3;
        float planningDeceleration = 1.5f;
        float stopDeceleration = 1.8f;
        float curvatureWindow = 6;
        float throttleGain = 0.12f;
        float brakeGain = 0.08f;
        float arriveDistance = 1;
    } autopilot;

    // z of the steering axles' middle and of the fixed axles' middle (the pivot of a turn).
    float steeringAxle() const;
    float rearAxle() const;
    float wheelbase() const { return steeringAxle() - rearAxle(); }

    // Reads a parsed tuning file. Valid values replace the defaults even when others are wrong;
    // each problem is added as "FILE#/pointer: expected ...".
    static VehicleTuning parse(const nlohmann::json& doc, const std::string& file,
                               std::vector<std::string>& problems);
    // Reads and parses `path`, naming it `file` in problems.
    static VehicleTuning load(const std::filesystem::path& path, const std::string& file,
                              std::vector<std::string>& problems);
};

}  // namespace physics
