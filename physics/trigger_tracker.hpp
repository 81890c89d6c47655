#pragma once
// Trigger contacts: finds, after each fixed step, which trigger boxes overlap other colliders
// and reports each start and end of an overlap once, to the behaviours of both objects.
//
// A pair counts when at least one side moves with a rigid body; a collider on a child without
// a body of its own speaks for the nearest ancestor's body. A collider that is disabled, or
// whose object goes inactive or away, reports nothing more: no end either. Once it takes part
// again while still overlapping, that is a new begin. Handlers may deactivate, disable or
// destroy either side; pairs they switch off before their turn are not reported.
//
// Every box sits in a broadphase of the tracker's own, filtered so that it only pairs boxes
// that could count; a box's bounds are refreshed when its part reports a move. A step costs
// the boxes that moved and the pairs whose bounds touch, which then get the exact box test.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/part_watch.hpp"
#include "physics/oriented_box.hpp"

class btBroadphaseInterface;
struct btBroadphaseProxy;

namespace engine {
class BoxCollider;
class Object;
}  // namespace engine

namespace runtime {
class World;
}

namespace physics {

class TriggerTracker {
  public:
    TriggerTracker();
    ~TriggerTracker();
    TriggerTracker(const TriggerTracker&) = delete;
    TriggerTracker& operator=(const TriggerTracker&) = delete;

    // Collects every box collider under the runtime's roots.
    void build(runtime::World& rt);
    // Drops everything and stops watching the colliders, which must still exist.
    void clear();
    // Drops the boxes of an object that is about to be destroyed, and those that speak for it.
    void forget(const engine::Object& obj);
    void step(runtime::World& rt);

    size_t touchingCount() const { return m_touching.size(); }

  private:
    struct Shape : engine::PartWatch {
        TriggerTracker* tracker = nullptr;
        engine::BoxCollider* collider = nullptr;
        engine::Object* owner = nullptr;
        engine::Object* reportAs = nullptr;  // the body's object, else the owner
        bool hasBody = false;
        bool isTrigger = false;
        bool queued = false;  // on the list of boxes to refresh
        size_t order = 0;     // scene order, which orders the reports of one step
        OrientedBox box;
        btBroadphaseProxy* proxy = nullptr;

        bool live() const;
        void moved() override;
    };
    struct Touch {
        const Shape* trigger = nullptr;
        const Shape* other = nullptr;
    };
    using Key = std::pair<const engine::Object*, const engine::Object*>;
    // Pairs of reporting objects with the boxes that speak for them, sorted by key. Vectors
    // kept from step to step, so that a step allocates nothing once they have grown.
    using Touches = std::vector<std::pair<Key, Touch>>;
    static std::pair<Key, Touch>* findTouch(Touches& touches, const Key& key);

    void add(engine::BoxCollider& box, engine::Object* body);
    void refreshMoved();
    void findOverlaps(Touches& found) const;
    static void consider(const Shape& trigger, const Shape& other, Touches& found);
    void dispatch(runtime::World& rt, const Key& key, const Touch& touch, bool begin);
    void drop(Shape& shape);

    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    // In scene order; an object's destruction leaves a null in its place until the next build.
    std::vector<std::unique_ptr<Shape>> m_shapes;
    std::vector<Shape*> m_moved;
    std::unordered_map<const engine::Object*, std::vector<size_t>> m_shapesOf;
    Touches m_touching;
    Touches m_now, m_ended, m_begun;
};

}  // namespace physics
