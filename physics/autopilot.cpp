/*
 * Drives the player's truck along the scene's active route by writing throttle, brake and steering
 * into its vehicle controller. While switched on, input() looks up the truck and the route, takes
 * up a route it is not yet following, and hands over to drive(), which projects the truck onto the
 * path, plans a speed and steers at a point ahead. m_along, the truck's distance along the path,
 * links these steps and must be updated before planning and steering read it. The remembered route
 * pointer is dropped when scenes change or its object is destroyed.
 */
#include "physics/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/access/log.hpp"
#include "engine/parts/route.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "physics/physics_body.hpp"
#include "physics/physics_world.hpp"
#include "runtime/world.hpp"

namespace physics {

using engine::Vec3;

namespace {

constexpr float kPlanStep = 2;  // metres between the looks at the bends ahead
constexpr float kRelocateDistance = 15;

std::string metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(m));
    return text;
}

}  // namespace

void Autopilot::install(runtime::World& world, runtime::Systems& systems) {
    systems.setCommandHandler(
        runtime::ScriptCommand::Kind::Autopilot,
        [this, &world](const runtime::ScriptCommand& c) { setOn(world, c.on); });
}

// Acts on changes only, so a repeated on keeps the route and progress. Switching off clears the
// controls, since input() then returns early and the last throttle would otherwise stay set.
void Autopilot::setOn(runtime::World& rt, bool on) {
    if (m_on && !on) {
        engine::Object* truck = rt.player();
        auto* controller = truck != nullptr ? truck->get<engine::VehicleController>() : nullptr;
        if (controller != nullptr) {
            controller->controls = {};
        }
    }
    if (on && !m_on) {
        m_route = nullptr;  // locate the truck afresh
        m_warned = false;
    }
    m_on = on;
    engine::log().info(std::string("autopilot ") + (on ? "on" : "off"));
}

void Autopilot::sceneUnloading(runtime::World& /*rt*/) {
    m_route = nullptr;
}

void Autopilot::sceneLoaded(runtime::World& /*rt*/, runtime::Scene& /*scene*/) {
    m_route = nullptr;
}

void Autopilot::objectDestroyed(engine::Object& obj) {
    if (m_route != nullptr && &m_route->object() == &obj) {
        m_route = nullptr;
    }
}

// The first enabled route in tree order whose object is active.
engine::Route* Autopilot::activeRoute(runtime::World& rt) {
    for (auto* route : rt.tree().active<engine::Route>()) {
        if (route->enabled()) {
            return route;
        }
    }
    return nullptr;
}

// One flag serves every message: after the first, others stay silent until a new route is followed
// or the autopilot is switched on again.
void Autopilot::warnOnce(const std::string& text) {
    if (!m_warned) {
        engine::log().error(text);
        m_warned = true;
    }
}

void Autopilot::follow(engine::Route* route) {
    m_route = route;
    m_routeName = route->object().path();
    m_path = RoutePath(route->points);
    m_located = false;
    m_arrived = false;
    m_reported = false;
    m_warned = false;
    if (m_path.usable()) {
        engine::log().info("autopilot: following " + m_routeName + " (" + metres(m_path.length()) +
                           ")");
    }
}

void Autopilot::input(runtime::World& rt) {
    if (!m_on) {
        return;
    }
    engine::Object* truck = rt.player();
    auto* controller = truck != nullptr ? truck->get<engine::VehicleController>() : nullptr;
    const Vehicle* vehicle = truck != nullptr ? m_world.vehicleOf(*truck) : nullptr;
    if (controller == nullptr || vehicle == nullptr) {
        warnOnce(
            "autopilot: no active truck (tagged Player, with a RigidBody and a "
            "VehicleController) to drive");
        return;
    }
    if (!controller->acceptsInput()) {
        // Nothing to drive until the truck is handed over, maybe somewhere else by then.
        m_located = false;
        return;
    }
    engine::Route* route = activeRoute(rt);
    if (route == nullptr) {
        controller->controls = {0, 1, 0, false};
        warnOnce("autopilot: no active Route in the scene; the truck is held");
        return;
    }
    if (route != m_route) {
        follow(route);
    }
    if (!m_path.usable()) {
        controller->controls = {0, 1, 0, false};
        warnOnce(m_routeName +
                 ":Route.points: expected at least 2 points a centimetre or more "
                 "apart; the truck is held");
        return;
    }
    drive(*controller, *vehicle);
}

float Autopilot::steering(const Vehicle& vehicle, float speedKmh) const {
    const VehicleTuning& t = vehicle.tuning();
    const engine::Object& truck = *vehicle.body().object();
    Vec3 forward = truck.forward();
    Vec3 rear = truck.position() + forward * t.rearAxle();
    float lookahead =
        std::clamp(t.autopilot.lookaheadMin + t.autopilot.lookaheadPerKmh * std::fabs(speedKmh),
                   t.autopilot.lookaheadMin, t.autopilot.lookaheadMax);
    float s = m_along + lookahead;
    Vec3 target = m_path.pointAt(s);
    if (s > m_path.length()) {
        // Past the end, aim along the last stretch so that the wheels stay straight.
        float h = m_path.headingAt(m_path.length());
        target += Vec3{std::sin(h), 0, std::cos(h)} * (s - m_path.length());
    }
    Vec3 to = target - rear;
    float reach = std::max(std::hypot(to.x, to.z), 1.0f);
    // Wraps the difference into half a turn either way: 170 minus -170 degrees is 340, which
    // becomes -20, the short way round.
    float alpha =
        std::remainder(std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z), 2 * engine::kPi);
    // Pure pursuit: the wheel angle whose arc takes the rear axle through the target. With a 4 m
    // wheelbase, a reach of 10 m and an alpha of 30 degrees, it is atan(4 * 2 * 0.5 / 10), about
    // 0.38 rad; a steering limit of 0.5 rad makes that 0.76 of full lock.
    float angle = std::atan(t.wheelbase() * 2 * std::sin(alpha) / reach);
    return std::clamp(angle / vehicle.steerLimit(speedKmh), -1.0f, 1.0f);
}

float Autopilot::plannedSpeed(const Vehicle& vehicle, float speed, float remaining) const {
    const auto& a = vehicle.tuning().autopilot;
    float allowed = std::max(m_route->speedKmh, 0.0f) / 3.6f;
    // Slow for each bend in time: what may be driven now so as to be slow enough there.
    float horizon = std::min(remaining, speed * speed / (2 * a.planningDeceleration) + 20);
    for (float ahead = 0; ahead <= horizon; ahead += kPlanStep) {
        float bend = m_path.curvatureAt(m_along + ahead, a.curvatureWindow);
        // Skips curves wider than a 10 km radius and avoids dividing by zero on a straight.
        if (bend > 1e-4f) {
            float there = std::sqrt(a.lateralAcceleration / bend);
            // The speed that can still be shed before the bend: with 10 m/s allowed there, 16 m
            // ahead and a deceleration of 2, sqrt(100 + 64) gives 12.8 m/s now.
            allowed =
                std::min(allowed, std::sqrt(there * there + 2 * a.planningDeceleration * ahead));
        }
    }
    // Plans the stop for half the arrival distance short of the end, so the truck can still be
    // rolling when drive() finds it within arriveDistance and switches to the holding controls.
    float toStop = std::max(0.0f, remaining - a.arriveDistance / 2);
    return std::min(allowed, std::sqrt(2 * a.stopDeceleration * toStop));
}

void Autopilot::drive(engine::VehicleController& controller, const Vehicle& vehicle) {
    const auto& a = vehicle.tuning().autopilot;
    const engine::Object& truck = *vehicle.body().object();
    float speedKmh = controller.speedKmh;
    float speed = std::fabs(speedKmh) / 3.6f;
    // Near where it was, as an S-bend may pass close to its own earlier stretch; the whole
    // route when that is first needed or the truck was put somewhere else.
    RoutePath::Projection at{0, INFINITY};
    if (m_located) {
        // Searches from 5 m behind to 10 m plus one second's travel ahead: at 100 m along and 20
        // m/s, from 95 to 130.
        at = m_path.project(truck.position(), m_along - 5, m_along + 10 + speed);
    }
    // An unlocated truck still has the infinite starting distance, so it takes the whole-route
    // search too.
    if (at.distance > kRelocateDistance) {
        at = m_path.project(truck.position());
    }
    m_along = at.along;
    m_located = true;
    float remaining = m_path.length() - m_along;
    // Arrival latches until a route is taken up afresh, so a truck pushed back from the end stays
    // held.
    if (m_arrived || remaining <= a.arriveDistance) {
        m_arrived = true;
        controller.controls = {0, 1, 0, false};
        if (!m_reported && speed < 0.05f) {
            m_reported = true;
            float off = engine::distance(truck.position(), m_path.points().back());
            engine::log().info("autopilot: stopped " + metres(off) + " from the end of " +
                               m_routeName);
        }
        return;
    }
    float gap = (plannedSpeed(vehicle, speed, remaining) - speed) * 3.6f;  // km/h
    engine::DriveControls c;
    c.throttle = std::clamp(gap * a.throttleGain, 0.0f, 1.0f);
    // Up to 1 km/h over the plan neither pedal is used, which keeps them from alternating. At 5
    // km/h over, a gain of 0.1 brakes at (5 - 1) * 0.1 = 0.4.
    c.brake = gap < -1 ? std::clamp((-gap - 1) * a.brakeGain, 0.0f, 1.0f) : 0.0f;
    c.steering = steering(vehicle, speedKmh);
    controller.controls = c;
}

}  // namespace physics
