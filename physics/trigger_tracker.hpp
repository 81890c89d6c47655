#pragma once
// Trigger contacts: finds, after each fixed step, which trigger boxes overlap other colliders
// and reports each start and end of an overlap once, to the behaviours of both objects.
//
// A pair counts when at least one side moves with a rigid body; a collider on a child without
// a body of its own speaks for the nearest ancestor's body. A collider that is disabled, or
// whose object goes inactive or away, reports nothing more: no end either. Once it takes part
// again while still overlapping, that is a new begin. Handlers may deactivate, disable or
// destroy either side; pairs they switch off before their turn are not reported.

#include <map>
#include <memory>
#include <vector>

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
    // Collects every box collider under the runtime's roots.
    void build(runtime::World& rt);
    void clear();
    void forget(const engine::Object& obj);
    void step(runtime::World& rt);

    size_t touchingCount() const { return m_touching.size(); }

  private:
    struct Shape {
        std::weak_ptr<engine::Object> owner;
        engine::BoxCollider* collider = nullptr;
        std::weak_ptr<engine::Object> reportAs;  // the body's object, else the owner
        bool hasBody = false;
        size_t order = 0;  // scene order, which orders the reports of one step
    };
    struct Touch {
        const Shape* trigger = nullptr;
        const Shape* other = nullptr;
    };
    using Key = std::pair<const engine::Object*, const engine::Object*>;

    static bool live(const Shape& shape);
    std::map<Key, Touch> findOverlaps() const;
    void dispatch(runtime::World& rt, const Key& key, const Touch& touch, bool begin);

    std::vector<std::unique_ptr<Shape>> m_shapes;
    std::map<Key, Touch> m_touching;
};

}  // namespace physics
