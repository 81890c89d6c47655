#pragma once
// Everything that makes the truck drive like a loaded truck, read from its tuning file
// (content/vehicles/NAME.json, where every parameter is documented beside its value). Forces
// are given as accelerations, so the same file suits whatever mass the scene's body has.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "physics/linear_curve.hpp"

namespace physics {

struct VehicleTuning {
    struct Chassis {
        engine::Vec3 centreOfMass{0, 0.7f, 0};  // object frame, metres
        float rollPitchAngularFactor = 0.5f;
        float downforcePerKmh = 0.01f;          // m/s² per km/h, all wheels down
        float airborneRollPitchDamping = 2.0f;  // 1/s
        float restitution = 0;
    } chassis;

    struct Wheels {
        float radius = 0.5f;
        float frontAxle = 2.6f;  // z of the front axle, object frame
        float rearAxle = -2.0f;
        float halfTrack = 1.05f;
        float connectionHeight = 0.8f;
        float suspensionRestLength = 0.4f;
        float suspensionTravel = 0.3f;
        float suspensionStiffness = 25;  // (N/m) per kg of chassis
        float dampingCompression = 2.5f;
        float dampingRelaxation = 3.5f;
        float maxSuspensionForceFactor = 4;  // × the static load of one wheel
        float frictionSlip = 1.6f;
        float rollInfluence = 0.2f;
    } wheels;

    struct Engine {
        LinearCurve accelerationBySpeed{{{0, 3.2f}, {50, 2.0f}, {90, 0.8f}, {110, 0}}};
        float frontDriveShare = 0;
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
    } brakes;

    struct Steering {
        LinearCurve turnRadiusBySpeed{{{0, 9}, {20, 14}, {50, 35}, {80, 70}, {110, 120}}};
        float secondsToFullLock = 0.2f;
        float secondsToCentre = 0.1f;
    } steering;

    struct Autopilot {
        float lookaheadMin = 7;
        float lookaheadPerKmh = 0.25f;
        float lookaheadMax = 25;
        float lateralAcceleration = 3;
        float planningDeceleration = 1.5f;
        float stopDeceleration = 1.8f;
        float curvatureWindow = 6;
        float throttleGain = 0.12f;
        float brakeGain = 0.08f;
        float arriveDistance = 1;
    } autopilot;

    float wheelbase() const { return wheels.frontAxle - wheels.rearAxle; }

    // Reads a parsed tuning file. Valid values replace the defaults even when others are wrong;
    // each problem is added as "FILE#/pointer: expected ...".
    static VehicleTuning parse(const nlohmann::json& doc, const std::string& file,
                               std::vector<std::string>& problems);
    // Reads and parses `path`, naming it `file` in problems.
    static VehicleTuning load(const std::filesystem::path& path, const std::string& file,
                              std::vector<std::string>& problems);
};

}  // namespace physics
