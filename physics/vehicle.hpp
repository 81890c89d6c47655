#pragma once
// The truck's raycast vehicle: four wheels on springs under the chassis body, driven by the
// controls of its VehicleController (taken only while that controller accepts input), with
// the engine's pull, brakes, a steering limit and rate that fall with speed, and the aids that
// keep a heavy truck upright and straight. Writes speed and engine rpm back to the controller.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/parts/vehicle_controller.hpp"
#include "physics/vehicle_tuning.hpp"

namespace physics {

class PhysicsBody;

class Vehicle {
  public:
    // `body` is the chassis; its centre of mass must be the tuning's.
    Vehicle(engine::VehicleController& controller, PhysicsBody& body, const VehicleTuning& tuning,
            btDynamicsWorld& world);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    const VehicleTuning& tuning() const { return m_tuning; }
    engine::VehicleController& controller() const { return *m_controller; }
    const PhysicsBody& body() const { return *m_body; }
    // Steering angle at full lock for this speed, radians.
    float steerLimit(float speedKmh) const;
    int wheelsOnGround() const;

    // Before a fixed step: drives while the chassis is a dynamic body in the world.
    void sync(btDynamicsWorld& world);
    // Before the substeps of a fixed step of `dt` seconds, split in `substeps`: reads the
    // controls and sets steering and brakes.
    void prepare(float dt, int substeps);
    // Before each substep: the engine's pull, coasting losses and downforce.
    void applyForces();
    // After a fixed step: the airborne aid, then speed and rpm to the controller.
    void finishStep(float dt);
    void removeFrom(btDynamicsWorld& world);

  private:
    void addWheels(const btRaycastVehicle::btVehicleTuning& wheelTuning);
    const VehicleTuning::Axle& axleOf(int wheel) const;
    void reportWheels();
    void steer(float target, float dt);
    void brake(float speedKmh, float subDt);
    void updateReverse(float speedKmh);
    float driveForce(float speedKmh) const;
    void steady(btRigidBody& chassis, float along);
    float steeredAngle() const;
    float targetRpm(float speedKmh) const;
    float mass() const;

    engine::VehicleController* m_controller;
    PhysicsBody* m_body;
    VehicleTuning m_tuning;
    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    bool m_inWorld = false;

    engine::DriveControls m_input;
    float m_steer = 0;  // ramped steering input, -1..1
    float m_drive = 0;  // newtons along the chassis (negative in reverse)
    bool m_reversing = false;
    bool m_brakeHeld = false;  // the brake was down in the step before
    float m_coast = 0;         // newtons against the motion
    float m_subDt = 0;         // seconds of the substeps of this fixed step
    float m_rpm = 0;
    int m_drivenWheels = 0;
};

}  // namespace physics
