#include "physics/vehicle.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/object.hpp"
#include "engine/parts/rigid_body.hpp"
#include "physics/bullet_math.hpp"
#include "physics/physics_body.hpp"
#include "physics/ray_cast.hpp"

namespace physics {

namespace {

constexpr float kGravity = 9.81f;

// Wheel rays that see through the chassis they hang from and stop only at what pushes back.
class ChassisRaycaster : public btVehicleRaycaster {
  public:
    ChassisRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        // The upcast test is needed because Bullet's vehicle uses the returned pointer as a rigid
        // body; null tells it the wheel hangs free.
        auto solid = [this](const btCollisionObject& obj) {
            return &obj != &m_chassis && obj.hasContactResponse() &&
                   btRigidBody::upcast(&obj) != nullptr;
        };
        std::optional<RayHit> hit = physics::castRay(m_world, from, to, solid);
        if (!hit) {
            return nullptr;
        }
        result.m_hitPointInWorld = hit->point;
        result.m_hitNormalInWorld = hit->normal;
        result.m_distFraction = hit->fraction;
        return const_cast<btRigidBody*>(btRigidBody::upcast(hit->object));
    }

  private:
    btCollisionWorld& m_world;
    const btCollisionObject& m_chassis;
};

// Moves by at most maxStep and never past the goal: from 0.9 towards 1 with a step of 0.3 it stops
// at 1.
float approach(float value, float goal, float maxStep) {
    return value < goal ? std::min(goal, value + maxStep) : std::max(goal, value - maxStep);
}

// std::clamp would let a NaN through, and from there it would reach the chassis forces. Infinities
// also become 0, not the nearest limit.
float finiteIn(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

}  // namespace

Vehicle::Vehicle(engine::VehicleController& controller, PhysicsBody& body,
                 const VehicleTuning& tuning, btDynamicsWorld& world)
    : m_controller(&controller), m_body(&body), m_tuning(tuning), m_rpm(tuning.engine.idleRpm) {
    const auto& w = m_tuning.wheels;
    btRaycastVehicle::btVehicleTuning wheelTuning;
    wheelTuning.m_suspensionStiffness = w.suspensionStiffness;
    wheelTuning.m_suspensionCompression = w.dampingCompression;
    wheelTuning.m_suspensionDamping = w.dampingRelaxation;
    // Bullet takes the travel in centimetres, so 0.3 m becomes 30.
    wheelTuning.m_maxSuspensionTravelCm = w.suspensionTravel * 100;
    wheelTuning.m_frictionSlip = w.frictionSlip;
    // Each wheel may carry its share of the weight times the factor. With factor 3, 4000 kg and
    // two axles that is 3 * 4000 * 9.81 / 4 = 29430 N. brake sets it again later from the current
    // mass.
    wheelTuning.m_maxSuspensionForce = w.maxSuspensionForceFactor * mass() * kGravity /
                                       (2.0f * static_cast<float>(w.axles.size()));

    btRigidBody& chassis = body.body();
    m_raycaster = std::make_unique<ChassisRaycaster>(world, chassis);
    m_vehicle = std::make_unique<btRaycastVehicle>(wheelTuning, &chassis, m_raycaster.get());
    m_vehicle->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
    addWheels(wheelTuning);

    body.keepAwake();
    float rp = m_tuning.chassis.rollPitchAngularFactor;
    // Turning about the vertical stays free, while torques in roll and pitch are scaled by the
    // factor.
    chassis.setAngularFactor(btVector3(rp, 1, rp));
    chassis.setRestitution(m_tuning.chassis.restitution);
}

Vehicle::~Vehicle() = default;

// Wheels go left then right on each axle, front to back.
void Vehicle::addWheels(const btRaycastVehicle::btVehicleTuning& wheelTuning) {
    const auto& w = m_tuning.wheels;
    const engine::Vec3& com = m_tuning.chassis.centreOfMass;
    for (const auto& axle : w.axles) {
        for (float side : {-w.halfTrack, w.halfTrack}) {
            // Connection points are taken from the centre of mass, where the chassis frame is.
            engine::Vec3 at = engine::Vec3{side, w.connectionHeight, axle.z} - com;
            btWheelInfo& wheel =
                m_vehicle->addWheel(toBt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                    w.suspensionRestLength, w.radius, wheelTuning, axle.steers);
            wheel.m_rollInfluence = w.rollInfluence;
            m_drivenWheels += axle.driven ? 1 : 0;
        }
    }
    // Sized here so that reportWheels can index it by wheel number without a check.
    m_controller->wheels.assign(static_cast<size_t>(m_vehicle->getNumWheels()), {});
}

// Two wheels are added per axle, so wheels 0 and 1 belong to axle 0, and 2 and 3 to axle 1.
const VehicleTuning::Axle& Vehicle::axleOf(int wheel) const {
    return m_tuning.wheels.axles[static_cast<size_t>(wheel / 2)];
}

// Read from the part at each call, so a changed mass takes effect at the next prepare. The floor
// keeps it above zero.
float Vehicle::mass() const {
    return std::max(m_body->part().mass, 1e-3f);
}

// The angle, in radians, at which a vehicle of this wheelbase follows the given radius: a
// wheelbase of 4 and a radius of 8 give atan(0.5), about 26.6 degrees. The floor of 0.1 avoids a
// division by zero.
float Vehicle::steerLimit(float speedKmh) const {
    float radius = m_tuning.steering.turnRadiusBySpeed.evaluate(std::fabs(speedKmh));
    return std::atan(m_tuning.wheelbase() / std::max(radius, 0.1f));
}

int Vehicle::wheelsOnGround() const {
    int down = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        down += m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    }
    return down;
}

void Vehicle::sync(btDynamicsWorld& world) {
    bool wanted = m_body->inWorld() && !m_body->kinematic();
    if (wanted && !m_inWorld) {
        world.addAction(m_vehicle.get());
        m_inWorld = true;
    } else if (!wanted && m_inWorld) {
        removeFrom(world);
    }
    // After a jump the suspension lengths still describe the old place, so they go back to rest
    // and the wheel transforms are recomputed from the new pose.
    if (m_inWorld && m_body->teleported()) {
        m_vehicle->resetSuspension();
        for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
            m_vehicle->updateWheelTransform(i, false);
        }
    }
}

// The world keeps a plain pointer to the action, so this has to run before the vehicle is
// destroyed. Repeated calls do nothing.
void Vehicle::removeFrom(btDynamicsWorld& world) {
    if (m_inWorld) {
        world.removeAction(m_vehicle.get());
        m_inWorld = false;
    }
}

namespace {
float forwardSpeedKmh(const btRigidBody& body) {
    // Column 2 is the body's own z axis in world space. The result is signed: 10 m/s forwards
    // gives 36, backwards -36.
    btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
    return static_cast<float>(body.getLinearVelocity().dot(forward)) * 3.6f;
}
}  // namespace

// The wheel turns away from centre more slowly as the truck speeds up, so that a tap at speed
// only nudges it; it comes back at full speed, so that letting go always straightens it.
void Vehicle::steer(float target, float dt) {
    const auto& s = m_tuning.steering;
    bool returning = target * m_steer < 0 || std::fabs(target) < std::fabs(m_steer);
    if (returning) {
        // A target on the other side is approached through zero. From 0.5 towards -1, with
        // secondsToCentre 0.25 and dt 0.02, the step is 0.08 and gives 0.42; once at zero, the
        // slower outward branch takes over.
        m_steer = approach(m_steer, target * m_steer < 0 ? 0 : target, dt / s.secondsToCentre);
    } else {
        float rate = s.steeringRateBySpeed.evaluate(std::fabs(forwardSpeedKmh(m_body->body())));
        m_steer = approach(m_steer, target, dt * rate / s.secondsToFullLock);
    }
}

void Vehicle::prepare(float dt, int substeps) {
    engine::DriveControls in = m_controller->takeControls();
    m_input.throttle = finiteIn(in.throttle, 0, 1);
    m_input.brake = finiteIn(in.brake, 0, 1);
    m_input.steering = finiteIn(in.steering, -1, 1);
    m_input.handbrake = in.handbrake;
    m_input.mayReverse = in.mayReverse;
    if (!m_inWorld) {
        return;
    }
    float speed = forwardSpeedKmh(m_body->body());
    updateReverse(speed);
    steer(m_input.steering, dt);
    float angle = m_steer * steerLimit(speed);
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        m_vehicle->setSteeringValue(axleOf(i).steers ? angle : 0, i);
    }
    m_subDt = dt / static_cast<float>(substeps);
    brake(speed, m_subDt);
    m_drive = driveForce(speed);
    m_coast =
        m_input.throttle <= 0 && !m_reversing ? m_tuning.engine.coastDeceleration * mass() : 0;
}

// A player's press of the brake that starts at a standstill is reverse until the brake comes up;
// one held through a stop only holds the truck there.
void Vehicle::updateReverse(float speedKmh) {
    bool pressed = m_input.brake > 0;
    if (!pressed) {
        m_reversing = false;
    } else if (m_input.mayReverse && !m_brakeHeld &&
               std::fabs(speedKmh) < m_tuning.brakes.reverseBelowKmh) {
        m_reversing = true;
    }
    m_brakeHeld = pressed;
}

float Vehicle::driveForce(float speedKmh) const {
    if (m_reversing) {
        float backwards = std::max(-speedKmh, 0.0f);
        return -m_input.brake * m_tuning.brakes.reverseAccelerationBySpeed.evaluate(backwards) *
               mass();
    }
    float pull = m_tuning.engine.accelerationBySpeed.evaluate(std::max(speedKmh, 0.0f));
    return m_input.brake > 0 ? 0 : m_input.throttle * pull * mass();
}

void Vehicle::brake(float speedKmh, float subDt) {
    const auto& b = m_tuning.brakes;
    const int wheels = m_vehicle->getNumWheels();
    float perWheel = mass() / static_cast<float>(wheels);
    float decel = 0;
    if (m_reversing) {
        decel = 0;  // the brake pedal is the reverse gear's pedal now
    } else if (m_input.brake > 0) {
        decel = m_input.brake * b.deceleration;
    } else if (m_input.throttle <= 0 && std::fabs(speedKmh) < b.holdBelowKmh) {
        decel = b.holdDeceleration;  // so that a stopped truck does not creep
    }
    int fixedWheels = 0;
    for (int i = 0; i < wheels; ++i) {
        fixedWheels += axleOf(i).steers ? 0 : 1;
    }
    // Bullet's brake is the most impulse a wheel may take in one substep. The handbrake
    // holds the fixed axles.
    for (int i = 0; i < wheels; ++i) {
        float impulse = decel * perWheel * subDt;
        if (m_input.handbrake && !axleOf(i).steers) {
            float hand = b.handbrakeDeceleration * mass() / static_cast<float>(fixedWheels);
            impulse = std::max(impulse, hand * subDt);
        }
        m_vehicle->setBrake(impulse, i);
        m_vehicle->getWheelInfo(i).m_maxSuspensionForce =
            m_tuning.wheels.maxSuspensionForceFactor * perWheel * kGravity;
    }
}

void Vehicle::applyForces() {
    if (!m_inWorld) {
        return;
    }
    btRigidBody& chassis = m_body->body();
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    btVector3 forward = basis.getColumn(2);
    btVector3 up = basis.getColumn(1);
    const int wheels = m_vehicle->getNumWheels();
    int down = 0, pulling = 0;
    for (int i = 0; i < wheels; ++i) {
        bool touches = m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
        down += touches ? 1 : 0;
        pulling += touches && axleOf(i).driven ? 1 : 0;
    }
    // The pull goes through the centre of mass: at the contact points it would pitch the truck.
    if (m_drive != 0 && pulling > 0) {
        float share = static_cast<float>(pulling) / static_cast<float>(m_drivenWheels);
        chassis.applyCentralForce(forward * (m_drive * share));
    }
    float along = static_cast<float>(chassis.getLinearVelocity().dot(forward));
    if (m_coast > 0 && down > 0 && std::fabs(along) > 0.5f) {
        float sign = along > 0 ? -1.0f : 1.0f;
        float share = static_cast<float>(down) / static_cast<float>(wheels);
        chassis.applyCentralForce(forward * (sign * m_coast * share));
    }
    if (down == wheels) {
        float push = m_tuning.chassis.downforcePerKmh * std::fabs(along) * 3.6f * mass();
        chassis.applyCentralForce(-up * push);
    }
    if (down > 0) {
        steady(chassis, along);
    }
}

// The first steered wheel speaks for the rest because prepare gives them all the same angle.
float Vehicle::steeredAngle() const {
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        if (axleOf(i).steers) {
            return static_cast<float>(m_vehicle->getSteeringValue(i));
        }
    }
    return 0;
}

// With a wheel on the ground: roll dies away, so that a wheel dropping off the road's edge
// rocks the body instead of tipping it, and yaw beyond what the front wheels ask for dies
// away, so that the tail does not swing out and the truck drifts no further than it is
// steered. Yaw up to the wheels' own turn (speed × tan angle / wheelbase) is left alone.
void Vehicle::steady(btRigidBody& chassis, float along) {
    const auto& c = m_tuning.chassis;
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    btVector3 forward = basis.getColumn(2);
    btVector3 up = basis.getColumn(1);
    btVector3 w = chassis.getAngularVelocity();
    float roll = static_cast<float>(w.dot(forward));
    // The removed fraction stays below 1 however large the damping or the step, so the roll
    // shrinks but never reverses. Damping 5 with a substep of 0.02 removes 1 - 1 / 1.1, about 9%.
    w -= forward * (roll * (1 - 1 / (1 + c.rollDamping * m_subDt)));
    float yaw = static_cast<float>(w.dot(up));
    float steered = along * std::tan(steeredAngle()) / m_tuning.wheelbase();
    // The clamp leaves yaw between zero and the steered rate alone. With steered at 0.4, a yaw of
    // 0.6 has an excess of 0.2, 0.3 has none, and -0.1 counts in full because it turns the wrong
    // way.
    float excess = yaw - std::clamp(yaw, std::min(0.0f, steered), std::max(0.0f, steered));
    w -= up * (excess * (1 - 1 / (1 + c.yawDamping * m_subDt)));
    chassis.setAngularVelocity(w);
}

void Vehicle::reportWheels() {
    const engine::Vec3& com = m_tuning.chassis.centreOfMass;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo& w = m_vehicle->getWheelInfo(i);
        engine::WheelState& out = m_controller->wheels[static_cast<size_t>(i)];
        float drop = static_cast<float>(w.m_raycastInfo.m_suspensionLength);
        // The suspension runs straight down the chassis's y axis, so its length comes off the
        // height. The result is in the object's frame, not the world's.
        out.position = fromBt(w.m_chassisConnectionPointCS) + com - engine::Vec3{0, drop, 0};
        out.steering = static_cast<float>(w.m_steering);
        out.rolled = static_cast<float>(w.m_rotation);
        out.onGround = w.m_raycastInfo.m_isInContact;
    }
}

// Takes the higher of the speed in gear and the throttle's launch speed, so revving shows at
// standstill. With idle 600 and launch 1400, half throttle gives 1000.
float Vehicle::targetRpm(float speedKmh) const {
    const auto& e = m_tuning.engine;
    float v = std::fabs(speedKmh);
    size_t gear = 0;
    // Stops at the first gear whose top speed is not exceeded, or at the last one. With tops of
    // 20, 45 and 80 and maxRpm 2500, 30 km/h picks the second gear and 2500 * 30 / 45, about 1667
    // rpm. The list must hold at least one gear.
    while (gear + 1 < e.gearTopSpeedsKmh.size() && v > e.gearTopSpeedsKmh[gear]) {
        ++gear;
    }
    float inGear = e.maxRpm * std::min(1.0f, v / e.gearTopSpeedsKmh[gear]);
    float launch = e.idleRpm + m_input.throttle * (e.launchRpm - e.idleRpm);
    return std::clamp(std::max(inGear, launch), e.idleRpm, e.maxRpm);
}

void Vehicle::finishStep(float dt) {
    btRigidBody& chassis = m_body->body();
    if (m_inWorld && wheelsOnGround() == 0) {
        // In the air, roll and pitch die away so that the truck lands on its wheels.
        btVector3 w = chassis.getAngularVelocity();
        float keep = 1 / (1 + m_tuning.chassis.airborneRollPitchDamping * dt);
        chassis.setAngularVelocity(btVector3(w.x() * keep, w.y(), w.z() * keep));
    }
    float speed = m_body->inWorld() ? forwardSpeedKmh(chassis) : 0;
    m_controller->speedKmh = speed;
    m_controller->steering = m_steer;
    reportWheels();
    m_rpm += (targetRpm(speed) - m_rpm) * std::min(1.0f, dt / m_tuning.engine.rpmResponse);
    m_controller->engineRpm = m_rpm;
}

}  // namespace physics
